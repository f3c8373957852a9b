// The picture cache: one decoded copy per file, preloads on workers, a memory budget, and the
// smaller copies that stand in for pictures not yet decoded.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/draw/draw_list.h"
#include "engine/pictures/picture.h"
#include "engine/scene/display.h"
#include "jpeg_bytes.h"

using namespace engine;

namespace {

struct Files {
  std::filesystem::path dir;
  Files() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pictures-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~Files() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A 64 x 64 PNG (16 KiB decoded).
  std::string png(const std::string& name, std::uint8_t shade = 0) const {
    Picture p;
    p.width = p.height = 64;
    p.rgba.assign(64 * 64 * 4, shade);
    return save(name, p);
  }
  std::string save(const std::string& name, const Picture& p) const {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(savePngFile(p, path));
    return path;
  }
};

constexpr std::size_t kPictureBytes = 64 * 64 * 4;

// w x h pixels of noise in every channel, alpha included, the same for the same seed.
Picture noisePicture(int w, int h, std::uint32_t seed) {
  Picture noise;
  noise.width = w;
  noise.height = h;
  noise.rgba.resize(noise.bytes());
  for (auto& b : noise.rgba) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  return noise;
}

}  // namespace

TEST(PictureCache, OverBudgetDropsPicturesNobodyHoldsLeastRecentlyUsedFirst) {
  Files f;
  PictureCache cache;
  cache.setBudget(3 * kPictureBytes);
  PictureHandle held = cache.get(f.png("held.png"));
  const std::string older = f.png("older.png"), newer = f.png("newer.png");
  std::weak_ptr<const Picture> olderCopy = cache.get(older);
  std::weak_ptr<const Picture> newerCopy = cache.get(newer);
  cache.get(older);  // now used after `newer`
  EXPECT_EQ(cache.size(), 3u);
  // A fourth picture goes over the budget: `newer` is the unheld one used longest ago.
  PictureHandle fourth = cache.get(f.png("fourth.png"));
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.bytes(), 3 * kPictureBytes);
  EXPECT_TRUE(newerCopy.expired());
  EXPECT_FALSE(olderCopy.expired()) << "kept: used more recently";
  EXPECT_EQ(cache.get(held->path), held) << "kept: an object holds it";
  // Held pictures are never dropped, even when they alone pass the budget.
  cache.setBudget(kPictureBytes);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.get(fourth->path), fourth);
  EXPECT_EQ(cache.get(held->path), held);
}

TEST(PictureCache, WorkersDecodeEachFileOnce) {
  Files f;
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i)
    paths.push_back(f.png("p" + std::to_string(i) + ".png", std::uint8_t(i)));
  PictureCache cache;
  cache.startWorkers(4);
  cache.preload(paths);
  cache.preload(paths);
  // Asked for while the workers are at it: the same copy as theirs.
  std::vector<PictureHandle> got;
  for (const auto& p : paths) got.push_back(cache.get(p));
  cache.waitLoaded();
  EXPECT_FALSE(cache.loading());
  EXPECT_EQ(cache.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    ASSERT_TRUE(got[i]);
    EXPECT_EQ(cache.get(paths[i]), got[i]);
    EXPECT_EQ(got[i]->rgba[0], i);
  }
  // Workers' pictures are handed out once for upload, each one a cached copy.
  std::set<const Picture*> uploaded;
  for (const auto& p : cache.takePreloaded()) {
    EXPECT_TRUE(uploaded.insert(p.get()).second) << p->path << " twice";
    EXPECT_EQ(cache.get(p->path), p);
  }
  EXPECT_TRUE(cache.takePreloaded().empty());
}

