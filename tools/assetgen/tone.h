// Placeholder sound: a soft chord, a two-syllable "name", a tune or a murmur of speech,
// chosen by role and coloured by the file name.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/sound_role.h"

namespace assetgen {

// Mono samples from -1 to 1, quiet at both ends so that loops and cuts do not click.
std::vector<float> renderSound(std::string_view name, sound_role::SoundRole role,
                               std::size_t samples, int sampleRate);

}  // namespace assetgen
