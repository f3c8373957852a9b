/*
 * Checks page data for mistakes and collects them as messages instead of stopping at the first.
 * validate gives each page its own PageCheck, which first indexes the names, the objects, sounds
 * and tweens that usable layers make, and the events, and then checks layers and events against
 * that index. The index has to be complete before the checks, because a layer or command may name
 * something that stands later in the page. Where a name repeats, its first holder counts. totals
 * counts on its own, without regard to the faults found.
 */
#include "folio/validate.h"

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <tuple>
#include <utility>
#include <variant>

#include "engine/base/format.h"
#include "folio/actions/action_library.h"
#include "folio/actions/page_commands.h"
#include "folio/layers/layers.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"

namespace folio {

namespace {

// The highest channel number accepted; badChannel also writes this bound out in its message.
constexpr int kChannels = 32;
// "app.Ads" to "app.suspend", mapped by the application context after the pages.
constexpr std::size_t kStartupCommands = 7;

// The effect names that a gotoPage step may carry; another name is reported.
const std::set<std::string> kEffects = {"",         "crossFade",  "fromRight",
                                        "fromLeft", "fromBottom", "flipFadeOutIn"};

// These two checks compare only the number of alternatives. The tables below are indexed by the
// variant's index, so a changed order of alternatives would compile and yet give wrong names and
// kinds.
static_assert(std::variant_size_v<LayerData> == 8,
              "a new layer variant needs a name and a kind here");
static_assert(std::variant_size_v<Action> == 21, "a new action needs a name and its checks here");

const char* dataName(const LayerData& d) {
  static const char* const names[] = {"image", "rectangle", "button", "sprite",
                                      "sound", "tween",     "group",  "timer"};
  return names[d.index()];
}

LayerKind kindOfData(const LayerData& d) {
  // In the order of LayerData's alternatives, like the names above. Common and Unknown are absent
  // because no data stands for them, so a layer of either kind never matches its data.
  static const LayerKind kinds[] = {LayerKind::Image,  LayerKind::Vector, LayerKind::Button,
                                    LayerKind::Sprite, LayerKind::Audio,  LayerKind::Anim,
                                    LayerKind::Group,  LayerKind::Timer};
  return kinds[d.index()];
}

const char* actionName(const Action& a) {
  // In the order of Action's alternatives; the strings appear in the fault messages of event
  // steps.
  static const char* const names[] = {
      "showHide",    "playAudio",  "stopAudio",   "playSprite",    "playAnimation",
      "createTimer", "gotoPage",   "playAction",  "gotoURL",       "addSentence",
      "playReadMe",  "readMe",     "playSync",    "pauseRead2Me",  "resumeRead2Me",
      "setLanguage", "reloadPage", "showSpinner", "removeSpinner", "showHideNavigation",
      "familyCall"};
  return names[a.index()];
}

const char* variantName(ButtonLayer::Variant v) {
  switch (v) {
    case ButtonLayer::Variant::Image:
      return "an image button";
    case ButtonLayer::Variant::Binding:
      return "a tap binding";
    case ButtonLayer::Variant::PageWide:
      return "a page-wide tap layer";
    case ButtonLayer::Variant::Key:
      return "a widget key";
  }
  // Reached only for a value that no case lists.
  return "a button";
}

std::string inQuotes(const std::string& s) {
  return "\"" + s + "\"";
}

bool startsWith(const std::string& s, const std::string& p) {
  // With position 0, rfind tests only the start of the string and does not search the rest.
  return s.rfind(p, 0) == 0;
}

// Every field of each action, so that two commands can be compared step by step.
auto fields(const ShowHide& a) {
  // std::tie builds tuples of references, so comparing copies no field. A field added to an action
  // has to be added to its tuple as well, or two commands that differ only there would count as
  // the same.
  return std::tie(a.object, a.show, a.toggle, a.timeMs, a.delayMs, a.fadeKey);
}
auto fields(const PlayAudio& a) {
  return std::tie(a.sound, a.channel, a.keepChannel, a.delayMs, a.loops, a.volume, a.timerName);
}
auto fields(const StopAudio& a) {
  return std::tie(a.sound, a.channel, a.keepChannel);
}
auto fields(const PlaySprite& a) {
  return std::tie(a.object, a.sequence);
}
auto fields(const PlayAnimation& a) {
  return std::tie(a.tween);
}
auto fields(const CreateTimer& a) {
  return std::tie(a.timerName, a.delaySeconds, a.event, a.times);
}
auto fields(const GotoPage& a) {
  return std::tie(a.page, a.effect, a.delayMs, a.timeMs);
}
auto fields(const PlayAction& a) {
  return std::tie(a.event);
}
auto fields(const GotoURL& a) {
  return std::tie(a.address);
}
auto fields(const AddSentence& a) {
  return std::tie(a.options);
}
auto fields(const PlayReadMe& a) {
  return std::tie(a.sound, a.channel);
}
auto fields(const ReadMe& a) {
  return std::tie(a.page);
}
auto fields(const PlaySync& a) {
  return std::tie(a.sentence, a.button, a.line);
}
auto fields(const PauseRead2Me&) {
  // An action without fields gives an empty tuple, and two empty tuples are equal, so two such
  // actions of the same type are the same.
  return std::tuple<>();
}
auto fields(const ResumeRead2Me&) {
  return std::tuple<>();
}
auto fields(const SetLanguage& a) {
  return std::tie(a.code, a.reload);
}
auto fields(const ReloadPage& a) {
  return std::tie(a.resetCanvas);
}
auto fields(const ShowSpinner& a) {
  return std::tie(a.host);
}
auto fields(const RemoveSpinner&) {
  return std::tuple<>();
}
auto fields(const ShowHideNavigation&) {
  return std::tuple<>();
}

bool sameAction(const Action& a, const Action& b) {
  // Equal indexes guarantee that the std::get calls below find the type they ask for and do not
  // throw.
  if (a.index() != b.index()) return false;
  return std::visit(
      [&b](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // FamilyCall has no fields overload and is compared by sameCall. Another new action
        // without an overload would fail to compile here.
        if constexpr (std::is_same_v<T, FamilyCall>)
          return sameCall(x, std::get<T>(b));
        else
          return fields(x) == fields(std::get<T>(b));
      },
      a);
}

bool sameCommand(const EventCommand& a, const EventCommand& b) {
  // Names are not compared, as the caller already pairs commands by name. The order of the actions
  // counts: the same steps in another order make another command.
  if (a.relay != b.relay || a.actions.size() != b.actions.size()) return false;
  for (std::size_t i = 0; i < a.actions.size(); ++i)
    if (!sameAction(a.actions[i], b.actions[i])) return false;
  return true;
}

// "page025" and "x" of "page025.x"; nothing when the name carries no page name.
std::optional<std::pair<std::string, std::string>> splitPageEvent(const std::string& name) {
  const auto dot = name.find('.');
  // Only the first dot splits, so "page025.a.b" gives "page025" and "a.b".
  if (dot == std::string::npos || !startsWith(name, "page")) return std::nullopt;
  const std::string prefix = name.substr(0, dot);
  // Position 4 is just after "page". "page.x" fails because no digit follows, and "page_3.x"
  // because a character other than a digit does.
  if (prefix.size() == 4 || prefix.find_first_not_of("0123456789", 4) != std::string::npos)
    return std::nullopt;
  return std::make_pair(prefix, name.substr(dot + 1));
}

// Checks one page. It keeps references to the page and the fault list, and its maps hold positions
// in the layers and pointers to the events, so the page must neither change nor go away while the
// check runs.
class PageCheck {
 public:
  PageCheck(const PageData& page, std::vector<Fault>& out)
      : page_(page), out_(out), pageName_(pageName(page.number)) {}