TEST(PictureCache, AThreadWaitingForAWorkerDoesOtherWorkMeanwhile) {
  Files f;
  Picture large;
  large.width = 3000;
  large.height = 2000;
  large.rgba.resize(large.bytes());
  for (std::size_t i = 0; i < large.rgba.size(); ++i)
    large.rgba[i] = static_cast<std::uint8_t>(i * 7 / 3 + i / 12000);
  const std::string big = (f.dir / "big.png").string(), small = f.png("small.png");
  ASSERT_TRUE(savePngFile(large, big));
  // Under load the worker can finish the big file before it is asked for; then
  // nothing was waited for and the round proves nothing, so it is run again.
  for (int round = 0; round < 5; ++round) {
    PictureCache cache;
    std::vector<std::string> handedOn;
    int calls = 0, toldWidth = 0, toldHeight = 0;
    // The work takes the cache's lock itself: the waiting thread must have let it go.
    cache.setWhileWaiting([&](const std::string& path, int w, int h) {
      ++calls;
      EXPECT_EQ(path, big);
      if (w > 0) {
        toldWidth = w;
        toldHeight = h;
      }
      for (const auto& p : cache.takePreloaded()) handedOn.push_back(p->path);
      return false;
    });
    cache.startWorkers(2);
    cache.preload({big, small});
    // The small file, queued second, is done while the big one is still decoding.
    while (cache.size() == 0) std::this_thread::yield();
    PictureHandle pic = cache.get(big);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 3000);
    cache.setWhileWaiting(nullptr);
    cache.waitLoaded();
    if (calls == 0 && round < 4) continue;
    EXPECT_EQ(handedOn, std::vector<std::string>{small});
    EXPECT_EQ(toldWidth, 3000) << "the size the awaited picture will have";
    EXPECT_EQ(toldHeight, 2000);
    break;
  }
}

TEST(PictureCache, WithoutWorkersPreloadDecodesAtOnce) {
  Files f;
  PictureCache cache;
  cache.preload({f.png("a.png"), (f.dir / "missing.png").string()});
  EXPECT_FALSE(cache.loading());
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.bytes(), kPictureBytes);
  EXPECT_TRUE(cache.takePreloaded().empty()) << "nothing to upload in the headless run";
}

TEST(PictureCache, FileThatFailedIsTriedAgain) {
  Files f;
  PictureCache cache;
  cache.startWorkers(2);
  const std::string path = (f.dir / "late.png").string();
  cache.preload({path});
  cache.waitLoaded();
  EXPECT_EQ(cache.get(path), nullptr);
  f.png("late.png");
  EXPECT_NE(cache.get(path), nullptr);
}

namespace {

// A w x h PNG: left half opaque red, right half fully transparent (its colour black).
std::string halfRed(const Files& f, const std::string& name, int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) {
      std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      px[0] = 255;
      px[3] = 255;
    }
  return f.save(name, p);
}

}  // namespace

TEST(DecodePicture, ShrinkKeepsTheMeanOfEachBlockWithoutDarkEdges) {
  Files f;
  const std::string path = halfRed(f, "half.png", 10, 6);
  struct Case {
    int shrink, width, height;
  };
  for (const Case c : {Case{1, 10, 6}, Case{2, 5, 3}, Case{3, 4, 2}, Case{4, 3, 2}}) {
    SCOPED_TRACE(c.shrink);
    PictureHandle p = decodePicture(path, c.shrink);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, c.width);
    EXPECT_EQ(p->height, c.height);
    EXPECT_EQ(p->sourceWidth, 10);
    EXPECT_EQ(p->sourceHeight, 6);
    ASSERT_EQ(p->rgba.size(), p->bytes());
    // The block that holds column 4 (the last red one) is part red, part clear: its colour
    // stays red.
    const std::uint8_t* mixed = &p->rgba[static_cast<std::size_t>(4 / c.shrink) * 4];
    EXPECT_EQ(mixed[0], 255);
    EXPECT_EQ(mixed[1], 0);
    if (c.shrink == 4) {
      EXPECT_NEAR(mixed[3], 64, 1);  // columns 4..7: one of four red
    }
    EXPECT_EQ(p->rgba[3], 255);
    EXPECT_EQ(p->rgba[p->rgba.size() - 1], 0) << "the far corner stays clear";
  }
  EXPECT_EQ(shrinkFor(2048, 1536, 1024, 768), 2);
  EXPECT_EQ(shrinkFor(2048, 1536, 1100, 768), 1) << "never fewer pixels than drawn";
  EXPECT_EQ(shrinkFor(2048, 1536, 0, 0), 1);
  EXPECT_EQ(shrinkFor(8192, 4096, 1e-9, 1e-9), kMaxShrink) << "a block no larger than decoded";
}

