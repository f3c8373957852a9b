#include "folio/actions/action_library.h"

#include <cstdint>

#include "engine/base/format.h"
#include "engine/sound/sound_file.h"
#include "folio/extlib/k_navi.h"
#include "folio/extlib/reload_scenes.h"
#include "folio/runtime.h"

namespace folio {

namespace {

// A recording without a microphone: silence of the time it ran.
engine::WriteResult writeSilentWav(const std::string& path, double ms) {
  const int rate = 22050;
  return engine::writeWavFile(
      path, rate, std::vector<std::int16_t>(static_cast<std::size_t>(ms / 1000.0 * rate), 0),
      engine::WriteTo::ownFile);
}

}  // namespace

const std::vector<std::string>& ActionLibrary::familyKeys() {
  static const std::vector<std::string> keys = {
      "Layer",    "Page",       "Action", "Random",  "App",       "Readme", "Timer", "Sprite",
      "Particle", "Multiplier", "Lang",   "Image",   "Countdown", "Canvas", "Audio", "Animation",
      "Filter",   "Screenshot", "Var",    "Physics", "Video",     "Web",    "Button"};
  return keys;
}

std::string ActionLibrary::familyModule(const std::string& key) {
  static const std::map<std::string, std::string> modules = {{"Layer", "layerAction"},
                                                             {"Page", "pageAction"},
                                                             {"Action", "actionAction"},
                                                             {"Random", "randomAction"},
                                                             {"App", "appAction"},
                                                             {"Readme", "readmeAction"},
                                                             {"Timer", "timerAction"},
                                                             {"Sprite", "spriteAction"},
                                                             {"Particle", "particleAction"},
                                                             {"Multiplier", "multiplierAction"},
                                                             {"Lang", "languageAction"},
                                                             {"Image", "imageAction"},
                                                             {"Countdown", "countdownAction"},
                                                             {"Canvas", "canvasAction"},
                                                             {"Audio", "audioAction"},
                                                             {"Animation", "animationAction"},
                                                             {"Filter", "filterAction"},
                                                             {"Screenshot", "screenshotAction"},
                                                             {"Var", "variableAction"},
                                                             {"Physics", "physicsAction"},
                                                             {"Video", "videoAction"},
                                                             {"Web", "webAction"},
                                                             {"Button", "buttonAction"}};
  auto it = modules.find(key);
  return it == modules.end() ? std::string() : it->second;
}

ActionLibrary::ActionLibrary(Runtime& rt) : rt_(rt) {
  for (const auto& key : familyKeys()) rt_.requireFolio("commands/folio/" + familyModule(key));
  // A recording does not outlive its page.
  rt_.engine.bus().addEventListener(".hide", this, [this](engine::Event& e) {
    auto& b = static_cast<BusEvent&>(e);
    if (b.notice && b.notice->phase == "will") stopRecording();
    return false;
  });
}

// ---- Layer ---------------------------------------------------------------------------------

engine::TransitionHandle ActionLibrary::showHide(engine::DisplayObject& obj, bool show, bool toggle,
                                                 double timeMs, double delayMs) {
  const double before = obj.alpha;
  if (timeMs > 0 || delayMs > 0) {
    double target = 0;
    if (toggle) {
      target = before == 0 ? obj.field("oldAlpha", 1) : 0;
    } else if (show) {
      obj.setField("oldAlpha", 1);
      target = 1;
      rt_.engine.print("obj.oldAlpha\t1");
      rt_.engine.print("hides\t" + engine::num(before));
    } else {
      rt_.engine.print("not hides\t" + engine::num(before));
    }
    engine::TransitionSpec spec;
    spec.to[engine::Prop::Alpha] = target;
    spec.time = timeMs;
    spec.delay = delayMs;
    return rt_.engine.transitions().to(obj.shared_from_this(), std::move(spec));
  }
  if (toggle) {
    obj.alpha = before == 0 ? obj.field("oldAlpha", 1) : 0;
  } else if (show) {
    obj.setField("oldAlpha", 1);
    obj.alpha = 1;
  } else {
    obj.alpha = 0;
  }
  return nullptr;
}

void ActionLibrary::frontBack(engine::DisplayObject& obj, bool front) {
  if (auto* g = obj.parent()) front ? g->toFront(&obj) : g->toBack(&obj);
}

// ---- Page ----------------------------------------------------------------------------------

void ActionLibrary::gotoPage(int page, const std::string& effect, double delayMs, double timeMs) {
  Runtime* rt = &rt_;
  auto change = [rt, page, effect, timeMs] {
    auto& scenes = rt->engine.scenes();
    const std::string target = sceneClass(page);
    if (auto* s = scenes.find(target); s && s->created()) scenes.removeScene(target);
    if (effect.empty())
      scenes.gotoScene(target);
    else
      scenes.gotoScene(target, effect, timeMs);
  };
  if (delayMs > 0)
    rt_.app.startTimer("pageAction", delayMs, change);
  else
    change();
}

void ActionLibrary::reloadPage(bool resetCanvas) {
  if (resetCanvas) rt_.app.reloadCanvas = 0;
  enterReloadScene(rt_);
}

void ActionLibrary::autoPlay(int currentPage) {
  gotoPage(currentPage + 1, "", 0, 0);
}

void ActionLibrary::showHideNavigation() {
  auto navi = rt_.modules.require<KNavi>("extlib/kNavi");
  if (!navi || !rt_.app.kNavig)
    throw std::logic_error("showHideNavigation: the page strip is not built");
  if (rt_.app.kNavig->alpha == 0)
    navi->show();
  else
    navi->hide();
}

// ---- Action and Timer ----------------------------------------------------------------------

void ActionLibrary::playAction(const std::string& eventName, const BusEvent& pageEvent) {
  BusEvent e;
  e.name = eventName;
  e.event = pageEvent.event;
  e.UI = pageEvent.UI;
  rt_.engine.send(e);
}

void ActionLibrary::createTimer(const std::string& name, double delaySeconds,
                                const std::string& eventName, int times,
                                const BusEvent& pageEvent) {
  Runtime* rt = &rt_;
  auto layerEvent = pageEvent.event;
  PageUI* ui = pageEvent.UI;
  rt_.app.startTimer(
      name, delaySeconds * 1000,
      [rt, eventName, layerEvent, ui] {
        BusEvent e;
        e.name = eventName;
        e.event = layerEvent;
        e.UI = ui;
        rt->engine.send(e);
      },
      times);
}

void ActionLibrary::startTimer(const std::string& name, double delaySeconds,
                               std::function<void()> fn, int times) {
  rt_.app.startTimer(name, delaySeconds * 1000, std::move(fn), times);
}

void ActionLibrary::pauseTimer(const std::string& name) {
  for (auto& t : rt_.app.timerStash.all(name)) t->pause();
}

void ActionLibrary::resumeTimer(const std::string& name) {
  for (auto& t : rt_.app.timerStash.all(name)) t->resume();
}

void ActionLibrary::cancelTimer(const std::string& name) {
  for (auto& t : rt_.app.timerStash.all(name)) t->cancel();  // stays held until a cancel-all
}

// ---- Sprite --------------------------------------------------------------------------------

void ActionLibrary::playSprite(engine::Sprite& sprite, const std::string& sequence) {
  sprite.setSequence(sequence);
  sprite.play(rt_.engine.now());
}

void ActionLibrary::pauseSprite(engine::Sprite& sprite) {
  sprite.pause(rt_.engine.now());
}

// ---- Audio ---------------------------------------------------------------------------------

int ActionLibrary::channelFor(const engine::SoundHandle& sound, int channel,
                              bool keepChannel) const {
  if (!keepChannel) return channel;
  auto it = x9_.find(sound);
  return it == x9_.end() ? 0 : it->second;
}

void ActionLibrary::playAudio(const engine::SoundHandle& sound, int channel, bool keepChannel,
                              double delayMs, int loops, double volume,
                              const std::string& timerName) {
  Runtime* rt = &rt_;
  auto start = [this, rt, sound, channel, keepChannel, loops, volume] {
    auto& audio = rt->engine.audio();
    if (!keepChannel) {
      audio.setVolume(channel, volume);
      audio.play(channel, sound, loops);
      return;
    }
    const int played = audio.play(channel, sound, loops);
    std::erase_if(x9_, [](const auto& kept) { return kept.first.expired(); });
    x9_[sound] = played;
    audio.setVolume(played, volume);
  };
  if (delayMs == 0)
    start();
  else
    rt_.app.startTimer(timerName, delayMs, start);
}

void ActionLibrary::stopAudio(const engine::SoundHandle& sound, int channel, bool keepChannel) {
  const int ch = channelFor(sound, channel, keepChannel);
  rt_.engine.audio().rewind(ch);
  rt_.engine.audio().stop(ch);
}

void ActionLibrary::rewindAudio(const engine::SoundHandle& sound, int channel, bool keepChannel) {
  rt_.engine.audio().rewind(channelFor(sound, channel, keepChannel));
}

void ActionLibrary::pauseAudio(const engine::SoundHandle& sound, int channel, bool keepChannel) {
  const int ch = channelFor(sound, channel, keepChannel);
  Runtime* rt = &rt_;
  rt_.engine.startTimer(0, [rt, ch] { rt->engine.audio().pause(ch); });
}

void ActionLibrary::resumeAudio(const engine::SoundHandle& sound, int channel, bool keepChannel) {
  rt_.engine.audio().resume(channelFor(sound, channel, keepChannel));
}

void ActionLibrary::setVolume(double volume, int channel) {
  rt_.engine.audio().setVolume(channel, volume);
}

void ActionLibrary::muteUnmute() {
  auto& audio = rt_.engine.audio();
  audio.setMasterVolume(audio.masterVolume() == 0 ? 1 : 0);
}

void ActionLibrary::recordAudio(double timeMs, const std::string& fileName, double alpha,
                                const engine::DisplayHandle& indicator,
                                const std::shared_ptr<RecordHolder>& holder) {
  if (holder) holder->playback.reset();
  stopRecording();
  recording_ = Recording{rt_.documentsPath(fileName), rt_.engine.now(), indicator, holder};
  if (indicator) indicator->alpha = alpha;
  rt_.app.startTimer("recTimer", timeMs, [this] { stopRecording(); });
}

void ActionLibrary::stopRecording() {
  if (!recording_) return;
  Recording r = *recording_;
  recording_.reset();
  const double ms = static_cast<double>(rt_.engine.now() - r.startedAt) / 1000.0;
  // The indicator shows the end of the recording also when its file could not be written.
  if (auto ind = r.indicator.lock()) ind->alpha = 1;
  if (const engine::WriteResult written = writeSilentWav(r.path, ms); !written) {
    rt_.engine.print("could not write the recording " + engine::shownName(r.path) + ": " +
                     written.failure);
    return;
  }
  if (!r.holder) return;
  r.holder->playback = rt_.engine.audio().load(r.path, r.path.substr(r.path.find_last_of('/') + 1));
  if (r.holder->playback) rt_.engine.audio().play(31, r.holder->playback, 0);
}

// ---- Animation and Web ---------------------------------------------------------------------

void ActionLibrary::playAnimation(const std::string& name) {
  if (const auto* t = rt_.app.gt.find(name)) {
    engine::TweenHandle tween = *t;
    tween->rewind();
    tween->play();
    return;
  }
  for (auto& fade : rt_.app.trans.all(name))
    if (fade) fade->resume();
}

void ActionLibrary::pauseAnimation(const std::string& name) {
  if (const auto* t = rt_.app.gt.find(name)) {
    (*t)->pause();
    return;
  }
  for (auto& fade : rt_.app.trans.all(name))
    if (fade) fade->pause();
}

void ActionLibrary::resumeAnimation(const std::string& name) {
  if (const auto* t = rt_.app.gt.find(name)) {
    (*t)->play();
    return;
  }
  for (auto& fade : rt_.app.trans.all(name))
    if (fade) fade->resume();
}

void ActionLibrary::gotoURL(const std::string& address) {
  rt_.engine.system().openURL(address);
}

void ActionLibrary::run(const std::string& argument, const std::string& moduleName,
                        const std::string& functionName) {
  auto m = rt_.modules.require<FunctionModule>("commands/page0" + moduleName);
  if (!m) return;
  auto fn = m->functions.find(functionName);
  if (fn != m->functions.end() && fn->second) fn->second(argument);
}

}  // namespace folio
