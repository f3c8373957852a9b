// How pictures and sounds are held (decoded ahead or late, kept or decoded again, at which size)
// changes wall time only: the trace of a run is the same line for line.
#include <gtest/gtest.h>

#include "book_run.h"
#include "folio/actions/action_library.h"
#include "folio/runtime.h"

namespace {

// Every page in turn, with taps on and between frames on the way.
app::DriverOptions touring(std::function<void(folio::Runtime&)> hold) {
  app::DriverOptions o;
  o.setup = [hold](folio::Runtime& rt) {
    hold(rt);
    for (int page = 2; page <= 58; ++page) {
      folio::Runtime* r = &rt;
      rt.engine.startTimer(700.0 * page, [r, page] {
        r->modules.require<folio::ActionLibrary>("commands/folio/actionCommand")
            ->gotoPage(page == 58 ? 1 : page, "", 0, 0);
      });
    }
  };
  return o;
}

const char* kScript =
    "wait 1390\ntap 1024 768\nwait 5\ntap 1270 1429\nwait 2093\ntap 300 300\nwait 17\n"
    "tap 1024 1400\nwait 38000\ntap 1024 768\nwait 8\ntap 1024 768\nwait 700\ndump page\n"
    "dump channels\n";

}  // namespace

TEST(Memory, TheTraceIsTheSameHoweverPicturesAndSoundsAreHeld) {
  auto usual = runBook(kScript, touring([](folio::Runtime&) {}));
  ASSERT_EQ(usual.exitCode, 0) << usual.err;
  // Nothing kept that nobody holds, pictures at the files' own size.
  auto tight = runBook(kScript, touring([](folio::Runtime& rt) {
                         rt.engine.setMemoryBudget(1, 1);
                         rt.engine.pictures().setOutputScale(0);
                       }));
  ASSERT_EQ(tight.exitCode, 0) << tight.err;
  EXPECT_EQ(tight.out, usual.out);
  EXPECT_GT(usual.grep("show-did").size(), 50u);
  EXPECT_FALSE(usual.has("unhandledError"));
}
