// Undoing the filters of PNG rows: each byte was stored as the difference from a prediction made
// of the bytes to its left, above, or both.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Restores one row: `in` holds its `bytes` filtered bytes (after the filter type), `prev` the row
// above as restored (zeros above the first row); the row goes to `out`, which may be `in` or
// lie before it (a row moved down over its filter bytes). `pixel` is the bytes of a whole pixel,
// 1 for depths under 8. Rows of 3 or 4 bytes a pixel go a pixel at a time in vector registers
// where the machine has them. False for a filter type that PNG does not have.
bool unfilterRow(int filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* prev,
                 std::size_t bytes, int pixel);

// The same a byte at a time, for any pixel size: the plain path, and what the other must equal.
bool unfilterRowPlain(int filter, const std::uint8_t* in, std::uint8_t* out,
                      const std::uint8_t* prev, std::size_t bytes, int pixel);

}  // namespace engine
