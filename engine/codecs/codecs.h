// What the codec library (engine/codecs, target engine_codecs) does for the engine, in the
// engine's own types: the platform's libraries that both backends decode with. It also holds
// glyphRunSize and drawGlyphRun (glyphs.h), preparePictureDecoders, endPictureDecoderThread and
// savePngFile (picture_file.h), openMixer, closeMixer and endSoundDecoderThread (sound_file.h),
// and mixerStreamFormat (sound_stream.h).
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace engine {

struct PcmSound;

// The mixer library's decoders are set up lazily and share state: one decode at a time, under
// this lock. Whether the mixer is open is read and written under it too.
std::mutex& mixerDecodeMutex();
// openMixer with mixerDecodeMutex() held.
bool openMixerLocked(bool silent, bool* silentOut);
// Seconds from the mixer's music decoder, exact for the files it knows; below 0 when it cannot
// tell. It takes the mixer's lock, and for a file without an info frame it may read it all.
double mixerSeconds(const std::string& path);
// A file decoded whole by the mixer library's own loader, in the mixer's format; nullptr when it
// cannot be. Its loader for music formats holds the mixer's lock for the whole decode.
std::shared_ptr<PcmSound> loadByMixer(const std::string& path);

}  // namespace engine
