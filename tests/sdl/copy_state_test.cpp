// What the window's renderer carries from one copy to the next (a texture's modulation, the
// clip set), and the copies that SDL itself cuts or sizes: each must show what it is asked.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <optional>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/draw/draw_list.h"
#include "engine/sdl/render/sdl_renderer.h"
#include "software_book.h"

using namespace engine;

namespace {

const Rgba kWhite{255, 255, 255};

struct Probe {
  double x, y;
  Rgba want;
  const char* what;
};

PictureHandle white(int side) {
  auto p =
      makePicture(side, side, std::vector<Rgba>(static_cast<std::size_t>(side) * side, kWhite));
  std::const_pointer_cast<Picture>(p)->opaque = true;
  return p;
}

class WindowCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    useSoftwareWindow();
    ASSERT_TRUE(window.open(softwareWindowOptions(docs, 256, 192))) << window.error();
  }
  sdl::SdlRenderer& renderer() { return *window.renderer(); }
  TempDir docs;
  sdl::SdlApp window;
};

}  // namespace

// One thread draws each copy through SDL, which is told of a texture's modulation only when it
// changes: a tint that changes one channel alone changes what shows.
TEST_F(WindowCopies, EachChannelOfATintShows) {
  struct Case {
    const char* what;
    Color tint;
    Rgba want;
  };
  const Case cases[] = {
      {"towards yellow: blue alone changes", {1, 1, 0, 1}, {255, 255, 0}},
      {"towards magenta: green alone changes", {1, 0, 1, 1}, {255, 0, 255}},
      {"towards cyan: red alone changes", {0, 1, 1, 1}, {0, 255, 255}},
  };
  sdl::SdlRenderer& r = renderer();
  r.bands = 1;
  const PictureHandle picture = white(8);
  for (const Case& c : cases) {
    Group stage;
    auto shown = image(picture, 800, 800, 1024, 768);
    stage.insert(shown);
    r.draw(stage);  // untinted first: the texture's modulation is white
    shown->effect = c.tint;
    r.draw(stage);
    EXPECT_FALSE(r.bandedLastDraw());
    const Rgba got = pixelAt(r.readPixels(), 1024, 768);
    EXPECT_TRUE(near(got, c.want, 0)) << c.what << ": got " << describe(got);
  }
}

// Two clipping groups whose boxes differ in their height alone: each cuts its own fill.
TEST_F(WindowCopies, ClipsThatDifferInHeightAloneCutEachTheirOwn) {
  sdl::SdlRenderer& r = renderer();
  r.bands = 1;
  Group stage;
  auto tall = std::make_shared<Group>();
  tall->clip = Box{0, 0, 1024, 1536};
  tall->insert(rect(kContentWidth, kContentHeight, 1024, 768, {0, 1, 0, 1}));
  auto low = std::make_shared<Group>();
  low->clip = Box{0, 0, 1024, 768};
  low->insert(rect(kContentWidth, kContentHeight, 1024, 768, {1, 0, 0, 1}));
  stage.insert(tall);
  stage.insert(low);
  r.draw(stage);
  const Picture shot = r.readPixels();
  const Probe probes[] = {
      {500, 400, {255, 0, 0}, "inside both: the red of the lower clip"},
      {500, 1200, {0, 255, 0}, "below the lower clip: the green of the tall one"},
      {1500, 400, {0, 0, 0}, "right of both: nothing"},
  };
  for (const Probe& p : probes) {
    const Rgba got = pixelAt(shot, p.x, p.y);
    EXPECT_TRUE(near(got, p.want, 0)) << p.what << ": got " << describe(got);
  }
}

// A copy whose part reaches past its picture's left and top edges (a sprite's frame may):
// SDL cuts the part and scales what is left over the whole place, and so do the bands.
TEST_F(WindowCopies, APartPastThePicturesEdgeLandsAsOneThreadDrawsIt) {
  sdl::SdlRenderer& r = renderer();
  DrawItem item;
  item.picture = ramp(16, 16, 255);
  // One texel an output pixel (8 content units each), the part 4 texels up and left of it.
  item.toContent = Affine::translate(800, 600);
  item.width = item.height = 16 * 8;
  item.srcX = item.srcY = -4;
  item.srcW = item.srcH = 16;
  const std::vector<DrawItem> items = {item};
  r.bands = 1;
  r.draw(items);
  const Picture one = r.readPixels();
  r.bands = 4;
  r.draw(items);
  EXPECT_TRUE(r.bandedLastDraw());
  const Picture four = r.readPixels();
  EXPECT_EQ(difference(one, four), "");
  // SDL keeps the part's 12 texels within the picture and stretches them over all 16 pixels
  // from pixel (100, 75): pixel 101 of row 80 shows texel (1, 4).
  const Rgba before = pixelAt(one, 99 * 8 + 4, 80 * 8 + 4);
  const Rgba texel = pixelAt(one, 101 * 8 + 4, 80 * 8 + 4);
  EXPECT_TRUE(near(before, Rgba{0, 0, 0}, 0)) << describe(before);
  EXPECT_TRUE(near(texel, Rgba{15, 63, 35}, 0)) << describe(texel);
}

