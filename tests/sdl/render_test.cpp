// The window's renderer and the software renderer draw the same stage the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/headless/raster.h"
#include "engine/pictures/picture.h"
#include "engine/scene/text.h"
#include "engine/sdl/render/sdl_renderer.h"
#include "engine/sdl/sdl_app.h"
#include "test_support.h"

using namespace engine;

namespace {

const Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// n x n pixels of four coloured quarters: red, green / blue, white.
PictureHandle quarters(int n) {
  std::vector<Rgba> px;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      px.push_back(y < n / 2 ? (x < n / 2 ? kRed : kGreen) : (x < n / 2 ? kBlue : kWhite));
  return makePicture(n, n, px);
}

// A grey backdrop and, in a group twice the size at the centre with alpha 0.8, a 200 x 200
// picture of four coloured quarters turned 90 degrees clockwise at alpha 0.5: it shows at 0.4,
// over content x 824..1224, y 568..968. A hidden red cover lies on top of everything.
GroupHandle turnedQuartersStage() {
  auto stage = std::make_shared<Group>();
  auto back = std::make_shared<Rect>(kContentWidth, kContentHeight);
  back->x = kContentWidth / 2;
  back->y = kContentHeight / 2;
  back->fill = {0.5, 0.5, 0.5, 1};
  stage->insert(back);

  auto group = std::make_shared<Group>();
  group->x = 1024;
  group->y = 768;
  group->xScale = group->yScale = 2;
  group->alpha = 0.8;
  auto image = std::make_shared<Image>(quarters(64), 200, 200);
  image->rotation = 90;
  image->alpha = 0.5;
  group->insert(image);
  stage->insert(group);

  auto cover = std::make_shared<Rect>(kContentWidth, kContentHeight);
  cover->x = kContentWidth / 2;
  cover->y = kContentHeight / 2;
  cover->fill = {1, 0, 0, 1};
  cover->isVisible = false;
  stage->insert(cover);
  return stage;
}

struct Probe {
  double x, y;
  Rgba want;
  const char* what;
};

// 0.4 of the colour over 0.6 of the grey (128).
const Probe kProbes[] = {
    {1124, 668, {179, 77, 77}, "top right: the top-left (red) quarter turned clockwise"},
    {1124, 868, {77, 179, 77}, "bottom right: the green quarter"},
    {924, 868, {179, 179, 179}, "bottom left: the white quarter"},
    {924, 668, {77, 77, 179}, "top left: the blue quarter"},
    {1300, 768, {128, 128, 128}, "beside the picture: the backdrop"},
    {100, 100, {128, 128, 128}, "the hidden cover draws nothing"},
};

}  // namespace

TEST(SoftwareRenderer, TurnedTransparentPictureInScaledGroup) {
  auto stage = turnedQuartersStage();
  // The same content points on outputs stretched differently on each axis.
  for (auto [w, h] : {std::pair{512, 384}, std::pair{256, 384}, std::pair{512, 96}}) {
    Picture out = headless::rasterize(*stage, w, h);
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, h);
    for (const Probe& p : kProbes) {
      Rgba got = pixelAt(out, p.x, p.y);
      EXPECT_TRUE(near(got, p.want, 2)) << w << "x" << h << " " << p.what << ": got "
                                        << describe(got) << " want " << describe(p.want);
    }
  }
}

TEST(SoftwareRenderer, SavesPng) {
  TempDir dir;
  Picture out = headless::rasterize(*turnedQuartersStage(), 64, 48);
  ASSERT_TRUE(savePngFile(out, dir.file("stage.png")));
  PictureHandle back = decodePicture(dir.file("stage.png"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 64);
  EXPECT_EQ(back->height, 48);
  EXPECT_EQ(back->rgba, out.rgba);
}

class WindowRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlOptions options;
    options.width = 256;
    options.height = 192;
    options.smooth = false;  // the software renderer samples the nearest pixel too
    options.documents = dir.path.string();
    ASSERT_TRUE(app.open(options)) << app.error();
  }
  TempDir dir;
  sdl::SdlApp app;
};

