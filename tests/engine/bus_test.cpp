/*
 * Checks the rules by which an event target calls its listeners, above all when listeners add,
 * remove or dispatch during a dispatch. The fixture's listeners append labels to one shared log,
 * so comparing the log with a list checks both which listeners ran and in what order. The last
 * test sends through a headless engine's bus instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless.h"
#include "engine/scene/event.h"

namespace {

using engine::Event;
using engine::EventTarget;

// Distinct listener keys.
const char kA = 0, kB = 0, kC = 0;

// GoogleTest builds a new fixture for each test, so target and log start empty.
class BusTest : public ::testing::Test {
 protected:
  EventTarget target;
  std::vector<std::string> log;

  void listen(const std::string& name, const void* key, const std::string& label,
              bool handled = false) {
    // The label is copied into the closure because the reference passed in may end before the
    // event is sent. The returned flag is what dispatchEvent combines into its result.
    target.addEventListener(name, key, [this, label, handled](Event&) {
      log.push_back(label);
      return handled;
    });
  }
  void send(const std::string& name) {
    Event ev(name);
    target.dispatchEvent(ev);
  }
};

TEST_F(BusTest, ListenersRunInTheOrderAddedAndOnlyForTheirName) {
  listen("go", &kA, "a");
  listen("go", &kB, "b");
  listen("other", &kC, "c");
  send("go");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(BusTest, SameNameAndKeyRegisteredTwiceIsCalledOnce) {
  listen("go", &kA, "first");
  listen("go", &kA, "second");  // ignored: the pair is already registered
  listen("other", &kA, "other");
  send("go");
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  // Had the second registration been kept as well, the next send would log "second".
  target.removeEventListener("go", &kA);
  send("go");
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  // Removal goes by name and key together, so the same key under another name stays.
  EXPECT_TRUE(target.hasEventListener("other", &kA));
}

TEST_F(BusTest, HandledWhenAnyListenerSaysSo) {
  listen("go", &kA, "a", false);
  Event ev("go");
  EXPECT_FALSE(target.dispatchEvent(ev));
  listen("go", &kB, "b", true);
  listen("go", &kC, "c", false);
  EXPECT_TRUE(target.dispatchEvent(ev));
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b", "c"}));  // a handled one stops nothing
}

TEST_F(BusTest, NestedDispatchRunsInsideTheOuterListener) {
  // Dispatch is synchronous: "inner" lands between the two outer entries, and the outer dispatch
  // then goes on to its second listener.
  target.addEventListener("outer", &kA, [&](Event&) {
    log.push_back("outer begins");
    send("inner");
    log.push_back("outer ends");
    return false;
  });
  listen("inner", &kB, "inner");
  listen("outer", &kC, "outer second");
  send("outer");
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner", "outer ends", "outer second"}));
}

TEST_F(BusTest, ListenerRemovedDuringDispatchIsNotCalledAfterwards) {
  target.addEventListener("go", &kA, [&](Event&) {
    log.push_back("a");
    // On the second send the pair is already gone, so removing it again must do no harm.
    target.removeEventListener("go", &kB);
    return false;
  });
  listen("go", &kB, "b");
  listen("go", &kC, "c");
  send("go");
  send("go");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "a", "c"}));
}

TEST_F(BusTest, ListenerRemovedByANestedDispatchIsNotCalledByTheOuterOne) {
  target.addEventListener("outer", &kA, [&](Event&) {
    send("inner");
    return false;
  });
  target.addEventListener("inner", &kA, [&](Event&) {
    // Removes by key whatever the name, so a dispatch of "inner" takes away an "outer" listener
    // whose turn is still to come.
    target.removeAllListeners(&kB);
    return false;
  });
  listen("outer", &kB, "b");
  send("outer");
  EXPECT_TRUE(log.empty());
}

TEST_F(BusTest, ListenerRemovingItselfRunsToItsEnd) {
  target.addEventListener("go", &kA, [&](Event&) {
    target.removeEventListener("go", &kA);
    // Uses the closure's captures after its own removal, so the callable must stay alive until it
    // returns.
    log.push_back("after removal");
    return false;
  });
  send("go");
  send("go");
  EXPECT_EQ(log, std::vector<std::string>{"after removal"});
}

TEST_F(BusTest, ListenerAddedDuringDispatchIsCalledFromTheNextDispatch) {
  target.addEventListener("go", &kA, [&](Event&) {
    log.push_back("a");
    // The second send runs this again; the pair exists by then, so "added" is logged once.
    listen("go", &kB, "added");
    return false;
  });
  send("go");
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  send("go");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "added"}));
}

TEST_F(BusTest, ListenerRemovedAndAddedAgainDuringDispatchWaitsForTheNextOne) {
  bool swapped = false;
  target.addEventListener("go", &kA, [&](Event&) {
    // Swapping on every send would renew the listener each time, and it would never get its turn.
    if (!swapped) {
      swapped = true;
      target.removeEventListener("go", &kB);
      listen("go", &kB, "b again");
    }
    return false;
  });
  listen("go", &kB, "b");
  send("go");
  EXPECT_TRUE(log.empty());
  send("go");
  EXPECT_EQ(log, std::vector<std::string>{"b again"});
}

TEST(EngineBus, SendReachesTheGlobalBusAndIsTraced) {
  auto h = engine::headless::makeHeadlessEngine({}, {});
  std::vector<std::string> lines;
  h.engine->trace = [&](const std::string& line) { lines.push_back(line); };
  int heard = 0;
  h.engine->bus().addEventListener("ping", &kA, [&](Event&) {
    ++heard;
    return true;
  });
  Event ev("ping");
  EXPECT_TRUE(h.engine->send(ev));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(lines, std::vector<std::string>{"bus ping"});
}

}  // namespace
