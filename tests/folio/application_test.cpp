// The application state's registries and helpers, and the persisted variables.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/headless/headless.h"
#include "fixture.h"
#include "folio/book_setup.h"
#include "folio/runtime.h"
#include "folio/vars.h"

using Json = nlohmann::json;

namespace {

// The order of the members matters: the engine is given the path of docs, and the runtime refers
// to the engine. They are built in this order and destroyed in reverse.
struct Rig {
  fixture::TempFolder docs;
  engine::headless::HeadlessEngine h =
      engine::headless::makeHeadlessEngine({}, {"", docs.path.string(), ""});
  folio::Runtime rt{*h.engine};
  Rig() { rt.app.DocumentsDir = docs.path.string(); }
  // The fallback text keeps a missing file apart from an empty one.
  std::string vars() const {
    return engine::readTextFile(docs.file("plkVars.json")).value_or("<missing>");
  }
};

}  // namespace

TEST(Registries, SeveralItemsUnderOneName) {
  Rig rig;
  auto& app = rig.rt.app;
  int fired = 0;
  app.startTimer("newTimer_010", 1000, [&] { ++fired; });
  app.startTimer("newTimer_010", 1000, [&] { ++fired; });
  EXPECT_EQ(app.timerStash.size(), 2u);
  app.cancelAllTimers();
  EXPECT_TRUE(app.timerStash.empty());
  // The engine's clock counts microseconds and the timers milliseconds: 2,000,000 is 2 s, past the
  // 1000 ms at which both would have fired.
  rig.h.engine->advanceTo(2'000'000);
  EXPECT_EQ(fired, 0);

  auto obj = rig.h.engine->newRect(10, 10);
  auto first = rig.h.engine->tweens().make(obj, {.to = {{engine::Prop::X, 100}}, .duration = 1});
  auto second = rig.h.engine->tweens().make(obj, {.to = {{engine::Prop::X, 200}}, .duration = 1});
  app.gt.add("round_03", first);
  app.gt.add("round_03", second);
  // Under a shared name, find gives the item added last.
  EXPECT_EQ(*app.gt.find("round_03"), second);
  rig.h.engine->advanceTo(2'500'000);  // both halfway
  // Taken at 2.5 s, halfway through tweens that began at 2 s. By 3 s they would have reached their
  // ends, so an unchanged x shows that both really stopped.
  const double x = obj->x;
  app.cancelAllTweens();
  EXPECT_TRUE(app.gt.empty());
  EXPECT_FALSE(first->playing());
  EXPECT_FALSE(second->playing());
  rig.h.engine->advanceTo(3'000'000);
  EXPECT_EQ(obj->x, x);  // paused where it was, not rewound
}