// Pixels where the two renderers differ by more than `tolerance` on some channel.
static double differing(const Picture& a, const Picture& b, int tolerance) {
  std::size_t bad = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance) {
        ++bad;
        break;
      }
    }
  }
  return double(bad) / double(a.rgba.size() / 4);
}

TEST_F(WindowRenderer, ShowsWhatTheSoftwareRendererDraws) {
  Engine engine(app.backend());
  const auto source = turnedQuartersStage();
  const auto children = source->children();
  for (const auto& child : children) engine.stage().insert(child);

  // A sprite on the third frame of a sheet whose file has one pixel per ten sheet units.
  auto sheet = std::make_shared<ImageSheet>();
  sheet->picture = makePicture(4, 1, {kRed, kGreen, kBlue, kWhite});
  sheet->frames = {{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 10, 10}, {30, 0, 10, 10}};
  sheet->sheetWidth = 40;
  sheet->sheetHeight = 10;
  auto sprite =
      std::make_shared<Sprite>(sheet, std::vector<Sequence>{{"third", 3, 1, 0, 0, false}});
  sprite->x = 300;
  sprite->y = 300;
  sprite->xScale = sprite->yScale = 20;
  engine.stage().insert(sprite);

  // A pressed widget shows its pressed picture.
  auto widget = std::make_shared<Widget>(makePicture(1, 1, {{255, 0, 255}}),
                                         makePicture(1, 1, {{0, 255, 255}}), 300, 200);
  widget->x = 1700;
  widget->y = 1200;
  widget->setPressed(true);
  engine.stage().insert(widget);

  engine.runFrame(0);  // draws and presents through the backend
  Picture shot = app.screenshot(engine.stage());
  ASSERT_EQ(shot.width, 256);
  ASSERT_EQ(shot.height, 192);
  Picture drawn = headless::rasterize(engine.stage(), 256, 192);

  for (const Probe& p : kProbes) {
    Rgba got = pixelAt(shot, p.x, p.y);
    EXPECT_TRUE(near(got, p.want, 3)) << p.what << ": got " << describe(got);
  }
  EXPECT_TRUE(near(pixelAt(shot, 300, 300), kBlue, 3)) << describe(pixelAt(shot, 300, 300));
  EXPECT_TRUE(near(pixelAt(shot, 1700, 1200), Rgba{0, 255, 255}, 3));
  // Edges may fall on either side of a pixel; the rest must agree.
  EXPECT_LT(differing(shot, drawn, 8), 0.005);
}

TEST_F(WindowRenderer, StretchesTheContentOverAResizedWindow) {
  Engine engine(app.backend());
  auto corner = std::make_shared<Rect>(1024, 768);  // the top-left quarter of the content
  corner->anchorX = corner->anchorY = 0;
  corner->fill = {1, 1, 1, 1};
  engine.stage().insert(corner);
  SDL_SetWindowSize(app.window(), 400, 100);
  Picture shot = app.screenshot(engine.stage());
  ASSERT_EQ(shot.width, 400);
  ASSERT_EQ(shot.height, 100);
  EXPECT_TRUE(near(pixelAt(shot, 1000, 700), kWhite, 0));
  EXPECT_TRUE(near(pixelAt(shot, 1100, 700), Rgba{0, 0, 0}, 0));
  EXPECT_TRUE(near(pixelAt(shot, 1000, 800), Rgba{0, 0, 0}, 0));
}

