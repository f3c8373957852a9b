/*
 * Joins sprites and taps into the figures of one language, and assembles a family page from such
 * figures, the navigation bar and the page's sounds. Layers are added from the bottom up. Events
 * are first gathered by name and then written out in the order the page data asks for, so data
 * that does not line up ends in an exception and not in an incomplete page. The small helpers
 * supply names and sound layers in the forms this data uses.
 */
#include "book/parts/old_family_page.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "book/build.h"

namespace book {

namespace {

constexpr double kNameDelayMs = 1000;

// A tap plays the figure's sound and its sequence, says its name a second later and stops the
// intro narration.
folio::EventCommand figureTap(const OldFigure& f, const OldFamilyPageData& page) {
  const folio::Action sound = folio::PlayAudio{.sound = f.soundKey,
                                               .channel = f.channel,
                                               .keepChannel = false,
                                               .delayMs = 0,
                                               .loops = 0,
                                               .volume = 1,
                                               .timerName = ""};
  // Takes entry 1 of the sequences, so a sprite with fewer than two makes at() throw while the
  // page is being built.
  const folio::Action sequence = folio::PlaySprite{f.object, f.sprite.sequences.at(1).name};
  const folio::Action name = folio::PlayAudio{.sound = f.nameKey,
                                              .channel = f.nameChannel,
                                              .keepChannel = false,
                                              .delayMs = kNameDelayMs,
                                              .loops = 0,
                                              .volume = 1,
                                              .timerName = f.timer};
  const folio::Action stop =
      folio::StopAudio{.sound = page.introKey, .channel = page.introChannel, .keepChannel = false};
  // The flag only swaps sequence and name; the sound stays first and the stop last.
  if (f.nameBeforeSequence) return {.name = f.tapEvent(), .actions = {sound, name, sequence, stop}};
  return {.name = f.tapEvent(), .actions = {sound, sequence, name, stop}};
}

// The reference points into data.figures. With two figures of one object, the first is returned.
const OldFigure& figureOf(const OldFamilyPageData& data, const std::string& object) {
  for (const auto& f : data.figures)
    if (f.object == object) return f;
  throw std::out_of_range("page " + std::to_string(data.number) + " has no figure " + object);
}

}  // namespace

Twin<std::string> twinNames(const std::string& number) {
  return {"a02_es_" + number, "b02_eng_" + number};
}

Twin<std::string> nameDelays(const std::string& es, const std::string& en) {
  return {"newTimer_" + es, "newTimer_" + en};
}

// Matches by object name, in the order of the sprites. A sprite without a tap is dropped, one with
// two taps gives two figures, and a tap without a sprite is ignored. Values that differ by
// language are settled here, so a figure no longer depends on it.
std::vector<OldFigure> oldFigures(const std::vector<OldSprite>& sprites,
                                  const std::vector<OldTap>& taps, OldLanguage language) {
  const bool es = language == OldLanguage::Spanish;
  std::vector<OldFigure> out;
  for (const auto& s : sprites)
    for (const auto& t : taps) {
      if (t.object != s.object) continue;
      out.push_back({.object = s.object,
                     .sprite = es ? s.spanish : s.english,
                     .bindingAction = t.action,
                     .soundKey = t.soundKey,
                     .channel = t.channel.of(language),
                     .nameKey = t.nameKey.of(language),
                     .nameChannel = t.nameChannel.of(language),
                     .timer = t.timer.of(language),
                     .nameBeforeSequence = t.nameBeforeSequence.of(language)});
    }
  return out;
}

// The names follow the order of objects, not of taps, which lets a page state its own event order.
// Object a with action b gives a_button_b; an object without a tap adds nothing.
std::vector<std::string> oldTapEvents(const std::vector<OldTap>& taps,
                                      const std::vector<std::string>& objects) {
  std::vector<std::string> names;
  for (const auto& object : objects)
    for (const auto& t : taps)
      if (t.object == object) names.push_back(t.object + "_button_" + t.action);
  return names;
}

std::vector<std::string> oldTapObjects(const std::vector<OldTap>& taps) {
  std::vector<std::string> objects;
  for (const auto& t : taps) objects.push_back(t.object);
  return objects;
}

// Differs from streamedSound only in the stream flag; both leave the start setting at its default.
folio::Layer wholeSound(const std::string& key, const std::string& file, int channel) {
  return sound(key, {.file = file, .stream = false, .stopChannel = channel});
}

folio::Layer streamedSound(const std::string& key, const std::string& file, int channel) {
  return sound(key, {.file = file, .stream = true, .stopChannel = channel});
}

// Unlike the two above, this one begins with the page. figureTap stops it through the page's
// introKey and introChannel, so key and channel have to match those.
folio::Layer introNarration(const std::string& key, const std::string& file, int channel) {
  return sound(key, {.file = file,
                     .stream = true,
                     .stopChannel = channel,
                     .start = folio::SoundLayer::Start::AtShow,
                     .volume = 1,
                     .loops = 0,
                     .fadeInMs = 0,
                     .release = folio::SoundLayer::Release::Always});
}

folio::PageData oldFamilyPage(const OldFamilyPageData& data) {
  const OldEditionBar bar = oldEditionBar(data.bar);
  // oldEditionBar fills these three only when its data names a family. The test has to precede the
  // dereferences below.
  if (!bar.tick || !bar.back || !bar.backEvent)
    throw std::logic_error("a family page's bar names the page's own family");
  folio::PageData page{.number = data.number, .layers = {}, .events = {}};
  auto& layers = page.layers;
  layers.push_back(data.picture);
  // The back button is added once, either here, under the figures and the bar, or after the tick,
  // above them.
  if (data.backRightAfterPicture) layers.push_back(*bar.back);
  for (const auto& f : data.figures) layers.push_back(sprite(f.object, f.sprite));
  layers.push_back(bar.bar);
  layers.push_back(bar.languageTab);
  for (const auto& tab : bar.tabs) layers.push_back(tab);
  layers.push_back(*bar.tick);
  if (!data.backRightAfterPicture) layers.push_back(*bar.back);
  for (const auto& s : data.sounds) layers.push_back(s);
  // Bindings come after all the figures they refer to, in an order of their own. An unknown object
  // throws in figureOf.
  for (const auto& object : data.bindingOrder) {
    const OldFigure& f = figureOf(data, object);
    layers.push_back(binding(f.object, f.bindingAction));
  }

  // The map sorts by name and so loses the order of insertion; eventOrder supplies the final one.
  std::map<std::string, folio::EventCommand> byName;
  auto add = [&byName](folio::EventCommand event) {
    // Copied first, because the event is moved in the next statement while its name is still
    // needed as key and in the message.
    const std::string name = event.name;
    if (!byName.emplace(name, std::move(event)).second)
      throw std::logic_error("event " + name + " is made twice");
  };
  add(bar.languageEvent);
  for (const auto& [family, event] : bar.tabEvents) add(event);
  add(*bar.backEvent);
  // This event bears the picture's plain name and exists only when the page has a channel for it.
  if (data.boomChannel)
    add({.name = data.picture.name,
         .actions = {folio::PlayAudio{.sound = "boom",
                                      .channel = *data.boomChannel,
                                      .keepChannel = false,
                                      .delayMs = 0,
                                      .loops = 0,
                                      .volume = 1,
                                      .timerName = ""}}});
  for (const auto& f : data.figures) add(figureTap(f, data));
  // Example: a bar with four tabs gives three tab events, plus language and back, five in all.
  // With the boom and six figures, eventOrder needs twelve names.
  if (data.eventOrder.size() != byName.size())
    throw std::logic_error("page " + std::to_string(data.number) + " orders " +
                           std::to_string(data.eventOrder.size()) + " events of " +
                           std::to_string(byName.size()));
  for (const auto& name : data.eventOrder) {
    auto it = byName.find(name);
    if (it == byName.end())
      throw std::logic_error("page " + std::to_string(data.number) + " has no event " + name);
    page.events.push_back(it->second);
  }
  return page;
}

}  // namespace book