TEST(Registries, AFiredTimerLeavesACancelledOneStays) {
  Rig rig;
  auto& app = rig.rt.app;
  app.startTimer("a", 100, [] {});
  auto b = app.startTimer("b", 5000, [] {});
  // Only a timer that has fired counts as ended. At 200 ms "a" has fired at its 100 ms and is
  // dropped, while the cancelled "b" keeps its entry.
  b->cancel();
  rig.h.engine->advanceTo(200'000);
  app.dropEnded();
  ASSERT_EQ(app.timerStash.size(), 1u);
  EXPECT_EQ(app.timerStash.items().front().first, "b");
}

TEST(Application, RepositionAnchorAndUltimatePosition) {
  Rig rig;
  auto& app = rig.rt.app;
  auto plant = rig.h.engine->newRect(372, 974);
  plant->x = 180;
  plant->y = 1056;
  plant->anchorX = plant->anchorY = 1;
  // An anchor of 1 moves the object by half its size: 180 + 372 / 2 = 366 and 1056 + 974 / 2 =
  // 1543. A second shift would give 552 and 2030.
  app.repositionAnchor(*plant, 1, 1);
  app.repositionAnchor(*plant, 1, 1);  // once only
  EXPECT_EQ(plant->x, 366);
  EXPECT_EQ(plant->y, 1543);
  EXPECT_EQ(plant->field("oriX"), 366);
  EXPECT_EQ(plant->field("oriY"), 1543);

  auto centred = rig.h.engine->newRect(100, 100);
  centred->x = 10;
  // An anchor of 0.5 needs no shift, so x stays 10, yet the object is still marked as done.
  app.repositionAnchor(*centred, 0.5, 0.5);
  EXPECT_EQ(centred->x, 10);
  EXPECT_EQ(centred->field("repositionDone"), 1);
  EXPECT_EQ(app.ultimatePosition(1370, 1359), std::make_pair(1370.0, 1359.0));
  EXPECT_FALSE(app.isUltimateConfig());
}

TEST(Vars, SaveCheckAndZero) {
  struct Case {
    std::string before;  // "" = no file
    std::string name;
    Json value;
    Json after;  // the file's records afterwards; null = "{{}}"
  };
  // The three cases add to a file without records, replace a value in place, and append a new name
  // behind the existing ones.
  const std::vector<Case> cases = {
      {"{{}}", "a", 1, Json::array({{{"name", "a"}, {"value", 1}}})},
      {R"([{"name":"a","value":1},{"name":"b","value":2}])", "b", 5,
       Json::array({{{"name", "a"}, {"value", 1}}, {{"name", "b"}, {"value", 5}}})},
      {R"([{"name":"a","value":1},{"name":"b","value":2}])", "c", 3,
       Json::array({{{"name", "a"}, {"value", 1}},
                    {{"name", "b"}, {"value", 2}},
                    {{"name", "c"}, {"value", 3}}})},
  };
  for (const auto& c : cases) {
    Rig rig;
    // The file has to be there before Vars is built, because its constructor creates one holding
    // "{{}}" when there is none.
    ASSERT_TRUE(engine::writeFile(rig.docs.file("plkVars.json"), c.before));
    folio::Vars vars(rig.rt);
    vars.saveFolioVars(c.name, c.value);
    EXPECT_EQ(Json::parse(rig.vars()), c.after) << c.before;
    EXPECT_EQ(vars.plkVarCheck(c.name), std::optional<Json>(c.value));
  }
  // A missing file is reset to "{{}}" and nothing is stored.
  Rig rig;
  folio::Vars vars(rig.rt);  // creates "{{}}"
  std::filesystem::remove(rig.docs.file("plkVars.json"));
  vars.saveFolioVars("a", 1);
  EXPECT_EQ(rig.vars(), "{{}}");
  EXPECT_EQ(vars.plkVarCheck("a"), std::nullopt);
}

// Nor are the variables set back to none through a link: what it leads to is left as it was.
TEST(Vars, AreNeverZeroedThroughALink) {
  Rig rig;
  folio::Vars vars(rig.rt);
  fixture::TempFolder outside;
  const std::string theirs = R"([{"name":"a","value":1}])";
  ASSERT_TRUE(engine::writeFile(outside.file("theirs.json"), theirs));
  // The constructor has left a regular file under this name, and create_symlink fails on a name
  // that is taken.
  std::filesystem::remove(rig.docs.file("plkVars.json"));
  std::filesystem::create_symlink(outside.file("theirs.json"), rig.docs.file("plkVars.json"));
  vars.zeroesFolioVars();
  EXPECT_TRUE(std::filesystem::is_symlink(rig.docs.file("plkVars.json")));
  EXPECT_EQ(engine::readTextFile(outside.file("theirs.json")), theirs);
}

TEST(Vars, CheckGivesTheFirstOfTwoAndNothingForEmptyOrBroken) {
  // "{{}}" is not valid JSON, nor are a hundred open brackets; both must read as no value instead
  // of throwing.
  const std::vector<std::pair<std::string, std::optional<Json>>> cases = {
      {R"([{"name":"k","value":"first"},{"name":"k","value":"second"}])", Json("first")},
      {"[]", std::nullopt},
      {"{{}}", std::nullopt},
      {std::string(100, '['), std::nullopt},
  };
  for (const auto& [content, expected] : cases) {
    Rig rig;
    ASSERT_TRUE(engine::writeFile(rig.docs.file("plkVars.json"), content));
    EXPECT_EQ(rig.rt.plkVarCheck("k"), expected) << content;
  }
  // Nor is a link read, whatever its target holds.
  Rig rig;
  fixture::TempFolder outside;
  // The target does hold a "k", so following the link would give "first" and not nothing.
  ASSERT_TRUE(engine::writeFile(outside.file("theirs.json"), cases[0].first));
  std::filesystem::create_symlink(outside.file("theirs.json"), rig.docs.file("plkVars.json"));
  EXPECT_EQ(rig.rt.plkVarCheck("k"), std::nullopt);
}

TEST(BookmarkCommand, WithBookmarkingOnReadsThePageAndTheFlag) {
  struct Case {
    std::optional<std::string> file;  // nothing: no file
    int goPage;
    std::optional<std::string> kBookmark;
    std::string fileAfter;
  };
  // The page and flag lines stand at the very start, so they are found although the rest is cut
  // off in reading.
  const std::string big = "24\n1\n" + std::string(8000, ' ');
  // Without a file, page 1 and flag "1" are used and written out. A page that is not in the book
  // gives page 1 but keeps its flag, and a file of one line leaves the flag unset.
  const std::vector<Case> cases = {
      {std::nullopt, 1, "1", "1\n1"},
      {"24\n1", 24, "1", "24\n1"},
      {"24\n1\nnotes", 24, "1", "24\n1\nnotes"},  // the second line only
      {"24\n0", 24, "0", "24\n0"},
      {"24", 24, std::nullopt, "24"},
      {"99\n1", 1, "1", "99\n1"},  // not a page of the book
      {big, 24, "1", big},         // longer than what is read, and kept
  };
  // Runs the command directly, with the event's bookmark switch on. An ASSERT that fails in here
  // leaves only the lambda, not the test.
  auto bookmark = [](Rig& rig) {
    auto module = rig.rt.modules.require<folio::CommandModule>("commands/app/bookmark");
    ASSERT_TRUE(module);
    folio::BusEvent e;
    e.name = "app.bookmark";
    e.init = "init";
    e.bookmark = true;
    module->make()->execute(e);
  };
  for (const auto& c : cases) {
    Rig rig;
    const std::string path = rig.docs.file("book.txt");
    if (c.file) {
      ASSERT_TRUE(engine::writeFile(path, *c.file));
    }
    bookmark(rig);
    // Cut to 12 characters so that a failure on the 8,005 character case stays readable.
    const std::string label = c.file.value_or("<none>").substr(0, 12);
    EXPECT_EQ(rig.rt.app.goPage, c.goPage) << label;
    EXPECT_EQ(rig.rt.app.kBookmark, c.kBookmark) << label;
    // Comparing inside EXPECT_TRUE keeps the long contents out of a failure message, which then
    // shows the label.
    EXPECT_TRUE(engine::readTextFile(path) == c.fileAfter) << label;
  }
  // A link under the name, to a file outside the folder, is not read, and is left as it was.
  Rig rig;
  fixture::TempFolder outside;
  ASSERT_TRUE(engine::writeFile(outside.file("theirs.txt"), "24\n0"));
  std::filesystem::create_symlink(outside.file("theirs.txt"), rig.docs.file("book.txt"));
  bookmark(rig);
  // Page 1 and flag "1" are the values for no file; reading through the link would have given 24
  // and "0".
  EXPECT_EQ(rig.rt.app.goPage, 1);
  EXPECT_EQ(rig.rt.app.kBookmark, "1");
  EXPECT_TRUE(std::filesystem::is_symlink(rig.docs.file("book.txt")));
  EXPECT_EQ(engine::readTextFile(outside.file("theirs.txt")), "24\n0");
}
