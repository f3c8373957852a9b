/*
 * Builds two buttons and four tweens and ties them together by object and tween names. Both
 * buttons start at alpha 0, so nothing shows until the caller plays reveal, which pairs the two
 * fade-ins as hideEvent pairs the two fade-outs. The orange button's event is handed back as a
 * bare name, and the caller decides what it does.
 */
#include "book/parts/pond_box.h"

#include "book/build.h"

namespace book {

namespace {

constexpr const char kOrange[] = "plknaranja";
// Used by the button's image and by both its tweens. A tween targets the position as well as the
// alpha, so a second, different centre would make the button slide while it fades.
constexpr folio::Point kOrangeCentre{680, 916};

// Only the alpha changes: the other targets are the object's own values.
folio::TweenLayer fade(folio::Point centre, double alpha) {
  return {.x = centre.x,
          .y = centre.y,
          .alpha = alpha,
          .rotation = 0,
          .xScale = 1,
          .yScale = 1,
          .duration = 0.1,
          .delay = 0.1,
          .repeat = 1,
          .reflect = false,
          .paused = true};
}

}  // namespace

PondBox pondBox(const PondBoxData& data) {
  // Filled step by step, since hideEvent and orangeEvent read the names of the text and orange
  // layers, which must be built before them.
  PondBox box;
  box.text = button(data.text, data.textAction,
                    {.image = {.file = data.textFile,
                               .width = data.textSize.x,
                               .height = data.textSize.y,
                               .x = data.textCentre.x,
                               .y = data.textCentre.y,
                               .alpha = 0},
                     .taps = 1});
  box.orange = button(kOrange, data.orangeAction,
                      {.image = {.file = "plknaranja.png",
                                 .width = 290,
                                 .height = 290,
                                 .x = kOrangeCentre.x,
                                 .y = kOrangeCentre.y,
                                 .alpha = 0},
                       .taps = 2});
  box.textIn = tween(data.text, data.textIn, fade(data.textCentre, 1));
  box.textOut = tween(data.text, data.textOut, fade(data.textCentre, 0));
  box.orangeIn = tween(kOrange, data.orangeIn, fade(kOrangeCentre, 1));
  box.orangeOut = tween(kOrange, data.orangeOut, fade(kOrangeCentre, 0));
  box.reveal = {folio::PlayAnimation{data.textIn}, folio::PlayAnimation{data.orangeIn}};
  box.hideEvent = {
      .name = box.text.name,
      .actions = {folio::PlayAnimation{data.textOut}, folio::PlayAnimation{data.orangeOut}}};
  box.orangeEvent = box.orange.name;
  return box;
}

}  // namespace book
