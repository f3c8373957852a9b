/*
 * Registers, for one page, the factories that build its scene shell, UI, layers, commands,
 * mediator and context, which find one another by module path. The scene module's factory creates
 * the PageUI and ties it to the scene's create, show, hide and destroy events. PageMediator turns
 * scene events into bus events, and the context's init maps the page's event names to command
 * modules. The factories hold Runtime by reference, so it has to outlive them.
 */
#include "folio/page_scene.h"

#include "folio/common_layer.h"
#include "folio/page_files.h"
#include "folio/runtime.h"

namespace folio {

// Null when the view is missing or is not a PageScene; onRegister and onRemove then do nothing.
engine::Scene* PageMediator::scene() const {
  auto* s = dynamic_cast<PageScene*>(viewInstance);
  return s ? s->scene : nullptr;
}

void PageMediator::onRegister() {
  engine::Scene* s = scene();
  if (!s) return;
  // Not null here: scene() returned a scene only because this same cast succeeded.
  auto* ps = dynamic_cast<PageScene*>(viewInstance);
  // Passes the hide on whatever its phase, unlike the scene's own hide listener in definePage,
  // which acts on "will" alone.
  s->addEventListener("hide", this, [this, ps](engine::Event& e) {
    BusEvent out;
    out.name = ".hide";
    out.notice = dynamic_cast<engine::SceneEvent*>(&e);
    out.UI = ps->pageUI.get();
    rt_.engine.send(out);
    return false;
  });
  for (const auto& ev : events_) {
    s->addEventListener(ev, this, [this, ps, ev](engine::Event& e) {
      BusEvent out;
      // Has to equal the name the context's init maps to a command: an event "tap" on page025 goes
      // out as "page025.tap".
      out.name = page_ + "." + ev;
      // Copied to the heap, so the bus event's copy stays valid after this listener returns. An
      // event of another type leaves out.event unset.
      if (auto* le = dynamic_cast<LayerEvent*>(&e)) out.event = std::make_shared<LayerEvent>(*le);
      out.UI = ps->pageUI.get();
      rt_.engine.send(out);
      return true;
    });
  }
}

void PageMediator::onRemove() {
  engine::Scene* s = scene();
  if (!s) return;
  for (const auto& ev : events_) s->removeEventListener(ev, this);
  s->removeEventListener("hide", this);  // left behind otherwise, one more on every visit
}

void definePage(Runtime& rt, std::shared_ptr<const PageData> data, const PageFactories& factories) {
  const PageData& page = *data;
  const int n = page.number;
  const std::string name = pageName(n);
  const std::string cls = sceneClass(n);
  if (n >= 0 && static_cast<std::size_t>(n) < rt.pages.size()) rt.pages[n] = data;

  // The common layer has to come first: PageUI::eachLayer leaves it out by starting at index 1.
  std::vector<std::string> layerNames{"page_common"};
  for (const auto& l : page.layers) layerNames.push_back(l.name);
  std::vector<std::string> eventNames;
  for (const auto& e : page.events) eventNames.push_back(e.name);

  rt.modules.define("vo/" + name + "VO",
                    [name, layerNames] { return std::make_shared<LayerNames>(name, layerNames); });

  rt.modules.define("components/" + name + "UI", [&rt, n, name] {
    auto names = rt.modules.require<LayerNames>("vo/" + name + "VO");
    auto m = std::make_shared<PageUIModule>();
    m->make = [&rt, n, names](engine::Scene& scene) {
      return std::make_unique<PageUI>(rt, scene, n, names);
    };
    return m;
  });

  // Captures data as a shared_ptr, since the local reference page ends with definePage while the
  // listeners below still read the page later.
  rt.modules.define("views/" + name + "Scene", [&rt, n, name, cls, data] {
    auto shell = std::make_shared<PageScene>();
    shell->number = n;
    shell->classType = cls;
    shell->scene = &rt.engine.scenes().newScene(cls);
    auto ui = rt.modules.require<PageUIModule>("components/" + name + "UI");
    shell->pageUI = ui->make(*shell->scene);
    PageScene* self = shell.get();
    engine::Scene& s = *shell->scene;
    // The shown page's pictures are requested before its neighbours' are queued, and both before
    // the layers are built. The bus event goes last, so its handlers find the layers already
    // created.
    s.addEventListener("create", self, [&rt, self, data](engine::Event&) {
      preparePage(rt, *data);
      prefetchAround(rt, *data);
      self->pageUI->create();
      BusEvent e;
      e.name = "onWireworkViewCreated";
      e.target = self;
      rt.engine.send(e);
      return false;
    });
    s.addEventListener("show", self, [self](engine::Event& e) {
      if (static_cast<engine::SceneEvent&>(e).phase == "did") self->pageUI->didShow();
      return false;
    });
    s.addEventListener("hide", self, [&rt, self](engine::Event& e) {
      auto& se = static_cast<engine::SceneEvent&>(e);
      // Acting on one phase keeps didHide from running twice for one hide.
      if (se.phase != "will") return false;
      // A scene hidden from over a parent gives control back to it: the page whose shell owns the
      // parent scene is resumed before this page's layers are disposed of.
      if (se.parent) {
        for (PageScene* other : rt.scenes)
          if (other && other->scene == se.parent) other->pageUI->resume();
      }
      self->pageUI->didHide();
      return false;
    });
    s.addEventListener("destroy", self, [&rt, self](engine::Event&) {
      self->pageUI->destroy();
      BusEvent e;
      e.name = "onWireworkViewDestroyed";
      e.target = self;
      rt.engine.send(e);
      return false;
    });
    // A plain pointer that does not own the shell; shownPage and the hide listeners look pages up
    // here.
    rt.scenes[static_cast<std::size_t>(n)] = self;
    return shell;
  });

  rt.modules.define("mediators/" + name + "Mediator", [&rt, name, eventNames] {
    auto m = std::make_shared<MediatorModule>();
    m->make = [&rt, name, eventNames] {
      return std::make_unique<PageMediator>(rt, name, eventNames);
    };
    return m;
  });

  // Layer modules: the common layer on every page, the others from the page's data.
  rt.modules.define("components/" + name + "/page_common",
                    [&rt] { return std::make_shared<CommonLayer>(rt); });
  // Without a layer factory no layer module but page_common is defined. A factory may return null
  // for a layer, and LayerUI::run skips a null module.
  for (std::size_t i = 0; i < page.layers.size() && factories.layer; ++i) {
    rt.modules.define("components/" + name + "/" + page.layers[i].name,
                      [&rt, data, i, f = factories.layer] {
                        return std::static_pointer_cast<Module>(f(rt, *data, data->layers[i]));
                      });
  }

  // Unlike layers, events get their module defined even without a factory; its value is then null.
  for (std::size_t i = 0; i < page.events.size(); ++i) {
    rt.modules.define(
        "commands/" + name + "/" + page.events[i].name, [&rt, data, i, f = factories.command] {
          return std::static_pointer_cast<Module>(f ? f(rt, *data, data->events[i]) : nullptr);
        });
  }

  rt.modules.define("contexts/" + name + "Context", [&rt, name, cls, eventNames] {
    auto m = std::make_shared<PageContextModule>();
    m->make = [&rt, name, cls, eventNames](Context& shared) -> Context& {
      Context* ctx = &shared;
      // Making the context only stores this function; the mappings are made when init is called.
      // The assignment replaces the init that another page's context left on the shared one.
      shared.init = [&rt, ctx, name, cls, eventNames] {
        ctx->mapMediator(cls, "mediators/" + name + "Mediator");
        rt.globalK = true;
        for (const auto& ev : eventNames)
          ctx->mapCommand(name + "." + ev, rt.app.appDir + "commands/" + name + "/" + ev);
      };
      return shared;
    };
    return m;
  });
}

PageUI* shownPage(Runtime& rt) {
  const auto n = rt.shownPageNumber();
  // Page numbers start at 1 here, and the upper bound is exclusive: with 12 entries in rt.scenes,
  // 1 to 11 are looked up, while 0 and 12 give null.
  if (!n || *n < 1 || *n >= static_cast<int>(rt.scenes.size())) return nullptr;
  PageScene* s = rt.scenes[static_cast<std::size_t>(*n)];
  return s ? s->pageUI.get() : nullptr;
}

}  // namespace folio
