// What the pond pages share: the pond background of the pond scene and the keyboard pages, and
// the sheets of the violin, the harpsichord and the cello of the pond scene and the listening
// pages (each page gives its own sequences and places).
#pragma once

#include <vector>

#include "folio/page_data.h"

namespace book {

folio::Layer pondBackground();  // "back_acqua_image_"

// A sprite layer of one of the three string instruments, on its sheet with its frames.
folio::Layer violin(folio::Point centre, std::vector<engine::Sequence> sequences);
folio::Layer harpsichord(folio::Point centre, std::vector<engine::Sequence> sequences);
folio::Layer cello(folio::Point centre, std::vector<engine::Sequence> sequences);

}  // namespace book
