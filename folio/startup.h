// Start-up: the entry module, the start routine, the application view with its context and
// mediator, the start-up commands and the persisted files.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "folio/page_data.h"
#include "folio/wirework.h"

namespace engine {
class Engine;
}

namespace folio {

class Runtime;

class ApplicationContext : public Context {
 public:
  explicit ApplicationContext(Runtime& rt);
  std::map<std::string, std::string> Router;

  // The page contexts in the order they are loaded and wired.
  static const std::vector<int>& pageOrder();

 private:
  void wire();
  std::vector<std::shared_ptr<Module>> pageContexts_;
};

class ApplicationView : public View, public std::enable_shared_from_this<ApplicationView> {
 public:
  ApplicationView(Runtime& rt, std::string appDir);
  void init();
  void showView(const std::string& sceneName);
  void trigger(const std::string& address);
  void destroy();

  std::optional<std::string> currentViewName;
  std::string appDir;
  std::unique_ptr<ApplicationContext> context;

 private:
  Runtime& rt_;
};

// Defines the framework's own modules (application, contexts, start-up commands, vars).
void defineFrameworkModules(Runtime& rt);

// What the engine does when it loads the entry module `main`.
void loadMain(Runtime& rt);

// The first page's files, decoded ahead on the engine's workers while the rest of the program
// starts (without workers, pictures decode here and sounds not at all): its pictures, and its
// sounds once a sound worker runs. Paths are as the start routine will set the asset folders.
void decodeFirstPictures(engine::Engine& e, const PageData& first);
void decodeFirstSounds(engine::Engine& e, const PageData& first);

}  // namespace folio