  void run() {
    index();
    for (std::size_t i = 0; i < page_.layers.size(); ++i) checkLayer(i);
    for (const auto& ev : page_.events) checkEvent(ev);
  }

 private:
  // Who makes an object: the layer's position and, for a sprite layer, its data. A null sprite
  // lets a playSprite step tell an object of another kind from one that is missing.
  struct Made {
    std::size_t layer = 0;
    const SpriteLayer* sprite = nullptr;
  };

  const Layer& layerAt(std::size_t i) const { return page_.layers[i]; }

  // A layer with one of these names is kept out of the object, sound and tween maps and gets a
  // fault of its own.
  bool reserved(const std::string& name) const { return name == "page_common" || name == "len"; }

  // A layer the framework makes a module of: the first of its name, of a known kind, whose
  // data fits that kind.
  bool usable(std::size_t i) const {
    const Layer& l = layerAt(i);
    const LayerKind kind = layerKind(l.name);
    // layerNames_ has to be filled before this is asked, since at throws for an unknown name. The
    // last test also ensures that a button-named layer holds ButtonLayer data, which madeObject
    // relies on.
    return !reserved(l.name) && layerNames_.at(l.name) == i && kind != LayerKind::Unknown &&
           kind == kindOfData(l.data);
  }

  // The display object that a usable layer puts into the page UI's `layer` map.
  std::optional<std::string> madeObject(const Layer& l) const {
    const LayerParts parts = splitLayerName(l.name);
    switch (layerKind(l.name)) {
      case LayerKind::Image:
      case LayerKind::Vector:
      case LayerKind::Sprite:
        return parts.object;
      case LayerKind::Group:
        // A group is stored under the rest of its name, the other kinds under the object part.
        return parts.rest;
      case LayerKind::Button: {
        // std::get throws on other data, so madeObject may be called only after the kind was found
        // to match. index does so through usable, and checkLayer through its own tests.
        const auto v = std::get<ButtonLayer>(l.data).variant;
        // A page-wide name makes no object, whatever its variant. A tap binding makes none either;
        // it uses the object of another layer.
        if (startsWith(l.name, "page_button_")) return std::nullopt;
        if (v == ButtonLayer::Variant::Image || v == ButtonLayer::Variant::Key) return parts.object;
        return std::nullopt;
      }
      default:
        return std::nullopt;
    }
  }