TEST_F(WindowRenderer, ClipsAScrollAreaAsTheSoftwareRendererDoes) {
  Engine engine(app.backend());
  auto back = std::make_shared<Rect>(kContentWidth, kContentHeight);
  back->x = kContentWidth / 2;
  back->y = kContentHeight / 2;
  back->fill = {0.5, 0.5, 0.5, 1};
  engine.stage().insert(back);
  // A strip at the bottom, 1005 across from x 517: its edges fall inside output pixels (8
  // content units each), the cells' edges between them.
  auto area = engine.newScrollArea(1005, 300);
  area->x = 517;
  area->y = 1200;
  area->scrollsDown = false;
  area->showsScrollBar = false;
  const Rgba colours[] = {kRed, kGreen, kBlue, kWhite};
  for (int i = 0; i < 12; ++i) {
    auto cell = std::make_shared<Image>(makePicture(1, 1, {colours[i % 4]}), 248, 248);
    cell->anchorX = 0;
    cell->x = 8 + 256.0 * i;
    cell->y = 150;
    area->content().insert(cell);
  }
  area->scrollTo(-389, std::nullopt);
  engine.overlays().insert(area);
  engine.runFrame(0);
  Picture shot = app.screenshot(engine.stage());
  Picture drawn = headless::rasterize(engine.stage(), 256, 192);
  // Left of the area and right of it: the backdrop, though cells lie there in the content.
  EXPECT_TRUE(near(pixelAt(shot, 450, 1350), Rgba{128, 128, 128}, 3));
  EXPECT_TRUE(near(pixelAt(shot, 1600, 1350), Rgba{128, 128, 128}, 3));
  // Inside: cell 2 (blue) at content x 517 - 389 + 8 + 512 = 648 .. 896.
  EXPECT_TRUE(near(pixelAt(shot, 780, 1350), kBlue, 3));
  EXPECT_LT(differing(shot, drawn, 8), 0.002);
}

TEST_F(WindowRenderer, DrawsASmallerFrameAtItsOwnSizeAboutTheAnchor) {
  // A red 40 x 40 frame and a green 20 x 30 one; the sprite shows the green one at scale 10,
  // centred on 1024, 768: x 924..1124, y 618..918, where the red one would cover 824..1224 and
  // 568..968.
  std::vector<Rgba> px;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) px.push_back(x < 40 ? kRed : kGreen);
  auto sheet = std::make_shared<ImageSheet>();
  sheet->picture = makePicture(60, 40, px);
  sheet->frames = {{0, 0, 40, 40}, {40, 0, 20, 30}};
  sheet->sheetWidth = 60;
  sheet->sheetHeight = 40;
  Engine engine(app.backend());
  auto sprite =
      std::make_shared<Sprite>(sheet, std::vector<Sequence>{{"small", 2, 1, 0, 0, false}});
  sprite->x = 1024;
  sprite->y = 768;
  sprite->xScale = sprite->yScale = 10;
  engine.stage().insert(sprite);
  engine.runFrame(0);
  const Picture shots[] = {app.screenshot(engine.stage()),
                           headless::rasterize(engine.stage(), 256, 192)};
  const Probe probes[] = {
      {1024, 768, kGreen, "the centre"},
      {940, 640, kGreen, "inside the top-left corner of the frame"},
      {1110, 900, kGreen, "inside the bottom-right corner of the frame"},
      {1180, 768, {0, 0, 0}, "right of the frame, inside the first frame's place"},
      {1024, 950, {0, 0, 0}, "below the frame, inside the first frame's place"},
      {860, 600, {0, 0, 0}, "top left, inside the first frame's place"},
  };
  for (const Picture& shot : shots)
    for (const Probe& p : probes) {
      Rgba got = pixelAt(shot, p.x, p.y);
      EXPECT_TRUE(near(got, p.want, 3)) << p.what << ": got " << describe(got);
    }
}

