/*
 * Builds the pictures and their drifts as separate layers, joined only by the object name that
 * both carry. A picture holds the starting place and its tween holds the target, so the path of a
 * drift is the difference between the two, and moving a picture changes its drift as well.
 */
#include "book/parts/pond_scenery.h"

#include <string>

#include "book/build.h"

namespace book {

namespace {

using folio::TweenLayer;

folio::Layer picture(const std::string& object, const std::string& file, double width,
                     double height, double x, double y) {
  return image(object, {.file = file, .width = width, .height = height, .x = x, .y = y});
}

// Every drift waits 0.1 s once and runs without end.
TweenLayer drift(double x, double y, double seconds, double rotation, double scale, bool reflect) {
  // The place, rotation and scale are targets. A drift meant only to turn or grow therefore
  // repeats the picture's own centre, as "latif_back" does with 1149, 496.
  return {.x = x,
          .y = y,
          .alpha = 1,
          .rotation = rotation,
          .xScale = scale,
          .yScale = scale,
          .duration = seconds,
          .delay = 0.1,
          .repeat = TweenLayer::kEndless,
          .reflect = reflect};
}

}  // namespace

std::vector<folio::Layer> sceneryUnderSign() {
  return {
      picture("plkbackMAPA", "plkbackmapa.png", 2048, 1536, 1024, 768),
      picture("plkleafdos", "plkleafdos.png", 388, 140, 1875, 1437),
      picture("plkninfea", "plkninfea.png", 318, 160, 1474, 1323),
  };
}

std::vector<folio::Layer> sceneryOverSign() {
  return {
      picture("plklatifolia_ba", "plklatifolia_ba.png", 708, 356, 1149, 496),
      // Only its right end is on the page at first.
      picture("plknube", "plknube.png", 1782, 128, -400, 223),
      picture("plknubes", "plknubes.png", 2028, 352, 1014, 222),
      picture("plkwood_house", "plkwood_house.png", 1736, 1078, 814, 577),
      picture("plklatifolia", "plklatifolia.png", 442, 754, 1828, 875),
      picture("plkbush", "plkbush.png", 530, 924, 1828, 1092),
      picture("plklatifolia_zo", "plklatifolia_zo.png", 372, 974, 180, 1056),
      picture("plkbridge", "plkbridge.png", 2110, 948, 994, 1104),
  };
}

std::vector<folio::Layer> sceneryDrifts() {
  // With the pivot in the corner, the target is the corner's place, not the centre: 180 + 372 / 2
  // = 366 and 1056 + 974 / 2 = 1543. The corner thus stays put while the plant turns by 5; a new
  // size or place of the picture needs a new target here.
  TweenLayer leftPlant = drift(366, 1543, 20, 5, 1, true);
  leftPlant.pivotBottomRight = true;  // it turns about its bottom-right corner
  // The cloud strip travels from -400 to 3298. Being 1782 wide, its left edge ends at 2407, beyond
  // the 2048 of the background, so it has left the page before it jumps back.
  return {
      tween("plkleafdos", "linear_hoja", drift(2021, 1568, 25, 0, 1, true)),
      tween("plklatifolia_zo", "latif_SX", leftPlant),
      tween("plklatifolia_ba", "latif_back", drift(1149, 496, 3, 0, 1.03, true)),
      tween("plklatifolia", "latif_DX", drift(1828, 875, 15, -5, 1.08, true)),
      // Without reflect: it jumps back to the left at the end of each run.
      tween("plknube", "prima_nube", drift(3298, 223, 50, 0, 1, false)),
  };
}

folio::Layer lilyDrift() {
  return tween("plkninfea", "linear_ninfea", drift(1767, 1323, 20, 0, 1, true));
}

// The clouds shift by only 49, from 1014 to 965, while they shrink to 0.8 of their size.
folio::Layer cloudsDrift() {
  return tween("plknubes", "nubi_due", drift(965, 222, 50, 0, 0.8, true));
}

}  // namespace book
