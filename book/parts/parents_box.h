// The parents' box of the start pages: a full-screen adults' text with an orange button on it,
// gathered in one group. It is hidden right after the page is shown, fades in when its opener
// asks, fades out on a tap on the text, and its orange button leads to the credits page on a
// double tap only.
#pragma once

#include <string>

#include "folio/page_data.h"

namespace book {

struct ParentsBoxData {
  std::string text;        // object of the adults' text
  std::string textAction;  // action word of its button layer
  folio::ImageLayer textImage;
  std::string orangeAction;  // action word of the orange button
  std::string hideTimer;     // timer registry name of the hide timer
  std::string fadeInTween;
  std::string hideTween;
  folio::Point centre;       // where both box tweens put the box
  std::string closeFadeKey;  // fade registry key of the fade-out
};

// The box's layers, which a page places among its own, and its commands.
struct ParentsBox {
  folio::Layer text, orange, group, hideTimer, fadeIn, hide;
  folio::EventCommand hideEvent;     // raised by the hide timer
  folio::EventCommand closeEvent;    // a tap on the text
  folio::EventCommand creditsEvent;  // a double tap on the orange button
  folio::Action open;                // what the opener's command does
};

ParentsBox parentsBox(const ParentsBoxData& data);

}  // namespace book
