// Decoding ahead for the pages a page leads to: room for them at the size they are drawn, the
// budget grown to it within its ceiling, and where not all fit, what the pages show at first and
// room evened out between the pages.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/headless/headless.h"
#include "fixture.h"
#include "folio/page_files.h"
#include "folio/runtime.h"

namespace {

constexpr std::size_t kKiB = 1024;

// Page 1 shows one 32 x 32 picture and leads to page 2 (one 128 x 128 picture, 64 KiB decoded)
// and to pages 3 and 4 (one 64 x 64 picture each, 16 KiB).
struct Around {
  fixture::TempFolder dir;
  engine::headless::HeadlessEngine h =
      engine::headless::makeHeadlessEngine({}, {dir.path.string(), "", ""});
  folio::Runtime rt{*h.engine};

  Around() {
    rt.app.systemDir = dir.path.string();
    rt.app.imgDir = "img/";
    page(1, "shown.png", 32, {2, 3, 4});
    page(2, "costly.png", 128, {});
    page(3, "cheap3.png", 64, {});
    page(4, "cheap4.png", 64, {});
    h.engine->pictures().setOutputScale(0);  // at the files' own size
  }
  // A page of square pictures, each `scale` of its file's side (none: the file's own size).
  struct Shows {
    std::string file;
    int side;
    std::optional<double> scale{};
  };
  void page(int n, const std::string& file, int side, std::vector<int> links) {
    page(n, {{file, side}}, std::move(links));
  }
  void page(int n, const std::vector<Shows>& shows, std::vector<int> links) {
    auto p = std::make_shared<folio::PageData>();
    p->number = n;
    for (const Shows& s : shows) {
      fixture::writePng(dir.file("img/" + s.file), s.side, s.side);
      const double side = s.side;
      p->layers.push_back(fixture::image(
          s.file, {.file = s.file, .width = side, .height = side, .scale = s.scale}));
    }
    folio::EventCommand e;
    e.name = "go";
    for (int to : links) e.actions.push_back(folio::GotoPage{to});
    p->events = {e};
    rt.pages[static_cast<std::size_t>(n)] = p;
  }
  std::string path(const std::string& file) const { return dir.file("img/" + file); }
  // The files the workers decoded ahead and the cache still holds.
  std::set<std::string> decodedAhead() {
    h.engine->pictures().waitLoaded();
    std::set<std::string> out;
    for (const auto& p : h.engine->pictures().takePreloaded()) out.insert(p->path);
    return out;
  }
};

}  // namespace

TEST(PrefetchRoom, TheBudgetGrowsToWhatThePagesAroundNeedAndBackAfter) {
  Around a;
  engine::Engine& e = *a.h.engine;
  e.setMemoryBudget(20 * kKiB, 1024 * kKiB);
  e.startDecoding(2, false);
  engine::PictureHandle shown = e.pictures().get(a.path("shown.png"));  // as its page holds it
  folio::prefetchAround(a.rt, *a.rt.pages[1]);
  EXPECT_EQ(a.decodedAhead(), (std::set<std::string>{a.path("costly.png"), a.path("cheap3.png"),
                                                     a.path("cheap4.png")}));
  EXPECT_EQ(e.memoryBudget(), (4 + 64 + 16 + 16) * kKiB);
  EXPECT_EQ(e.pictures().bytes(), (4 + 64 + 16 + 16) * kKiB);
  // On a page that leads nowhere the budget falls back, and what no page wants goes.
  folio::prefetchAround(a.rt, *a.rt.pages[4]);
  EXPECT_EQ(e.memoryBudget(), 20 * kKiB);
  EXPECT_LE(e.pictures().bytes(), 20 * kKiB);
}

