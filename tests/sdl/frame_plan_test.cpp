// The steps a frame is planned as, from its items, the output and the textures they resolved
// to: no window, nothing drawn.
#include "engine/sdl/render/frame_plan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::sdl;

namespace {

// The output is 256 x 192: eight content units a pixel.
constexpr int W = 256, H = 192;

std::string text(const SDL_Rect& r) {
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
         std::to_string(r.h);
}

std::string text(const DrawStep& s) {
  // Indexed by the value of DrawStep::Kind, so the names must stay in the order of that enum; a
  // kind added in the middle would shift the words in the expected texts.
  static const char* const kinds[] = {"clear", "fill", "copy", "scaled", "turned", "triangles"};
  std::string out = kinds[static_cast<int>(s.kind)];
  if (s.kind == DrawStep::Kind::Geometry) return out;
  // Only these two kinds print the part they read, in the texture's pixels. A turned step prints
  // its place alone.
  if (s.kind == DrawStep::Kind::Copy || s.kind == DrawStep::Kind::Scaled)
    out += " from [" + text(s.src) + "]";
  out += " at [" + text(s.dst) + "]";
  if (s.clip) out += " in [" + text(*s.clip) + "]";
  // A step that blends normally gets no word, so a missing "plain" or "add" in an expected text
  // means blended. A clear prints no blend at all.
  if (s.kind != DrawStep::Kind::Clear)
    out += s.blend == SDL_BLENDMODE_NONE ? " plain" : s.blend == SDL_BLENDMODE_ADD ? " add" : "";
  // Also indexed by enum value, in the order of the step's scale. The leading comma matters:
  // HowACopyIsScaled cuts the text at its last comma to read this ending.
  static const char* const scales[] = {", kept", ", once", ", by SDL"};
  if (s.kind == DrawStep::Kind::Scaled) out += scales[static_cast<int>(s.scale)];
  return out;
}

// A w x h box of content at (x, y): a fill, or a picture of pw x ph pixels shown whole.
DrawItem box(double x, double y, double w, double h, int pw = 0, int ph = 0, bool opaque = true) {
  DrawItem i;
  i.toContent = Affine::translate(x, y);
  i.width = w;
  i.height = h;
  // Without a pixel size the item keeps a null picture and is a fill; `opaque` then has no effect.
  if (pw > 0) {
    auto p = std::make_shared<Picture>();
    p->width = pw;
    p->height = ph;
    p->opaque = opaque;
    i.picture = p;
    i.srcW = pw;
    i.srcH = ph;
  }
  return i;
}

// Filled in by position, so the order of the fields is part of each case below. Fields with
// defaults come last, and a case that needs `unshown` has to spell out the traits and both kept
// sizes before it.
struct Case {
  const char* what;
  std::vector<DrawItem> items;
  std::vector<PixelRect> parts;  // none: the whole output
  std::string want;
  OutputTraits traits = {true, true, true};
  int keptW = 0, keptH = 0;  // the textures' size when kept smaller than their pictures
  bool unshown = false;      // no picture can be shown
  bool banded = false;
  bool asked = false;  // the last frame asked each texture for the part at the size drawn now
};

// The steps of the case, each on a line of its own.
std::string planned(const Case& c) {
  FrameOutput out;
  out.width = W;
  out.height = H;
  out.traits = c.traits;
  out.banded = c.banded;
  // Owns the textures, while `textures` holds bare pointers to them, so it must live until the
  // plan is made.
  std::vector<std::unique_ptr<PictureTexture>> held;
  FrameTextures textures;
  for (const DrawItem& item : c.items) {
    // Fills and pictures that can't be shown still take a null entry, which keeps one texture
    // entry for each item, in the items' order.
    if (!item.picture || c.unshown) {
      textures.push_back(nullptr);
      continue;
    }
    const int pw = item.picture->width, ph = item.picture->height;
    // The SDL texture is null: planning needs only the sizes, the picture's first and then those
    // of the texture kept for it.
    held.push_back(std::make_unique<PictureTexture>(nullptr, pw, ph, c.keptW > 0 ? c.keptW : pw,
                                                    c.keptH > 0 ? c.keptH : ph));
    PictureTexture& t = *held.back();
    // Stands for the request of the frame before, at the size in output pixels: 400 content units
    // wide gives 400 / 8 = 50.
    if (c.asked)
      (void)t.askPart({0, 0, pw, ph}, static_cast<int>(item.width / 8),
                      static_cast<int>(item.height / 8));
    textures.push_back(&t);
  }
  const PlacedFrame frame = placeFrame(c.items, {textures.begin(), textures.end()}, W, H, c.traits);
  FramePlanner planner;
  // A null pointer asks for the whole output, which is how a case with no parts is drawn.
  const std::vector<FramePass> passes = planner.passes(frame, c.parts.empty() ? nullptr : &c.parts);
  std::string lines;
  for (const DrawStep& s : planner.plan(frame, textures, passes, out)) lines += text(s) + "\n";
  return lines;
}

}  // namespace