TEST(DecodePicture, AVeryLargeShrinkKeepsItsColour) {
  // A 300 x 300 block of opaque red would overflow the sums; the block is taken smaller.
  Files f;
  PictureHandle p = decodePicture(halfRed(f, "wide.png", 600, 300), 300);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, (600 + kMaxShrink - 1) / kMaxShrink);
  EXPECT_EQ(p->height, (300 + kMaxShrink - 1) / kMaxShrink);
  EXPECT_EQ(p->rgba[0], 255);
  EXPECT_EQ(p->rgba[1], 0);
  EXPECT_EQ(p->rgba[3], 255);
}

TEST(DecodePicture, EachShrunkPixelIsTheRoundedAlphaWeightedMeanOfItsBlock) {
  // Noise in every channel, alpha included, at a size no block side divides: every path of
  // the shrink (pairs, odd blocks, the narrower right and bottom edges) meets the plain sum.
  Files f;
  Picture noise = noisePicture(37, 23, 12345);
  for (std::size_t i = 3; i < noise.rgba.size(); i += 64) noise.rgba[i] = 0;  // some clear
  const std::string path = (f.dir / "noise.png").string();
  ASSERT_TRUE(savePngFile(noise, path));
  for (int shrink : {2, 3, 4, 5, 8}) {
    SCOPED_TRACE(shrink);
    PictureHandle p = decodePicture(path, shrink);
    ASSERT_TRUE(p);
    for (int oy = 0; oy < p->height; ++oy)
      for (int ox = 0; ox < p->width; ++ox) {
        std::uint64_t sum[4] = {}, n = 0;
        for (int y = oy * shrink; y < std::min(noise.height, (oy + 1) * shrink); ++y)
          for (int x = ox * shrink; x < std::min(noise.width, (ox + 1) * shrink); ++x, ++n) {
            const std::uint8_t* px =
                &noise.rgba[(static_cast<std::size_t>(y) * noise.width + x) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += std::uint64_t{px[c]} * px[3];
            sum[3] += px[3];
          }
        const std::uint8_t* got = &p->rgba[(static_cast<std::size_t>(oy) * p->width + ox) * 4];
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(got[c], sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : 0) << ox << "," << oy;
        ASSERT_EQ(got[3], (sum[3] + n / 2) / n) << ox << "," << oy;
      }
  }
}

namespace {

// The picture as an interlaced (Adam7) RGBA PNG.
bool saveInterlacedPng(const Picture& p, const std::string& path) {
  // Made before the jump point, whose long jump would skip its destructor.
  std::vector<png_bytep> rows;
  for (int y = 0; y < p.height; ++y)
    rows.push_back(const_cast<png_bytep>(&p.rgba[static_cast<std::size_t>(y) * p.width * 4]));
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0 && ok;
}

}  // namespace

// An interlaced file holds the picture only once its last pass is read: shrunk, it is the same
// as the plain file.
TEST(DecodePicture, AnInterlacedPngShrinksAsThePlainOne) {
  Files f;
  const Picture noise = noisePicture(29, 19, 777);
  const std::string plain = f.save("plain.png", noise);
  const std::string interlaced = (f.dir / "interlaced.png").string();
  ASSERT_TRUE(saveInterlacedPng(noise, interlaced));
  for (int shrink : {1, 2, 3, 8}) {
    SCOPED_TRACE(shrink);
    PictureHandle a = decodePicture(plain, shrink), b = decodePicture(interlaced, shrink);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->width, a->width);
    EXPECT_EQ(b->height, a->height);
    EXPECT_TRUE(b->rgba == a->rgba);
  }
}