TEST(PrefetchRoom, WhereNotAllFitTheLargestFilesAreKeptOverSmallerOnes) {
  Around a;
  engine::Engine& e = *a.h.engine;
  // Room for the shown page, the costly page and one cheap one.
  e.setMemoryBudget(20 * kKiB, (4 + 64 + 16) * kKiB);
  e.startDecoding(2, false);
  engine::PictureHandle shown = e.pictures().get(a.path("shown.png"));
  folio::prefetchAround(a.rt, *a.rt.pages[1]);
  EXPECT_EQ(a.decodedAhead(), (std::set<std::string>{a.path("costly.png"), a.path("cheap3.png")}));
  EXPECT_EQ(e.memoryBudget(), (4 + 64 + 16) * kKiB);
}

TEST(PrefetchRoom, WhereNotAllFitThePageWithTheMostLeftGetsRoomNext) {
  Around a;
  engine::Engine& e = *a.h.engine;
  // Page 2 shows one 128 x 128 picture (64 KiB); pages 3 and 4 four of 64 x 64 each (16 KiB).
  // With room for 128 KiB, page 2 and two of each other page's: none is left with more than
  // 32 KiB to decode on its turn, where the largest files first would leave page 4 all of its 64.
  a.page(1, "shown.png", 32, {2, 3, 4});
  a.page(3, {{"a3.png", 64}, {"b3.png", 64}, {"c3.png", 64}, {"d3.png", 64}}, {});
  a.page(4, {{"a4.png", 64}, {"b4.png", 64}, {"c4.png", 64}, {"d4.png", 64}}, {});
  e.setMemoryBudget(20 * kKiB, (4 + 128) * kKiB);
  e.startDecoding(2, false);
  engine::PictureHandle shown = e.pictures().get(a.path("shown.png"));
  folio::prefetchAround(a.rt, *a.rt.pages[1]);
  EXPECT_EQ(a.decodedAhead(),
            (std::set<std::string>{a.path("costly.png"), a.path("a3.png"), a.path("b3.png"),
                                   a.path("a4.png"), a.path("b4.png")}));
}

TEST(PrefetchRoom, AFileThatPagesShareTakesItsRoomOnce) {
  Around a;
  engine::Engine& e = *a.h.engine;
  // Pages 2 and 3 each show their own 32 x 32 picture (4 KiB) and a shared one of 64 x 64
  // (16 KiB): with the shown page's 4 KiB, room for all of it, not for both pages counted whole.
  a.page(1, "shown.png", 32, {2, 3});
  a.page(2, {{"own2.png", 32}, {"shared.png", 64}}, {});
  a.page(3, {{"own3.png", 32}, {"shared.png", 64}}, {});
  e.setMemoryBudget(20 * kKiB, (4 + 4 + 4 + 16) * kKiB);
  e.startDecoding(2, false);
  engine::PictureHandle shown = e.pictures().get(a.path("shown.png"));
  folio::prefetchAround(a.rt, *a.rt.pages[1]);
  EXPECT_EQ(a.decodedAhead(),
            (std::set<std::string>{a.path("own2.png"), a.path("own3.png"), a.path("shared.png")}));
  EXPECT_EQ(e.memoryBudget(), (4 + 4 + 4 + 16) * kKiB);
}

TEST(PrefetchRoom, TheShownPagesOwnFilesTakeNoRoomAgainForTheNextPages) {
  Around a;
  engine::Engine& e = *a.h.engine;
  // Pages 2 and 3 show the shown page's 32 x 32 picture (4 KiB, held already) and one of their
  // own of 64 x 64 (16 KiB): room for the shown page and both of theirs, where counting the
  // shown one again for them, first as two pages show it, would leave one out.
  a.page(1, "shown.png", 32, {2, 3});
  a.page(2, {{"shown.png", 32}, {"own2.png", 64}}, {});
  a.page(3, {{"shown.png", 32}, {"own3.png", 64}}, {});
  e.setMemoryBudget(20 * kKiB, (4 + 16 + 16) * kKiB);
  e.startDecoding(2, false);
  engine::PictureHandle shown = e.pictures().get(a.path("shown.png"));
  folio::prefetchAround(a.rt, *a.rt.pages[1]);
  EXPECT_EQ(a.decodedAhead(), (std::set<std::string>{a.path("own2.png"), a.path("own3.png")}));
  EXPECT_EQ(e.memoryBudget(), (4 + 16 + 16) * kKiB);
}