  void index() {
    // A separate first pass, because usable looks names up here. emplace keeps the first entry: if
    // layers 0 and 3 share a name, it maps to 0, so layer 3 is not usable and adds nothing to the
    // other maps.
    for (std::size_t i = 0; i < page_.layers.size(); ++i) layerNames_.emplace(layerAt(i).name, i);
    for (std::size_t i = 0; i < page_.layers.size(); ++i) {
      if (!usable(i)) continue;
      const Layer& l = layerAt(i);
      if (auto obj = madeObject(l))
        objects_.emplace(*obj, Made{i, std::get_if<SpriteLayer>(&l.data)});
      const LayerParts parts = splitLayerName(l.name);
      if (layerKind(l.name) == LayerKind::Audio) sounds_.emplace(parts.rest, i);
      if (layerKind(l.name) == LayerKind::Anim) tweens_.emplace(parts.rest, i);
    }
    for (const auto& ev : page_.events) events_.emplace(ev.name, &ev);
  }

  void layerFault(const std::string& name, std::string message) {
    out_.push_back(Fault{page_.number, Fault::Subject::Layer, name, std::move(message)});
  }
  void eventFault(const std::string& name, std::string message) {
    out_.push_back(Fault{page_.number, Fault::Subject::Event, name, std::move(message)});
  }

  // ---- Layers -----------------------------------------------------------------------------

