// A zlib stream inflated as its compressed bytes come, as much of it at a time as there is room
// for: the memory of a few rows, where inflating it whole needs a buffer of all of them. Both this
// and the CRC of a PNG chunk are ISA-L's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

struct inflate_state;

namespace engine {

// The CRC of a PNG chunk: of its 4 bytes of type, then its `n` of data.
std::uint32_t chunkCrc(const std::uint8_t* type, const std::uint8_t* data, std::size_t n);

class Inflater {
 public:
  // The next piece of the stream's bytes (it may hold none); false when there are no more.
  using Source = std::function<bool(std::span<const std::uint8_t>&)>;
  enum class State { kGoing, kEnded, kBad, kRanOut };

  explicit Inflater(Source more);
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Exactly `n` bytes into `to`; false when the stream ended, was bad or ran out of bytes first.
  bool fill(std::uint8_t* to, std::size_t n);
  // Whether the stream ends within `most` more bytes, which are dropped.
  bool endsWithin(std::size_t most);
  State state() const { return state_; }

 private:
  bool feed();

  Source more_;
  std::unique_ptr<inflate_state> s_;
  bool begun_ = false;
  State state_ = State::kGoing;
};

}  // namespace engine