TEST(PrefetchRoom, AFileThatMorePagesShowAtFirstHasRoomBeforeTheirOwn) {
  Around a;
  engine::Engine& e = *a.h.engine;
  // Pages 2, 3 and 4 each show their own 64 x 64 picture (16 KiB) and a shared 32 x 32 one
  // (4 KiB). With room for 48 KiB, two pages whole and the third's own picture left, where the
  // largest files first would leave each of the three the shared one to decode on its turn.
  a.page(1, "shown.png", 32, {2, 3, 4});
  a.page(2, {{"own2.png", 64}, {"shared.png", 32}}, {});
  a.page(3, {{"own3.png", 64}, {"shared.png", 32}}, {});
  a.page(4, {{"own4.png", 64}, {"shared.png", 32}}, {});
  e.setMemoryBudget(20 * kKiB, (4 + 48) * kKiB);
  e.startDecoding(2, false);
  engine::PictureHandle shown = e.pictures().get(a.path("shown.png"));
  folio::prefetchAround(a.rt, *a.rt.pages[1]);
  EXPECT_EQ(a.decodedAhead(),
            (std::set<std::string>{a.path("shared.png"), a.path("own2.png"), a.path("own3.png")}));
}

TEST(PrefetchRoom, WhatAPageShowsAtFirstHasRoomBeforeWhatItShowsLater) {
  Around a;
  engine::Engine& e = *a.h.engine;
  // Page 2 shows a 128 x 128 picture (64 KiB) and a 32 x 32 one (4 KiB) at first, and a 64 x 64
  // one (16 KiB) parked at a tenth of its size until it flies.
  a.page(1, "shown.png", 32, {2});
  a.page(2, {{"large.png", 128}, {"parked.png", 64, 0.1}, {"small.png", 32}}, {});
  // Room for the shown page, the large picture and one of 16 KiB.
  e.setMemoryBudget(20 * kKiB, (4 + 64 + 16) * kKiB);
  e.startDecoding(2, false);
  engine::PictureHandle shown = e.pictures().get(a.path("shown.png"));
  folio::prefetchAround(a.rt, *a.rt.pages[1]);
  EXPECT_EQ(a.decodedAhead(), (std::set<std::string>{a.path("large.png"), a.path("small.png")}));
  EXPECT_EQ(e.memoryBudget(), (4 + 64 + 4) * kKiB);
}

TEST(PrefetchRoom, TheCeilingGrowsWithThePixelsTheOutputDraws) {
  // A 1024 x 768 output draws a content unit on half a pixel, 2048 x 1536 on one.
  const std::size_t base = std::size_t{150} << 20;
  EXPECT_EQ(engine::budgetCeilingFor(base, 0.5), base + (std::size_t{25} << 20));
  EXPECT_EQ(engine::budgetCeilingFor(base, 1.0), base + (std::size_t{100} << 20));
  EXPECT_EQ(engine::budgetCeilingFor(base, 2.0), engine::budgetCeilingFor(base, 1.0));
  EXPECT_EQ(engine::budgetCeilingFor(base, 0), engine::budgetCeilingFor(base, 1.0));
  fixture::TempFolder dir;
  auto h = engine::headless::makeHeadlessEngine({}, {dir.path.string(), "", ""});
  h.engine->pictures().setOutputScale(0.5);
  h.engine->setMemoryBudget(base);
  EXPECT_EQ(h.engine->memoryCeiling(), base + (std::size_t{25} << 20));
  h.engine->keepRoomFor(std::size_t{400} << 20);
  EXPECT_EQ(h.engine->memoryBudget(), h.engine->memoryCeiling());
  h.engine->keepRoomFor(0);
  EXPECT_EQ(h.engine->memoryBudget(), base);
}