  void checkLayer(std::size_t i) {
    const Layer& l = layerAt(i);
    const LayerKind kind = layerKind(l.name);
    // Each of the first four tests ends the check, so a layer that no module is made of gets one
    // fault and no follow-up ones. What comes after may rely on a unique name and on data that
    // fits the kind.
    if (reserved(l.name)) return layerFault(l.name, "reserved name; no page layer may take it");
    if (layerNames_.at(l.name) != i)
      return layerFault(l.name, "repeats the name of an earlier layer");
    if (kind == LayerKind::Unknown) return layerFault(l.name, "the name carries no layer kind");
    if (kind != kindOfData(l.data))
      return layerFault(l.name, "kind " + kindName(kind) + ", but " + dataName(l.data) + " data");

    // at finds the object because a layer that came this far is usable, so index stored its
    // object, either for this layer or for an earlier one.
    if (auto obj = madeObject(l); obj && objects_.at(*obj).layer != i)
      layerFault(l.name, "object " + inQuotes(*obj) + " is already made by layer " +
                             layerAt(objects_.at(*obj).layer).name);

    const LayerParts parts = splitLayerName(l.name);
    // A rectangle has no branch here; for it the checks above are all there is.
    if (auto* d = std::get_if<ImageLayer>(&l.data)) {
      if (d->file.empty()) layerFault(l.name, "image without a file");
    } else if (auto* b = std::get_if<ButtonLayer>(&l.data)) {
      checkButton(i, *b);
    } else if (auto* s = std::get_if<SpriteLayer>(&l.data)) {
      checkSprite(l.name, *s);
    } else if (auto* a = std::get_if<SoundLayer>(&l.data)) {
      checkSound(l.name, *a);
    } else if (std::holds_alternative<TweenLayer>(l.data)) {
      checkTween(i, parts);
    } else if (auto* g = std::get_if<GroupLayer>(&l.data)) {
      for (const auto& member : g->members) usesObject(i, member, "member");
    } else if (auto* t = std::get_if<TimerLayer>(&l.data)) {
      // A timer layer's event is looked up by its bare name. Events sent by commands go through
      // resolveEvent in raises instead.
      if (!events_.count(t->event))
        layerFault(l.name, "raises " + inQuotes(t->event) + ", which is not an event of the page");
    }
  }

  // An object that layer `user` needs: made on the page, by a layer before it.
  void usesObject(std::size_t user, const std::string& object, const std::string& what) {
    const std::string& name = layerAt(user).name;
    auto it = objects_.find(object);
    if (it == objects_.end())
      return layerFault(name, what + " " + inQuotes(object) + " is not made on the page");
    // Modules are driven in list order, so an object has to exist before its user. A group at
    // position 2 with a member made at position 5 gets this fault.
    if (it->second.layer > user)
      layerFault(name, what + " " + inQuotes(object) + " is made only later, by layer " +
                           layerAt(it->second.layer).name);
  }

  void checkButton(std::size_t i, const ButtonLayer& b) {
    const std::string& name = layerAt(i).name;
    const bool pageWideName = startsWith(name, "page_button_");
    const bool pageWide = b.variant == ButtonLayer::Variant::PageWide;
    // When name and variant disagree, only that is reported and the checks of the variant are
    // skipped, as it is unclear which of the two is meant. The event check at the end still runs.
    if (pageWideName && !pageWide) {
      layerFault(name, std::string("page-wide name, but ") + variantName(b.variant));
    } else if (pageWide && !pageWideName) {
      layerFault(name, "page-wide tap layer not named \"page_button_...\"");
    } else {
      switch (b.variant) {
        case ButtonLayer::Variant::Image:
          if (b.image.file.empty()) layerFault(name, "image button without an image file");
          break;
        case ButtonLayer::Variant::Key:
          if (b.image.file.empty()) layerFault(name, "widget key without an image file");
          if (b.pressedFile.empty()) layerFault(name, "widget key without a pressed file");
          break;
        case ButtonLayer::Variant::Binding:
          if (b.object.empty())
            layerFault(name, "tap binding without an object");
          else
            usesObject(i, b.object, "object");
          break;
        case ButtonLayer::Variant::PageWide:
          break;
      }
    }
    // A button raises the event that has its own layer name, so this holds for each variant.
    if (!events_.count(name)) layerFault(name, "no event of its name among the page's events");
  }

