// The page UI: drives a page's layer modules through their hooks, in the order of its list.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/display.h"
#include "engine/scene/scenes.h"
#include "engine/sound/audio.h"
#include "folio/config.h"
#include "folio/const_list.h"
#include "folio/modules.h"

namespace folio {

class Runtime;
class PageUI;

enum class LayerKind { Common, Image, Vector, Button, Sprite, Audio, Anim, Group, Timer, Unknown };

// The kind a layer name carries.
LayerKind layerKind(const std::string& name);
std::string kindName(LayerKind kind);

// One module per layer of a page; every hook is optional (the defaults do nothing).
class LayerModule : public Module {
 public:
  virtual void localVars(PageUI&) {}
  virtual void localPos(PageUI&) {}
  virtual void didShow(PageUI&) {}
  virtual void toDispose(PageUI&) {}
  virtual void toDestroy(PageUI&) {}
  virtual void resume(PageUI&) {}
};

// Loaded sounds of a page with the flags kept beside them.
struct AllAudios {
  std::map<std::string, engine::SoundHandle> sounds;
  double kAutoPlay = 0;              // ms of the longest sound loaded on the page so far
  std::map<std::string, int> flags;  // "<key>x9": the channel of the layer's own start, or 0
};

// The layer-name list of a page (`vo/page025VO`).
struct LayerNames : Module {
  std::string field;  // the page name
  ConstList names;
  LayerNames(std::string f, std::vector<std::string> list)
      : field(std::move(f)), names(std::move(list)) {}
};

// `layerUI`, the dispatcher every page UI is built on.
class LayerUI {
 public:
  explicit LayerUI(Runtime& rt) : rt_(rt) {}
  virtual ~LayerUI() = default;

  std::string page;
  LayerModule* mod = nullptr;
  bool dummy = false;

  void setMod(const std::string& name, bool custom);
  void _vars(LayerKind kind, const std::string& name, bool custom = false);
  void _create(LayerKind kind, const std::string& name, bool custom = false);
  void _didShow(LayerKind kind, const std::string& name, bool custom = false);
  void _didHide(LayerKind kind, const std::string& name, bool custom = false);
  void _destroy(LayerKind kind, const std::string& name, bool custom = false);
  void _resume(LayerKind kind, const std::string& name, bool custom = false);

  Runtime& runtime() { return rt_; }

 protected:
  // A hook that fails is reported and the page goes on.
  void run(const std::string& name, bool custom, void (LayerModule::*hook)(PageUI&));
  Runtime& rt_;
};

class PageUI : public LayerUI {
 public:
  PageUI(Runtime& rt, engine::Scene& scene, int number, std::shared_ptr<LayerNames> names);

  engine::Scene* scene;
  int curPage;
  int numPages = kPageCount;
  std::map<std::string, engine::WeakDisplay> layer;
  // Numbers that commands keep beside the page's objects ("<name>Seconds" of a countdown).
  std::map<std::string, double> layerValues;
  AllAudios allAudios;

  // The object of that name as it stands now, or nullptr.
  engine::DisplayHandle object(const std::string& name) const;
  engine::GroupHandle view() const { return scene ? scene->view() : nullptr; }
  const LayerNames& names() const { return *names_; }

  void create();
  void setVars();
  void setLanguge() {}
  void didShow();
  void didHide();
  void destroy();
  void resume();
  void touch(const std::string& eventName);

 private:
  template <class Fn>
  void eachLayer(Fn fn, bool withCommon);
  std::shared_ptr<LayerNames> names_;
};

}  // namespace folio
