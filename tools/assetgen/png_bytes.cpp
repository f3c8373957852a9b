/*
 * Encodes packed rows of pixels into a PNG held in memory through libpng's simplified write API,
 * returning either the bytes or an error text.
 */
#include "tools/assetgen/png_bytes.h"

#include <png.h>

namespace assetgen {

encoded::Encoded encodePng(int width, int height, int channels, const void* pixels, bool fast) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  image.flags = fast ? PNG_IMAGE_FLAG_FAST : 0;
  // Room for the worst case, so that the picture is encoded once.
  encoded::Encoded out;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  out.bytes.resize(size);
  // Takes size as the room in the buffer and sets it to the bytes written, hence the second
  // resize. A row stride of 0 means rows without padding.
  if (png_image_write_to_memory(&image, out.bytes.data(), &size, 0, pixels, 0, nullptr)) {
    out.bytes.resize(size);
    return out;
  }
  out.bytes.clear();
  out.error = image.message[0] ? image.message : "could not be encoded";
  png_image_free(&image);
  return out;
}

}  // namespace assetgen
