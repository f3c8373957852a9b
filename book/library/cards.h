// The instrument cards of the bingo pages: a card parked off the page, its close on a tap, and
// its flight in along a winding path when its instrument is tapped.
#pragma once

#include <string>
#include <vector>

#include "book/library/instruments.h"
#include "folio/page_data.h"

namespace book {

// Starting scales of the parked cards.
inline constexpr double kSpanishCardScale = 0.05;
inline constexpr double kOtherCardScale = 0.01;  // the other five bingo pages

// The card, an image button at -232,-253 drawn at `startScale`; a tap raises its card event.
folio::Layer cardLayer(const Instrument& instrument, double startScale = kSpanishCardScale);
// The 24 cards in instrument order, as the bingo pages list them.
std::vector<folio::Layer> cardLayers(double startScale = kSpanishCardScale);

// The card's close: a 1000 ms fade to 0 stored under `fadeName`.
folio::EventCommand cardClose(const Instrument& instrument, const std::string& fadeName);
// With the Spanish bingo page's fade name.
folio::EventCommand cardClose(const Instrument& instrument);

// The 32 points of the flight, in groups of four; the last group stands still at 777,681.
const std::vector<folio::Point>& flightPath();
// "<card>_anim_round_<number>": built paused when the page is shown; playAnimation of the
// flight tween restarts it: 2 s wait, then 2 s along the path to full size and alpha 1.
folio::Layer cardFlight(const Instrument& instrument);
// The 24 flights in the order the bingo pages list them: 01, 02, 24 down to 20, then 03 to 19.
std::vector<folio::Layer> cardFlights();

}  // namespace book
