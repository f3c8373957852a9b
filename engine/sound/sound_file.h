// Decoding sound files (through the stream decoder, and the mixer library's own loaders), shared
// by both backends: a whole sound is PCM frames in the mixer's format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/system.h"
#include "engine/sound/sound_stream.h"

namespace engine {

// Writes a mono 16-bit PCM WAV file by the rules of writeFile.
WriteResult writeWavFile(const std::string& path, int rate,
                         const std::vector<std::int16_t>& samples, WriteTo to = WriteTo::namedFile);

struct Sound;

// The longest sound that is kept decoded whole (about 50 MiB of samples, a third of the memory
// budget): longer ones are streamed. A setting, so that tests can stream short files.
constexpr double kLongestWholeSoundMs = 5 * 60 * 1000;
void setLongestWholeSoundMs(double ms);
double longestWholeSoundMs();

// Decodes a whole file into the mixer's format (data a PcmSound); nullptr when it cannot be read or
// decoded, or when it plays longer than longestWholeSoundMs() (then `refused`, when given, tells
// why).
std::shared_ptr<void> decodeSoundFile(const std::string& path, double& lengthMs,
                                      std::string* refused = nullptr);

// Reads a sound for a mixer: decoded whole (data a PcmSound), or, when it plays longer than
// longestWholeSoundMs(), opened for streaming (`streamed`, data a LongSound with its length
// from the stream decoder's duration, or from its packets when it plays longer than it says).
// False when it cannot be read; `why` tells why a readable file was not taken. Only a file that
// the stream decoder opens is given to the mixer library's loaders.
bool readSound(Sound& sound);

}  // namespace engine