TEST_F(WindowRenderer, DrawsTextAndRoundedRectanglesAsTheSoftwareRendererDoes) {
  Engine engine(app.backend());
  auto panel = std::make_shared<Rect>(1600, 900);
  panel->fill = {1, 1, 1, 1};
  panel->cornerRadius = 200;
  panel->x = 1024;
  panel->y = 768;
  engine.stage().insert(panel);
  auto text = newText("HH", kSystemFont, 600);
  text->color = {1, 0, 0, 1};
  text->x = 1024;
  text->y = 768;
  engine.stage().insert(text);
  engine.runFrame(0);
  Picture shot = app.screenshot(engine.stage());
  Picture drawn = headless::rasterize(engine.stage(), 256, 192);
  // The left stroke of the first H, the panel beside the text, a corner left out.
  const double stroke = text->x - text->width() / 2 + text->width() * 0.1;
  EXPECT_TRUE(near(pixelAt(shot, stroke, 768), kRed, 3)) << describe(pixelAt(shot, stroke, 768));
  EXPECT_TRUE(near(pixelAt(shot, 400, 768), kWhite, 3));
  EXPECT_TRUE(near(pixelAt(shot, 240, 335), Rgba{0, 0, 0}, 3));
  EXPECT_LT(differing(shot, drawn, 8), 0.01);
}

// The real program lets a picture's pixels go once its texture is made; a renderer that comes
// after (the device was reset) has the picture cache decode the file again as it did, at the
// picture's size even once its uses have grown, and shows the same.
TEST_F(WindowRenderer, PixelsLetGoAfterUploadComeBackFromTheFile) {
  const std::string file = (dir.path / "quarters.png").string();
  ASSERT_TRUE(savePngFile(*quarters(64), file));
  struct Case {
    const char* what;
    double use;       // content units it is drawn at, one pixel each (0: unknown, the file's size)
    double useLater;  // after the first renderer (0: no other)
    int side;         // of the picture decoded
  };
  const Case cases[] = {{"at the file's size", 0, 0, 64},
                        {"decoded smaller", 32, 0, 32},
                        {"decoded smaller, then used larger", 32, 64, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureCache cache;
    if (c.use > 0) {
      cache.setOutputScale(1);
      cache.use({{file, c.use, c.use}});
    }
    PictureHandle pic = cache.get(file);
    PictureHandle drawnText = quarters(8);  // no file behind it: kept
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, c.side);
    auto stage = std::make_shared<Group>();
    auto image = std::make_shared<Image>(pic, kContentWidth, kContentHeight);
    image->x = kContentWidth / 2;
    image->y = kContentHeight / 2;
    stage->insert(image);
    stage->insert(std::make_shared<Image>(drawnText, 100, 100));
    SDL_Renderer* sdl = SDL_GetRenderer(app.window());
    ASSERT_NE(sdl, nullptr);
    Picture first;
    {
      sdl::SdlRenderer r(sdl, false);
      r.pictures = &cache;
      r.draw(*stage);
      first = r.readPixels();
      EXPECT_TRUE(pic->rgba.empty());
      EXPECT_EQ(drawnText->rgba.size(), drawnText->bytes());
    }
    if (c.useLater > 0) cache.use({{file, c.useLater, c.useLater}});
    sdl::SdlRenderer again(sdl, false);
    again.pictures = &cache;
    again.draw(*stage);
    const Picture second = again.readPixels();
    ASSERT_EQ(second.rgba.size(), first.rgba.size());
    EXPECT_EQ(second.rgba, first.rgba);
    EXPECT_TRUE(near(pixelAt(second, 100, 100), kRed, 3));
  }
}

// A texture made before the picture's pixels were there (while a worker decoded them) shows
// the picture once it is uploaded; one made at another size is not used for it.
TEST_F(WindowRenderer, ATextureMadeAheadShowsThePictureLaterUploaded) {
  const std::string file = (dir.path / "quarters.png").string();
  ASSERT_TRUE(savePngFile(*quarters(64), file));
  auto stageOf = [](PictureHandle pic) {
    auto stage = std::make_shared<Group>();
    auto image = std::make_shared<Image>(pic, kContentWidth, kContentHeight);
    image->x = kContentWidth / 2;
    image->y = kContentHeight / 2;
    stage->insert(image);
    return stage;
  };
  SDL_Renderer* sdl = SDL_GetRenderer(app.window());
  ASSERT_NE(sdl, nullptr);
  Picture plain, ahead;
  {
    sdl::SdlRenderer r(sdl, false);
    r.draw(*stageOf(decodePicture(file)));
    plain = r.readPixels();
  }
  for (const int side : {64, 32}) {
    SCOPED_TRACE(side);
    sdl::SdlRenderer r(sdl, false);
    r.makeAhead(file, side, side);
    PictureHandle pic = decodePicture(file);
    r.upload(pic);
    r.draw(*stageOf(pic));
    ahead = r.readPixels();
    EXPECT_EQ(ahead.rgba, plain.rgba);
    EXPECT_TRUE(near(pixelAt(ahead, 10, 10), kRed, 3));
  }
}

