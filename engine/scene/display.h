// The display tree: images, rectangles, groups, sprites and button widgets.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/pictures/picture.h"
#include "engine/scene/event.h"

namespace engine {

class Group;

// A 2D affine map: (x, y) -> (a x + c y + e, b x + d y + f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Affine operator*(const Affine& o) const;
  void apply(double x, double y, double& ox, double& oy) const;
  std::optional<Affine> inverse() const;
  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotateDegrees(double deg);  // clockwise on screen (y grows down)
  // Moves and grows only: no turn, no mirror.
  bool upright() const { return b == 0 && c == 0 && a > 0 && d > 0; }
  bool operator==(const Affine&) const = default;
};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool operator==(const Box&) const = default;
};

// The bounds of a box once mapped by `t`.
Box boundsOf(const Affine& t, const Box& b);

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// A share 0..1 (clamped) as a byte, rounded: how a colour or alpha becomes pixels everywhere.
inline std::uint8_t toByte(double share) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(share, 0.0, 1.0) * 255.0));
}

class DisplayObject : public EventTarget, public std::enable_shared_from_this<DisplayObject> {
 public:
  enum class Kind { Image, Rect, Group, Sprite, Widget, Text, Emitter, Video };

  explicit DisplayObject(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }

  // Position is where the anchor point lies in the parent; with the default anchor (0.5, 0.5)
  // that is the centre.
  double x = 0, y = 0;
  double xScale = 1, yScale = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
  double anchorX = 0.5, anchorY = 0.5;
  bool isVisible = true;
  std::string name;
  // A fill effect: scales the colour of what the object draws (a group's children too).
  std::optional<Color> effect;

  // Unscaled size; a group's is the box of its children.
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }

  Group* parent() const { return parent_; }
  void removeSelf();

  // Parent coordinates from local ones, and the same up to the content area.
  virtual Affine localTransform() const;
  Affine contentTransform() const;
  // Alpha as shown: the product with every enclosing group's.
  double shownAlpha() const;
  // True when this object (and every group above it) is visible and not fully transparent.
  bool takesInput() const;
  // Box in parent coordinates, and on the content area.
  virtual Box boundsInParent() const;
  virtual Box contentBounds() const;
  // Hit test at a point of the content area; a clipping group above hides what lies outside.
  virtual bool hit(double cx, double cy) const;
  // False when a clipping group above leaves the point outside its box.
  bool insideClips(double cx, double cy) const;

  // Free-form numeric fields that the layers above keep on an object.
  bool hasField(const std::string& key) const { return fields_.count(key) != 0; }
  double field(const std::string& key, double fallback = 0) const;
  void setField(const std::string& key, double value) { fields_[key] = value; }

 protected:
  double width_ = 0, height_ = 0;

 private:
  friend class Group;
  Kind kind_;
  Group* parent_ = nullptr;
  std::map<std::string, double> fields_;
};

using DisplayHandle = std::shared_ptr<DisplayObject>;
using WeakDisplay = std::weak_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}
  // When set, the anchor applies to the box of the children: the position is then where that
  // box's anchor point lies (the centre by default).
  bool anchorChildren = false;
  // When set, the children are drawn and hit only inside this box of the group's own
  // coordinates (on screen: the box's bounds, should the group be turned).
  std::optional<Box> clip;

  // Inserts on top (removing the object from its old group first).
  void insert(const DisplayHandle& child);
  void insertAt(std::size_t index, const DisplayHandle& child);
  void remove(DisplayObject* child);
  void toFront(DisplayObject* child);
  void toBack(DisplayObject* child);
  const std::vector<DisplayHandle>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  std::optional<std::size_t> indexOf(const DisplayObject* child) const;
  // Grows whenever a child is inserted, removed or moved in this group or any group under it.
  std::uint64_t treeChanges() const { return treeChanges_; }

  // Box of the children in this group's own coordinates (empty box at 0,0 without children).
  Box childrenBox() const;
  double width() const override { return childrenBox().width(); }
  double height() const override { return childrenBox().height(); }
  Affine localTransform() const override;
  Box boundsInParent() const override;
  Box contentBounds() const override;
  bool hit(double cx, double cy) const override;

  ~Group() override;

 private:
  void changed();

  std::vector<DisplayHandle> children_;
  std::uint64_t treeChanges_ = 0;
};

