/*
 * Runs a family's action by name: callFamily finds the family's module, looks the operation up in
 * the module's map and calls it with a Call built from the page UI and event. Operations read
 * their arguments through the Call accessors, which turn a missing or wrongly typed argument into
 * a default instead of an error. makeFamily is the other end of the path: it turns a family key
 * into the module that callFamily requires.
 */
#include "folio/actions/family.h"

#include "folio/actions/action_library.h"
#include "folio/actions/family_makers.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"

namespace folio {

bool Call::present(std::size_t i) const {
  if (i >= args.size() || std::holds_alternative<std::monostate>(args[i])) return false;
  if (auto* b = std::get_if<bool>(&args[i])) return *b;
  return true;
}

// Parts from present() only on the number 0, which is present but off. An empty string counts as
// on in both.
bool Call::flag(std::size_t i) const {
  if (i >= args.size()) return false;
  if (auto* b = std::get_if<bool>(&args[i])) return *b;
  if (auto* d = std::get_if<double>(&args[i])) return *d != 0;  // a 0 flag is off
  return present(i);
}

double Call::number(std::size_t i, double fallback) const {
  if (i < args.size())
    if (auto* d = std::get_if<double>(&args[i])) return *d;
  return fallback;
}

// An object reference reads as its name, so an operation can take a string or an object here.
std::string Call::text(std::size_t i) const {
  if (i < args.size()) {
    if (auto* s = std::get_if<std::string>(&args[i])) return *s;
    if (auto* r = std::get_if<ObjectRef>(&args[i])) return r->name;
  }
  return {};
}

Names Call::names(std::size_t i) const {
  if (i < args.size())
    if (auto* n = std::get_if<Names>(&args[i])) return *n;
  return {};
}

Callback Call::callback(std::size_t i) const {
  if (i < args.size())
    if (auto* f = std::get_if<Callback>(&args[i])) return *f;
  return {};
}

engine::DisplayHandle Call::object(std::size_t i) const {
  if (!ui || i >= args.size()) return nullptr;
  if (auto* r = std::get_if<ObjectRef>(&args[i])) return ui->object(r->name);
  return nullptr;
}

// The pointer goes into the family's own map, so it holds only as long as the family; callFamily
// keeps the family until the operation returns.
const Family::Operation* Family::operation(const std::string& name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

std::shared_ptr<Module> makeFamily(Runtime& rt, const std::string& key) {
  using Maker = std::shared_ptr<Family> (*)(Runtime&);
  // Built on the first call and kept. For a key that is not here the result is nullptr, and
  // defineActionModules then makes a PlainFamily.
  static const std::map<std::string, Maker> makers = {
      {"Random", makeRandomFamily},         {"App", makeAppFamily},
      {"Particle", makeParticleFamily},     {"Multiplier", makeMultiplierFamily},
      {"Image", makeImageFamily},           {"Countdown", makeCountdownFamily},
      {"Canvas", makeCanvasFamily},         {"Filter", makeFilterFamily},
      {"Screenshot", makeScreenshotFamily}, {"Var", makeVarFamily},
      {"Physics", makePhysicsFamily},       {"Video", makeVideoFamily},
      {"Button", makeButtonFamily}};
  auto it = makers.find(key);
  return it == makers.end() ? nullptr : it->second(rt);
}

void callFamily(Runtime& rt, const FamilyCall& call, PageUI* ui, BusEvent* event) {
  const std::string module = ActionLibrary::familyModule(call.family);
  // An empty module name skips the lookup and ends in the same error report as an unknown
  // operation.
  auto family = module.empty() ? nullptr : rt.modules.require<Family>("commands/folio/" + module);
  const Family::Operation* op = family ? family->operation(call.operation) : nullptr;
  if (!op) {
    rt.engine.reportError("the actions library has no operation " + call.family + "." +
                          call.operation);
    return;
  }
  (*op)(Call{rt, ui, event, call.args});
}

}  // namespace folio