// The copy made of the rows as they are decoded is the one made of the decoded picture after.
TEST(DecodePicture, ASmallerCopyMadeOnTheWayIsTheOneMadeAfter) {
  Files f;
  const Picture noise = noisePicture(45, 31, 4242);
  const std::string interlaced = (f.dir / "interlaced.png").string();
  ASSERT_TRUE(saveInterlacedPng(noise, interlaced));
  const std::string jpeg = (f.dir / "grey.jpg").string();
  std::ofstream(jpeg, std::ios::binary) << jpegbytes::flat(45, 31, {77});
  for (const std::string& path : {f.save("plain.png", noise), interlaced, jpeg}) {
    for (int shrink : {1, 2, 3}) {
      for (int side : {4, 5}) {
        SCOPED_TRACE(::testing::Message() << path << ", shrink " << shrink << ", side " << side);
        SmallerCopy copy{side, nullptr};
        PictureHandle pic = decodePicture(path, shrink, nullptr, &copy);
        ASSERT_TRUE(pic && copy.picture);
        PictureHandle after = shrinkPicture(*decodePicture(path, shrink), side);
        EXPECT_EQ(copy.picture->path, path);
        EXPECT_EQ(copy.picture->width, after->width);
        EXPECT_EQ(copy.picture->height, after->height);
        EXPECT_EQ(copy.picture->fileWidth(), 45);
        EXPECT_EQ(copy.picture->opaque, after->opaque);
        EXPECT_TRUE(copy.picture->rgba == after->rgba);
      }
    }
  }
  SmallerCopy none{4, nullptr};
  EXPECT_FALSE(decodePicture((f.dir / "missing.png").string(), 1, nullptr, &none));
  EXPECT_FALSE(none.picture);
}

TEST(PictureCache, KeepsAFileAtTheSizeItIsDrawnAndDecodesItAgainLarger) {
  Files f;
  const std::string path = halfRed(f, "page.png", 64, 64);
  PictureCache cache;
  cache.setOutputScale(0.5);  // a window half the content's size
  cache.use({{path, 64, 64}});
  PictureHandle small = cache.get(path);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 32);
  EXPECT_EQ(cache.get(path), small);
  EXPECT_EQ(cache.bytes(), small->bytes());
  // Another page draws it twice as large: decoded again, at the file's own size.
  cache.use({{path, 128, 128}});
  PictureHandle large = cache.get(path);
  EXPECT_EQ(large->width, 64);
  EXPECT_EQ(small->width, 32) << "what objects hold stays as it was";
  EXPECT_EQ(cache.bytes(), large->bytes());
  // A smaller use later does not make it smaller again.
  cache.use({{path, 10, 10}});
  EXPECT_EQ(cache.get(path), large);
}

TEST(PictureCache, PrefetchedPicturesGoLastAndPrefetchingStopsAtTheBudget) {
  Files f;
  PictureCache cache;
  cache.setBudget(3 * kPictureBytes);
  cache.startWorkers(2);
  const std::string next1 = f.png("next1.png"), next2 = f.png("next2.png"),
                    next3 = f.png("next3.png");
  std::weak_ptr<const Picture> old = cache.get(f.png("old.png"));
  cache.prefetch({next1, next2, next3});
  cache.waitLoaded();
  // Room for two of the three: `old` (nobody holds it, not prefetched) went for the first.
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(cache.bytes(), 3 * kPictureBytes);
  EXPECT_EQ(cache.size(), 3u);
  // A new page: its neighbours replace the queue; pictures of the old neighbours go first.
  PictureHandle shown = cache.get(next1);
  std::weak_ptr<const Picture> stale = cache.get(next2);
  cache.prefetch({next3});
  PictureHandle fresh = cache.get(f.png("fresh.png"));
  EXPECT_TRUE(stale.expired());
  EXPECT_EQ(cache.get(next3)->path, next3);
  EXPECT_EQ(cache.size(), 3u);
}

TEST(PictureCache, PicturesSeenLaterAreDecodedAfterTheOthers) {
  Files f;
  PictureCache cache;
  cache.startWorkers(1);
  Picture large;
  large.width = large.height = 128;
  large.rgba.assign(128 * 128 * 4, 0);
  const std::string seenFirst = f.save("first.png", large), seenLater = f.png("later.png");
  // The one worker takes the jobs once both are queued: the cheaper one would come first.
  cache.prefetch({seenFirst}, {}, {seenLater});
  cache.waitLoaded();
  std::vector<std::string> order;
  for (const auto& p : cache.takePreloaded()) order.push_back(p->path);
  EXPECT_EQ(order, (std::vector<std::string>{seenFirst, seenLater}));
}

