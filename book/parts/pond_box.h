// The parents' box of the pond maps and the promotion pages: a transparent adults' text and an
// orange double-tap button, two separate button layers that four paused tweens fade in and out
// in 0.1 s after 0.1 s. A tap on the text hides both again.
#pragma once

#include <string>
#include <vector>

#include "folio/page_data.h"

namespace book {

struct PondBoxData {
  std::string text;        // object of the adults' text
  std::string textAction;  // action word of its button layer
  std::string textFile;
  folio::Point textSize, textCentre;
  std::string orangeAction;  // action word of the orange button
  // Tween names: the text's fade-in and fade-out, the orange button's fade-in and fade-out.
  std::string textIn, textOut, orangeIn, orangeOut;
};

// The box's layers, which a page places among its own, and its commands.
struct PondBox {
  folio::Layer text, orange;
  folio::Layer textIn, textOut, orangeIn, orangeOut;
  std::vector<folio::Action> reveal;  // what the opener's command does first
  folio::EventCommand hideEvent;      // a tap on the text
  std::string orangeEvent;            // the orange button's event name
};

PondBox pondBox(const PondBoxData& data);

}  // namespace book
