// The textures of pictures on one SDL renderer: made once for each picture, at the size the
// picture is drawn when that is smaller, and scaled copies kept only while frames show them.
#include "engine/sdl/render/texture_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "software_book.h"

using namespace engine;
using namespace engine::sdl;

namespace {

class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    useSoftwareWindow();
    ASSERT_TRUE(window.open(softwareWindowOptions(docs, 256, 192))) << window.error();
    renderer = SDL_GetRenderer(window.window());
    ASSERT_NE(renderer, nullptr);
    hooks.console = [this](const std::string& line) { told.push_back(line); };
  }
  TempDir docs;
  sdl::SdlApp window;
  SDL_Renderer* renderer = nullptr;
  RendererHooks hooks;
  std::vector<std::string> told;
};

DrawItem of(PictureHandle picture) {
  DrawItem i;
  i.picture = std::move(picture);
  return i;
}

}  // namespace

TEST_F(Textures, EachPictureIsUploadedOnce) {
  TextureStore store(renderer, true, false, hooks);
  const PictureHandle picture = ramp(8, 8, 255);
  auto released = std::make_shared<Picture>(*ramp(8, 8, 255));
  released->path = "gone.png";
  // Its pixels went to another renderer's texture, with no cache here.
  released->rgba.clear();
  released->pixels = Picture::Pixels::released;
  const std::vector<PictureTexture*> textures =
      store.resolve({of(picture), DrawItem{}, of(picture), of(released)});
  ASSERT_EQ(textures.size(), 4u);
  ASSERT_NE(textures[0], nullptr);
  EXPECT_EQ(textures[1], nullptr) << "a fill has none";
  EXPECT_EQ(textures[2], textures[0]) << "the same picture, the same texture";
  EXPECT_EQ(textures[3], nullptr) << "no pixels to upload";
  EXPECT_NE(textures[0]->pixels(), nullptr) << "the software renderer's pixels are read";
  // Asked again, a picture that could not be shown is not tried again, nor told again.
  EXPECT_EQ(store.textureFor(released), nullptr);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("gone.png"), std::string::npos) << told[0];
}

TEST_F(Textures, APictureDrawnSmallerIsKeptAtTheSizeItIsDrawn) {
  struct Case {
    const char* what;
    std::optional<std::pair<double, double>> drawn;
    int w, h;  // the texture's
  };
  const Case cases[] = {
      {"drawn where unknown", std::nullopt, 40, 30},
      {"drawn smaller", std::pair{20.0, 10.0}, 20, 10},
      {"drawn larger", std::pair{80.0, 60.0}, 40, 30},
      {"larger on one side", std::pair{20.0, 60.0}, 40, 30},
  };
  for (const Case& c : cases) {
    hooks.drawnSize = [&](const std::string&) { return c.drawn; };
    TextureStore store(renderer, true, false, hooks);
    auto picture = std::make_shared<Picture>(*ramp(40, 30, 255));
    picture->path = "ramp.png";
    const PictureTexture* t = store.textureFor(picture);
    ASSERT_NE(t, nullptr) << c.what;
    ASSERT_NE(t->pixels(), nullptr) << c.what;
    EXPECT_EQ(t->pixels()->width, c.w) << c.what;
    EXPECT_EQ(t->pixels()->height, c.h) << c.what;
    EXPECT_EQ(t->scaleX(), c.w / 40.0) << c.what;
  }
}

TEST_F(Textures, AScaledCopyStaysWhileFramesShowIt) {
  TextureStore store(renderer, true, false, hooks);
  const PictureHandle picture = ramp(16, 16, 255);
  PictureTexture& t = *store.textureFor(picture);
  const SDL_Rect all{0, 0, 16, 16};
  store.startDraw(true);
  EXPECT_EQ(store.scaledCopy(t, all, 512, 512, 256, 192), nullptr) << "larger than the output";
  EXPECT_NE(store.scaledCopy(t, all, 256, 192, 256, 192), nullptr) << "as large as the output";
  PictureTexture* copy = store.scaledCopy(t, all, 40, 40, 256, 192);
  ASSERT_NE(copy, nullptr);
  store.finishScales(nullptr);
  store.endDraw();
  EXPECT_EQ(t.keptCopy(all, 40, 40), copy) << "shown by the frame";
  EXPECT_EQ(t.keptCopy(all, 41, 40), nullptr) << "another size";
  store.startDraw(true);
  store.keepCopiesOf({&t});  // a frame drawn in parts that does not draw it
  store.endDraw();
  EXPECT_EQ(t.keptCopy(all, 40, 40), copy) << "kept by a frame in parts";
  store.startDraw(true);
  store.endDraw();
  EXPECT_EQ(t.keptCopy(all, 40, 40), nullptr) << "a frame without it";
}

namespace {

// The texel at (x, y) of a texture whose pixels were read.
Rgba texel(const PictureTexture& t, int x, int y) {
  const TexturePixels& p = *t.pixels();
  SDL_PixelFormat* format = SDL_AllocFormat(p.format);
  const Uint32 word =
      *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p.data) + y * p.pitch + x * 4);
  Rgba c{};
  SDL_GetRGBA(word, format, &c.r, &c.g, &c.b, &c.a);
  SDL_FreeFormat(format);
  return c;
}