using GroupHandle = std::shared_ptr<Group>;

class Image : public DisplayObject {
 public:
  Image(PictureHandle picture, double w, double h);
  const PictureHandle& picture() const { return picture_; }

 private:
  PictureHandle picture_;
};

class Rect : public DisplayObject {
 public:
  Rect(double w, double h) : DisplayObject(Kind::Rect) { width_ = w, height_ = h; }
  Color fill;
  double cornerRadius = 0;
  // The rounded shape as drawn, made again when size, radius or fill change.
  mutable PictureHandle roundedPicture;
};

// Frames of an image sheet, numbered from 1 in this list.
struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ImageSheet {
  PictureHandle picture;
  std::vector<FrameRect> frames;
  int sheetWidth = 0, sheetHeight = 0;  // content size the frame rectangles refer to
};

using SheetHandle = std::shared_ptr<const ImageSheet>;

struct Sequence {
  std::string name{};
  int start = 1;      // first frame, in the sheet's list
  int count = 1;      // frames; clamped to the last frame of the list
  double time = 0;    // ms for one pass
  int loopCount = 0;  // 0 = without end
  bool bounce = false;
};

// A sprite shows frames of one sheet. Its size is its current frame's size: a frame of another
// size is placed with its own anchor point on the sprite's position (centred, by default).
// A "bounce" pass runs forward and back (1 2 3 2 1 for three frames) and counts as one pass;
// passes that follow one another share the first frame (1 2 3 2 1 2 3 2 1).
class Sprite : public DisplayObject {
 public:
  Sprite(SheetHandle sheet, std::vector<Sequence> sequences);

  // Selects a sequence by name and puts the sprite on its first frame (paused).
  bool setSequence(const std::string& name);
  void play(Micros now);
  void pause(Micros now);
  bool isPlaying() const { return playing_; }
  const std::string& sequence() const;
  int frame() const { return frameInSequence_ + 1; }  // 1-based within the sequence
  int sheetFrame() const;                             // 1-based in the sheet's list
  int frameCount() const;                             // frames of the sequence, clamped
  const FrameRect& currentRect() const;
  const SheetHandle& sheet() const { return sheet_; }
  double width() const override;
  double height() const override;

  // The frame's sprite step.
  void update(Micros now);

 private:
  void updateFrame();
  void showFrameAt(Micros played);
  SheetHandle sheet_;
  std::vector<Sequence> sequences_;
  std::size_t current_ = 0;
  Micros elapsed_ = 0;   // time played before the last play()
  Micros playedAt_ = 0;  // clock at the last play()
  int frameInSequence_ = 0;
  bool playing_ = false;
};

// A button widget: shows the pressed picture while a touch holds it and calls onRelease when a
// touch that began on it ends on it.
class Widget : public DisplayObject {
 public:
  Widget(PictureHandle normal, PictureHandle pressed, double w, double h);
  std::function<void()> onRelease;
  bool pressed() const { return pressed_; }
  const PictureHandle& shownPicture() const {
    return pressed_ && pressedPic_ ? pressedPic_ : normal_;
  }
  void setPressed(bool p) { pressed_ = p; }

 private:
  PictureHandle normal_, pressedPic_;
  bool pressed_ = false;
};

// Tap event of an object: the point and the number of taps in its series.
struct TapEvent : Event {
  TapEvent() : Event("tap") {}
  double x = 0, y = 0;
  int numTaps = 1;
  DisplayObject* target = nullptr;
};

// Touch event of an object: "began", "moved" or "ended" at a point of the content area.
struct TouchEvent : Event {
  TouchEvent() : Event("touch") {}
  std::string phase;
  double x = 0, y = 0;
  DisplayObject* target = nullptr;
};

}  // namespace engine