  void checkSprite(const std::string& name, const SpriteLayer& s) {
    for (std::size_t k = 0; k < s.frames.size(); ++k) {
      const engine::FrameRect& f = s.frames[k];
      // The far edge may touch the sheet's border but not pass it: on a sheet 100 wide, x 50 with
      // width 50 fits, and x 60 with width 50 reaches 110 and is reported. The message counts
      // frames from 1.
      if (f.x < 0 || f.y < 0 || f.width < 1 || f.height < 1 || f.x + f.width > s.sheetWidth ||
          f.y + f.height > s.sheetHeight)
        layerFault(name, "frame " + std::to_string(k + 1) + " (" + std::to_string(f.x) + "," +
                             std::to_string(f.y) + " " + std::to_string(f.width) + "x" +
                             std::to_string(f.height) + ") does not fit the sheet (" +
                             std::to_string(s.sheetWidth) + "x" + std::to_string(s.sheetHeight) +
                             ")");
    }
    const int frames = static_cast<int>(s.frames.size());
    for (const auto& q : s.sequences) {
      if (q.count < 1)
        layerFault(name, "sequence " + inQuotes(q.name) + ": frame count " +
                             std::to_string(q.count) + ", below 1");
      // Start frames count from 1: with 4 frames, 1 to 4 pass and 0 or 5 are reported. On a sheet
      // without frames each start is out of range.
      if (q.start < 1 || q.start > frames)
        layerFault(name, "sequence " + inQuotes(q.name) + ": start frame " +
                             std::to_string(q.start) + " outside the " + std::to_string(frames) +
                             " frames of the sheet");
    }
  }

  static std::optional<std::string> badChannel(int channel, const std::string& what) {
    // Gives back the message instead of recording it, because layers and event steps record their
    // faults in different ways. Channels 1 and 32 both pass; 0 and 33 do not.
    if (channel >= 1 && channel <= kChannels) return std::nullopt;
    return what + " " + std::to_string(channel) + " outside 1 to 32";
  }

  void checkSound(const std::string& name, const SoundLayer& s) {
    // The stop channel is checked for each sound, however it starts; the timer name and the delay
    // matter only to a sound that starts after a delay.
    if (auto m = badChannel(s.stopChannel, "stop channel")) layerFault(name, *m);
    if (s.start == SoundLayer::Start::AfterDelay) {
      if (s.timerName.empty()) layerFault(name, "starts after a delay but names no timer");
      if (s.delayMs <= 0)
        layerFault(name,
                   "starts after a delay of " + engine::num(s.delayMs) + " ms; needs more than 0");
    }
    if (s.volume < 0 || s.volume > 1)
      layerFault(name, "volume " + engine::num(s.volume) + " outside 0 to 1");
    // -1 is the lowest count accepted, and 0 passes as well.
    if (s.loops < -1) layerFault(name, "loop count " + std::to_string(s.loops) + ", below -1");
  }

  void checkTween(std::size_t i, const LayerParts& parts) {
    const std::string& name = layerAt(i).name;
    // The animated object has to be made by a layer before the tween.
    usesObject(i, parts.object, "object");
    // Layers with different full names can still share this part, and playAnimation steps look a
    // tween up by it, so a second holder could not be addressed.
    if (const std::size_t first = tweens_.at(parts.rest); first != i)
      layerFault(name, "tween name " + inQuotes(parts.rest) + " is already used by layer " +
                           layerAt(first).name);
    // The event is sought under the whole layer name, not under the tween name. It has to be a
    // relay, the counterpart of the test in checkEvent that a relay has a tween layer.
    auto ev = events_.find(name);
    if (ev == events_.end())
      layerFault(name, "no relay event of its name");
    else if (!ev->second->relay)
      layerFault(name, "the event of its name is not a relay");
  }

  // ---- Events -----------------------------------------------------------------------------

