/*
 * Turns a page's events into command modules and defines the modules these commands use.
 * makeCommandModule picks one of two commands: a relay that drives a tween layer by the phase of
 * the event, or a list that runs the event's actions in order through ActionLibrary. In the list,
 * std::visit chooses a run overload by the type of the action, and a template passes the remaining
 * types to runStep. defineActionModules registers the library that the list commands require.
 */
#include "folio/actions/page_commands.h"

#include "folio/actions/action_library.h"
#include "folio/actions/family.h"
#include "folio/actions/read_along_steps.h"
#include "folio/extlib/k_navi.h"
#include "folio/layers/layers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

// Runs its steps in order; a step whose object or sound is absent is skipped.
class ActionListCommand : public Command {
 public:
  // Keeps references, not copies: the runtime, the library and the action list all have to outlive
  // the command.
  ActionListCommand(Runtime& rt, ActionLibrary& lib, const std::vector<Action>& actions)
      : rt_(rt), lib_(lib), actions_(actions) {}

  void execute(BusEvent& e) override {
    PageUI* ui = e.UI;
    // The steps find their objects and sounds in the page UI, so without one none of them runs.
    if (!ui) return;
    for (const Action& a : actions_) std::visit([&](const auto& step) { run(step, *ui, e); }, a);
  }

 private:
  engine::SoundHandle sound(PageUI& ui, const std::string& key) const {
    // find, unlike operator[], adds no empty entry for a missing key.
    auto it = ui.allAudios.sounds.find(key);
    return it == ui.allAudios.sounds.end() ? nullptr : it->second;
  }

  void run(const ShowHide& s, PageUI& ui, BusEvent&) {
    auto obj = ui.object(s.object);
    if (!obj) return;
    auto fade = lib_.showHide(*obj, s.show, s.toggle, s.timeMs, s.delayMs);
    // Only a fade that showHide returns is added, under the step's own key; null is not stored.
    if (fade) rt_.app.trans.add(s.fadeKey, fade);
  }
  void run(const PlayAudio& s, PageUI& ui, BusEvent&) {
    if (auto snd = sound(ui, s.sound))
      lib_.playAudio(snd, s.channel, s.keepChannel, s.delayMs, s.loops, s.volume, s.timerName);
  }
  void run(const StopAudio& s, PageUI& ui, BusEvent&) {
    auto snd = sound(ui, s.sound);
    // With keepChannel a missing sound ends the step; without it the call still goes ahead, with a
    // null sound and the step's channel.
    if (!snd && s.keepChannel) return;
    lib_.stopAudio(snd, s.channel, s.keepChannel);
  }
  void run(const PlaySprite& s, PageUI& ui, BusEvent&) {
    auto obj = ui.object(s.object);
    // The kind is tested first because the static_cast that follows checks nothing.
    if (obj && obj->kind() == engine::DisplayObject::Kind::Sprite)
      lib_.playSprite(static_cast<engine::Sprite&>(*obj), s.sequence);
  }
  void run(const PlayAnimation& s, PageUI&, BusEvent&) { lib_.playAnimation(s.tween); }
  void run(const CreateTimer& s, PageUI& ui, BusEvent& e) {
    // The name is resolved now, while the page is at hand, so the timer holds the full event name.
    lib_.createTimer(s.timerName, s.delaySeconds, resolveEvent(s.event, ui.page), s.times, e);
  }
  void run(const GotoPage& s, PageUI&, BusEvent&) {
    lib_.gotoPage(s.page, s.effect, s.delayMs, s.timeMs);
  }
  void run(const PlayAction& s, PageUI& ui, BusEvent& e) {
    lib_.playAction(resolveEvent(s.event, ui.page), e);
  }
  void run(const GotoURL& s, PageUI&, BusEvent&) { lib_.gotoURL(s.address); }
  void run(const ShowHideNavigation&, PageUI&, BusEvent&) { lib_.showHideNavigation(); }
  void run(const FamilyCall& s, PageUI& ui, BusEvent& e) { callFamily(rt_, s, &ui, &e); }
  // Steps of the families that keep their runners in files of their own.
  template <class Step>
  void run(const Step& s, PageUI& ui, BusEvent& e) {
    // A run overload for the exact type wins over this template. A new step type therefore needs a
    // run above or a runStep of its own, or the visit does not compile.
    runStep(rt_, lib_, s, ui, e);
  }

  Runtime& rt_;
  ActionLibrary& lib_;
  const std::vector<Action>& actions_;
};

// A tween layer's event: mapped, never raised by the book; it drives its layer by phase.
class TweenRelayCommand : public Command {
 public:
  explicit TweenRelayCommand(std::shared_ptr<TweenLayerModule> layer) : layer_(std::move(layer)) {}
  void execute(BusEvent& e) override {
    if (!layer_ || !e.event) return;
    // An event that carries no page UI of its own may carry it in its layer event.
    PageUI* ui = e.UI ? e.UI : e.event->UI;
    if (!ui) return;
    // A phase other than the three below does nothing.
    const std::string& phase = e.event->phase;
    if (phase == "didShow") {
      layer_->repoHeader(*ui);
      layer_->buildAnim(*ui);
    } else if (phase == "dispose") {
      layer_->toDispose(*ui);
    } else if (phase == "play") {
      layer_->play(*ui);
    }
  }

 private:
  std::shared_ptr<TweenLayerModule> layer_;
};

// Takes the place of a family for which makeFamily gives nullptr, so that its module can still be
// made; it has no operations.
struct PlainFamily : Module {};

}  // namespace

std::string resolveEvent(const std::string& event, const std::string& pageName) {
  // On page "page3", ".tap" becomes "page3.tap", while "tap" and an empty name come back
  // unchanged. The empty test has to come first, as front() needs a character.
  return !event.empty() && event.front() == '.' ? pageName + event : event;
}

std::shared_ptr<CommandModule> makeCommandModule(Runtime& rt, const PageData& page,
                                                 const EventCommand& ev) {
  auto m = std::make_shared<CommandModule>();
  if (ev.relay) {
    // Loading the relay loads its layer module, as `requireFolio` does.
    auto layer =
        rt.modules.require<TweenLayerModule>("components/" + pageName(page.number) + "/" + ev.name);
    // The shared_ptr in the maker, copied into each command, keeps the layer alive for both.
    m->make = [layer] { return std::make_unique<TweenRelayCommand>(layer); };
    return m;
  }
  auto lib = rt.modules.require<ActionLibrary>("commands/folio/actionCommand");
  const std::vector<Action>* actions = &ev.actions;  // the page data outlives every command
  Runtime* r = &rt;
  // The maker shares ownership of the library, but the commands get only a reference, so they rely
  // on the maker or another owner to keep it.
  m->make = [r, lib, actions] { return std::make_unique<ActionListCommand>(*r, *lib, *actions); };
  return m;
}

void defineActionModules(Runtime& rt) {
  defineNavigationModule(rt);
  rt.modules.define("commands/folio/actionCommand",
                    [&rt] { return std::make_shared<ActionLibrary>(rt); });
  for (const auto& key : ActionLibrary::familyKeys()) {
    const std::string module = ActionLibrary::familyModule(key);
    // key is copied because the loop variable is gone when a maker runs later.
    rt.modules.define("commands/folio/" + module, [&rt, key]() -> std::shared_ptr<Module> {
      if (key == "Page") rt.requireFolio("extlib/kNavi");
      if (auto family = makeFamily(rt, key)) return family;
      return std::make_shared<PlainFamily>();
    });
  }
}

}  // namespace folio
