// The buttons a cut-out's figure keeps clear of: real art leaves the buttons that its page
// draws under a picture in sight, and so must a placeholder, or a child sees no button where
// it is to tap.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/plan.h"
#include "folio/page_data.h"
#include "tools/assetgen/picture_file.h"

namespace assetgen {

// By cut-out file (under the image folder): the boxes, in the pixels the plan makes it at, of
// the buttons with a picture of their own that a page draws under it, with a gap all round;
// wherever both rest: at their layer's place and where each of their tweens leaves them.
std::map<std::string, std::vector<FigureBox>> buttonsUnderCutouts(
    const std::vector<folio::PageData>& pages, const asset_plan::Plan& plan);

}  // namespace assetgen
