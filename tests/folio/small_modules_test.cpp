// The queue, stack and enumeration modules.
#include <gtest/gtest.h>

#include "families_rig.h"
#include "folio/extlib/enumeration.h"
#include "folio/extlib/lists.h"

TEST(SmallModules, QueueAndStackTakeFromOppositeEnds) {
  std::vector<std::string> console;
  auto sink = [&](const std::string& line) { console.push_back(line); };
  folio::Queue q(sink);
  folio::Stack s(sink);
  // offer and push hand back the value they were given. Both containers receive the same three
  // numbers, so the differences further down come from which end they take from.
  for (int v : {1, 2, 3}) {
    EXPECT_EQ(q.offer(v), v);
    EXPECT_EQ(s.push(v), v);
  }
  // Both print from oldest to newest, so the top of the stack is the last entry shown: poll then
  // takes the first printed value, 1, and pop the last, 3.
  q.print();
  s.print();
  EXPECT_EQ(console, (std::vector<std::string>{"[1, 2, 3]", "[1, 2, 3]"}));
  EXPECT_EQ(*q.poll(), 1);
  EXPECT_EQ(*s.pop(), 3);
  EXPECT_EQ(q.length(), 2u);
  // A queue may mix types; the string joins the numbers and is printed without quotes.
  q.offer("four");
  q.print();
  EXPECT_EQ(console.back(), "[2, 3, four]");
  q.clear();
  s.clear();
  EXPECT_EQ(q.length(), 0u);
  // Taking from an empty container throws nothing but gives a result that tests false, so a caller
  // has to test it before dereferencing it.
  EXPECT_FALSE(q.poll());
  EXPECT_FALSE(s.pop());
  s.print();
  EXPECT_EQ(console.back(), "[]");
}

TEST(SmallModules, EnumerationReadsItsNamesAndRefusesTheRest) {
  const folio::Enumeration colours(nlohmann::json{"red", "green", "blue"});
  EXPECT_EQ(colours.get("red"), 0);
  EXPECT_EQ(colours.get("blue"), 2);
  EXPECT_EQ(colours.len(), 3u);
  EXPECT_EQ(colours.get("len"), 3);  // "len" counts the names
  // Gives the text of an EnumError, or "no error" when fn returns normally. An exception of
  // another type is not caught here and fails the test.
  auto message = [](const std::function<void()>& fn) {
    try {
      fn();
    } catch (const folio::EnumError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { colours.get("yellow"); }), "\"yellow\" is undefined enumerator.");
  EXPECT_EQ(message([&] { colours.set("red", 5); }), "Enum is read-only.");
  EXPECT_EQ(message([&] { colours.set("purple", 5); }), "Enum is read-only.");
  EXPECT_EQ(message([] {
              folio::Enumeration(nlohmann::json{"a", "b", "a"});
            }),
            "\"a\" can not be set.");
  EXPECT_EQ(message([] { folio::Enumeration(nlohmann::json{"len"}); }), "\"len\" can not be set.");

  // A braced json list becomes an object when every element is a pair starting with a string, as
  // here; the plain lists of names above become arrays, whose names count from 0.
  const folio::Enumeration map(nlohmann::json{{"low", 10}, {"high", 20}, {"1", "middle"}});
  EXPECT_EQ(map.get("low"), 10);
  EXPECT_EQ(map.get("middle"), 1);  // a number key is a position
  EXPECT_EQ(map.len(), 3u);
  EXPECT_EQ(map.get("len"), 3);
  EXPECT_EQ(message([&] { map.set("len", 1); }), "Enum is read-only.");
  EXPECT_EQ(message([&] { map.get("Len"); }), "\"Len\" is undefined enumerator.");
  EXPECT_EQ(folio::Enumeration(nlohmann::json::array()).get("len"), 0);
}

TEST(SmallModules, LoadedByNameTheyPrintOnTheBooksConsole) {
  families::Rig rig(families::Page{});
  auto& modules = rig.rt->modules;
  auto queues = modules.require<folio::QueueModule>("extlib/queue");
  auto stacks = modules.require<folio::StackModule>("extlib/stack");
  auto enums = modules.require<folio::EnumModule>("extlib/enum");
  ASSERT_TRUE(queues && stacks && enums);
  EXPECT_EQ(modules.require<folio::QueueModule>("extlib/queue"), queues);  // loaded once
  folio::Queue q = queues->make();
  folio::Stack s = stacks->make();
  for (int v : {1, 2, 3}) {
    q.offer(v);
    s.push(v);
  }
  EXPECT_EQ(*s.pop(), 3);
  q.print();
  s.print();
  // The searched prefix takes in the opening bracket, so the returned rests start at the first
  // number.
  EXPECT_EQ(rig.lines("console ["), (std::vector<std::string>{"1, 2, 3]", "1, 2]"}));
  const folio::Enumeration e = enums->make(nlohmann::json{"low", "high"});
  EXPECT_EQ(e.get("high"), 1);
  EXPECT_EQ(e.get("len"), 2);
}
