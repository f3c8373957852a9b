// What a placeholder sound stands for, which decides how long it is and how it sounds.
#pragma once

#include <string_view>

#include "folio/page_data.h"

namespace sound_role {

enum class SoundRole { Instrument, Spoken, Music, Narration };

std::string_view roleName(SoundRole role);

// The first rule of the table in sound_role.cpp that matches the layer decides; a sound that
// no rule names is an instrument (or a click).
SoundRole soundRole(const folio::SoundLayer& layer);

struct LengthRange {
  double minMs = 0, maxMs = 0;
};
LengthRange lengthRange(SoundRole role);

// A length within the role's range, the same for the same file on every run, in whole
// milliseconds.
double soundLengthMs(std::string_view file, SoundRole role);

}  // namespace sound_role
