// What the codec library (engine/codecs, target engine_codecs) does for the engine, in the
// engine's own types: the platform's libraries that both backends decode with. Its glyph runs
// are in glyphs.h.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/codecs/pcm_sound.h"

namespace engine {

// The image library (image_codec.cpp).

// Width x height RGBA8 pixels, row by row, as the bytes of a PNG file; nullopt when there are
// none or too few.
std::optional<std::string> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

// The mixer library (mixer_codec.cpp).

// Opens the mixer once for the process. With `silent`, or when no device can be opened, the
// dummy driver is used so that decoding still works; `silentOut` tells which happened.
bool openMixer(bool silent, bool* silentOut = nullptr);
void closeMixer();
// The mixer library's decoders are set up lazily and share state: one decode at a time, under
// this lock. Whether the mixer is open is read and written under it too.
std::mutex& mixerDecodeMutex();
// openMixer with mixerDecodeMutex() held.
bool openMixerLocked(bool silent, bool* silentOut);
// The mixer's format now; false when it is closed or not one a stream can be decoded to.
bool mixerStreamFormat(StreamFormat& format);
// Seconds from the mixer's music decoder, exact for the files it knows; below 0 when it cannot
// tell. It takes the mixer's lock, and for a file without an info frame it may read it all.
double mixerSeconds(const std::string& path);
// A file decoded whole by the mixer library's own loader, in the mixer's format; nullptr when it
// cannot be. Its loader for music formats holds the mixer's lock for the whole decode.
std::shared_ptr<PcmSound> loadByMixer(const std::string& path);
// Frees what the mixer library keeps for the calling thread (the message of a failed decode); a
// decoding thread calls it before it ends.
void endSoundDecoderThread();

}  // namespace engine
