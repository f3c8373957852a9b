// A scroll area: a window onto a larger group, moved by dragging or by scrolling to a place.
#pragma once

#include <memory>
#include <optional>

#include "engine/base/clock.h"
#include "engine/scene/display.h"

namespace engine {

// Its position is its top-left corner in its parent. It shows `content()` through a box of
// its own size (drawn and hit only there) and, over it, a scroll bar for each axis that
// scrolls and has more content than room. A scroll position is where the content's origin
// lies in the area: 0 at the start, negative further on.
class ScrollArea : public Group {
 public:
  // How long a scroll to a place takes, from wherever the content stands.
  static constexpr double kScrollToMs = 400;
  static constexpr double kBarThickness = 6;

  ScrollArea(double width, double height, const Micros* clock);

  Group& content() { return *content_; }

  // Axis lock: an axis that does not scroll keeps its place whatever drags or scrolls ask.
  bool scrollsAcross = true;
  bool scrollsDown = true;
  bool showsScrollBar = true;

  double scrollX() const { return content_->x; }
  double scrollY() const { return content_->y; }
  // The lowest scroll positions a drag reaches: the content's far edge at the area's far edge
  // (0 when the content fits). The content's extent is its box from its origin, with the margin
  // before its first child kept after its last.
  double minScrollX() const;
  double minScrollY() const;

  // Puts the content at a scroll position now, or slides it there over kScrollToMs (an absent
  // coordinate stays). A scroll to a place goes exactly there, past the ends too.
  void scrollTo(std::optional<double> x, std::optional<double> y);
  void scrollToPosition(std::optional<double> x, std::optional<double> y,
                        double timeMs = kScrollToMs);
  bool sliding() const { return slide_.has_value(); }

  // A drag: the content follows the finger on the axes that scroll, and never further past
  // its ends than it already stands. A drag stops a slide; a slide ends a drag.
  void beginDrag(double cx, double cy);
  void dragTo(double cx, double cy);
  void endDrag();
  bool dragging() const { return drag_.has_value(); }

  // The frame's step: slides move on, the bars follow the content.
  void step(Micros now);

  const Rect& barAcross() const { return *barAcross_; }
  const Rect& barDown() const { return *barDown_; }

  double width() const override { return viewW_; }
  double height() const override { return viewH_; }
  Box boundsInParent() const override;
  Box contentBounds() const override;
  // Anywhere inside the area (also between its children): that is where a drag can begin.
  bool hit(double cx, double cy) const override;

 private:
  struct Slide {
    double fromX, fromY, toX, toY;
    Micros start = 0, duration = 0;
  };
  void place(double x, double y);
  void layoutBars();
  Micros now() const { return clock_ ? *clock_ : 0; }

  double viewW_, viewH_;
  const Micros* clock_;
  GroupHandle content_;
  std::shared_ptr<Rect> barAcross_, barDown_;
  std::optional<Slide> slide_;
  struct Drag {
    double lastX, lastY;
  };
  std::optional<Drag> drag_;
};

}  // namespace engine
