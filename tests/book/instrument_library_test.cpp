// The new-edition instrument library: the table of 24 instruments, their sprites, sounds,
// cards and flights.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "book/library/cards.h"
#include "book/library/instruments.h"

namespace {

using book::Family;
using book::Instrument;
using book::instrument;
using book::instruments;

// Place and size must both match: two cells of equal size at different spots on a sheet are
// different frames.
bool sameRect(const engine::FrameRect& a, const engine::FrameRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Checks that the table is in number order, entry k holding number k + 1, and that its channels
// are 24 different ones.
TEST(Instruments, TableOfTwentyFourWithFamiliesAndChannels) {
  ASSERT_EQ(instruments().size(), 24u);
  // The channel is the number but for two swapped pairs.
  const std::map<std::string, int> swapped = {{"07", 8}, {"08", 7}, {"20", 22}, {"22", 20}};
  std::set<int> channels;
  for (std::size_t k = 0; k < 24; ++k) {
    const Instrument& i = instruments()[k];
    const int n = static_cast<int>(k) + 1;
    EXPECT_EQ(std::stoi(i.number), n);
    // stoi would read "1" and "01" alike; the length check insists on the leading zero, which
    // lookups such as instrument("09") need.
    EXPECT_EQ(i.number.size(), 2u);
    EXPECT_EQ(i.family, n <= 8    ? Family::Wind
                        : n <= 16 ? Family::Strings
                                  : Family::Percussion)
        << i.number;
    // Instruments 07 and 08 trade channels, as do 20 and 22, so code that needs a channel must
    // read the field and not work it out from the number.
    const auto s = swapped.find(i.number);
    EXPECT_EQ(i.channel, s == swapped.end() ? n : s->second) << i.number;
    channels.insert(i.channel);
    // Compares addresses: the lookup has to return the table's own entry, not an equal copy.
    EXPECT_EQ(&instrument(i.number), &i);
  }
  EXPECT_EQ(channels.size(), 24u);
  EXPECT_THROW(instrument("25"), std::out_of_range);
}

TEST(Instruments, NamesAreUniqueAndCarryTheNumber) {
  std::set<std::string> objects, events, keys, files, cards, sheets, fades;
  for (const auto& i : instruments()) {
    EXPECT_TRUE(objects.insert(i.object).second) << i.object;
    EXPECT_TRUE(events.insert(i.tapEvent()).second) << i.tapEvent();
    EXPECT_TRUE(keys.insert(i.soundKey).second) << i.soundKey;
    EXPECT_TRUE(files.insert(i.soundFile).second) << i.soundFile;
    EXPECT_TRUE(cards.insert(i.card).second) << i.card;
    EXPECT_TRUE(sheets.insert(i.sprite.sheet).second) << i.sprite.sheet;
    // The result of insert() is not checked here because fade names may repeat; their number is
    // checked after the loop.
    fades.insert(i.cardFade);
    // The event name is built from object and number, as in n_BANJO_button_but_14banjo. The family
    // pages spell that event n_BANJO_button_but_14_banjo, so names from here do not fit there
    // unchanged.
    EXPECT_EQ(i.tapEvent().rfind(i.object + "_button_but_" + i.number, 0), 0u) << i.tapEvent();
    EXPECT_EQ(i.sprite.sheet.substr(0, 3), i.number + "_") << i.sprite.sheet;
    EXPECT_EQ(i.flightTween(), "round_" + i.number);
  }
  // Two fade names serve two cards each.
  EXPECT_EQ(fades.size(), 22u);
  EXPECT_EQ(instrument("09").cardFade, instrument("17").cardFade);
  EXPECT_EQ(instrument("08").cardFade, instrument("16").cardFade);
  EXPECT_EQ(instrument("10").cardEvent(), "CARD10_VIOLIN_button_close_violin");
  EXPECT_EQ(instrument("14").tapEvent(), "n_BANJO_button_but_14banjo");
}

TEST(Instruments, SoundLayersStopTheInstrumentChannelAndFourStream) {
  std::set<std::string> streamed;
  for (const auto& i : instruments()) {
    const folio::Layer layer = book::instrumentSound(i);
    EXPECT_EQ(layer.name, "page_audio_" + i.soundKey);
    const auto& s = std::get<folio::SoundLayer>(layer.data);
    EXPECT_EQ(s.stopChannel, i.channel) << i.number;
    EXPECT_EQ(s.start, folio::SoundLayer::Start::None) << i.number;
    EXPECT_EQ(s.release, folio::SoundLayer::Release::Always) << i.number;
    // Numbers are gathered and compared as a set after the loop, so both a missing stream flag and
    // an extra one fail.
    if (s.stream) streamed.insert(i.number);
  }
  EXPECT_EQ(streamed, (std::set<std::string>{"03", "15", "22", "24"}));
}

TEST(Instruments, SpriteFramesLieOnTheirSheetsAndEndOnAPoseOfTheirOwn) {
  for (const auto& i : instruments()) {
    const folio::SpriteLayer& s = i.sprite;
    // Also keeps the later call to back() off an empty list.
    ASSERT_GE(s.frames.size(), 5u) << i.number;
    for (const auto& f : s.frames) {
      EXPECT_GE(f.x, 1) << i.number;
      EXPECT_GE(f.y, 1) << i.number;
      // The sheet must reach past the frame by one more pixel: a frame at x 929 with width 462
      // needs a sheet at least 1392 wide.
      EXPECT_LE(f.x + f.width + 1, s.sheetWidth) << i.number;
      EXPECT_LE(f.y + f.height + 1, s.sheetHeight) << i.number;
    }
    const auto& last = s.frames.back();
    // The count includes the last frame itself, so 1 means that no earlier frame shows the same
    // cell. Other cells may repeat within the strip.
    EXPECT_EQ(std::count_if(s.frames.begin(), s.frames.end(),
                            [&](const auto& f) { return sameRect(f, last); }),
              1)
        << i.number << ": the end pose is shown by another frame too";
    ASSERT_EQ(s.sequences.size(), 2u);
    EXPECT_EQ(s.sequences[0].name, "default");
    EXPECT_EQ(s.sequences[1].name, i.tapSequence);
    EXPECT_EQ(s.sequences[1].loopCount, 1);
    // Instrument 17 is the exception twice over: its tap runs 2000 instead of 3000, and it has no
    // scale set.
    EXPECT_EQ(s.sequences[1].time, i.number == "17" ? 2000 : 3000) << i.number;
    EXPECT_EQ(s.alpha, 1);
    EXPECT_EQ(s.scale.has_value(), i.number != "17") << "only the drums keep scale 1";
    EXPECT_EQ(book::instrumentSprite(i).name, i.object + "_spritesheet_");
    // The binding ties the two names together: it is called after the tap event and points at the
    // sprite's object, without the _spritesheet_ ending.
    const auto bound = book::instrumentBinding(i);
    EXPECT_EQ(bound.name, i.tapEvent());
    EXPECT_EQ(std::get<folio::ButtonLayer>(bound.data).object, i.object);
  }
}

TEST(Instruments, FramesShowTheirCells) {
  const struct {
    const char* number;
    std::size_t frame;  // from 1
    // Cells start at 1 and step by their full size plus 2. The saxophone's cell 3 is at x 1 + 2 *
    // 464 = 929, and its second row at y 1 + 489 = 490. A cell can be smaller than its neighbours
    // yet keep the step, as the cymbals' cell 3 does.
    engine::FrameRect rect;
  } cases[] = {
      {"05", 7, {929, 1, 462, 487}},    // saxophone, cell 3 of a 3 x 2 grid
      {"05", 2, {1, 490, 462, 487}},    // cell 4, second row
      {"01", 9, {1, 1979, 726, 987}},   // recorder, cell 5
      {"15", 7, {1, 2749, 762, 685}},   // piano, cell 5 of one column
      {"10", 2, {1131, 1, 563, 720}},   // violin, its shorter cell 3
      {"10", 7, {566, 1, 563, 721}},    // violin, cell 2
      {"20", 2, {813, 1, 385, 413}},    // cymbals, cell 3
      {"20", 7, {407, 1, 404, 428}},    // cymbals, cell 2
      {"21", 8, {558, 616, 555, 613}},  // kettledrums, cell 4
  };
  for (const auto& c : cases) {
    const auto& frames = instrument(c.number).sprite.frames;
    // Guards the unchecked index below, where frame 7 is element 6.
    ASSERT_GE(frames.size(), c.frame);
    EXPECT_TRUE(sameRect(frames[c.frame - 1], c.rect)) << c.number << " frame " << c.frame;
  }
  const auto& kettle = instrument("21").sprite.sequences[0];
  // The idle sequence is not a single still frame for every instrument: the kettledrums have two.
  EXPECT_EQ(kettle.count, 2);
  EXPECT_EQ(instrument("10").sprite.sequences[0].loopCount, 0);  // the violin idles on and on
}

TEST(Cards, ParkedSmallAndClosedByAFade) {
  const auto cards = book::cardLayers();
  ASSERT_EQ(cards.size(), 24u);
  for (std::size_t k = 0; k < 24; ++k) {
    const Instrument& i = instruments()[k];
    EXPECT_EQ(cards[k].name, i.cardEvent());
    const auto& img = std::get<folio::ButtonLayer>(cards[k].data).image;
    // The first two cards are 2 narrower than the rest. At scale 0.05 a card 894 wide shows about
    // 45 wide.
    EXPECT_EQ(img.width, k < 2 ? 892 : 894) << i.number;
    EXPECT_EQ(img.height, 1214);
    EXPECT_EQ(img.x, -232);
    EXPECT_EQ(img.y, -253);
    EXPECT_EQ(img.scale, 0.05);
  }
  // The second argument replaces the default scale of 0.05.
  EXPECT_EQ(std::get<folio::ButtonLayer>(book::cardLayer(instrument("03"), 0.01).data).image.scale,
            0.01);
  const auto close = book::cardClose(instrument("09"));
  EXPECT_EQ(close.name, "CARD09_BGUITARS_button_close_09");
  ASSERT_EQ(close.actions.size(), 1u);
  const auto& fade = std::get<folio::ShowHide>(close.actions[0]);
  EXPECT_EQ(fade.object, "CARD09_BGUITARS");
  // Show and toggle are both off, so the event can hide the card but never bring it back.
  EXPECT_FALSE(fade.show);
  EXPECT_FALSE(fade.toggle);
  EXPECT_EQ(fade.timeMs, 1000);
  EXPECT_EQ(fade.delayMs, 0);
  EXPECT_EQ(fade.fadeKey, "newTransition_522");
  // A second argument replaces the fade key that otherwise comes with the instrument.
  EXPECT_EQ(std::get<folio::ShowHide>(book::cardClose(instrument("09"), "mine").actions[0]).fadeKey,
            "mine");
}

TEST(Cards, FlightPathIsJoinedAndEndsStandingStill) {
  const auto& path = book::flightPath();
  ASSERT_EQ(path.size(), 32u);
  // The 32 points form 8 segments of 4. Segment s + 1 starts at point 4 * s, which must equal the
  // end of the segment before it: for s = 1, points 4 and 3. A gap would make the card jump.
  for (std::size_t s = 1; s < 8; ++s) {
    EXPECT_EQ(path[4 * s].x, path[4 * s - 1].x) << "segment " << s + 1;
    EXPECT_EQ(path[4 * s].y, path[4 * s - 1].y) << "segment " << s + 1;
  }
  EXPECT_EQ(path.front().x, 461);
  EXPECT_EQ(path.front().y, 360);
  // The last segment has its four points in one spot, so the card stays there for that part of the
  // flight.
  for (std::size_t k = 28; k < 32; ++k) {
    EXPECT_EQ(path[k].x, 777);
    EXPECT_EQ(path[k].y, 681);
  }

  const auto flights = book::cardFlights();
  ASSERT_EQ(flights.size(), 24u);
  std::vector<std::string> order;
  for (const auto& f : flights) {
    const auto& t = std::get<folio::TweenLayer>(f.data);
    EXPECT_EQ(t.duration, 2);
    EXPECT_EQ(t.delay, 2);
    EXPECT_EQ(t.repeat, 1);
    // A flight is created paused, so something has to start it.
    EXPECT_TRUE(t.paused);
    EXPECT_FALSE(t.x || t.y || t.rotation) << f.name << ": the path alone places and turns it";
    EXPECT_EQ(t.alpha, 1);
    EXPECT_EQ(t.xScale, 1);
    EXPECT_EQ(t.yScale, 1);
    EXPECT_EQ(t.path.size(), 32u);
    // Takes the number from the end of the name: CARD24_MARACAS_anim_round_24 gives 24.
    order.push_back(f.name.substr(f.name.size() - 2));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"01", "02", "24", "23", "22", "21", "20", "03",
                                             "04", "05", "06", "07", "08", "09", "10", "11",
                                             "12", "13", "14", "15", "16", "17", "18", "19"}));
  // Flights do not follow the table's order: after 01 and 02 come 24 down to 20, then 03 up to 19.
  // Index 2 is therefore number 24, not 03, so a flight must be found by name and not by number.
  EXPECT_EQ(flights[2].name, "CARD24_MARACAS_anim_round_24");
}

}  // namespace
