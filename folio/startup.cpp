/*
 * Takes a run from the entry module to its first page. loadMain installs the error listener and
 * starts a timer; the start routine then fills in the application's folders and settings, makes
 * the ApplicationView and calls its init, which builds and wires the context and sends the
 * start-up events. Modules are found by name, so defineFrameworkModules has to come before any of
 * this. The two decode functions take their folders from the engine, so they do not wait for the
 * application's settings.
 */
#include "folio/startup.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/resource_path.h"
#include "engine/base/system.h"
#include "engine/core/engine.h"
#include "folio/actions/page_commands.h"
#include "folio/actions/read_along_steps.h"
#include "folio/errors.h"
#include "folio/extlib/particle_designer.h"
#include "folio/page_files.h"
#include "folio/page_scene.h"
#include "folio/runtime.h"
#include "folio/vars.h"

namespace folio {

namespace {

// A command that acts only on the start-up phase "init".
class StartupCommand : public Command {
 public:
  explicit StartupCommand(std::function<void(BusEvent&)> act) : act_(std::move(act)) {}
  void execute(BusEvent& e) override {
    // Events of another phase pass without effect, and so does an empty function.
    if (e.init == "init" && act_) act_(e);
  }

 private:
  std::function<void(BusEvent&)> act_;
};

std::shared_ptr<CommandModule> startupCommand(std::function<void(BusEvent&)> act) {
  auto m = std::make_shared<CommandModule>();
  // The function is captured by copy because the factory outlives this call; each make gives a new
  // command with its own copy.
  m->make = [act] { return std::make_unique<StartupCommand>(act); };
  return m;
}

class ApplicationMediator : public Mediator {
 public:
  explicit ApplicationMediator(Runtime& rt) : rt_(rt) {}
  // Connects the view to "onTrigger", then opens the start page. goPage is read at this moment, so
  // only a change made before registration affects which page comes first. A view of another type
  // is left alone.
  void onRegister() override {
    rt_.engine.bus().addEventListener("onTrigger", this, [this](engine::Event& e) {
      if (auto* view = dynamic_cast<ApplicationView*>(viewInstance))
        view->trigger(static_cast<BusEvent&>(e).url);
      return false;
    });
    if (auto* view = dynamic_cast<ApplicationView*>(viewInstance))
      view->showView("views.page0" + std::to_string(rt_.app.goPage) + "Scene");
  }
  // The listener captures this and is registered under this as its owner, so it has to go before
  // the mediator does.
  ~ApplicationMediator() override { rt_.engine.bus().removeAllListeners(this); }

