// Placeholders that a child can play with: a cut-out's placeholder is a figure on clear pixels,
// so a button under a card, a sprite or a title still shows where it is tapped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>

#include "app/driver.h"
#include "book/book.h"
#include "engine/pictures/picture.h"
#include "folio/page_scene.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"

namespace fs = std::filesystem;

namespace {

struct Button {
  std::string object, file;
};

// The buttons of a page that show a picture of their own.
std::vector<Button> buttonsOf(const std::vector<folio::PageData>& pages, int number) {
  std::vector<Button> out;
  for (const auto& page : pages) {
    if (page.number != number) continue;
    for (const auto& layer : page.layers) {
      const auto* b = std::get_if<folio::ButtonLayer>(&layer.data);
      using V = folio::ButtonLayer::Variant;
      if (!b || (b->variant != V::Image && b->variant != V::Key)) continue;
      out.push_back({layer.name.substr(0, layer.name.find("_button_")), b->image.file});
    }
  }
  return out;
}

const std::uint8_t* pixel(const engine::Picture& p, int x, int y) {
  x = std::clamp(x, 0, p.width - 1);
  y = std::clamp(y, 0, p.height - 1);
  return &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
}

std::string rgbText(const std::uint8_t* p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// Whether the screen at (x, y) shows the colour that the button's own picture, drawn over
// `box`, has there, give or take the one pixel that nearest-neighbour sampling may round either
// way; none when its picture is clear there. `own` is the button's picture file.
std::optional<bool> showsOwnPixel(const engine::Picture& shot, const engine::Picture& own,
                                  const engine::Box& box, double x, double y) {
  const int px = static_cast<int>((x - box.left) / box.width() * own.width);
  const int py = static_cast<int>((y - box.top) / box.height() * own.height);
  const std::uint8_t* seen =
      pixel(shot, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
  bool opaque = true, match = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const std::uint8_t* want = pixel(own, px + dx, py + dy);
      opaque = opaque && want[3] == 255;
      match = match || (want[3] == 255 && std::equal(want, want + 3, seen));
    }
  if (!match && !opaque) return std::nullopt;
  return match;
}

class SeeThrough : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("see-through-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    options_.resources = TUNEVALE_ASSETS;
    restart();
  }
  // The book from its start again.
  void restart() {
    session_.reset();
    session_ = std::make_unique<app::DriverSession>(
        pages_, options_, engine::Folders{options_.resources, dir_.string(), dir_.string()},
        trace_);
  }
  void TearDown() override {
    session_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void run(const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
      bool quit = false;
      ASSERT_EQ(session_->run(line, quit), "") << line;
    }
  }

  // A screenshot through the driver, one pixel a content unit; then, at every button's centre,
  // the colour its own picture has there: a card drawn over it would show instead.
  void expectButtonsShow(int page, const std::string& when) {
    SCOPED_TRACE("page " + std::to_string(page) + " " + when);
    ASSERT_EQ(session_->runtime().shownPageNumber(), page);
    const std::string shotFile = (dir_ / "shot.png").string();
    run("screenshot " + shotFile + " 2048 1536");
    const engine::PictureHandle shot = engine::decodePicture(shotFile);
    ASSERT_NE(shot, nullptr);
    folio::PageUI* ui = folio::shownPage(session_->runtime());
    ASSERT_NE(ui, nullptr);
    const auto buttons = buttonsOf(pages_, page);
    ASSERT_FALSE(buttons.empty());
    int inSight = 0;
    for (const Button& b : buttons) {
      SCOPED_TRACE(b.object);
      const auto obj = ui->object(b.object);
      ASSERT_NE(obj, nullptr);
      const engine::Box box = obj->contentBounds();
      const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
      if (cx < 0 || cy < 0 || cx >= 2048 || cy >= 1536) continue;  // not in sight yet
      ++inSight;
      const auto own =
          engine::decodePicture(std::string(TUNEVALE_ASSETS) + "/assets/images/" + b.file);
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(showsOwnPixel(*shot, *own, box, cx, cy), true)
          << "at " << cx << "," << cy << " the screen shows "
          << rgbText(pixel(*shot, static_cast<int>(cx), static_cast<int>(cy)));
    }
    EXPECT_GE(inSight, 6);
  }

  const std::vector<folio::PageData> pages_ = book::pages();
  app::DriverOptions options_;
  fs::path dir_;
  std::ostringstream trace_;
  std::unique_ptr<app::DriverSession> session_;
};

TEST_F(SeeThrough, TheCoversButtonsShowUnderTheCardsAtEveryStageOfItsOpening) {
  // The pointing hand slides in over the flags within the first second; the cards fly in and
  // the map button rises later.
  run("wait 700");
  expectButtonsShow(1, "after the hand");
  run("wait 2333");
  expectButtonsShow(1, "while the cards fly");
  run("wait 9000");
  expectButtonsShow(1, "at rest");
}

// The pointing hand comes to rest over the tops of the French and Italian flags: there, all
// the flags' own pixels show, and a tap reaches the flag.
TEST_F(SeeThrough, TheCoversFlagsShowAndTakeTapsWhereTheHandLiesOverThem) {
  struct Flag {
    std::string object;
    int page;
  };
  for (const Flag& f : {Flag{"id_fr", 46}, Flag{"id_it", 34}}) {
    SCOPED_TRACE(f.object);
    restart();
    run("wait 700");  // the hand at rest
    const std::string shotFile = (dir_ / "shot.png").string();
    run("screenshot " + shotFile + " 2048 1536");
    const engine::PictureHandle shot = engine::decodePicture(shotFile);
    const auto own =
        engine::decodePicture(std::string(TUNEVALE_ASSETS) + "/assets/images/" + f.object + ".png");
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(own, nullptr);
    folio::PageUI* ui = folio::shownPage(session_->runtime());
    ASSERT_NE(ui, nullptr);
    const engine::Box hand = ui->object("mano_nueva")->contentBounds();
    const engine::Box flag = ui->object(f.object)->contentBounds();
    ASSERT_TRUE(hand.left < flag.left && flag.right < hand.right && hand.top < flag.top &&
                flag.top < hand.bottom)
        << "the hand lies over the flag's top";
    int seen = 0, wrong = 0;
    std::string first;
    for (double y = flag.top; y < hand.bottom; y += 2)
      for (double x = flag.left; x < flag.right; x += 2) {
        const std::optional<bool> shows = showsOwnPixel(*shot, *own, flag, x, y);
        if (!shows) continue;
        ++seen;
        if (*shows) continue;
        if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
      }
    EXPECT_GE(seen, 1000);
    EXPECT_EQ(wrong, 0) << "the first at " << first;
    const double x = (flag.left + flag.right) / 2, y = (flag.top + hand.bottom) / 2;
    run("tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 500");
    EXPECT_EQ(session_->runtime().shownPageNumber(), f.page);
  }
}

TEST_F(SeeThrough, TheOverviewsTabsAndBarButtonsShowUnderItsTitle) {
  // Reached by taps, the second between two frames.
  run("wait 200\ntapon id_en\nwait 108.5\ntapon start_new_ed\nwait 3000");
  expectButtonsShow(29, "entered by taps");
}

}  // namespace
