// One run of the book: the engine, the modules, the application state and the event context.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "folio/application.h"
#include "folio/config.h"
#include "folio/modules.h"
#include "folio/page_data.h"

namespace folio {

class ApplicationView;
struct PageScene;

class Runtime {
 public:
  explicit Runtime(engine::Engine& e);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  engine::Engine& engine;
  Modules modules;
  Application app;

  // `requireFolio`: the global module loader.
  std::shared_ptr<Module> requireFolio(const std::string& name) { return modules.require(name); }

  // Globals of the running book.
  bool globalK = false;  // `_K`, set by the page contexts
  double W = 0, H = 0;   // `_W`, `_H`
  std::optional<nlohmann::json> plkVar;
  bool plkVarCheckDefined = false;
  std::optional<nlohmann::json> plkVarCheck(const std::string& name);

  std::shared_ptr<ApplicationView> view;  // the application view, once made

  std::optional<int> shownPageNumber() const;

  // Empty when there is no documents folder: then nothing is kept.
  std::string documentsPath(const std::string& file) const;
  // The variables file in the documents folder; empty when there is none.
  std::string varsPath() const;
  // The variables file as it stands, parsed; nullopt when it is missing, unreadable or broken.
  std::optional<nlohmann::json> readVars() const;
  // Writes a file of the documents folder by the rules of the files a program keeps (never
  // through a link, nor into a device or pipe); a failure is told on the console.
  void writeDocument(const std::string& path, const std::string& content);
  std::string resourcePath(const std::string& path) const;

  // Registered page scenes by number (filled when their shells load).
  std::vector<PageScene*> scenes = std::vector<PageScene*>(kPageCount + 1, nullptr);
  // Every defined page's data by number, for decoding ahead what a page leads to.
  std::vector<std::shared_ptr<const PageData>> pages =
      std::vector<std::shared_ptr<const PageData>>(kPageCount + 1);
};

// A file of the documents folder: only what is there as a regular file is read, never through a
// link, and never by waiting on the open.
std::optional<std::string> readDocument(const std::string& path);

// The value of the first record named `name` in a decoded variables list.
std::optional<nlohmann::json> findVar(const std::optional<nlohmann::json>& list,
                                      const std::string& name);

// Creates a file of the documents folder with `content` when nothing at all is under its name:
// a file that is there is kept, even one that cannot be read, and a link is never followed out
// of the folder; a failure is told on the console.
void ensureFile(Runtime& rt, const std::string& path, const std::string& content);

// "page0" followed by the number: "page01", "page025".
std::string pageName(int page);
// "views.page025Scene"
std::string sceneClass(int page);
// The page number of a scene class, if it is one.
std::optional<int> pageOfScene(const std::string& sceneName);

}  // namespace folio
