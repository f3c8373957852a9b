#include "engine/pictures/png_inflate.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <array>

namespace engine {

std::uint32_t chunkCrc(const std::uint8_t* type, const std::uint8_t* data, std::size_t n) {
  return crc32_gzip_refl(crc32_gzip_refl(0, type, 4), data, n);
}

Inflater::Inflater(Source more) : more_(std::move(more)), s_(std::make_unique<inflate_state>()) {
  isal_inflate_init(s_.get());
  s_->crc_flag = ISAL_ZLIB;  // the header read and the check value held to
}

Inflater::~Inflater() = default;

// The next piece into the inflater; false when there is none.
bool Inflater::feed() {
  std::span<const std::uint8_t> piece;
  if (!more_(piece)) {
    state_ = State::kRanOut;
    return false;
  }
  if (!begun_ && !piece.empty()) {
    begun_ = true;
    // A window over 32 KiB is no zlib stream's, though the inflater would take it.
    if (piece[0] >> 4 > 7) {
      state_ = State::kBad;
      return false;
    }
  }
  s_->next_in = const_cast<std::uint8_t*>(piece.data());
  s_->avail_in = static_cast<std::uint32_t>(piece.size());
  return true;
}

bool Inflater::fill(std::uint8_t* to, std::size_t n) {
  s_->next_out = to;
  s_->avail_out = static_cast<std::uint32_t>(n);
  while (state_ == State::kGoing && s_->avail_out > 0) {
    const std::uint32_t room = s_->avail_out, left = s_->avail_in;
    // Bad data, or a dictionary, which PNG has none of.
    if (isal_inflate(s_.get()) != ISAL_DECOMP_OK) {
      state_ = State::kBad;
    } else if (s_->block_state == ISAL_BLOCK_FINISH) {
      state_ = State::kEnded;
    } else if (s_->avail_out == room && s_->avail_in == left) {
      // Nothing more without more bytes: the output it held back is out.
      if (left > 0) {
        state_ = State::kBad;
      } else {
        feed();
      }
    }
  }
  return s_->avail_out == 0;
}

bool Inflater::endsWithin(std::size_t most) {
  std::array<std::uint8_t, 16384> dropped;
  // One byte past `most` tells a stream that holds more.
  std::size_t got = 0;
  while (state_ == State::kGoing && got <= most) {
    const std::size_t n = std::min(most + 1 - got, dropped.size());
    fill(dropped.data(), n);
    got += n - s_->avail_out;
  }
  return state_ == State::kEnded && got <= most;
}

}  // namespace engine