// A picture drawn larger than its pixels keeps them as they are: its texture is the picture,
// and it shows as one drawn at its own size.
TEST_F(WindowCopies, APictureDrawnLargerThanItsPixelsKeepsThem) {
  sdl::SdlRenderer& r = renderer();
  r.bands = 1;
  const PictureHandle picture = ramp(64, 64, 255);
  Group stage;
  // 37 output pixels wide, from 64 texels.
  stage.insert(image(picture, 37 * 8, 37 * 8, 1024, 768));
  const std::optional<std::pair<double, double>> sizes[] = {std::nullopt, std::pair{100.0, 100.0},
                                                            std::pair{64.0, 100.0}};
  Picture shots[3];
  for (int i = 0; i < 3; ++i) {
    sdl::SdlRenderer fresh(SDL_GetRenderer(window.window()), false);
    fresh.bands = 1;
    fresh.drawnSize = [&](const std::string&) { return sizes[i]; };
    std::const_pointer_cast<Picture>(picture)->path = "ramp.png";
    fresh.draw(stage);
    shots[i] = fresh.readPixels();
  }
  EXPECT_EQ(difference(shots[0], shots[1]), "") << "drawn at 100 x 100";
  EXPECT_EQ(difference(shots[0], shots[2]), "") << "drawn at 64 x 100";
}

// A renderer that draws every item as triangles (OpenGL, on the offscreen driver) gives each
// item its colour at the triangles' corners alone: a copy faded to half shows at half.
TEST(OpenGlRenderer, FadesAndTintsACopyOnce) {
#if defined(__SANITIZE_ADDRESS__)
  // The OpenGL driver keeps what it allocates until the process ends, past its own unloading.
  struct DriverAllocationsKept {
    DriverAllocationsKept() { __lsan_disable(); }
    ~DriverAllocationsKept() { __lsan_enable(); }
  } kept;
#endif
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Window* window = SDL_CreateWindow("gl", 0, 0, 256, 192, SDL_WINDOW_HIDDEN);
  SDL_Renderer* gl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info{};
  if (!gl || SDL_GetRendererInfo(gl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    GTEST_SKIP() << "no OpenGL renderer here";
  }
  {
    sdl::SdlRenderer r(gl, false);
    Group stage;
    auto faded = image(white(8), 800, 800, 600, 768);
    faded->alpha = 0.5;
    stage.insert(faded);
    auto tinted = image(white(8), 800, 800, 1500, 768);
    tinted->effect = Color{0.5, 1, 1, 1};
    stage.insert(tinted);
    r.draw(stage);
    const Picture shot = r.readPixels();
    const Rgba half = pixelAt(shot, 600, 768), tint = pixelAt(shot, 1500, 768);
    EXPECT_TRUE(near(half, Rgba{128, 128, 128}, 2)) << describe(half);
    EXPECT_TRUE(near(tint, Rgba{128, 255, 255}, 2)) << describe(tint);
    // Whether SDL multiplies a texture's own modulation into its triangles or not, that stays
    // neutral, so that the colour counts once.
    for (const DrawItem& item : drawList(stage)) {
      const sdl::PictureTexture* texture = r.textures().find(*item.picture);
      ASSERT_NE(texture, nullptr);
      SDL_Texture* t = texture->sdl();
      Uint8 red = 0, green = 0, blue = 0, alpha = 0;
      ASSERT_EQ(SDL_GetTextureColorMod(t, &red, &green, &blue), 0);
      ASSERT_EQ(SDL_GetTextureAlphaMod(t, &alpha), 0);
      EXPECT_EQ((std::array<int, 4>{red, green, blue, alpha}),
                (std::array<int, 4>{255, 255, 255, 255}));
    }
  }
  SDL_DestroyRenderer(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
}