// The software renderer draws upright items as copies and fills, the rest by a loop of ours; either
// way the window shows what the headless renderer draws.
TEST_F(WindowRenderer, DrawsUprightAndTurnedItemsAsTheSoftwareRendererDoes) {
  const PictureHandle big = quarters(64), small = quarters(16);
  auto backdrop = [](Group& stage) {
    auto back = std::make_shared<Rect>(kContentWidth, kContentHeight);
    back->x = kContentWidth / 2;
    back->y = kContentHeight / 2;
    back->fill = {0.5, 0.5, 0.5, 1};
    stage.insert(back);
  };
  auto image = [](Group& stage, PictureHandle pic, double size, double x, double y) {
    auto i = std::make_shared<Image>(std::move(pic), size, size);
    i->x = x;
    i->y = y;
    stage.insert(i);
    return i;
  };
  struct Case {
    const char* what;
    std::function<void(Group&)> build;
    Probe probe;
  };
  const Case cases[] = {
      {"a translucent rectangle blends",
       [&](Group& s) {
         backdrop(s);
         auto r = std::make_shared<Rect>(800, 800);
         r->x = r->y = 700;
         r->fill = {0, 0, 1, 1};
         r->alpha = 0.5;
         s.insert(r);
       },
       {700, 700, {64, 64, 192}, "half blue over grey"}},
      {"one texel a pixel, faded and tinted",
       [&](Group& s) {
         backdrop(s);
         auto i = image(s, big, 512, 1000, 700);
         i->alpha = 0.6;
         i->effect = Color{0.5, 1, 1, 1};
         image(s, big, 512, 1600, 700);  // the same texture again, neither faded nor tinted
       },
       {1500, 600, {255, 0, 0}, "the second copy's red quarter, untinted"}},
      {"scaled up past the output's edge",
       [&](Group& s) {
         backdrop(s);
         image(s, small, 1200, 100, 150);
       },
       {600, 600, {255, 255, 255}, "the white quarter"}},
      {"scaled down",
       [&](Group& s) {
         backdrop(s);
         image(s, big, 256, 1000, 700);
       },
       {1050, 750, {255, 255, 255}, "the white quarter"}},
      {"turned after an upright faded copy of the same picture",
       [&](Group& s) {
         backdrop(s);
         image(s, big, 400, 400, 400)->alpha = 0.25;
         image(s, big, 400, 1200, 800)->rotation = 45;
       },
       {1200, 600, {255, 0, 0}, "the turned copy's top corner, red at full strength"}},
      {"a turned translucent rectangle blends",
       [&](Group& s) {
         backdrop(s);
         auto r = std::make_shared<Rect>(800, 600);
         r->x = r->y = 700;
         r->rotation = 20;
         r->fill = {0, 0, 1, 1};
         r->alpha = 0.5;
         s.insert(r);
       },
       {700, 700, {64, 64, 192}, "half blue over grey"}},
      {"turned, faded and tinted",
       [&](Group& s) {
         backdrop(s);
         auto i = image(s, big, 512, 1000, 700);
         i->rotation = -60;
         i->alpha = 0.6;
         i->effect = Color{0.5, 1, 1, 1};
       },
       {1175, 653, {128, 204, 204}, "inside the white quarter, tinted and over grey"}},
  };
  SDL_Renderer* sdl = SDL_GetRenderer(app.window());
  ASSERT_NE(sdl, nullptr);
  sdl::SdlRenderer r(sdl, false);
  for (const Case& c : cases) {
    Group stage;
    c.build(stage);
    r.draw(stage);
    const Picture shot = r.readPixels();
    const Picture drawn = headless::rasterize(stage, 256, 192);
    EXPECT_LT(differing(shot, drawn, 8), 0.005) << c.what;
    const Rgba got = pixelAt(shot, c.probe.x, c.probe.y);
    EXPECT_TRUE(near(got, c.probe.want, 3))
        << c.what << ", " << c.probe.what << ": got " << describe(got);
    // Drawn again and again, a scaled picture comes from the copy kept at its size.
    r.draw(stage);
    r.draw(stage);
    EXPECT_EQ(differing(r.readPixels(), shot, 3), 0) << c.what << ", drawn again";
  }
}

