// The framework's own errors, each provoked, with its exact message; and the context's rules.
#include <gtest/gtest.h>

#include "driver_support.h"
#include "engine/headless/headless.h"
#include "folio/book_setup.h"
#include "folio/const_list.h"
#include "folio/errors.h"
#include "folio/runtime.h"
#include "folio/wirework.h"

namespace {

// A headless engine, a runtime with the book defined and a context over it, fresh for each test
// that makes one. The members are built in the order declared, runtime from engine and context
// from runtime, and destroyed in reverse, so they must not be reordered.
struct Rig {
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  folio::Runtime rt{*h.engine};
  folio::Context ctx{rt};
  Rig() {
    folio::defineBook(rt, {});
    auto cmd = std::make_shared<folio::CommandModule>();
    cmd->make = [] { return std::make_unique<folio::Command>(); };
    // The closure owns the module and hands out the same one at each call.
    rt.modules.define("commands/test/ok", [cmd] { return cmd; });
    auto nothing = std::make_shared<folio::CommandModule>();
    // This module is found but its make returns a null command, so mapping it succeeds and the
    // failure comes only when an event is handled.
    nothing->make = [] { return std::unique_ptr<folio::Command>(); };
    rt.modules.define("commands/test/nothing", [nothing] { return nothing; });
  }
};

// Runs fn and gives the text of the FolioError it throws. A normal return gives "<no error>", so a
// test can also compare against that to require that nothing is thrown; an exception of another
// type passes through and fails the test.
std::string messageOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const folio::FolioError& e) {
    return e.what();
  }
  return "<no error>";
}

}  // namespace

TEST(Wirework, ErrorMessages) {
  Rig rig;
  folio::Context& c = rig.ctx;
  folio::View noClass;
  folio::View page;
  page.classType = "views.page01Scene";
  folio::View unmapped;
  // This class type is left without a mapping in the cases below, so createMediator has a name to
  // report but no mediator to make.
  unmapped.classType = "views.nothingScene";
  struct Case {
    std::string what;
    std::function<void()> provoke;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"created without target",
       [&] {
         folio::BusEvent e;
         c.onWireworkViewCreated(e);
       },
       "ERROR: Wirework Context received a create event, but no view instance in the event "
       "object."},
      {"destroyed without target",
       [&] {
         folio::BusEvent e;
         c.onWireworkViewDestroyed(e);
       },
       "ERROR: Wirework Context received a destroyed event, but no view instance in the event "
       "object."},
      {"command gives nothing",
       [&] {
         // The mapping itself must not throw here: the message expected belongs to the handling of
         // the event below.
         c.mapCommand("x.nothing", "commands/test/nothing");
         folio::BusEvent e;
         e.name = "x.nothing";
         c.onHandleEvent(e);
       },
       "Failed to find command: commands/test/nothing"},
      {"no event name", [&] { c.mapCommand("", "commands/test/ok"); }, "eventName required."},
      {"no command path", [&] { c.mapCommand("x.y", ""); }, "commandClass required."},
      {"missing command", [&] { c.mapCommand("x.y", "commands/test/none"); },
       "Could not find commandClass"},
      {"no view class", [&] { c.mapMediator("", "mediators/page01Mediator"); },
       "viewClass cannot be nil."},
      {"no mediator class", [&] { c.mapMediator("views.page01Scene", ""); },
       "mediatorClass cannot be nil."},
      {"missing view", [&] { c.mapMediator("views.none", "mediators/page01Mediator"); },
       "Could not find viewClass"},
      {"missing mediator", [&] { c.mapMediator("views.page01Scene", "mediators/none"); },
       "Could not find mediatorClass"},
      {"unmap no view", [&] { c.unmapMediator(nullptr); }, "viewClass cannot be nil."},
      {"unmap no class", [&] { c.unmapMediator(&noClass); },
       "viewClass does not have a classType parameter."},
      {"create no class", [&] { c.createMediator(noClass); },
       "viewInstance does not have a classType parameter."},
      {"second mediator",
       [&] {
         // The mapping and the first create are meant to succeed. The message alone identifies the
         // second create as the one refused, and the count of instances after the loop confirms
         // that the first was kept.
         c.mapMediator("views.page01Scene", "mediators/page01Mediator");
         c.createMediator(page);
         c.createMediator(page);
       },
       "viewInstance already has an instantiated Mediator. Perhaps you meant to dispatch "
       "onWireworkViewDestroyed "
       "instead?"},
      {"no mediator mapped", [&] { c.createMediator(unmapped); },
       "There is no Mediator registered for this View class: nothingScene"},
      {"null class type", [&] { folio::Context::getClassName(std::nullopt); },
       "You cannot pass a null classType"},
  };
  // The cases run in table order on one shared context, so mappings made by one are still there
  // for the next. EXPECT lets the rest run after a failure, and the label names the failing row.
  for (const auto& k : cases) EXPECT_EQ(messageOf(k.provoke), k.message) << k.what;
  // The failed second create left the first mediator in place.
  EXPECT_EQ(c.mediatorInstances().size(), 1u);
}