 private:
  Runtime& rt_;
};

struct ApplicationModule : Module {};
struct PlainModule : Module {};

// The order matters: the folders, DocumentsDir and goPage are set before the view's init, because
// the commands started there build file paths from them and the mediator opens goPage.
void startRoutine(Runtime& rt) {
  // Making this module also sets rt.W and rt.H and loads the context modules.
  rt.requireFolio("Application");
  auto& sys = rt.engine.system();
  sys.setStatusBarHidden(true);

  Application& app = rt.app;
  app.appName = "";
  app.appDir = "";
  app.imgDir = kImgDir;
  app.spriteDir = kSpriteDir;
  app.thumbDir = "assets/thumbnails/";
  app.audioDir = kAudioDir;
  app.videoDir = "assets/videos/";
  app.particleDir = "assets/particles/";
  app.systemDir = sys.folders().resources;
  rt.requireFolio("extlib/tween");
  rt.requireFolio("extlib/btween");
  rt.requireFolio("extlib/syncSound");
  app.kBidi = false;
  app.goPage = 1;
  app.kAutoPlay = 0;
  app.lang = "";

  sys.setMultitouch(true);
  // On tvOS the kept files go into the caches folder, elsewhere into the documents folder;
  // documentsPath builds on whichever is chosen here.
  if (sys.info().platform == "tvOS") {
    sys.setIdleTimer(false);
    app.DocumentsDir = sys.folders().caches;
  } else {
    app.DocumentsDir = sys.folders().documents;
  }
  // What writes cut short by an earlier run left beside the book's files.
  for (const char* file : {"plkVars.json", "book.txt"})
    engine::removeWriteLeftovers(rt.documentsPath(app.appName + file));

  // The view is stored in the runtime and marked as present before init runs, so code that init
  // sets off can already reach it.
  rt.view = std::make_shared<ApplicationView>(rt, app.appDir);
  app.appInstance = true;
  rt.view->init();

  app.randomAction.clear();
  app.randomAnim.clear();
  app.folioDir = "";
  app.asmModel = AsmModel{sys.folders().documents, app.folioDir, {}, {}};
}

}  // namespace

// ---- Application context -----------------------------------------------------------------

const std::vector<int>& ApplicationContext::pageOrder() {
  // Built once. The literal list places pages 1 to 11, with 6 before 5 and 1 last; the loops add
  // 12 to 28 and 30 to kPageCount, and 29 closes the order. A page added beyond the present count
  // therefore comes in before 29.
  static const std::vector<int> order = [] {
    std::vector<int> o{2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 1};
    for (int n = 12; n <= 28; ++n) o.push_back(n);
    for (int n = 30; n <= kPageCount; ++n) o.push_back(n);
    o.push_back(29);
    return o;
  }();
  return order;
}

// Loads the page contexts up front but does not wire them yet. A page in the order whose context
// module is missing stops start-up with a FolioError, so those modules have to be defined before
// this runs.
ApplicationContext::ApplicationContext(Runtime& rt) : Context(rt) {
  for (int n : pageOrder()) {
    auto m = rt_.modules.require("contexts/" + pageName(n) + "Context");
    if (!m) throw FolioError("Could not find contexts/" + pageName(n) + "Context");
    pageContexts_.push_back(m);
  }
  init = [this] { wire(); };
  addInitializer = [this](const std::string& moduleName) {
    auto m = std::dynamic_pointer_cast<PlainModule>(rt_.modules.require(moduleName));
    (void)m;  // no module of the book offers routes
  };
}

// Wires the pages first, then the application commands and the mediator, and sends "startup" last,
// when the mappings are in place.
void ApplicationContext::wire() {
  for (const auto& m : pageContexts_) {
    auto page = std::dynamic_pointer_cast<PageContextModule>(m);
    if (!page) continue;
    // The init that make leaves behind is run at once, before the next page's make can replace it.
    Context& shared = page->make(*this);
    if (shared.init) shared.init();
  }
  // Each name gives both the event and the module: "Ads" maps "app.Ads" to "commands/app/Ads".
  // There are seven, a number that kStartupCommands in validate.cpp repeats, so both change
  // together.
  for (const char* cmd :
       {"Ads", "bookmark", "droidHWKey", "extCodes", "plkVar", "statusBar", "suspend"})
    mapCommand(std::string("app.") + cmd, std::string("commands/app/") + cmd);
  mapMediator("Application", "mediators/ApplicationMediator");
  BusEvent startup;
  startup.name = "startup";
  rt_.engine.send(startup);
}

// ---- Application view --------------------------------------------------------------------

ApplicationView::ApplicationView(Runtime& rt, std::string dir) : appDir(std::move(dir)), rt_(rt) {
  classType = "Application";
}

void ApplicationView::init() {
  context = std::make_unique<ApplicationContext>(rt_);
  auto wiring = context->init;  // the wiring replaces the context's init while it runs
  wiring();
  // Sends the init phase in this order. Of these events, wire maps a command for app.statusBar,
  // app.droidHWKey, app.plkVar and app.bookmark.
  for (const char* name : {"app.variables", "app.loadLib", "app.statusBar", "app.versionCheck",
                           "app.expDir", "app.droidHWKey", "app.plkVar", "app.bookmark"}) {
    BusEvent e;
    e.name = name;
    e.init = "init";
    // With false, the bookmark command leaves goPage as it is and only makes sure that its file
    // exists; it does not read a stored page.
    if (e.name == "app.bookmark") e.bookmark = false;
    rt_.engine.send(e);
  }
  // Sent after the start-up events and with this view as the target, so the settings come before
  // the announcement of the view.
  BusEvent created;
  created.name = "onWireworkViewCreated";
  created.target = this;
  rt_.engine.send(created);
}

void ApplicationView::showView(const std::string& sceneName) {
  rt_.engine.print("Application::name:\t" + sceneName + "\t, currentViewName:\t" +
                   currentViewName.value_or("nil"));
  // A repeated name is only reported; the scene change below is asked for all the same.
  if (currentViewName && *currentViewName == sceneName) rt_.engine.print("same scene");
  currentViewName = sceneName;
  rt_.engine.scenes().gotoScene(appDir + sceneName);
}

// Goes to the scene that the Router holds for an address. Unlike showView, it passes the routed
// name on without putting appDir before it.
void ApplicationView::trigger(const std::string& address) {
  auto it = context->Router.find(address);
  // Recorded before the check: an address without a route leaves no current name.
  currentViewName = it == context->Router.end() ? std::nullopt : std::optional(it->second);
  if (!currentViewName) {
    rt_.engine.print("### error " + address + " not routed ###");
    return;
  }
  rt_.engine.scenes().gotoScene(*currentViewName);
}

void ApplicationView::destroy() {
  // There is no context until init has run; before that nothing happens.
  if (context) context->destroy();
}

// ---- Modules -----------------------------------------------------------------------------

void defineFrameworkModules(Runtime& rt) {
  // Defining only stores factories; a module is made when it is required. The factories hold rt by
  // reference, so they are usable only as long as the runtime that owns the module table.
  Modules& m = rt.modules;
  defineActionModules(rt);
  defineSmallModules(rt);
  m.define("Application", [&rt] {
    rt.W = 2048;
    rt.H = 1536;
    rt.requireFolio("contexts/ApplicationContext");
    rt.requireFolio("extlib/wirework/Context");
    return std::make_shared<ApplicationModule>();
  });
  // These modules carry no content; they exist so that requiring them by name finds something.
  for (const char* plain : {"contexts/ApplicationContext", "extlib/wirework/Context",
                            "extlib/wirework/Command", "extlib/wirework/Mediator", "extlib/tween",
                            "extlib/btween", "extlib/syncSound", "extlib/const", "model"})
    m.define(plain, [] { return std::make_shared<PlainModule>(); });
  defineReadAlongModules(rt);

  m.define("mediators/ApplicationMediator", [&rt] {
    auto mm = std::make_shared<MediatorModule>();
    mm->make = [&rt] { return std::make_unique<ApplicationMediator>(rt); };
    return mm;
  });

  m.define("components/folio/vars", [&rt] { return std::make_shared<Vars>(rt); });

  m.define("commands/app/statusBar", [&rt] {
    return startupCommand([&rt](BusEvent&) { rt.engine.system().setStatusBarHidden(true); });
  });
  m.define("commands/app/droidHWKey", [&rt] {
    return startupCommand([&rt](BusEvent&) {
      // Answers the release of the back key and reports it as handled; other keys and the press
      // itself return false.
      rt.engine.bus().addEventListener("key", &rt.app, [&rt](engine::Event& e) {
        auto& key = static_cast<engine::KeyEvent&>(e);
        if (key.keyName != "back" || key.phase != "up") return false;
        rt.engine.system().showAlert("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [&rt](int button) {
          // Buttons count from 1, so 2 is "YES".
          if (button == 2) rt.engine.system().requestExit();
        });
        return true;
      });
    });
  });
  m.define("commands/app/plkVar", [&rt] {
    return startupCommand([&rt](BusEvent&) {
      // The file is created before it is read, so a first run finds the empty list. Without a
      // documents folder the path is empty and nothing is created. plkVarCheckDefined is set
      // whether or not the read gave a list.
      ensureFile(rt, rt.varsPath(), kEmptyVars);
      rt.plkVar = rt.readVars();
      rt.plkVarCheckDefined = true;
    });
  });
  m.define("commands/app/bookmark", [&rt] {
    return startupCommand([&rt](BusEvent& e) {
      const std::string path = rt.documentsPath(rt.app.appName + "book.txt");
      // A missing flag counts as false. The file made here holds the page on its first line and
      // the mark on its second, so goPage 1 is stored as "1", a line break and "0".
      if (!e.bookmark.value_or(false)) {
        rt.app.kBookmark = "0";
        ensureFile(rt, path, std::to_string(rt.app.goPage) + "\n0");
        return;
      }
      rt.app.kBookmark = "1";
      // Untrusted: only its start is read, and only a page of the book is taken.
      if (auto head = path.empty() ? std::nullopt : engine::readFileStart(path, 4096, false)) {
        const std::string& text = *head;
        const auto nl = text.find('\n');
        // For "12", a line break and "1", nl is 2 and page is "12". Without a line break nl is
        // npos and the whole text is taken as the page.
        const std::string page = text.substr(0, nl);
        try {
          std::size_t used = 0;
          // stoi throws on text that is no number or is too large; the handler swallows that and
          // goPage keeps its value.
          int n = std::stoi(page, &used);
          // The number has to fill the whole line: for "12x" stoi uses 2 of 3 characters, so
          // goPage stays as it was.
          if (used == page.size() && n >= 1 && n <= kPageCount) rt.app.goPage = n;
        } catch (...) {
        }
        // Without a second line the mark is unknown and is cleared. Otherwise the second line
        // replaces the "1" set above; when no further line break follows, the count is very large
        // and substr stops at the end of the text.
        if (nl == std::string::npos)
          rt.app.kBookmark.reset();
        else
          rt.app.kBookmark = text.substr(nl + 1, text.find('\n', nl + 1) - (nl + 1));
      } else {
        // Reached when the start could not be read. ensureFile keeps whatever already stands under
        // the name, so an unreadable file is not overwritten.
        ensureFile(rt, path, std::to_string(rt.app.goPage) + "\n1");
      }
    });
  });
  m.define("commands/app/Ads", [] { return startupCommand([](BusEvent&) {}); });  // no ad service
  m.define("commands/app/extCodes", [] { return startupCommand([](BusEvent&) {}); });
  m.define("commands/app/suspend", [&rt] {
    return startupCommand([&rt](BusEvent&) {
      // Handles only the suspend notice among the system events. On Android the program exits;
      // elsewhere it returns to page 1.
      rt.engine.bus().addEventListener("system", &rt.modules, [&rt](engine::Event& e) {
        auto* system = dynamic_cast<BusEvent*>(&e);
        if (!system || system->url != "applicationSuspend") return false;
        if (rt.engine.system().info().platform == "Android") {
          rt.engine.system().requestExit();
          return false;
        }
        auto& scenes = rt.engine.scenes();
        // A page 1 scene that was already created is removed first, so that the return does not go
        // to the old one.
        if (auto* s = scenes.find(sceneClass(1)); s && s->created()) {
          scenes.removeScene(sceneClass(1));
          rt.engine.print("=== suspend remove page01Scene === ");
        }
        rt.engine.print("==== suspend =====");
        scenes.gotoScene(sceneClass(1));
        return false;
      });
    });
  });
  // Start-up command modules that nothing maps.
  for (const char* unmapped : {"variables", "loadLib", "expDir", "memoryCheck", "nimboViewer"})
    m.define(std::string("commands/app/") + unmapped,
             [] { return startupCommand([](BusEvent&) {}); });
}

