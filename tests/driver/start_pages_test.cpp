// The six start pages end to end: the edition buttons with their click, the parents' box, the way
// to the credits page and the close button.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "book_run.h"

using Json = nlohmann::json;

namespace {

// A flag tapped at 500 ms; its start page is shown on the next frame.
constexpr const char kEnter[] = "wait 500\ntapon ";

std::string sceneOf(int page) {
  char scene[32];
  std::snprintf(scene, sizeof scene, "views.page0%dScene", page);
  return scene;
}

std::string pageDump(int page) {
  return "{\"page\":" + std::to_string(page) + ",\"scene\":\"" + sceneOf(page) + "\"}";
}

std::string n(double v) {
  return std::to_string(static_cast<long>(v));
}

}  // namespace

// Each edition button leads to its overview page and plays the start page's own click as that
// page hides; the click goes with the start page's scene when it is removed.
TEST(StartPages, EditionButtonsLeaveWithTheClickOfThePageLeft) {
  struct Case {
    std::string flag;
    int page;
    std::string event;
    int target;
    double swing;  // s, of the new-edition button; 0 for the old-edition button
  };
  const std::string kNew = "start_new_ed_button_but_nueva_ed";
  const std::string kOld = "go_vieja_ed_button_but_vieja_ed";
  const Case cases[] = {
      {"id_es", 24, kNew, 25, 0.5}, {"id_en", 28, kNew, 29, 1}, {"id_it", 34, kNew, 39, 1},
      {"id_pt", 40, kNew, 45, 1},   {"id_fr", 46, kNew, 51, 1}, {"id_ca", 52, kNew, 57, 1},
      {"id_es", 24, kOld, 2, 0},    {"id_en", 28, kOld, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " " + c.event);
    std::string script = kEnter + c.flag + "\n";
    if (c.swing > 0) {
      // Past the button's right edge at the left end of its swing, on it at the right end.
      script += "wait " + n(17 + 100 + 2000 * c.swing) + "\ntap 1990 1288\nwait 50\n";
      script += "dump page\nwait " + n(1000 * c.swing - 50) + "\ntap 1990 1288\n";
    } else {
      script += "wait 100\ndump page\ntapon go_vieja_ed\n";
    }
    script += "wait 100\ndump page\ndump channels\n";
    auto r = runBook(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::string page = "page0" + std::to_string(c.page);
    const auto events = r.grep("bus " + page + ".");
    ASSERT_EQ(events.size(), 2u) << r.out;  // the hide timer's, then the button's
    EXPECT_NE(events[1].find("bus " + page + "." + c.event), std::string::npos) << events[1];
    EXPECT_EQ(r.dump(0), pageDump(c.page));
    EXPECT_EQ(r.dump(1), pageDump(c.target));

    const int enter = r.find("enter " + sceneOf(c.target) + " - 0");
    ASSERT_GE(enter, 0) << r.out;
    const int hide = r.find("scene " + sceneOf(c.page) + " hide-will", enter);
    ASSERT_GE(hide, 0) << r.out;
    const int click = r.find("audio play 2 sound01.mp3 loops=0 volume=1 fade=0", enter);
    const int removed = r.find("scene " + sceneOf(c.page) + " destroy", enter);
    EXPECT_GE(r.find("audio stop 5", hide), 0) << "the music plays on";
    EXPECT_GT(click, hide);
    EXPECT_GT(removed, click);
    EXPECT_GE(r.find("audio release sound01.mp3", removed), 0);
    const Json channels = Json::parse(r.dump(2));
    for (const auto& ch : channels["channels"])
      EXPECT_FALSE(ch["channel"] == 2 && ch["file"] == "sound01.mp3")
          << "the click outlived " << page;
  }
}

// The parents' box on each start page: hidden at show, opened by the get-cards button, closed by
// a tap anywhere on its text (also over the page's controls), transparent to taps once hidden, and
// the only way to the credits page, which leads back to the cover.
TEST(StartPages, ParentsBoxGuardsTheCreditsPage) {
  struct Case {
    std::string flag;
    int page;
    std::string getCards, textEvent, fadeKey;
    double boxX, boxY;
    std::vector<std::string> covered;    // tap points on the box: controls beneath it, corners
    std::vector<std::string> uncovered;  // points of the content area the box leaves free
  };
  // The new-edition button (anywhere on its swing), the close button, the get-cards button and,
  // with the old edition, its button.
  const std::vector<std::string> withOld = {"1744 1288", "1942 106", "1816 615", "317 280"};
  const std::vector<std::string> withoutOld = {"1744 1288", "1942 106", "354 352"};
  auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> corners = {"1 1", "2047 1", "1 1535", "2047 1535"};
  // Shifted 10 to the left and 14 up, the Spanish box leaves strips along the right and bottom
  // edges.
  const std::vector<std::string> esCovered = plus(withOld, {"1 1"});
  const std::vector<std::string> esUncovered = {"2043 700", "1000 1530", "2047 1535"};
  const std::vector<std::string> none;
  const Case cases[] = {
      {"id_es", 24, "but_comprarcart", "text_adultos_button_but_cerrar_box", "newTransition_389",
       1014, 754, esCovered, esUncovered},
      {"id_en", 28, "but_comprar", "text_Father_button_but_cerrarbox", "newTransition_771", 1024,
       768, plus(withOld, corners), none},
      {"id_it", 34, "conseguir_IT", "text_contr_IT_button_but_cerrarbox", "newTransition_837", 1021,
       773, plus(withoutOld, corners), none},
      {"id_pt", 40, "conseguir_PT", "text_contr_PT_button_but_cerrarbox", "newTransition_829", 1021,
       773, plus(withoutOld, corners), none},
      {"id_fr", 46, "consigue_FR", "text_contr_FR_button_but_cerrarbox", "newTransition_484", 1021,
       773, plus(withoutOld, corners), none},
      {"id_ca", 52, "CONSIGUE_CA", "text_contr_CA_button_but_CERRAR_BOX", "newTransition_961", 1021,
       773, plus(withoutOld, corners), none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    const std::string box = "dump object gp_controlparental\n";
    const std::string open = "tapon " + c.getCards + "\nwait 1200\n";
    const std::string orange = "tap 694 898\nwait 50\ntap 694 898\n";
    auto taps = [](auto from, auto to) {
      std::string s;
      for (auto p = from; p != to; ++p) s += "tap " + *p + "\n";
      return s;
    };
    const std::string script =
        kEnter + c.flag + "\nwait 100\n" + box +                            // 0: hidden
        orange + "wait 100\n" + open + box +                                // 1: open
        "tap 694 898\n" + taps(c.uncovered.begin(), c.uncovered.end()) +    // orange once; beside
        "wait 400\n" + box +                                                // 2: still open
        taps(c.covered.begin(), c.covered.begin() + 1) +                    // on the box
        "wait 500\n" + box + "dump registries\n" +                          // 3, 4: closing
        taps(c.covered.begin() + 1, c.covered.end()) +                      // on it again
        "wait 1050\n" + box + "dump registries\n" +                         // 5, 6: hidden
        orange + "wait 100\n" + open + orange + "wait 10\ntap 694 898\n" +  // triple
        "wait 100\ndump page\ndump channels\n" +                            // 7, 8: credits page
        "tapon plkb_back\nwait 100\ntapon " + c.flag + "\nwait 100\n" + box +  // 9: hidden
        "tapon plkb_close\nwait 100\ndump page\n";                             // 10
    auto r = runBook(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dump = [&](int i) { return Json::parse(r.dump(i)); };

    for (int i : {0, 5, 9}) {
      SCOPED_TRACE("dump " + std::to_string(i));
      EXPECT_EQ(dump(i)["alpha"], 0);
      EXPECT_EQ(dump(i)["x"], c.boxX);
      EXPECT_EQ(dump(i)["y"], c.boxY);
    }
    EXPECT_EQ(dump(1)["alpha"], 1);
    EXPECT_EQ(dump(2)["alpha"], 1) << "a single tap on the orange button, or a tap beside the box";

    // Every tap on the box is the text's and starts a fade of 1 s; the first is half-way after
    // 0.5 s, while the box still takes the others.
    const std::string page = "page0" + std::to_string(c.page);
    EXPECT_EQ(r.grep("bus " + page + "." + c.textEvent).size(), c.covered.size());
    EXPECT_NEAR(dump(3)["alpha"].get<double>(), 0.5, 0.02);
    EXPECT_EQ(dump(4)["trans"], Json::array({c.fadeKey}));
    EXPECT_EQ(dump(6)["trans"], Json::array());

    // Only the double tap on the open box's orange button leaves, once.
    EXPECT_EQ(r.grep("bus " + page + ".naranja_button_").size(), 1u) << r.out;
    EXPECT_EQ(r.grep("enter views.page058Scene - 0").size(), 1u);
    EXPECT_EQ(r.dump(7), pageDump(58));
    EXPECT_EQ(dump(8)["channels"], Json::array());
    EXPECT_TRUE(r.has("enter views.page01Scene fromLeft 0"));

    // Every visit plays the music from its start and hides the box again; close leads home.
    EXPECT_EQ(r.grep("audio play 5 fondo_musica.mp3 loops=-1 volume=0.5 fade=0").size(), 2u);
    const int close = r.find("bus " + page + ".plkb_close_button_but_gohome");
    ASSERT_GE(close, 0) << r.out;
    EXPECT_GE(r.find("enter views.page01Scene - 0", close), 0);
    EXPECT_EQ(r.dump(10), pageDump(1));
  }
}
