#include "tools/assetgen/mp3_file.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <string>

namespace assetgen {

namespace {

struct LameCloser {
  void operator()(lame_global_flags* gf) const { lame_close(gf); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

Lame openEncoder(bool stereo = false) {
  Lame gf(lame_init());
  if (!gf) return nullptr;
  lame_set_num_channels(gf.get(), stereo ? 2 : 1);
  lame_set_mode(gf.get(), stereo ? JOINT_STEREO : MONO);
  lame_set_in_samplerate(gf.get(), kSoundRate);
  lame_set_out_samplerate(gf.get(), kSoundRate);
  if (stereo) {
    // 128 kbit/s frames are large enough for the length tag.
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), 128);
  } else {
    // Variable rate: its info frame is always large enough for the length tag, which at a low
    // constant rate does not fit and would be left out.
    lame_set_VBR(gf.get(), vbr_default);
    lame_set_VBR_quality(gf.get(), 7);
  }
  lame_set_quality(gf.get(), 7);  // fast; placeholders need no finesse
  lame_set_bWriteVbrTag(gf.get(), 1);
  lame_set_write_id3tag_automatic(gf.get(), 0);
  if (lame_init_params(gf.get()) < 0) return nullptr;
  return gf;
}

// The samples (and a right channel, when given) encoded with the info frame in front.
encoded::Encoded encode(const std::vector<float>& samples, const std::vector<float>* right) {
  Lame gf = openEncoder(right != nullptr);
  if (!gf) return {{}, "the MP3 encoder could not be set up"};

  const std::size_t n = samples.size();
  std::string mp3(n * 5 / 4 + 7200 + 8192, '\0');
  auto* out = reinterpret_cast<unsigned char*>(mp3.data());
  std::size_t used = 0;
  constexpr std::size_t kChunk = 1 << 16;
  for (std::size_t off = 0; off < n; off += kChunk) {
    const std::size_t count = std::min(kChunk, n - off);
    const int got = lame_encode_buffer_ieee_float(
        gf.get(), samples.data() + off, right ? right->data() + off : nullptr,
        static_cast<int>(count), out + used, static_cast<int>(mp3.size() - used));
    if (got < 0) return {{}, "the MP3 encoder failed (" + std::to_string(got) + ")"};
    used += static_cast<std::size_t>(got);
  }
  const int tail = lame_encode_flush(gf.get(), out + used, static_cast<int>(mp3.size() - used));
  if (tail < 0) return {{}, "the MP3 encoder failed to finish (" + std::to_string(tail) + ")"};
  used += static_cast<std::size_t>(tail);

  // The encoder left an empty frame at the start for the info frame; fill it in now.
  unsigned char tag[2880];
  const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
  if (tagSize == 0 || tagSize > sizeof tag || tagSize > used)
    return {{}, "the MP3 encoder gave no info frame"};
  std::copy(tag, tag + tagSize, out);
  mp3.resize(used);
  return {std::move(mp3), {}};
}

}  // namespace

void prepareMp3Encoder() {
  openEncoder();
  openEncoder(true);
}

encoded::Encoded mp3Bytes(const std::vector<float>& samples) {
  return encode(samples, nullptr);
}

encoded::Encoded stereoMp3Bytes(const std::vector<float>& samples) {
  constexpr std::size_t kDelay = 331;  // 7.5 ms
  std::vector<float> right(samples.size(), 0.0f);
  for (std::size_t i = kDelay; i < samples.size(); ++i) right[i] = 0.8f * samples[i - kDelay];
  return encode(samples, &right);
}

std::string writeMp3(const std::string& path, const std::vector<float>& samples) {
  return encoded::writeEncoded(path, mp3Bytes(samples));
}

std::string writeStereoMp3(const std::string& path, const std::vector<float>& samples) {
  return encoded::writeEncoded(path, stereoMp3Bytes(samples));
}

}  // namespace assetgen
