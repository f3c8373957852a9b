// A page's scene shell and the modules every page has: its context, mediator and commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scenes.h"
#include "folio/page_data.h"
#include "folio/page_ui.h"
#include "folio/wirework.h"

namespace folio {

class Runtime;

// `views/page025Scene`: made once, at load; its view lives from create to destroy.
struct PageScene : Module, View {
  int number = 0;
  engine::Scene* scene = nullptr;
  std::unique_ptr<PageUI> pageUI;
};

// `components/page025UI`.
struct PageUIModule : Module {
  std::function<std::unique_ptr<PageUI>(engine::Scene&)> make;
};

// `contexts/page025Context`: its `new` installs the page's wiring as the shared context's init.
struct PageContextModule : Module {
  std::function<Context&(Context&)> make;
};

class PageMediator : public Mediator {
 public:
  PageMediator(Runtime& rt, std::string page, std::vector<std::string> events)
      : rt_(rt), page_(std::move(page)), events_(std::move(events)) {}
  void onRegister() override;
  void onRemove() override;

 private:
  engine::Scene* scene() const;
  Runtime& rt_;
  std::string page_;
  std::vector<std::string> events_;
};

// Makes the layer module of one layer of a page; nullptr for a layer it cannot make.
using LayerModuleFactory =
    std::function<std::shared_ptr<LayerModule>(Runtime&, const PageData&, const Layer&)>;
// Makes the command of one page event.
using CommandFactory =
    std::function<std::shared_ptr<CommandModule>(Runtime&, const PageData&, const EventCommand&)>;

struct PageFactories {
  LayerModuleFactory layer;
  CommandFactory command;
};

// Defines every module of a page: scene shell, page UI, layer-name list, layer modules, context,
// mediator and one command module per event.
void definePage(Runtime& rt, std::shared_ptr<const PageData> page, const PageFactories& factories);

// The page UI of the scene last entered, if it is a page whose shell has loaded.
PageUI* shownPage(Runtime& rt);

}  // namespace folio
