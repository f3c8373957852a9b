/*
 * Builds the box's layers and commands from one data record and leaves placing and registering
 * them to the caller. The parts are joined by names alone: the hide timer raises kHideEvent,
 * hideEvent answers it by playing the hide tween, and that tween acts on the group that holds the
 * text and the orange button. The tap events take their names from the finished button layers.
 */
#include "book/parts/parents_box.h"

#include "book/build.h"

namespace book {

namespace {

constexpr const char kGroup[] = "gp_controlparental";
constexpr const char kOrange[] = "naranja";
// The timer raises this event and hideEvent answers it. Were the two names to differ, the box
// would not be hidden at the start.
constexpr const char kHideEvent[] = "action_act_disappcontr";
constexpr int kCreditsPage = 58;

}  // namespace

ParentsBox parentsBox(const ParentsBoxData& data) {
  // Built ahead of the result because closeEvent and creditsEvent read the layers' names; a
  // changed action word then changes button and event together.
  const folio::Layer text =
      button(data.text, data.textAction, {.image = data.textImage, .taps = 1});
  const folio::Layer orange =
      button(kOrange, data.orangeAction,
             {.image = {.file = "naranja.png", .width = 290, .height = 290, .x = 694, .y = 898},
              .taps = 2});
  // The two tweens share centre, rotation and scale and differ only in alpha and duration. Both
  // are paused, so they wait for a PlayAnimation: hideEvent starts one, open the other. The
  // closing tap uses neither, but a ShowHide of 1000 ms on the group.
  return {
      .text = text,
      .orange = orange,
      .group = group(kGroup, {data.text, kOrange}),
      .hideTimer = timer(data.hideTimer, {.delayMs = 0, .event = kHideEvent}),
      .fadeIn = tween(kGroup, data.fadeInTween,
                      {.x = data.centre.x,
                       .y = data.centre.y,
                       .alpha = 1,
                       .rotation = 0,
                       .xScale = 1,
                       .yScale = 1,
                       .duration = 1,
                       .delay = 0.1,
                       .repeat = 1,
                       .reflect = false,
                       .paused = true}),
      // Of duration 0: its rewind already hides the box.
      .hide = tween(kGroup, data.hideTween,
                    {.x = data.centre.x,
                     .y = data.centre.y,
                     .alpha = 0,
                     .rotation = 0,
                     .xScale = 1,
                     .yScale = 1,
                     .duration = 0,
                     .delay = 0.1,
                     .repeat = 1,
                     .reflect = false,
                     .paused = true}),
      .hideEvent = {.name = kHideEvent, .actions = {folio::PlayAnimation{data.hideTween}}},
      .closeEvent = {.name = text.name,
                     .actions = {folio::ShowHide{.object = kGroup,
                                                 .show = false,
                                                 .toggle = false,
                                                 .timeMs = 1000,
                                                 .delayMs = 0,
                                                 .fadeKey = data.closeFadeKey}}},
      .creditsEvent = {.name = orange.name,
                       .actions = {folio::GotoPage{
                           .page = kCreditsPage, .effect = "", .delayMs = 0, .timeMs = 0}}},
      .open = folio::PlayAnimation{data.fadeInTween},
  };
}

}  // namespace book
