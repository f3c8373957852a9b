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

// Every user of a page's files (decoding, decoding ahead, the asset generator, the benchmark)
// reads them from one list: each kind under its folder, a key's pressed picture after its own,
// a button that takes another object's taps naming none.
TEST(LayerFiles, EachKindOfLayerNamesItsFilesInLayerOrder) {
  folio::PageData page;
  page.number = 7;
  folio::ButtonLayer key{.variant = folio::ButtonLayer::Variant::Key,
                         .image = {.file = "key.png", .width = 40, .height = 30},
                         .pressedFile = "key-down.png"};
  folio::ButtonLayer binding{.variant = folio::ButtonLayer::Variant::Binding, .object = "x"};
  page.layers = {
      image("still", 0.5),
      {"k_button_play", key},
      {"b_button_play", binding},
      {"s_spritesheet_",
       folio::SpriteLayer{.sheet = "sheet.png", .sheetWidth = 9, .sheetHeight = 3}},
      {"tune", folio::SoundLayer{.file = "tune.mp3"}},
  };
  std::vector<std::string> got;
  for (const auto& f : folio::layerFiles(page))
    got.push_back(std::string(folio::assetDir(f.kind)) + *f.file + (f.pressed ? " pressed" : "") +
                  " " + std::to_string(static_cast<int>(f.width)));
  EXPECT_EQ(got,
            (std::vector<std::string>{"assets/images/still.png 100", "assets/images/key.png 40",
                                      "assets/images/key-down.png pressed 40",
                                      "assets/sprites/sheet.png 9", "assets/audios/tune.mp3 0"}));
  EXPECT_EQ(
      folio::picturesOf(folio::AssetFolders{"", "", "i/", "s/"}, page),
      (std::vector<std::string>{"i/still.png", "i/key.png", "i/key-down.png", "s/sheet.png"}));
}

// The shown page's pictures are decoded in the order a child first sees them: at full size
// first, the largest of them first (the page is sharp when the last is done), then those parked
// at a quarter of their size or less (whose smaller copy shows them as well) and a key's pressed
// picture, in layer order.
TEST(LayerFiles, PicturesSeenAtFullSizeComeFirstTheLargestFirst) {
  folio::PageData page;
  page.number = 8;
  folio::ButtonLayer key{.variant = folio::ButtonLayer::Variant::Key,
                         .image = {.file = "key.png", .width = 40, .height = 30},
                         .pressedFile = "key-down.png"};
  folio::Layer parkedTwin = image("twin", 0.01);
  parkedTwin.name = "twinParked_image_";
  page.layers = {
      image("card", 0.01),  // parked small until it flies
      image("quarter", 0.25),
      {"k_button_play", key},
      parkedTwin,  // the same file as the next one, which shows it whole
      image("twin", 1),
      image("still", std::nullopt),
      {"s_spritesheet_",
       folio::SpriteLayer{.sheet = "sheet.png", .sheetWidth = 9, .sheetHeight = 3, .scale = 0.5}},
  };
  engine::PictureSizes sizes;
  sizes.tell("s/sheet.png", engine::PictureFileSize{300, 200});
  sizes.tell("i/still.png", engine::PictureFileSize{100, 50});
  sizes.tell("i/card.png", engine::PictureFileSize{900, 900});  // parked: after, however large
  sizes.tell("i/key.png", std::nullopt);                        // unknown: weighs nothing
  sizes.tell("i/twin.png", std::nullopt);
  EXPECT_EQ(folio::picturesByFirstSight(folio::AssetFolders{"", "", "i/", "s/"}, page, sizes),
            (std::vector<std::string>{"s/sheet.png", "i/still.png", "i/key.png", "i/twin.png",
                                      "i/card.png", "i/quarter.png", "i/key-down.png"}));
}
