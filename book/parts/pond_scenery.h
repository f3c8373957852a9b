// The pond map's painted scenery, the same on both maps: eleven pictures and the seven endless
// drifts that move them. The moving sign stands among the pictures and the maps order the last
// two drifts among their own tweens, so the scenery comes as several lists.
#pragma once

#include <vector>

#include "folio/page_data.h"

namespace book {

std::vector<folio::Layer> sceneryUnderSign();  // background, leaf, water lily
std::vector<folio::Layer> sceneryOverSign();   // the plants, clouds, house, bush and bridge
// Leaf, left plant, back plant, right plant and cloud strip.
std::vector<folio::Layer> sceneryDrifts();
folio::Layer lilyDrift();
folio::Layer cloudsDrift();

}  // namespace book
