/*
 * Makes particle emitters from JSON parameter files, writes lists as console lines, and registers
 * five small modules by name. Each registered function builds a new module when it is called; four
 * of them hand it the runtime by reference, so the runtime must outlive those modules.
 */
#include <stdexcept>

#include "engine/base/format.h"
#include "folio/extlib/enumeration.h"
#include "folio/extlib/lists.h"
#include "folio/extlib/particle_designer.h"
#include "folio/extlib/transition_filter.h"
#include "folio/runtime.h"

namespace folio {

std::function<void(const std::string&)> ListModule::console() const {
  // The function holds the runtime and not the module, so a list can outlive the module that made
  // it.
  Runtime* rt = &rt_;
  return [rt](const std::string& line) { rt->engine.print(line); };
}

std::string listLine(const std::deque<Value>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ", ";
    const Value& v = values[i];
    // Only strings directly in the list lose their quotes; one nested in an array or record keeps
    // them through `dump`.
    if (v.is_string())
      out += v.get<std::string>();
    else if (v.is_number())
      out += engine::num(v.get<double>());
    else
      out += v.dump();
  }
  return out + "]";
}

std::shared_ptr<engine::Emitter> ParticleDesigner::newEmitter(const std::string& fileName,
                                                              const std::string& folder) {
  rt_.engine.print(fileName);
  const std::string path = rt_.resourcePath(folder + fileName);
  auto text = engine::readTextFile(path);
  if (!text)
    throw std::runtime_error("particle file " + engine::shownName(path) + " cannot be read");
  auto record = nlohmann::json::parse(*text);  // throws on malformed text
  // Valid JSON may still be an array or a bare number, which has no named parameters.
  if (!record.is_object())
    throw std::runtime_error("particle file " + engine::shownName(path) + " holds no record");
  auto params = engine::EmitterParams::fromJson(record);
  // With folder "a/", particle folder "p/" and texture "t.png", the lookup below is for
  // "a/p/t.png".
  params.textureFileName = rt_.app.particleDir + params.textureFileName;
  // The folder is where both are looked up, the file and then its texture.
  const std::string texture =
      params.textureFileName.empty() ? "" : rt_.resourcePath(folder + params.textureFileName);
  return rt_.engine.newEmitter(std::move(params), texture);
}

void defineSmallModules(Runtime& rt) {
  rt.modules.define("extlib/transitionfilter",
                    [&rt] { return std::make_shared<TransitionFilter>(rt); });
  rt.modules.define("extlib/particleDesigner",
                    [&rt] { return std::make_shared<ParticleDesigner>(rt); });
  rt.modules.define("extlib/queue", [&rt] { return std::make_shared<QueueModule>(rt); });
  rt.modules.define("extlib/stack", [&rt] { return std::make_shared<StackModule>(rt); });
  rt.modules.define("extlib/enum", [] { return std::make_shared<EnumModule>(); });
}

}  // namespace folio
