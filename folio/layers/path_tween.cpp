// The path tween: a library tween whose handlers place the object on cubic Bezier segments
// (four points each) at a constant pace in progress, turning it along its way.
#include <cmath>
#include <numbers>

#include "folio/layers/layers.h"

namespace folio {

engine::TweenHandle makePathTween(engine::Tweens& tweens, const engine::DisplayHandle& target,
                                  std::optional<double> duration, const std::vector<Point>& path,
                                  double angle, engine::TweenSpec options) {
  if (!target || !duration || path.empty()) return nullptr;
  options.duration = *duration;
  options.to.erase(engine::Prop::X);
  options.to.erase(engine::Prop::Y);
  const bool turn = options.to.count(engine::Prop::Rotation) == 0;
  const double factor = 180;
  const auto points = std::make_shared<const std::vector<Point>>(path);

  auto callerStart = options.onStart;
  options.onStart = [points, callerStart](engine::Tween& t) {
    t.vars["prevX"] = points->front().x;
    t.vars["prevY"] = points->front().y;
    if (callerStart) callerStart(t);
  };

  auto callerStep = options.onStep;
  engine::WeakDisplay weak = target;
  options.onStep = [points, callerStep, weak, turn, factor, angle](engine::Tween& t) {
    if (!t.vars.count("prevX")) return;
    auto obj = weak.lock();
    if (!obj) return;
    const std::size_t n = points->size() / 4;
    if (n == 0) return;
    const double p = t.progress();
    const std::size_t k =
        std::min(n - 1, static_cast<std::size_t>(std::floor(static_cast<double>(n) * p)));
    const double seg = 1.0 / static_cast<double>(n);
    const double local = std::fmod(p, seg) / seg;
    const Point& p0 = (*points)[4 * k];
    const Point& p1 = (*points)[4 * k + 1];
    const Point& p2 = (*points)[4 * k + 2];
    const Point& p3 = (*points)[4 * k + 3];
    const double u = 1 - local;
    const double x = u * u * u * p0.x + 3 * local * u * u * p1.x + 3 * local * local * u * p2.x +
                     local * local * local * p3.x;
    const double y = u * u * u * p0.y + 3 * local * u * u * p1.y + 3 * local * local * u * p2.y +
                     local * local * local * p3.y;
    obj->x = x;
    obj->y = y;
    if (turn) {
      const double dx = x - t.vars["prevX"], dy = y - t.vars["prevY"];
      obj->rotation = std::atan2(dy, dx) * factor / std::numbers::pi - angle;
    }
    t.vars["prevX"] = x;
    t.vars["prevY"] = y;
    if (callerStep) callerStep(t);
  };
  return tweens.make(target, std::move(options));
}

}  // namespace folio