TEST(FramePlanner, StepsOfAFrame) {
  DrawItem faded = box(800, 800, 400, 400, 50, 50);
  faded.alpha = 0.5;
  DrawItem glowing = box(0, 0, 80, 80);
  glowing.additive = true;
  DrawItem clippedScaled = box(800, 800, 400, 400, 10, 10);
  // The clip spans 200 units each way, so 25 x 25 pixels from (100, 100). The expected copy keeps
  // its full 50 x 50 place and carries the clip beside it.
  clippedScaled.clip = Box{800, 800, 1000, 1000};
  DrawItem clippedCopy = box(800, 800, 400, 400, 50, 50);
  clippedCopy.clip = Box{800, 800, 1000, 1000};
  DrawItem turned = box(800, 800, 400, 400, 50, 50);
  // The rotation is multiplied on the right, so the box turns about its own top left corner before
  // it is moved to (800, 800).
  turned.toContent = turned.toContent * Affine::rotateDegrees(30);
  DrawItem frame = box(800, 800, 400, 400, 100, 50);  // the right half of the picture
  // The same item serves two cases. With the 100 x 50 picture kept at 50 x 25, the part at 50, 50
  // wide, halves to 25, 25 wide, and the copy becomes a scaled one.
  frame.srcX = 50;
  frame.srcW = 50;
  // 2048 x 1536 units are exactly the 256 x 192 output, and the picture has as many pixels, so
  // this page covers everything as a plain copy.
  const DrawItem page = box(0, 0, 2048, 1536, 256, 192);
  DrawItem dimmed = box(0, 0, 2048, 1536);  // as an alert dims the page
  dimmed.alpha = 120 / 255.0;
  // Parts are given by their edges but printed as position and size: {80, 60, 112, 90} becomes [80
  // 60 32 30]. In the alert case that part reaches outside the box at [96 72 64 48], so page,
  // dimming and box are all drawn. The part {100, 80, 120, 100} lies wholly inside the opaque box,
  // so the box alone is drawn there and nothing is cleared.
  const std::vector<Case> cases = {
      {"an opaque fill on black",
       {box(80, 80, 160, 160)},
       {},
       "clear at [0 0 256 192]\n"
       "fill at [10 10 20 20] plain\n"},
      {"a picture at its own size, opaque: a plain copy",
       {box(800, 800, 400, 400, 50, 50)},
       {},
       "clear at [0 0 256 192]\n"
       "copy from [0 0 50 50] at [100 100 50 50] plain\n"},
      {"faded: blended",
       {faded},
       {},
       "clear at [0 0 256 192]\n"
       "copy from [0 0 50 50] at [100 100 50 50]\n"},
      {"see-through pixels: blended",
       {box(800, 800, 400, 400, 50, 50, false)},
       {},
       "clear at [0 0 256 192]\n"
       "copy from [0 0 50 50] at [100 100 50 50]\n"},
      {"glowing: added",
       {glowing},
       {},
       "clear at [0 0 256 192]\n"
       "fill at [0 0 10 10] add\n"},
      {"drawn larger: scaled",
       {box(800, 800, 400, 400, 10, 10)},
       {},
       "clear at [0 0 256 192]\n"
       "scaled from [0 0 10 10] at [100 100 50 50] plain, kept\n"},
      {"a part of the picture",
       {frame},
       {},
       "clear at [0 0 256 192]\n"
       "copy from [50 0 50 50] at [100 100 50 50] plain\n"},
      {"kept smaller than the picture: the part in the texture's pixels",
       {frame},
       {},
       "clear at [0 0 256 192]\n"
       "scaled from [25 0 25 25] at [100 100 50 50] plain, kept\n",
       {true, true, true},
       50,
       25},
      {"a copy its clip cuts: cut",
       {clippedCopy},
       {},
       "clear at [0 0 256 192]\n"
       "copy from [0 0 50 50] at [100 100 50 50] "
       "in [100 100 25 25] plain\n"},
      {"a scaled copy its clip cuts: triangles",
       {clippedScaled},
       {},
       "clear at [0 0 256 192]\n"
       "triangles\n"},
      {"turned, with no surface for our own loop: triangles",
       {turned},
       {},
       "clear at [0 0 256 192]\n"
       "triangles\n"},
      {"below an opaque page: left out, and nothing cleared",
       {box(80, 80, 160, 160), page},
       {},
       "copy from [0 0 256 192] at [0 0 256 192] plain\n"},
      {"below a page that cannot be shown: drawn, the page not",
       {box(80, 80, 160, 160), page},
       {},
       "clear at [0 0 256 192]\n"
       "fill at [10 10 20 20] plain\n",
       {true, true, true},
       0,
       0,
       true},
      {"in parts: what each part holds, cut to it",
       {box(80, 80, 160, 160), box(1600, 80, 160, 160)},
       {{0, 0, 64, 64}},
       "clear at [0 0 64 64] in [0 0 64 64]\n"
       "fill at [10 10 20 20] in [0 0 64 64] plain\n"},
      {"off the output: nothing", {box(-400, -400, 160, 160)}, {}, "clear at [0 0 256 192]\n"},
      {"off the part drawn: nothing",
       {box(1600, 80, 160, 160)},
       {{0, 0, 64, 64}},
       "clear at [0 0 64 64] in [0 0 64 64]\n"},
      {"covered within the part alone: left out there, and nothing cleared",
       {box(80, 80, 800, 160), box(0, 0, 400, 400)},
       {{0, 0, 40, 40}, {0, 0, 128, 40}},
       "fill at [0 0 50 50] in [0 0 40 40] plain\n"
       "clear at [0 0 128 40] in [0 0 128 40]\n"
       "fill at [10 10 100 20] in [0 0 128 40] plain\n"
       "fill at [0 0 50 50] in [0 0 128 40] plain\n"},
      {"an alert over the page, in parts: what each part shows of it",
       {page, dimmed, box(768, 576, 512, 384)},
       {{80, 60, 112, 90}, {100, 80, 120, 100}},
       "copy from [0 0 256 192] at [0 0 256 192] in [80 60 32 30] plain\n"
       "fill at [0 0 256 192] in [80 60 32 30]\n"
       "fill at [96 72 64 48] in [80 60 32 30] plain\n"
       "fill at [96 72 64 48] in [100 80 20 20] plain\n"},
      {"without whole pixels: triangles, nothing left out",
       {box(80, 80, 160, 160), page},
       {},
       "clear at [0 0 256 192]\n"
       "triangles\n"
       "triangles\n",
       {false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(planned(c), c.want) << c.what;
}

// A scaled copy is kept at its size from the second frame in bands that draws it so on; a
// smaller copy, shown for a few frames only, and a copy larger than the output are scaled for each
// frame alone.
TEST(FramePlanner, HowACopyIsScaled) {
  const DrawItem scaled = box(800, 800, 400, 400, 10, 10);
  DrawItem smallerCopy = scaled;
  // The picture is copied before it is marked, because both items would otherwise share it and
  // `scaled` would count as a smaller copy too.
  auto small = std::make_shared<Picture>(*scaled.picture);
  small->smallerCopy = true;
  smallerCopy.picture = small;
  // 512 x 384 output pixels from (-100, -100): twice the output each way, and covering all of it.
  const DrawItem larger = box(-800, -800, 4096, 3072, 10, 10);
  struct Way {
    const char* what;
    DrawItem item;
    bool banded, asked;
    std::string want;
  };
  const Way ways[] = {
      {"on one thread: kept at once", scaled, false, false, ", kept"},
      {"in bands, the first frame: once", scaled, true, false, ", once"},
      {"in bands, the frame after: kept", scaled, true, true, ", kept"},
      {"a smaller copy: once", smallerCopy, true, true, ", once"},
      {"larger than the output, in bands: once", larger, true, true, ", once"},
      {"larger than the output, on one thread: by SDL", larger, false, true, ", by SDL"},
  };
  for (const Way& w : ways) {
    // The expected text stays empty because only the ending of the steps is compared here, against
    // the one in `Way`.
    Case c{w.what, {w.item}, {}, ""};
    c.banded = w.banded;
    c.asked = w.asked;
    const std::string steps = planned(c);
    // Has to stop the test: with no scaled step there may be no comma, and substr would throw on
    // the position rfind returns.
    ASSERT_NE(steps.find("scaled"), std::string::npos) << w.what << ": " << steps;
    // The last comma belongs to the scaled step, since the case has a single item and its step
    // comes last. What follows runs to the end of the text, hence the line break added to the
    // wanted ending.
    EXPECT_EQ(steps.substr(steps.rfind(',')), w.want + "\n") << w.what << ": " << steps;
  }
}
