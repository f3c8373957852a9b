#include "engine/pictures/png_inflate.h"

#include <algorithm>
#include <array>
#include <new>

namespace engine {

Inflater::Inflater(Source more) : more_(std::move(more)) {
  if (inflateInit(&z_) != Z_OK) throw std::bad_alloc();
}

Inflater::~Inflater() {
  inflateEnd(&z_);
}

bool Inflater::fill(std::uint8_t* to, std::size_t n) {
  z_.next_out = to;
  z_.avail_out = static_cast<uInt>(n);
  while (state_ == State::kGoing && z_.avail_out > 0) {
    if (z_.avail_in == 0) {
      std::span<const std::uint8_t> piece;
      if (!more_(piece)) {
        state_ = State::kRanOut;
        break;
      }
      z_.next_in = const_cast<Bytef*>(piece.data());
      z_.avail_in = static_cast<uInt>(piece.size());
      continue;
    }
    switch (inflate(&z_, Z_NO_FLUSH)) {
      case Z_OK:
        break;
      case Z_STREAM_END:
        state_ = State::kEnded;
        break;
      case Z_MEM_ERROR:
        throw std::bad_alloc();
      default:  // a bad stream, a dictionary PNG has none of, or no way on with bytes and room
        state_ = State::kBad;
        break;
    }
  }
  return z_.avail_out == 0;
}

bool Inflater::endsWithin(std::size_t most) {
  std::array<std::uint8_t, 16384> dropped;
  // One byte past `most` tells a stream that holds more.
  std::size_t got = 0;
  while (state_ == State::kGoing && got <= most) {
    const std::size_t n = std::min(most + 1 - got, dropped.size());
    fill(dropped.data(), n);
    got += n - z_.avail_out;
  }
  return state_ == State::kEnded && got <= most;
}

}  // namespace engine
