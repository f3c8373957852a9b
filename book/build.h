// Small makers shared by every page: each gives a layer its full name, which carries its kind,
// from the object name and the data.
#pragma once

#include <string>
#include <vector>

#include "folio/page_data.h"

namespace book {

folio::Layer rect(const std::string& object, folio::RectLayer data);      // "<object>_vector_"
folio::Layer image(const std::string& object, folio::ImageLayer data);    // "<object>_image_"
folio::Layer sprite(const std::string& object, folio::SpriteLayer data);  // "<object>_spritesheet_"

// "<object>_button_<action>": an image button by default, or any other variant the data names.
folio::Layer button(const std::string& object, const std::string& action, folio::ButtonLayer data);
// "<object>_button_<action>" taking the taps of `object`, which another layer of the page makes.
folio::Layer binding(const std::string& object, const std::string& action, int taps = 1);
// "page_button_<action>": the taps of the whole page.
folio::Layer pageTap(const std::string& action, int taps = 1);

folio::Layer sound(const std::string& key, folio::SoundLayer data);  // "page_audio_<key>"
folio::Layer tween(const std::string& object, const std::string& tweenName,
                   folio::TweenLayer data);  // "<object>_anim_<tween>"
folio::Layer group(const std::string& name,
                   std::vector<std::string> members);                 // "page_group_<name>"
folio::Layer timer(const std::string& name, folio::TimerLayer data);  // "page_timer_<name>"

// Appends the relay event of every tween layer of the page, in layer order: each tween layer's
// event is mapped like the others but never raised.
void addTweenRelays(folio::PageData& page);

}  // namespace book
