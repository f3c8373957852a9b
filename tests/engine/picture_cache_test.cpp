// The picture cache: one decoded copy per file, preloads on workers, and a memory budget.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/headless/raster.h"
#include "engine/picture.h"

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
    const std::string path = (dir / name).string();
    EXPECT_TRUE(headless::savePng(p, path));
    return path;
  }
};

constexpr std::size_t kPictureBytes = 64 * 64 * 4;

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