  void checkEvent(const EventCommand& ev) {
    const EventCommand& first = *events_.at(ev.name);
    // Compares addresses, not contents: it asks whether this entry is the very one that index
    // stored for the name. A repeat is not checked step by step, since the first entry already
    // was, or will not match and is reported as a conflict.
    if (&first != &ev) {
      // The same command listed again only maps the name again; another command is a conflict.
      if (!sameCommand(first, ev))
        eventFault(ev.name, "repeats an earlier event's name with another command");
      return;
    }
    if (ev.relay) {
      auto l = layerNames_.find(ev.name);
      // usable is asked after the name was found, because its look-up requires the name to be
      // there. A layer that gets no module cannot serve the relay.
      if (l == layerNames_.end() || !usable(l->second) || layerKind(ev.name) != LayerKind::Anim)
        eventFault(ev.name, "relay event without a tween layer of its name");
      if (!ev.actions.empty()) eventFault(ev.name, "relay event with actions, which never run");
      return;
    }
    // The position of the first gotoPage, counted from 0; messages add 1. With gotoPage as step 1
    // and createTimer as step 2, the fault is told for step 2 and names step 1.
    std::optional<std::size_t> gotoStep;
    for (std::size_t k = 0; k < ev.actions.size(); ++k) {
      const Action& a = ev.actions[k];
      Step step{ev.name, "step " + std::to_string(k + 1) + " (" + actionName(a) + "): "};
      // Captures gotoStep by reference, so each call sees the value as the loop has left it so
      // far.
      auto timerStarted = [&] {
        if (gotoStep)
          step.fault(*this, "starts a timer after the gotoPage of step " +
                                std::to_string(*gotoStep + 1) +
                                "; it belongs to the page being left");
      };
      // Kinds without a branch below, such as gotoURL or setLanguage, get no check of their
      // fields.
      if (auto* s = std::get_if<ShowHide>(&a)) {
        // A step may name an object from anywhere on the page; the order of layers, which
        // usesObject enforces between layers, plays no part here.
        if (!objects_.count(s->object))
          step.fault(*this, "no object " + inQuotes(s->object) + " on the page");
      } else if (auto* p = std::get_if<PlayAudio>(&a)) {
        usesSound(step, p->sound);
        if (auto m = badChannel(p->channel, "channel")) step.fault(*this, *m);
        if (p->volume < 0 || p->volume > 1)
          step.fault(*this, "volume " + engine::num(p->volume) + " outside 0 to 1");
        if (p->loops < -1)
          step.fault(*this, "loop count " + std::to_string(p->loops) + ", below -1");
        if (p->delayMs != 0 && p->timerName.empty())
          step.fault(*this, "delayed but names no timer");
        // Only a delayed sound needs a timer, so an undelayed one may follow a gotoPage.
        if (p->delayMs != 0) timerStarted();
      } else if (auto* st = std::get_if<StopAudio>(&a)) {
        usesSound(step, st->sound);
        if (auto m = badChannel(st->channel, "channel")) step.fault(*this, *m);
      } else if (auto* sp = std::get_if<PlaySprite>(&a)) {
        auto it = objects_.find(sp->object);
        // Tested from general to particular, so a step gets one fault: the object is missing, it
        // is not a sprite, or it lacks the sequence.
        if (it == objects_.end())
          step.fault(*this, "no sprite " + inQuotes(sp->object) + " on the page");
        else if (!it->second.sprite)
          step.fault(*this, inQuotes(sp->object) + " is not a sprite");
        else if (!hasSequence(*it->second.sprite, sp->sequence))
          step.fault(*this, "sprite " + inQuotes(sp->object) + " has no sequence " +
                                inQuotes(sp->sequence));
      } else if (auto* an = std::get_if<PlayAnimation>(&a)) {
        if (!tweens_.count(an->tween))
          step.fault(*this, "no tween " + inQuotes(an->tween) + " on the page");
      } else if (auto* ct = std::get_if<CreateTimer>(&a)) {
        raises(step, ct->event);
        timerStarted();
      } else if (auto* g = std::get_if<GotoPage>(&a)) {
        if (g->page < 1 || g->page > kPageCount)
          step.fault(*this, "target page " + std::to_string(g->page) + " outside 1 to " +
                                std::to_string(kPageCount));
        else if (g->page == page_.number)
          step.fault(*this, "target is the page itself");
        if (!kEffects.count(g->effect)) step.fault(*this, "unknown effect " + inQuotes(g->effect));
        // Asked before gotoStep is set, so the first gotoPage is not blamed for its own delay,
        // while a second delayed one is reported.
        if (g->delayMs > 0) timerStarted();
        if (!gotoStep) gotoStep = k;
      } else if (auto* pa = std::get_if<PlayAction>(&a)) {
        raises(step, pa->event);
      } else if (auto* as = std::get_if<AddSentence>(&a)) {
        usesSound(step, as->options.sentence);
        if (!objects_.count(as->options.button))
          step.fault(*this, "no object " + inQuotes(as->options.button) + " on the page");
        // A word without a trigger raises nothing and is skipped; the others are held to the same
        // rules as a playAction event.
        for (const auto& w : as->options.line)
          if (!w.trigger.empty()) raises(step, w.trigger);
        timerStarted();
      } else if (auto* ps = std::get_if<PlaySync>(&a)) {
        usesSound(step, ps->sentence);
        if (!objects_.count(ps->button))
          step.fault(*this, "no object " + inQuotes(ps->button) + " on the page");
        timerStarted();
      } else if (auto* pr = std::get_if<PlayReadMe>(&a)) {
        usesSound(step, pr->sound);
        if (auto m = badChannel(pr->channel, "channel")) step.fault(*this, *m);
      } else if (auto* fc = std::get_if<FamilyCall>(&a)) {
        // An empty module name from the library means that it does not know the family.
        if (ActionLibrary::familyModule(fc->family).empty())
          step.fault(*this, "no family " + inQuotes(fc->family) + " in the actions library");
      }
    }
  }

