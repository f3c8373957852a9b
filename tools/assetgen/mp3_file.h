// MP3 encoding of placeholder sounds.
#pragma once

#include <string>
#include <vector>

#include "common/encoded.h"

namespace assetgen {

// Mono, at the mixer's own rate: files at another rate come out of its resampling a few
// milliseconds short, and the book reads sound lengths.
constexpr int kSoundRate = 44100;
// Finished recordings are stereo at kSoundRate, the mixer's own format (stereoMp3Bytes makes
// them so): what the manifest asks of every sound.
constexpr int kFinishedSoundChannels = 2;

// Encodes mono samples (-1 to 1) at kSoundRate, with the encoder's info frame in front so that
// decoders know the exact length.
encoded::Encoded mp3Bytes(const std::vector<float>& samples);
// The same sound in stereo at a constant 128 kbit/s, as finished recordings come: the right
// channel a little later and softer than the left.
encoded::Encoded stereoMp3Bytes(const std::vector<float>& samples);

// The same, written to `path` (encoded::writeEncoded). Return an error text, empty on success.
std::string writeMp3(const std::string& path, const std::vector<float>& samples);
std::string writeStereoMp3(const std::string& path, const std::vector<float>& samples);

// Sets up the encoder's shared tables once; call before encoding on several threads.
void prepareMp3Encoder();

}  // namespace assetgen
