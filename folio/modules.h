// Modules by path ("views.page025Scene", "commands/page025/..."): each is made by its factory
// the first time it is required and then given back, with its state, to every later require.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace folio {

struct Module {
  virtual ~Module() = default;
};

class Modules {
 public:
  using Factory = std::function<std::shared_ptr<Module>()>;

  // Dots and slashes both separate folders: "views.page01Scene" is "views/page01Scene".
  static std::string normalize(const std::string& path);

  void define(const std::string& path, Factory factory);
  bool defined(const std::string& path) const;
  bool loaded(const std::string& path) const;
  // Loads once; nullptr when no module of that path exists.
  std::shared_ptr<Module> require(const std::string& path);
  template <class T>
  std::shared_ptr<T> require(const std::string& path) {
    return std::dynamic_pointer_cast<T>(require(path));
  }

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::shared_ptr<Module>> loaded_;
};

}  // namespace folio
