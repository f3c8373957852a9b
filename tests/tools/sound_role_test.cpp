/*
 * Checks how a sound layer is sorted into a role from its file name and loop count, and how a name
 * and a role together give a length. The two are tested apart: the length test passes the role in
 * directly, whatever the name would suggest.
 */
#include "common/sound_role.h"

#include <gtest/gtest.h>

namespace {

using sound_role::SoundRole;

TEST(SoundRole, FollowsTheLayerDataAndTheFileName) {
  struct Case {
    const char* file;
    int loops;
    SoundRole role;
  };
  // Close pairs mark the borders: A01_ES_01 is narration but A_02_ES_01_T is spoken, and four
  // loops leave an instrument where -1 makes music.
  const Case cases[] = {
      {"violin.mp3", -1, SoundRole::Music},  // loops without end
      {"fondo_musica.mp3", 0, SoundRole::Music},
      {"musicalogo.mp3", 0, SoundRole::Music},
      {"amb_campo.mp3", 0, SoundRole::Music},
      {"song03.mp3", 0, SoundRole::Music},
      {"ESPcards_5.mp3", 0, SoundRole::Narration},
      {"ENG_cards_0103.mp3", 0, SoundRole::Narration},
      {"A01_ES_01.mp3", 0, SoundRole::Narration},
      {"B03_ENG_03_T.mp3", 0, SoundRole::Narration},
      {"A02_ES_13.mp3", 0, SoundRole::Spoken},
      {"B02_ENG_banjo.mp3", 0, SoundRole::Spoken},
      {"A_02_ES_01_T.mp3", 0, SoundRole::Spoken},
      {"B_02_EN_01_T.mp3", 0, SoundRole::Spoken},
      {"sub/cello_name.mp3", 0, SoundRole::Spoken},
      {"cards1.mp3", 0, SoundRole::Instrument},  // a card's sound, not a narration
      {"sound01.mp3", 0, SoundRole::Instrument},
      {"A.mp3", 0, SoundRole::Instrument},
      {"contrabass07.mp3", 4, SoundRole::Instrument},
  };
  for (const Case& c : cases) {
    folio::SoundLayer layer;
    layer.file = c.file;
    layer.loops = c.loops;
    EXPECT_EQ(sound_role::soundRole(layer), c.role) << c.file << " loops " << c.loops;
  }
}

TEST(SoundRole, LengthsStayInTheRoleRangeAndRepeat) {
  struct Case {
    SoundRole role;
    double minMs, maxMs;
  };
  const Case cases[] = {
      {SoundRole::Instrument, 1000, 3000},
      {SoundRole::Spoken, 750, 1250},
      {SoundRole::Music, 15000, 40000},
      {SoundRole::Narration, 15000, 40000},
  };
  for (const Case& c : cases) {
    // Both start at the far end of the range, so the first length pulls them together. If all 500
    // names gave one length they would stay equal and the last check would fail.
    double shortest = c.maxMs, longest = c.minMs;
    for (int i = 0; i < 500; ++i) {
      const std::string file = "sound" + std::to_string(i) + ".mp3";
      const double ms = sound_role::soundLengthMs(file, c.role);
      // Exact equality is meant: the same name and role must give the same length on each call.
      EXPECT_EQ(ms, sound_role::soundLengthMs(file, c.role));
      EXPECT_GE(ms, c.minMs) << file;
      EXPECT_LE(ms, c.maxMs) << file;
      shortest = std::min(shortest, ms);
      longest = std::max(longest, ms);
    }
    // The names spread over the range rather than all landing on one length.
    EXPECT_LT(shortest, longest);
  }
}

}  // namespace