TEST(PictureCache, OverTheBudgetANewPictureLeavesWhatTheNextPagesWantLast) {
  Files f;
  PictureCache cache;
  cache.setBudget(2 * kPictureBytes);
  const std::string a = f.png("a.png"), b = f.png("b.png"), c = f.png("c.png");
  std::weak_ptr<const Picture> aCopy = cache.get(a);
  std::weak_ptr<const Picture> bCopy = cache.get(b);
  cache.prefetch({a});  // no workers: marks what is cached
  std::weak_ptr<const Picture> cCopy = cache.get(c);
  EXPECT_TRUE(bCopy.expired()) << "unwanted: goes first";
  EXPECT_FALSE(aCopy.expired()) << "wanted, though older";
  // Only wanted pictures are left to go: the one used longest ago.
  cache.prefetch({a, c});
  PictureHandle held = cache.get(f.png("d.png"));
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_TRUE(aCopy.expired()) << "the wanted one used longest ago";
  EXPECT_FALSE(cCopy.expired());
  EXPECT_EQ(cache.bytes(), 2 * kPictureBytes);
}

namespace {

// A 64 x 64 PNG of four flat quarters, so that a smaller copy still shows them.
std::string quarters(const Files& f, const std::string& name) {
  Picture p;
  p.width = p.height = 64;
  p.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* px = &p.rgba[(y * 64 + x) * 4];
      px[0] = x < 32 ? 200 : 20;
      px[1] = y < 32 ? 200 : 20;
      px[2] = 90;
      px[3] = 255;
    }
  return f.save(name, p);
}

constexpr std::size_t kSmallerCopyBytes = 16 * 16 * 4;

}  // namespace

TEST(PictureSmallerCopies, ASmallerCopyIsTheMeanOfItsBlocksOfTheSameFile) {
  Files f;
  PictureHandle full = decodePicture(quarters(f, "q.png"));
  ASSERT_TRUE(full);
  PictureHandle small = shrinkPicture(*full, 4);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 16);
  EXPECT_EQ(small->fileWidth(), 64) << "drawn where the file is";
  EXPECT_TRUE(small->opaque);
  EXPECT_EQ(small->rgba[0], 200);
  EXPECT_EQ(small->rgba[(15 * 16 + 15) * 4 + 1], 20);
  PictureHandle odd = shrinkPicture(*full, 5);
  EXPECT_EQ(odd->width, 13) << "a last narrower block";
}

// A page whose picture went, but not its smaller copy, gets a copy of its own at once; once the
// picture is decoded again and sharpened, everything holding that copy draws the picture.
TEST(PictureSmallerCopies, ASmallerCopyIsGivenAtOnceAndDrawsThePictureOnceSharpened) {
  Files f;
  PictureCache cache;
  cache.setSmallerCopies(true);
  const std::string path = quarters(f, "q.png");
  std::weak_ptr<const Picture> first = cache.get(path);
  EXPECT_TRUE(first.expired() || cache.bytes() == kPictureBytes + kSmallerCopyBytes);
  cache.setBudget(kSmallerCopyBytes);  // the picture goes (nobody holds it), its copy stays
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(cache.bytes(), kSmallerCopyBytes);

  PictureHandle given = cache.get(path);
  ASSERT_TRUE(given);
  EXPECT_TRUE(given->smallerCopy);
  EXPECT_EQ(given->width, 16);
  EXPECT_EQ(cache.get(path), given) << "one copy for every holder";
  auto image = std::make_shared<Image>(given, 64, 64);
  const PictureHandle copy = drawListOf(*image).at(0).picture;
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, given) << "it draws the copy itself";
  EXPECT_TRUE(copy->smallerCopy);
  EXPECT_EQ(copy->width, 16);

  // Workers from here on: one done before the holders above would give them the picture.
  cache.setBudget(0);
  cache.startWorkers(1);
  cache.preload({path});
  cache.waitLoaded();
  const auto decoded = cache.takePreloaded();
  ASSERT_EQ(decoded.size(), 1u);
  cache.sharpen(decoded[0]);
  const DrawItem item = drawListOf(*image).at(0);
  EXPECT_EQ(item.picture, decoded[0]);
  EXPECT_EQ(item.srcW, 64) << "the whole of the picture, not of the copy";
  EXPECT_EQ(cache.get(path), decoded[0]) << "later holders get the picture itself";
}

