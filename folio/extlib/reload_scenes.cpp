#include "folio/extlib/reload_scenes.h"

#include "engine/base/content.h"
#include "engine/scene/text.h"
#include "folio/runtime.h"

namespace folio {

namespace {

struct SceneModule : Module {
  engine::Scene* scene = nullptr;
};

// "reloading.." or "loading.." in the system font at 48, white, centred on the content area.
void showWords(engine::Scene& scene, const std::string& words) {
  auto text = engine::newText(words, engine::kSystemFont, 48);
  text->color = {1, 1, 1, 1};
  text->x = engine::kContentWidth / 2;
  text->y = engine::kContentHeight / 2;
  scene.view()->insert(text);
}

}  // namespace

void defineReloadScenes(Runtime& rt) {
  rt.modules.define("extlib/page_reload", [&rt] {
    auto m = std::make_shared<SceneModule>();
    m->scene = &rt.engine.scenes().newScene("page_reload");
    engine::Scene& s = *m->scene;
    s.addEventListener("create", m.get(), [&s](engine::Event&) {
      showWords(s, "reloading..");
      return false;
    });
    s.addEventListener("show", m.get(), [&rt](engine::Event& e) {
      if (static_cast<engine::SceneEvent&>(e).phase != "did") return false;
      rt.engine.startTimer(250, [&rt] {
        auto& scenes = rt.engine.scenes();
        const auto previous = scenes.previous();
        if (!previous) return;
        rt.engine.print("reload " + *previous);
        // The page's shell keeps the scene object for the run: removing the view is what lets
        // it build from scratch.
        scenes.removeScene(*previous);
        scenes.gotoScene(*previous);
      });
      return false;
    });
    return m;
  });
  rt.modules.define("extlib/page_cutscene", [&rt] {
    auto m = std::make_shared<SceneModule>();
    m->scene = &rt.engine.scenes().newScene("page_cutscene");
    engine::Scene& s = *m->scene;
    s.addEventListener("create", m.get(), [&s](engine::Event&) {
      showWords(s, "loading..");
      return false;
    });
    return m;
  });
}

void enterReloadScene(Runtime& rt) {
  rt.requireFolio("extlib/page_reload");
  rt.engine.scenes().gotoScene("page_reload");
}

}  // namespace folio
