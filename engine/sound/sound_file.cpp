#include "engine/sound/sound_file.h"

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <optional>

#include "engine/base/format.h"
#include "engine/base/system.h"
#include "engine/codecs/av_decode.h"
#include "engine/codecs/codecs.h"
#include "engine/sound/audio.h"
#include "engine/sound/sound_stream.h"

namespace engine {

namespace {
std::atomic<double> g_longestWholeMs{kLongestWholeSoundMs};
}  // namespace

WriteResult writeWavFile(const std::string& path, int rate,
                         const std::vector<std::int16_t>& samples, WriteTo to) {
  const auto r = static_cast<std::uint32_t>(rate);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
  };
  b += "RIFF";
  u32(36 + dataBytes);
  b += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(r);
  u32(r * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(dataBytes);
  for (std::int16_t v : samples) u16(static_cast<std::uint16_t>(v));
  return writeFile(path, b, to);
}

void setLongestWholeSoundMs(double ms) {
  g_longestWholeMs.store(ms);
}

double longestWholeSoundMs() {
  return g_longestWholeMs.load();
}

namespace {

// The file's size; none when it is no regular file. A pipe or device would block the decoder on
// its open: only regular files are sounds.
std::optional<std::int64_t> regularFileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st.st_size;
}

// The mixer library's own loader for music formats holds the mixer's lock for the whole
// decode, so that no sound plays meanwhile: those formats go through the stream decoder.
// Wave, AIFF and VOC files are read by its loaders that do not lock.
bool ownLoaderReads(const std::string& path) {
  const auto magic = readFileStart(path, 4);
  if (!magic || magic->size() < 4) return false;
  for (const char* m : {"RIFF", "WAVE", "FORM", "Crea"})
    if (std::memcmp(magic->data(), m, 4) == 0) return true;
  return false;
}

std::shared_ptr<void> decodeByStream(const std::string& path, double& seconds, double mostSeconds,
                                     bool& longer, std::string& why) {
  seconds = -1;
  longer = false;
  StreamFormat format;
  if (!mixerStreamFormat(format)) return nullptr;
  auto pcm = std::make_shared<PcmSound>();
  pcm->format = format;
  if (!decodeWholeFile(path, format, pcm->samples, seconds, mostSeconds, &longer, &why))
    return nullptr;
  return pcm;
}

bool tooLong(double seconds) {
  return seconds * 1000 > longestWholeSoundMs();
}

// With mixerDecodeMutex() held. The file decoded whole when it plays no longer than is kept whole;
// else nullptr, with `seconds` how long it plays (below 0 when nothing can tell) and `why` why it
// is no sound, when so. A music file is opened once by the stream decoder, which tells its length
// without the mixer's lock and decodes it. That length counts an MP3's encoder padding, so a file
// near the limit, or of no known length, asks the mixer, whose exact length a streamed sound then
// plays. No decode goes on past the limit, whatever a header says: a file that turns out longer is
// timed by its packets (both decoders take the length its header claims) and streamed. The
// mixer's loaders see only what the stream decoder opens: a file it refuses or cannot decode is
// no sound, whatever its kind (they trust what a header says, down to a count of no channels
// that they divide by, and print their doubts on standard error).
std::shared_ptr<void> decodeIfShort(const std::string& path, double& lengthMs, double& seconds,
                                    std::string& why) {
  const bool ownLoader = ownLoaderReads(path);
  const double limit = longestWholeSoundMs() / 1000;
  const double nearLimit = limit * 0.9;
  std::shared_ptr<void> data;
  bool longer = false;
  if (ownLoader)
    seconds = streamSeconds(path, &why);
  else
    data = decodeByStream(path, seconds, nearLimit, longer, why);
  if (!why.empty()) return nullptr;
  if (!data) {
    if (longer)
      seconds = std::max(seconds, countedSeconds(path));
    else if (seconds < 0 || seconds >= nearLimit)
      seconds = mixerSeconds(path);
    if (tooLong(seconds)) return nullptr;
    double again = 0;
    if (!ownLoader) data = decodeByStream(path, again, limit, longer, why);
    if (longer) {
      seconds = std::max(again, countedSeconds(path));
      return nullptr;
    }
    if (ownLoader) data = loadByMixer(path);
    if (!data) {
      if (why.empty()) why = "cannot be decoded: not a sound";
      return nullptr;
    }
    why.clear();
  }
  const auto& pcm = *static_cast<const PcmSound*>(data.get());
  const int freq = pcm.format.freq, bytesPerFrame = pcm.format.frameBytes;
  lengthMs = freq > 0 && bytesPerFrame > 0
                 ? static_cast<double>(pcm.samples.size()) / bytesPerFrame / freq * 1000.0
                 : 0;
  return data;
}

}  // namespace

std::shared_ptr<void> decodeSoundFile(const std::string& path, double& lengthMs,
                                      std::string* refused) {
  if (!regularFileSize(path)) return nullptr;
  std::lock_guard lock(mixerDecodeMutex());
  if (!openMixerLocked(true, nullptr)) return nullptr;
  // A sound too long to keep is never decoded whole.
  double seconds = -1;
  std::string why;
  auto data = decodeIfShort(path, lengthMs, seconds, why);
  if (!data && tooLong(seconds) && refused)
    *refused = "sound " + shownName(path) + " is too long to keep (" +
               std::to_string(static_cast<long>(seconds)) + " s): left out";
  return data;
}

bool readSound(Sound& sound) {
  const std::optional<std::int64_t> size = regularFileSize(sound.path);
  if (!size) return false;
  double seconds = -1;
  StreamFormat format;
  {
    std::lock_guard lock(mixerDecodeMutex());
    if (!openMixerLocked(true, nullptr)) return false;
    sound.data = decodeIfShort(sound.path, sound.lengthMs, seconds, sound.why);
    sound.streamed = false;
    // A file found no sound is not opened again to stream it.
    if (sound.data || !sound.why.empty() || !tooLong(seconds)) return sound.data != nullptr;
    if (!mixerStreamFormat(format)) return false;
  }
  // What the mixer or the packets tell is held to the file's size as what its header says is.
  sound.why = lengthRefusal(seconds, *size);
  if (!sound.why.empty()) return false;
  // Streamed: the length is the stream decoder's (its duration, or its packets' for a file that
  // plays longer than it says), the same on every backend.
  const double lengthMs = seconds * 1000;
  auto longSound = openLongSound(sound.path, lengthMs, format, &sound.why);
  if (!longSound) {
    if (!sound.why.starts_with("refused"))
      sound.why = "refused: too long to keep whole, and it cannot be streamed";
    return false;
  }
  sound.data = std::move(longSound);
  sound.lengthMs = lengthMs;
  sound.streamed = true;
  return true;
}

}  // namespace engine
