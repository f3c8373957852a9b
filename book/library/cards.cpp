/*
 * Builds the layers and close commands of the instrument cards from the fields of each Instrument.
 * The button, the flight and the close all name instrument.card, so the tween moves and the fade
 * hides the same object that cardLayer parks. All cards share one height, one parking place and
 * one path.
 */
#include "book/library/cards.h"

#include "book/build.h"

namespace book {

namespace {

constexpr double kCardHeight = 1214;
// Off the page only for a shrunken card: at scale 0.05 half its height is about 30, so it ends
// near y -223, while at scale 1 that half is 607 and would reach down to 354.
constexpr folio::Point kParked{-232, -253};
constexpr double kCloseFadeMs = 1000;

}  // namespace

folio::Layer cardLayer(const Instrument& instrument, double startScale) {
  return button(instrument.card, instrument.cardAction,
                {.image = {.file = instrument.cardFile,
                           .width = instrument.cardWidth,
                           .height = kCardHeight,
                           .x = kParked.x,
                           .y = kParked.y,
                           .alpha = 1,
                           .scale = startScale},
                 .taps = 1});
}

std::vector<folio::Layer> cardLayers(double startScale) {
  std::vector<folio::Layer> cards;
  for (const auto& i : instruments()) cards.push_back(cardLayer(i, startScale));
  return cards;
}

folio::EventCommand cardClose(const Instrument& instrument, const std::string& fadeName) {
  return {.name = instrument.cardEvent(),
          .actions = {folio::ShowHide{.object = instrument.card,
                                      .show = false,
                                      .toggle = false,
                                      .timeMs = kCloseFadeMs,
                                      .delayMs = 0,
                                      .fadeKey = fadeName}}};
}

folio::EventCommand cardClose(const Instrument& instrument) {
  return cardClose(instrument, instrument.cardFade);
}

const std::vector<folio::Point>& flightPath() {
  // Each group starts on the point where the one before ends, as 1088,228 shows; a joint that
  // moves must be changed in both groups or the path breaks there.
  static const std::vector<folio::Point> path = {
      {461, 360},  {619, 185},   {819, 140},   {1088, 228},  // 1
      {1088, 228}, {1362, 316},  {1600, 611},  {1526, 886},  // 2
      {1526, 886}, {1437, 1216}, {938, 1373},  {736, 1207},  // 3
      {736, 1207}, {540, 1048},  {589, 561},   {795, 475},   // 4
      {795, 475},  {944, 412},   {1219, 540},  {1230, 715},  // 5
      {1230, 715}, {1237, 841},  {1109, 1008}, {968, 987},   // 6
      {968, 987},  {856, 971},   {756, 840},   {777, 681},   // 7
      {777, 681},  {777, 681},   {777, 681},   {777, 681},   // 8: stands still
  };
  return path;
}

folio::Layer cardFlight(const Instrument& instrument) {
  return tween(instrument.card, instrument.flightTween(),
               {.alpha = 1,
                .xScale = 1,
                .yScale = 1,
                .duration = 2,
                .delay = 2,
                .repeat = 1,
                .reflect = false,
                .paused = true,
                .path = flightPath(),
                .angle = 0});
}

std::vector<folio::Layer> cardFlights() {
  std::vector<folio::Layer> flights;
  // instrument() throws on a number it can't find, so one mistyped entry stops the whole list from
  // being built.
  for (const char* n : {"01", "02", "24", "23", "22", "21", "20", "03", "04", "05", "06", "07",
                        "08", "09", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"})
    flights.push_back(cardFlight(instrument(n)));
  return flights;
}

}  // namespace book
