// Where a page draws its pictures at most: the size the cache keeps them at.
#include <gtest/gtest.h>

#include <map>

#include "folio/page_files.h"

namespace {

folio::Layer image(const std::string& object, std::optional<double> scale) {
  return {object + "_image_", folio::ImageLayer{object + ".png", 100, 50, 0, 0, 1, scale}};
}

folio::Layer scaleTween(const std::string& object, std::optional<double> x,
                        std::optional<double> y) {
  folio::TweenLayer t;
  t.xScale = x;
  t.yScale = y;
  t.duration = 1;
  return {object + "_anim_grow", t};
}

std::map<std::string, double> widths(const folio::PageData& page) {
  std::map<std::string, double> out;
  for (const auto& u : folio::pictureUsesOf(folio::AssetFolders{"", "", "", ""}, page))
    out[u.path] = u.width;
  return out;
}

}  // namespace

TEST(PictureUses, TweensSetTheScaleAndGroupTweensMultiplyIt) {
  folio::PageData page;
  page.number = 5;
  page.layers = {
      image("still", 0.5),        // no tween: its own scale
      image("card", 0.01),        // starts tiny, a tween makes it full size
      image("shrinking", 2),      // a tween to less keeps the larger own scale
      image("flipped", -1),       // a mirrored layer counts its size
      image("member", 0.5),       // in a group that a tween doubles
      image("grownMember", 0.5),  // grows itself to 3, in the doubled group
      {"page_group_band", folio::GroupLayer{{"member", "grownMember"}}},
      scaleTween("card", 1, 1),
      scaleTween("shrinking", 0.5, std::nullopt),
      scaleTween("flipped", std::nullopt, -1.5),
      scaleTween("band", 2, 2),
      scaleTween("grownMember", 3, 3),
  };
  const auto w = widths(page);
  EXPECT_DOUBLE_EQ(w.at("still.png"), 50);
  EXPECT_DOUBLE_EQ(w.at("card.png"), 100);
  EXPECT_DOUBLE_EQ(w.at("shrinking.png"), 200);
  EXPECT_DOUBLE_EQ(w.at("flipped.png"), 150);
  EXPECT_DOUBLE_EQ(w.at("member.png"), 100);
  EXPECT_DOUBLE_EQ(w.at("grownMember.png"), 600);
}
