// The path tween: a library tween whose handlers place the object on cubic Bezier segments
// (four points each) at a constant pace in progress, turning it along its way.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "folio/layers/layers.h"

namespace folio {

namespace {

constexpr double kStill = 1e-6;  // content units

// The cubic Bezier point at t by repeated interpolation: equal points give that point exactly,
// and t = 0 and t = 1 give the first and the last point exactly.
Point cubicPoint(const Point* p, double t) {
  if (t <= 0) return p[0];
  if (t >= 1) return p[3];
  auto mid = [t](const Point& a, const Point& b) {
    return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  };
  const Point a = mid(p[0], p[1]), b = mid(p[1], p[2]), c = mid(p[2], p[3]);
  const Point d = mid(a, b), e = mid(b, c);
  return mid(d, e);
}

}  // namespace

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
    // Segment and local parameter from one product, so that they always agree; at progress 1
    // this is the end of the last segment, which the path's last point gives exactly.
    const double s = static_cast<double>(n) * t.progress();
    const std::size_t k = std::min(n - 1, static_cast<std::size_t>(std::max(0.0, std::floor(s))));
    const double local = std::clamp(s - static_cast<double>(k), 0.0, 1.0);
    const Point at = cubicPoint(&(*points)[4 * k], local);
    obj->x = at.x;
    obj->y = at.y;
    if (turn) {
      const double dx = at.x - t.vars["prevX"], dy = at.y - t.vars["prevY"];
      // Far above rounding, far below a pixel: a step this short is no movement.
      const bool still = std::abs(dx) < kStill && std::abs(dy) < kStill;
      obj->rotation = (still ? 0 : std::atan2(dy, dx) * factor / std::numbers::pi) - angle;
    }
    t.vars["prevX"] = at.x;
    t.vars["prevY"] = at.y;
    if (callerStep) callerStep(t);
  };
  return tweens.make(target, std::move(options));
}

}  // namespace folio