// A smaller copy decoded ahead is handed on for upload as a picture is; the one given out of it
// draws the copy itself, whose texture is made, so that the page turned to uploads nothing.
TEST(PictureSmallerCopies, ACopyDecodedAheadIsHandedOnAndItsStandInDrawsIt) {
  Files f;
  PictureCache cache;
  cache.setSmallerCopies(true);
  cache.setBudget(kPictureBytes);
  cache.startWorkers(1);
  const std::string a = quarters(f, "a.png");
  cache.prefetch({}, {a});
  cache.waitLoaded();
  EXPECT_FALSE(cache.loading());
  const auto ahead = cache.takePreloaded();
  ASSERT_EQ(ahead.size(), 1u);
  EXPECT_EQ(ahead[0]->width, 16);
  EXPECT_TRUE(ahead[0]->smallerCopy);
  PictureHandle copy = cache.get(a);
  ASSERT_TRUE(copy->smallerCopy);
  EXPECT_NE(copy, ahead[0]);
  EXPECT_EQ(drawListOf(Image(copy, 64, 64)).at(0).picture, ahead[0]);
  cache.waitLoaded();
}

// The next pages' pictures that find no room, and those of pages without room at all, are
// decoded as smaller copies, which are kept as long as their files are wanted.
TEST(PictureSmallerCopies, WhatFindsNoRoomIsDecodedAsASmallerCopy) {
  Files f;
  PictureCache cache;
  cache.setSmallerCopies(true);
  cache.setBudget(kPictureBytes + 3 * kSmallerCopyBytes);
  cache.startWorkers(2);
  const std::string a = quarters(f, "a.png"), b = quarters(f, "b.png"), c = quarters(f, "c.png");
  cache.prefetch({a, b}, {c});
  cache.waitLoaded();
  // The copies come after the pictures, on their own: waited for by what they weigh.
  for (int i = 0; i < 500 && cache.bytes() < kPictureBytes + 3 * kSmallerCopyBytes; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(cache.bytes(), kPictureBytes + 3 * kSmallerCopyBytes)
      << "one picture, the copy made with it, and copies of the other two";
  PictureHandle copy = cache.get(c);  // first: its picture is decoded from now on
  EXPECT_TRUE(copy->smallerCopy);
  for (const std::string& p : {a, b}) EXPECT_TRUE(cache.get(p)) << p;
  cache.waitLoaded();
}

// Over their share, the copies of files the next pages want outlast those of files nobody
// wants, though made earlier and with the pictures themselves gone.
TEST(PictureSmallerCopies, ACopyOfAFileTheNextPagesWantOutlastsOneNobodyWants) {
  Files f;
  PictureCache cache;
  cache.setSmallerCopies(true);
  const std::string wanted = quarters(f, "wanted.png"), unwanted = quarters(f, "unwanted.png");
  std::weak_ptr<const Picture> first = cache.get(wanted);
  first = cache.get(unwanted);  // nobody holds them: both copies are made as they are decoded
  cache.prefetch({wanted});     // no workers: marks what is cached
  cache.setBudget(16 * kSmallerCopyBytes);  // an eighth of it holds both copies
  EXPECT_EQ(cache.bytes(), 64 * 64 * 4 + 2 * kSmallerCopyBytes)
      << "the picture nobody wants went; the copies in their share are besides the budget";
  cache.setBudget(kSmallerCopyBytes);  // the copies are over their share now
  EXPECT_EQ(cache.bytes(), kSmallerCopyBytes);
  PictureHandle copy = cache.get(wanted);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->smallerCopy) << "its copy stayed";
}
