/*
 * Renders a sound of a given length from a name and a role. The hash of the name seeds one Dice,
 * the role picks a composer, and the composer adds notes or syllables to a zeroed buffer through
 * Out. Voices are added, not assigned, so overlapping ones sum and their levels must leave room
 * for each other. The composers share the dice, so an extra draw shifts the ones after it.
 */
#include "tools/assetgen/tone.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

#include "common/name_hash.h"

namespace assetgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kLevel = 0.25;  // calm: well below full scale

// Deterministic numbers from the name (splitmix64).
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // The top 53 bits over 2^53: a double holds each such value exactly, and the result stays below
  // 1.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

 private:
  std::uint64_t state_;
};

double midiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12);
}

struct Out {
  std::vector<float>& samples;
  int rate;
  double seconds(std::size_t i) const { return static_cast<double>(i) / rate; }
  // Clamped at both ends, so loops between two results stay inside the buffer even when a note
  // runs past its end.
  std::size_t at(double s) const {
    return std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, s) * rate));
  }
};

// A plucked note: quick rise, exponential fall, a little second harmonic for warmth. The
// oscillators and the fall step by multiplication, which keeps long tunes quick to make.
void addNote(Out& out, double startS, double lengthS, double hz, double level) {
  const std::size_t begin = out.at(startS), end = out.at(startS + lengthS);
  const std::complex<double> step = std::polar(1.0, kTwoPi * hz / out.rate);
  const std::complex<double> step2 = step * step;
  const double fallStep = std::exp(-3.0 / (lengthS * out.rate));  // e^-3 at the end
  std::complex<double> osc = 1, osc2 = 1;
  double fall = 1;
  for (std::size_t i = begin; i < end; ++i) {
    const double t = out.seconds(i - begin);
    // Rises over 15 ms and falls over the last 30 ms, so that a note starts and stops without a
    // click.
    const double edges = std::min({1.0, t / 0.015, (lengthS - t) / 0.03});
    const double wave = osc.imag() + 0.3 * osc2.imag();
    // 1.3 is the sum of the two weights, 1 and 0.3, so a note never exceeds its level.
    out.samples[i] += static_cast<float>(level * std::max(0.0, edges) * fall * wave / 1.3);
    osc *= step;
    osc2 *= step2;
    fall *= fallStep;
  }
}

// A voiced syllable: a gliding pitch with a few harmonics, shaped by a smooth window.
void addSyllable(Out& out, double startS, double lengthS, double hz, double glide, double level) {
  const std::size_t begin = out.at(startS), end = out.at(startS + lengthS);
  double phase = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const double t = out.seconds(i - begin);
    const double f = hz * (1 + glide * t / lengthS);
    // The phase is summed sample by sample because the pitch glides; multiplying the current pitch
    // by the time would bend it too far.
    phase += kTwoPi * f / out.rate;
    const double env = 0.5 - 0.5 * std::cos(kTwoPi * t / lengthS);
    const double wave = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
    out.samples[i] += static_cast<float>(level * env * wave / 1.75);
  }
}

constexpr int kMajor[] = {0, 4, 7};
constexpr int kMinor[] = {0, 3, 7};

void instrument(Out& out, Dice& dice, double lengthS) {
  const double root = 55 + dice.below(12);
  const int* chord = dice.below(2) ? kMajor : kMinor;
  // Three notes at half of kLevel reach 0.375 at most when their peaks meet.
  for (int k = 0; k < 3; ++k) addNote(out, 0, lengthS, midiHz(root + chord[k]), kLevel / 2);
}

void spoken(Out& out, Dice& dice, double lengthS) {
  const double hz = 180 + dice.below(140);
  // Two syllables of 45 % start at 0 and at 50 %, which leaves a gap of 5 % after each: in a sound
  // of 1 s they cover 0 to 0.45 and 0.5 to 0.95.
  const double syllable = lengthS * 0.45;
  addSyllable(out, 0, syllable, hz, 0.1, kLevel);
  addSyllable(out, lengthS * 0.5, syllable, hz * 0.85, -0.15, kLevel);
}

void music(Out& out, Dice& dice, double lengthS) {
  // An arpeggio over I - V - vi - IV, one chord per bar of four notes, a bass note per bar.
  constexpr int kProgression[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
  const double root = 57 + dice.below(8);
  const double beat = 0.25 + 0.05 * dice.below(4);
  // Below 0.75 s in all, end is less than the shortest beat of 0.25 s, so no note fits and the
  // sound is silent.
  const double end = lengthS - 0.5;  // leave a quiet tail
  int step = 0;
  for (double t = 0; t + beat <= end; t += beat, ++step) {
    const int bar = (step / 4) % 4;
    const int* chord = kProgression[bar];
    const int pattern[4] = {0, 1, 2, 1};
    // A note rings into the next beat, but is cut to end at the tail. The loop condition leaves it
    // at least about one beat, so the length is never zero.
    addNote(out, t, std::min(beat * 2, end - t), midiHz(root + chord[pattern[step % 4]]),
            kLevel * 0.6);
    if (step % 4 == 0)
      addNote(out, t, std::min(beat * 4, end - t), midiHz(root - 12 + chord[0]), kLevel * 0.4);
  }
}

void narration(Out& out, Dice& dice, double lengthS) {
  // Phrases of a few syllables around one voice pitch, with pauses between them.
  const double voice = 170 + dice.below(80);
  double t = 0.2;
  const double end = lengthS - 0.3;
  while (t < end) {
    const int syllables = 4 + dice.below(6);
    for (int s = 0; s < syllables && t < end; ++s) {
      // Between 0.14 and 0.26 s, less when the end of the narration comes first.
      const double len = std::min(0.14 + 0.12 * dice.unit(), end - t);
      addSyllable(out, t, len, voice * (0.9 + 0.2 * dice.unit()), 0.2 * dice.unit() - 0.1,
                  kLevel * 0.8);
      t += len + 0.03;
    }
    t += 0.4 + 0.4 * dice.unit();
  }
}

}  // namespace

std::vector<float> renderSound(std::string_view name, sound_role::SoundRole role,
                               std::size_t samples, int sampleRate) {
  std::vector<float> pcm(samples, 0.0f);
  Out out{pcm, sampleRate};
  Dice dice(name_hash::nameHash(name));
  const double lengthS = static_cast<double>(samples) / sampleRate;
  switch (role) {
    case sound_role::SoundRole::Instrument:
      instrument(out, dice, lengthS);
      break;
    case sound_role::SoundRole::Spoken:
      spoken(out, dice, lengthS);
      break;
    case sound_role::SoundRole::Music:
      music(out, dice, lengthS);
      break;
    case sound_role::SoundRole::Narration:
      narration(out, dice, lengthS);
      break;
  }
  return pcm;
}

}  // namespace assetgen
