#include "tools/assetgen/clearance.h"

#include <algorithm>
#include <cmath>

#include "folio/layers/layers.h"
#include "folio/page_files.h"

namespace assetgen {

namespace {

// Kept between a button and a figure, in content units, so that no border touches the button.
constexpr double kGap = 8;

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool within(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A button that reaches into a picture's box across its edge: one within the box lies under
// it by design (a card on a card), and one the box lies within lies under it all round (a label
// on a bar).
bool reachesAcrossEdge(const Box& button, const Box& picture) {
  return picture.left < picture.right && picture.top < picture.bottom && overlap(button, picture) &&
         !within(button, picture) && !within(picture, button);
}

Box grown(const Box& b, double by) {
  return {b.left - by, b.top - by, b.right + by, b.bottom + by};
}

// The part of `area` within `box`, in the pixels of the picture drawn over `box`, rounded
// outwards.
FigureBox inPixels(const Box& area, const Box& box, const asset_plan::PictureJob& job) {
  const double fx = job.width / (box.right - box.left), fy = job.height / (box.bottom - box.top);
  const int x0 = static_cast<int>(std::floor((std::max(area.left, box.left) - box.left) * fx));
  const int y0 = static_cast<int>(std::floor((std::max(area.top, box.top) - box.top) * fy));
  const int x1 = static_cast<int>(std::ceil((std::min(area.right, box.right) - box.left) * fx));
  const int y1 = static_cast<int>(std::ceil((std::min(area.bottom, box.bottom) - box.top) * fy));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Where a picture rests: at its layer's place, and where each of its tweens leaves it (a path
// tween moves it along, and leaves no place of its own).
std::vector<Box> restingBoxes(const folio::ImageLayer& im,
                              const std::vector<const folio::TweenLayer*>& tweens) {
  const double s = im.scale.value_or(1.0);
  auto box = [&](double x, double y, double xScale, double yScale) {
    const double halfW = im.width * std::abs(xScale) / 2, halfH = im.height * std::abs(yScale) / 2;
    return Box{x - halfW, y - halfH, x + halfW, y + halfH};
  };
  std::vector<Box> out{box(im.x, im.y, s, s)};
  for (const folio::TweenLayer* t : tweens) {
    if (!t->path.empty()) continue;
    const double xScale = t->xScale.value_or(s), yScale = t->yScale.value_or(s);
    // A target given for the bottom-right corner: the centre is half the size before it.
    const double x = t->x ? *t->x - (t->pivotBottomRight ? im.width * xScale / 2 : 0) : im.x;
    const double y = t->y ? *t->y - (t->pivotBottomRight ? im.height * yScale / 2 : 0) : im.y;
    out.push_back(box(x, y, xScale, yScale));
  }
  return out;
}

struct Placed {
  std::string object;
  std::size_t order = 0;  // in drawing order
  std::vector<Box> boxes;
};

}  // namespace

std::map<std::string, std::vector<FigureBox>> buttonsUnderCutouts(
    const std::vector<folio::PageData>& pages, const asset_plan::Plan& plan) {
  std::map<std::string, const asset_plan::PictureJob*> cutouts;
  for (const asset_plan::PictureJob& job : plan.pictures)
    if (job.kind == asset_plan::PictureKind::Cutout) cutouts[job.file] = &job;
  std::map<std::string, std::vector<FigureBox>> out;
  for (const folio::PageData& page : pages) {
    std::map<std::string, std::vector<const folio::TweenLayer*>> tweens;
    std::map<std::string, std::size_t> order;
    for (std::size_t i = 0; i < page.layers.size(); ++i) {
      const folio::Layer& layer = page.layers[i];
      const std::string object = folio::splitLayerName(layer.name).object;
      if (const auto* t = std::get_if<folio::TweenLayer>(&layer.data))
        tweens[object].push_back(t);
      else
        order.try_emplace(object, i);
    }
    // A group lifts its members above what was built before it.
    for (std::size_t i = 0; i < page.layers.size(); ++i)
      if (const auto* g = std::get_if<folio::GroupLayer>(&page.layers[i].data))
        for (const std::string& member : g->members) order[member] = std::max(order[member], i);
    auto placed = [&](const folio::Layer& layer, const folio::ImageLayer& im) {
      const std::string object = folio::splitLayerName(layer.name).object;
      return Placed{object, order[object], restingBoxes(im, tweens[object])};
    };
    std::vector<Placed> buttons;
    for (const folio::Layer& layer : page.layers) {
      const auto* b = std::get_if<folio::ButtonLayer>(&layer.data);
      using V = folio::ButtonLayer::Variant;
      if (b && (b->variant == V::Image || b->variant == V::Key))
        buttons.push_back(placed(layer, b->image));
    }
    for (const folio::LayerFile& f : folio::layerFiles(page)) {
      const auto job =
          f.kind == folio::LayerFile::Kind::Picture ? cutouts.find(*f.file) : cutouts.end();
      if (job == cutouts.end()) continue;
      const auto* b = std::get_if<folio::ButtonLayer>(&f.layer->data);
      const Placed cut =
          placed(*f.layer, b ? b->image : std::get<folio::ImageLayer>(f.layer->data));
      for (const Placed& button : buttons) {
        if (button.order >= cut.order || button.object == cut.object) continue;
        for (const Box& c : cut.boxes)
          for (const Box& bb : button.boxes)
            if (reachesAcrossEdge(bb, c))
              out[*f.file].push_back(inPixels(grown(bb, kGap), c, *job->second));
      }
    }
  }
  return out;
}

}  // namespace assetgen