// A picture of one colour whose memory goes with it (not with the last weak reference to it, as
// one made by make_shared): a new one may be made where it was.
PictureHandle plainAlone(Rgba c) {
  return PictureHandle(new Picture(*makePicture(4, 4, std::vector<Rgba>(16, c))));
}

}  // namespace

// A texture lives as long as its picture, wherever that goes: collect() lets go of those whose
// picture is gone, and a picture made where a gone one was gets a texture of its own pixels.
TEST_F(Textures, APictureGoneTakesItsTextureWithIt) {
  TextureStore store(renderer, true, false, hooks);
  const Rgba red{255, 0, 0}, green{0, 255, 0};
  PictureHandle kept = makePicture(4, 4, std::vector<Rgba>(16, red));
  PictureHandle gone = plainAlone(red);
  ASSERT_NE(store.textureFor(kept), nullptr);
  ASSERT_NE(store.textureFor(gone), nullptr);
  EXPECT_EQ(store.size(), 2u);
  const Picture* was = gone.get();
  gone.reset();
  EXPECT_EQ(store.find(*kept), store.textureFor(kept)) << "the one kept stays";
  // A new picture, likely where the gone one was, before its texture is collected.
  std::vector<PictureHandle> others;
  for (int i = 0; i < 8 && (others.empty() || others.back().get() != was); ++i)
    others.push_back(plainAlone(green));
  const PictureTexture* fresh = store.textureFor(others.back());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(near(texel(*fresh, 1, 1), green, 0)) << describe(texel(*fresh, 1, 1));
  others.clear();
  store.collect();
  EXPECT_EQ(store.size(), 1u) << "only the kept picture's texture is left";
  EXPECT_NE(store.find(*kept), nullptr);
}

// After a device reset the new renderer's store makes a picture's texture again: a file's
// picture that let its pixels go has the picture cache decode them again; one made in memory
// kept them.
TEST_F(Textures, ATextureLostIsMadeAgainFromThePicture) {
  const std::string file = (docs.path / "ramp.png").string();
  ASSERT_TRUE(savePngFile(*ramp(8, 8, 255), file));
  PictureCache cache;
  hooks.pictures = &cache;
  const PictureHandle fromFile = cache.get(file);
  ASSERT_TRUE(fromFile);
  const PictureHandle inMemory = ramp(8, 8, 255);
  const Rgba want{159, 95, 56};  // the ramp's texel (5, 3)
  {
    TextureStore first(renderer, true, false, hooks);
    ASSERT_NE(first.textureFor(fromFile), nullptr);
    ASSERT_NE(first.textureFor(inMemory), nullptr);
    EXPECT_TRUE(near(texel(*first.find(*fromFile), 5, 3), want, 0));
  }
  EXPECT_TRUE(fromFile->pixelsReleased());
  EXPECT_TRUE(fromFile->rgba.empty());
  EXPECT_FALSE(inMemory->pixelsReleased());
  TextureStore again(renderer, true, false, hooks);
  for (const PictureHandle& p : {fromFile, inMemory}) {
    const PictureTexture* t = again.textureFor(p);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(near(texel(*t, 5, 3), want, 0)) << describe(texel(*t, 5, 3));
  }
  EXPECT_TRUE(told.empty());
}

namespace {

// While it lives, SDL finds no memory for anything new; what it holds is let go as ever.
class SdlWithoutMemory {
 public:
  SdlWithoutMemory() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    SDL_SetMemoryFunctions(none, noneOf, noneAgain, free_);
  }
  ~SdlWithoutMemory() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  SdlWithoutMemory(const SdlWithoutMemory&) = delete;
  SdlWithoutMemory& operator=(const SdlWithoutMemory&) = delete;

 private:
  static void* SDLCALL none(size_t) { return nullptr; }
  static void* SDLCALL noneOf(size_t, size_t) { return nullptr; }
  static void* SDLCALL noneAgain(void*, size_t) { return nullptr; }
  SDL_malloc_func malloc_ = nullptr;
  SDL_calloc_func calloc_ = nullptr;
  SDL_realloc_func realloc_ = nullptr;
  SDL_free_func free_ = nullptr;
};

}  // namespace

// A texture made ahead, while a worker decodes the picture between two draws, is there for the
// next draw's upload, which only fills it: the picture shows even where SDL could make no
// texture then. Unused, it goes at the draw after next.
TEST_F(Textures, ATextureMadeAheadIsThereForTheNextDrawsUpload) {
  struct Case {
    const char* what;
    int drawsStarted;
    bool shown;
  };
  const Case cases[] = {
      {"uploaded in the next draw", 1, true},
      {"uploaded in the draw after next", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    TextureStore store(renderer, true, false, hooks);
    store.startDraw(true);
    auto picture = std::make_shared<Picture>(*ramp(8, 8, 255));
    picture->path = "late.png";
    store.makeAhead("late.png", 8, 8);
    for (int i = 0; i < c.drawsStarted; ++i) store.startDraw(true);
    const PictureTexture* t = nullptr;
    {
      const SdlWithoutMemory noMemory;
      t = store.textureFor(picture);
    }
    EXPECT_EQ(t != nullptr, c.shown);
    EXPECT_EQ(told.empty(), c.shown);
    if (t) {
      EXPECT_TRUE(near(texel(*t, 5, 3), {159, 95, 56}, 0)) << describe(texel(*t, 5, 3));
    }
  }
}
