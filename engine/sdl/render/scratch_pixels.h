// Pixels that live for one banded frame (copies scaled for it alone), kept from frame to frame
// up to a limit: fresh memory costs a page fault for each page first written, and giving it
// back as much again, several milliseconds a frame for a page of smaller copies drawn large.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::sdl {

class ScratchPixels {
 public:
  // Memory is made in blocks of at least `block` bytes, from which the parts are cut, and at
  // most `keep` bytes of them are kept once released: a frame of many small parts and the next
  // of a large one share the same blocks.
  void setSizes(std::size_t block, std::size_t keep) {
    block_ = block;
    keep_ = keep;
  }
  // `bytes` of memory, aligned for any pixels, until the next release(); its contents are left
  // as they were.
  std::uint8_t* take(std::size_t bytes);
  // Everything taken is free to take again; what is held beyond the limit goes.
  void release();
  std::size_t held() const;

 private:
  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint8_t* base = nullptr;  // the first aligned byte
    std::size_t size = 0, used = 0;
  };
  std::vector<Block> blocks_;
  std::size_t block_ = 0, keep_ = 0;
};

}  // namespace engine::sdl
