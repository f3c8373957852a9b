// `queue` (first in, first out) and `stack` (last in, first out) of any values.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "folio/modules.h"

namespace folio {

using Value = nlohmann::json;

// "[", the values joined by ", ", "]"; texts without quotes.
std::string listLine(const std::deque<Value>& values);

class ValueList {
 public:
  explicit ValueList(std::function<void(const std::string&)> console)
      : console_(std::move(console)) {}
  std::size_t length() const { return values_.size(); }
  // One console line, the first value put in first.
  void print() const {
    if (console_) console_(listLine(values_));
  }

 protected:
  std::deque<Value> values_;

 private:
  std::function<void(const std::string&)> console_;
};

class Queue : public ValueList {
 public:
  using ValueList::ValueList;
  const Value& offer(Value v) { return values_.emplace_back(std::move(v)); }
  std::optional<Value> poll() {
    if (values_.empty()) return std::nullopt;
    Value v = std::move(values_.front());
    values_.pop_front();
    return v;
  }
  void clear() {
    for (std::size_t n = length(); n > 0; --n) poll();
  }
};

class Stack : public ValueList {
 public:
  using ValueList::ValueList;
  const Value& push(Value v) { return values_.emplace_back(std::move(v)); }
  std::optional<Value> pop() {
    if (values_.empty()) return std::nullopt;
    Value v = std::move(values_.back());
    values_.pop_back();
    return v;
  }
  void clear() {
    for (std::size_t n = length(); n > 0; --n) pop();
  }
};

class Runtime;

// The modules "extlib/queue" and "extlib/stack": `new` makes a list that prints on the book's
// console.
class ListModule : public Module {
 public:
  explicit ListModule(Runtime& rt) : rt_(rt) {}

 protected:
  std::function<void(const std::string&)> console() const;

 private:
  Runtime& rt_;
};

struct QueueModule : ListModule {
  using ListModule::ListModule;
  Queue make() const { return Queue(console()); }
};

struct StackModule : ListModule {
  using ListModule::ListModule;
  Stack make() const { return Stack(console()); }
};

}  // namespace folio
