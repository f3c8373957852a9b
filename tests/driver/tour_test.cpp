// Every page of the book in turn: each is built, shown, left and destroyed without an error.
#include <gtest/gtest.h>

#include "book_run.h"
#include "folio/actions/action_library.h"
#include "folio/runtime.h"

// Setup queues one timer a page before the run starts: page 2 is asked for at 2000 ms, page 58 at
// 58000 ms. The wait of 59500 ms outlasts the last of them, so page 58 has time to finish showing.
TEST(Tour, EveryPageOpensAndClosesCleanly) {
  app::DriverOptions o;
  o.setup = [](folio::Runtime& rt) {
    for (int page = 2; page <= 58; ++page) {
      // The timers fire after setup has returned, so each keeps a pointer to the runtime and its
      // own copy of the page number.
      folio::Runtime* r = &rt;
      rt.engine.startTimer(1000.0 * page, [r, page] {
        r->modules.require<folio::ActionLibrary>("commands/folio/actionCommand")
            ->gotoPage(page, "", 0, 0);
      });
    }
  };
  auto r = runBook("wait 59500\ndump page\n", o);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.has("unhandledError")) << r.out.substr(r.out.find("unhandledError") - 500, 1500);
  for (int page = 1; page <= 58; ++page) {
    const std::string scene = "views.page0" + std::to_string(page) + "Scene";
    EXPECT_EQ(r.grep("scene " + scene + " show-did").size(), 1u) << scene;
    // Page 58 has no successor to replace it.
    if (page < 58) {
      EXPECT_EQ(r.grep("scene " + scene + " destroy").size(), 1u) << scene;
    }
  }
  EXPECT_EQ(r.dump(0), R"({"page":58,"scene":"views.page058Scene"})");
}

TEST(Tour, TheContextMapsEveryPageEvent) {
  auto r = runBook("wait 200\ndump context\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.dump(0), R"({"commands":1476,"mediators":59,"mediatorInstances":2})");
}