// A picture drawn smaller than its pixels is kept at the size it is drawn; the whole of it and
// a part of it (a sprite's frame) still show what the software renderer draws.
TEST_F(WindowRenderer, APictureKeptAtItsDrawnSizeShowsWholeAndInParts) {
  const std::string file = (dir.path / "quarters.png").string();
  ASSERT_TRUE(savePngFile(*quarters(64), file));
  // The window is 256 x 192: 256 content units are 32 pixels.
  const std::optional<std::pair<double, double>> sizes[] = {
      std::nullopt, std::pair{32.0, 32.0}, std::pair{50.0, 50.0}, std::pair{20.0, 24.0}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size ? size->first : 0);
    PictureHandle pic = decodePicture(file);
    ASSERT_TRUE(pic);
    auto stage = std::make_shared<Group>();
    auto back = std::make_shared<Rect>(kContentWidth, kContentHeight);
    back->x = kContentWidth / 2;
    back->y = kContentHeight / 2;
    back->fill = {0.5, 0.5, 0.5, 1};
    stage->insert(back);
    auto image = std::make_shared<Image>(pic, 256, 256);
    image->x = 1500;
    image->y = 1000;
    stage->insert(image);
    // The sheet's second frame, its top right (green) quarter, drawn 400 units wide.
    auto sheet = std::make_shared<ImageSheet>();
    sheet->picture = pic;
    sheet->frames = {{0, 0, 20, 20}, {20, 0, 20, 20}, {0, 20, 20, 20}, {20, 20, 20, 20}};
    sheet->sheetWidth = 40;
    sheet->sheetHeight = 40;
    auto sprite =
        std::make_shared<Sprite>(sheet, std::vector<Sequence>{{"second", 2, 1, 0, 0, false}});
    sprite->x = 400;
    sprite->y = 400;
    sprite->xScale = sprite->yScale = 20;
    stage->insert(sprite);

    SDL_Renderer* sdl = SDL_GetRenderer(app.window());
    ASSERT_NE(sdl, nullptr);
    sdl::SdlRenderer r(sdl, false);
    r.drawnSize = [&](const std::string& path) {
      EXPECT_EQ(path, file);
      return size;
    };
    r.draw(*stage);
    const Picture shot = r.readPixels();
    const Picture drawn = headless::rasterize(*stage, 256, 192);
    EXPECT_TRUE(near(pixelAt(shot, 1436, 936), kRed, 3)) << describe(pixelAt(shot, 1436, 936));
    EXPECT_TRUE(near(pixelAt(shot, 1564, 1064), kWhite, 3));
    EXPECT_TRUE(near(pixelAt(shot, 400, 400), kGreen, 3)) << describe(pixelAt(shot, 400, 400));
    EXPECT_TRUE(near(pixelAt(shot, 250, 250), kGreen, 3)) << describe(pixelAt(shot, 250, 250));
    EXPECT_LT(differing(shot, drawn, 8), 0.01);
  }
}