void loadMain(Runtime& rt) {
  // Installed before the timer, so errors raised in the start routine are reported too. Returning
  // true marks the error as handled.
  rt.engine.bus().addEventListener("unhandledError", &rt, [&rt](engine::Event& e) {
    rt.engine.print("--- unhandledError ---");
    rt.engine.print(static_cast<engine::ErrorEvent&>(e).errorMessage);
    return true;
  });
  Runtime* r = &rt;
  // The start routine runs from the timer and not inside this call. Only a pointer is captured, so
  // the runtime has to live until it fires.
  rt.engine.startTimer(100, [r] { startRoutine(*r); });
}

namespace {

// The resource folder's path of a file in one of the book's asset folders, as the start routine
// will set them.
std::string assetPath(engine::Engine& e, const char* folder, const std::string& file) {
  const engine::Folders folders = e.system().folders();
  return engine::resourcePath(folders.resources, folders.placeholders, folder + file);
}

}  // namespace

void decodeFirstPictures(engine::Engine& e, const PageData& first) {
  const engine::Folders resources = e.system().folders();
  const AssetFolders folders{resources.resources, resources.placeholders};
  // The uses are announced before the files are queued by preload below.
  e.pictures().use(pictureUsesOf(folders, first));
  // Largest first: the longest decode, which the page cannot be shown without, starts at once
  // and the small ones fill in beside it.
  std::vector<std::pair<std::uintmax_t, std::string>> bySize;
  for (auto& f : picturesOf(folders, first)) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(f, ec);
    // A file whose size cannot be read counts as 0: it goes to the end but is still handed on.
    bySize.emplace_back(ec ? 0 : size, std::move(f));
  }
  // The stable sort keeps page order among equal sizes: 10, 500, unreadable, 500 becomes the two
  // of 500 in their order, then 10, then the unreadable one.
  std::stable_sort(bySize.begin(), bySize.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> files;
  for (auto& [_, f] : bySize) files.push_back(std::move(f));
  e.pictures().preload(files);
}

void decodeFirstSounds(engine::Engine& e, const PageData& first) {
  std::vector<std::string> sounds;
  // Sounds keep the order of the layers; other kinds of file are passed over.
  for (const LayerFile& f : layerFiles(first))
    if (f.kind == LayerFile::Kind::Sound) sounds.push_back(assetPath(e, kAudioDir, *f.file));
  e.audio().cache().preloadAhead(sounds);
}

}  // namespace folio
