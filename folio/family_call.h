// A call of a family operation of the actions library by name, as a command writes it:
// `{"Random", "playRandom", {"pick", names, false}}`. Arguments are given in the operation's
// order; an absent one is `{}`.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace folio {

// An object of the page's `layer`, by name, looked up when the step runs.
struct ObjectRef {
  std::string name{};
  bool operator==(const ObjectRef&) const = default;
};

using Names = std::vector<std::string>;
using Callback = std::function<void()>;
using Arg = std::variant<std::monostate, bool, double, std::string, ObjectRef, Names, Callback>;

struct FamilyCall {
  std::string family{};     // a family key: "Random", "Canvas", ...
  std::string operation{};  // "playRandom", "undo", ...
  std::vector<Arg> args{};
};

// Same family, operation and arguments; two callbacks are the same when both are set or both
// are empty.
bool sameCall(const FamilyCall& a, const FamilyCall& b);

}  // namespace folio