TEST(Wirework, ContextRules) {
  Rig rig;
  folio::Context& c = rig.ctx;
  // The class name is the part after the dot; a name without one comes back whole.
  EXPECT_EQ(folio::Context::getClassName("views.page058Scene"), "page058Scene");
  EXPECT_EQ(folio::Context::getClassName("Application"), "Application");

  // A later mapping of a name wins; the shared handler runs it once per send.
  int runs = 0;
  auto counting = std::make_shared<folio::CommandModule>();
  struct Counting : folio::Command {
    // Points at the test's own counter, because each command is a new object from make and could
    // not keep the count itself.
    int* n;
    explicit Counting(int* p) : n(p) {}
    void execute(folio::BusEvent&) override { ++*n; }
  };
  counting->make = [&runs] { return std::make_unique<Counting>(&runs); };
  rig.rt.modules.define("commands/test/count", [counting] { return counting; });
  // Three mappings of one name, with the counting command given twice. Were a listener added for
  // each, the single send below would run it more than once; were the first mapping kept, the
  // count would stay 0.
  c.mapCommand("x.a", "commands/test/ok");
  c.mapCommand("x.a", "commands/test/count");
  c.mapCommand("x.a", "commands/test/count");
  folio::BusEvent e;
  e.name = "x.a";
  // Sent through the engine rather than passed to onHandleEvent, so this also checks that
  // mapCommand made the context listen for the name.
  rig.h.engine->send(e);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(c.commands().at("x.a"), "commands/test/count");

  folio::View v;
  v.classType = "views.page01Scene";
  // Removing a mediator that was never created reports false and does not throw.
  EXPECT_FALSE(c.removeMediator(v));
  c.mapMediator("views.page01Scene", "mediators/page01Mediator");
  EXPECT_TRUE(c.createMediator(v));
  // The result is a position, and the first is 0. Comparing with an optional keeps "found at 0"
  // apart from "not found", which the empty optional checked at the end stands for.
  EXPECT_EQ(c.hasCreatedMediator(v), std::optional<std::size_t>(0));
  EXPECT_TRUE(c.removeMediator(v));
  EXPECT_FALSE(c.hasCreatedMediator(v));
}

// Replaces one command of the start routine with one that throws, then checks that the error is
// reported and that the routine goes no further.
TEST(Wirework, AnErrorInTheStartRoutineEndsItThere) {
  auto r = runScript({}, "wait 200\n", [] {
    app::DriverOptions o;
    o.setup = [](folio::Runtime& rt) {
      // The module is defined under the path the book itself loads, so the start routine meets the
      // throwing command without any change to its own code.
      rt.modules.define("commands/app/statusBar", [] {
        auto m = std::make_shared<folio::CommandModule>();
        struct Boom : folio::Command {
          void execute(folio::BusEvent&) override {
            throw folio::FolioError("Could not find commandClass");
          }
        };
        m->make = [] { return std::make_unique<Boom>(); };
        return m;
      });
    };
    return o;
  }());
  // An error inside the book is not a failure of the driver, which still ends with 0. ASSERT stops
  // here otherwise, showing the driver's error text, since the output checks would then mean
  // little.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The report takes two console lines, this heading and then the message. The monkey's scanTrace
  // relies on the same pair, taking the line after the heading as the error.
  EXPECT_TRUE(r.has("console --- unhandledError ---\n"));
  EXPECT_TRUE(r.has("console Could not find commandClass"));
  // Abandoned before the view announced itself: no first page.
  EXPECT_FALSE(r.has("enter views.page01Scene"));
}

TEST(ConstList, ReadsAssignsAndErrors) {
  folio::ConstList list({"page_common", "fondo_image_"});
  // Each name reads as itself: the list holds names, not separate values.
  EXPECT_EQ(list["fondo_image_"], "fondo_image_");
  EXPECT_EQ(list.len(), 2u);
  // The cast drops the unused result; only the throw on an unknown name matters.
  EXPECT_EQ(messageOf([&] { (void)list["nope_image_"]; }),
            "\"nope_image_\" is undefined constrator.");
  EXPECT_EQ(messageOf([&] { list.assign("fondo_image_"); }), "Const is read-only.");
  // "attrs" is not among the names given to the constructor, and assigning it is accepted
  // silently, unlike the listed name above.
  EXPECT_EQ(messageOf([&] { list.assign("attrs"); }), "<no error>");
  // The second "a" is refused while the list is being built, so no list with a duplicate exists.
  EXPECT_EQ(messageOf([] { folio::ConstList({"a", "b", "a"}); }), "\"a\" can not be set.");
  // "len" is refused even though it occurs once.
  EXPECT_EQ(messageOf([] { folio::ConstList({"len"}); }), "\"len\" can not be set.");
  // Given the whole list instead of a name from it, getValue answers with something empty,
  // although the list has two entries.
  EXPECT_TRUE(folio::ConstList::getValue(list).empty());
}
