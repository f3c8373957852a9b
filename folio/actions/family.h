// The families of the actions library beyond the eight that the pages use: each a module of
// `commands/folio` with its operations by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "folio/family_call.h"
#include "folio/modules.h"

namespace folio {

class Runtime;
class PageUI;
struct BusEvent;

// One call as it runs: the arguments, the page UI and page event of the command.
struct Call {
  Runtime& rt;
  PageUI* ui = nullptr;
  BusEvent* event = nullptr;
  const std::vector<Arg>& args;

  // Present: given, and not false.
  bool present(std::size_t i) const;
  bool flag(std::size_t i) const;
  double number(std::size_t i, double fallback = 0) const;
  std::string text(std::size_t i) const;
  Names names(std::size_t i) const;
  Callback callback(std::size_t i) const;
  // The object of an ObjectRef in the page's `layer`; nullptr when absent.
  engine::DisplayHandle object(std::size_t i) const;
};

class Family : public Module {
 public:
  using Operation = std::function<void(const Call&)>;
  const Operation* operation(const std::string& name) const;

 protected:
  void define(const std::string& name, Operation op) { operations_[name] = std::move(op); }

 private:
  std::map<std::string, Operation> operations_;
};

// The family module of a key, made as it loads; nullptr for a family without operations here.
std::shared_ptr<Module> makeFamily(Runtime& rt, const std::string& key);

// Runs the operation; an unknown family or operation is reported as an error.
void callFamily(Runtime& rt, const FamilyCall& call, PageUI* ui, BusEvent* event);

}  // namespace folio
