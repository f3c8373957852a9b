/*
 * Builds layers by joining the object, a kind marker and, for some kinds, an action or key into
 * the name, and moving the data in beside it. addTweenRelays() works afterwards on a page whose
 * layers are already in place.
 */
#include "book/build.h"

#include <utility>

namespace book {

folio::Layer rect(const std::string& object, folio::RectLayer data) {
  return {object + "_vector_", std::move(data)};
}

folio::Layer image(const std::string& object, folio::ImageLayer data) {
  return {object + "_image_", std::move(data)};
}

folio::Layer sprite(const std::string& object, folio::SpriteLayer data) {
  return {object + "_spritesheet_", std::move(data)};
}

folio::Layer button(const std::string& object, const std::string& action, folio::ButtonLayer data) {
  return {object + "_button_" + action, std::move(data)};
}

// Named just as button() names its layers, so binding("frog", "jump") gives "frog_button_jump";
// only the variant and the object in the data tell them apart.
folio::Layer binding(const std::string& object, const std::string& action, int taps) {
  folio::ButtonLayer data;
  data.variant = folio::ButtonLayer::Variant::Binding;
  data.object = object;
  data.taps = taps;
  return {object + "_button_" + action, std::move(data)};
}

folio::Layer pageTap(const std::string& action, int taps) {
  folio::ButtonLayer data;
  data.variant = folio::ButtonLayer::Variant::PageWide;
  data.taps = taps;
  return {"page_button_" + action, std::move(data)};
}

folio::Layer sound(const std::string& key, folio::SoundLayer data) {
  return {"page_audio_" + key, std::move(data)};
}

folio::Layer tween(const std::string& object, const std::string& tweenName,
                   folio::TweenLayer data) {
  return {object + "_anim_" + tweenName, std::move(data)};
}

folio::Layer group(const std::string& name, std::vector<std::string> members) {
  return {"page_group_" + name, folio::GroupLayer{std::move(members)}};
}

folio::Layer timer(const std::string& name, folio::TimerLayer data) {
  return {"page_timer_" + name, std::move(data)};
}

// Call it once, after the last tween layer is added: later layers get no relay, and a second call
// appends every relay again.
void addTweenRelays(folio::PageData& page) {
  for (const auto& layer : page.layers) {
    if (!std::holds_alternative<folio::TweenLayer>(layer.data)) continue;
    folio::EventCommand relay;
    // The event shares its layer's exact name, such as "frog_anim_hop" from tween("frog", "hop").
    relay.name = layer.name;
    relay.relay = true;
    page.events.push_back(std::move(relay));
  }
}

}  // namespace book