  // The event and the step being checked, with the prefix of its messages ready, such as "step 2
  // (createTimer): ". As a nested type it may call the private eventFault.
  struct Step {
    std::string event, prefix;
    void fault(PageCheck& check, const std::string& message) const {
      check.eventFault(event, prefix + message);
    }
  };

  static bool hasSequence(const SpriteLayer& s, const std::string& sequence) {
    for (const auto& q : s.sequences)
      if (q.name == sequence) return true;
    return false;
  }

  void usesSound(const Step& step, const std::string& sound) {
    if (!sounds_.count(sound)) step.fault(*this, "no sound " + inQuotes(sound) + " on the page");
  }

  // An event that a command sends on the bus: only this page's context maps it for this page.
  void raises(const Step& step, const std::string& event) {
    // Resolved against this page first, then taken apart. On page 25, "page025.x" needs an event
    // "x" in the page's list; "page024.x" is reported as another page's, and a name that cannot be
    // split as one that nothing maps.
    const std::string sent = resolveEvent(event, pageName_);
    auto parts = splitPageEvent(sent);
    if (!parts)
      step.fault(*this,
                 "raises " + inQuotes(sent) + ", which carries no page name; nothing maps it");
    else if (parts->first != pageName_)
      step.fault(*this, "raises " + inQuotes(sent) + " under another page's name");
    else if (!events_.count(parts->second))
      step.fault(*this, "raises " + inQuotes(sent) + ", which is not an event of the page");
  }

  const PageData& page_;
  std::vector<Fault>& out_;
  std::string pageName_;
  std::map<std::string, std::size_t> layerNames_;  // the first layer of each name
  std::map<std::string, Made> objects_;            // by the first layer that makes each
  // Keyed by the rest of the layer name, with the position of the first layer that has it.
  std::map<std::string, std::size_t> sounds_, tweens_;
  std::map<std::string, const EventCommand*> events_;  // the first event of each name
};

}  // namespace

std::vector<Fault> validate(const std::vector<PageData>& pages) {
  std::vector<Fault> faults;
  // The faults come in page order and, within a page, layers before events. An empty list means
  // that no check found anything.
  for (const auto& page : pages) PageCheck(page, faults).run();
  return faults;
}

std::string describe(const Fault& f) {
  const char* subject = f.subject == Fault::Subject::Layer ? "layer" : "event";
  // For example: "page 25, event x: step 1 (gotoPage): target is the page itself".
  return "page " + std::to_string(f.page) + ", " + subject + " " + f.name + ": " + f.message;
}

void printFaults(std::ostream& out, const std::vector<Fault>& faults) {
  for (const auto& f : faults) out << describe(f) << '\n';
}

Totals totals(const std::vector<PageData>& pages) {
  Totals t;
  // Both counts start with the seven application commands, which belong to no page.
  t.commandNames = t.mappings = kStartupCommands;
  for (const auto& page : pages) {
    // A new set for each page, so a name used on two pages counts twice, and one repeated within a
    // page counts once as a name but each time as a mapping. A single page with events a, b and a
    // gives 9 names and 10 mappings.
    std::set<std::string> names;
    for (const auto& ev : page.events) names.insert(ev.name);
    t.commandNames += names.size();
    t.mappings += page.events.size();
  }
  // One mediator for each page and one for the application.
  t.mediators = pages.size() + 1;
  return t;
}

}  // namespace folio
