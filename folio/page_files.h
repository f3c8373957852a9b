// The files a page's layers name, and the pages it leads to: what to decode before and ahead.
#pragma once

#include <string>
#include <vector>

#include "engine/pictures/picture.h"
#include "folio/page_data.h"

namespace folio {

class Runtime;

// The book's asset folders as the start routine sets them, under the resource folder.
inline constexpr const char* kImgDir = "assets/images/";
inline constexpr const char* kSpriteDir = "assets/sprites/";
inline constexpr const char* kAudioDir = "assets/audios/";

// One file that a layer names, as the layer names it (under its folder).
struct LayerFile {
  enum class Kind { Picture, Sheet, Sound };
  Kind kind;
  const Layer* layer;
  const std::string* file;
  // Pictures and sheets: the size the layer gives them on the content area (a sheet's own
  // units, 0 when it has none) and the layer's own scale.
  double width = 0, height = 0;
  std::optional<double> scale{};
  bool pressed = false;  // the pressed picture of a key button
};
// Every file the page's layers name, in layer order, a button's picture before its pressed one;
// names left empty are listed too.
std::vector<LayerFile> layerFiles(const PageData& page);
// The folder of a kind of file under the resource folder, with its closing slash.
const char* assetDir(LayerFile::Kind kind);

// Where picture files are read from: the image and sprite folders under the resource folder, a
// file the resource folder lacks from the placeholders' (engine::resourcePath).
struct AssetFolders {
  std::string resources;     // empty: the paths stay relative
  std::string placeholders;  // empty: none
  std::string images = kImgDir, sprites = kSpriteDir;
  std::string image(const std::string& file) const;
  std::string sprite(const std::string& file) const;
};
AssetFolders assetFolders(const Runtime& rt);

// Picture files of the layers, each once, in layer order.
std::vector<std::string> picturesOf(const AssetFolders& folders, const PageData& page);
std::vector<std::string> picturesOf(const Runtime& rt, const PageData& page);
// The files of picturesOf that a layer shows at first at more than a quarter of their size, and
// the others (parked small, a key's pressed picture), each in layer order.
struct FirstSight {
  std::vector<std::string> first, later;
};
FirstSight picturesBySight(const AssetFolders& folders, const PageData& page);
// The files of picturesOf, those a layer shows at first at more than a quarter of their size
// first, the largest of them (in pixels) first; the others after, in layer order.
std::vector<std::string> picturesByFirstSight(const AssetFolders& folders, const PageData& page,
                                              engine::PictureSizes& sizes);
// Where the page draws each picture file at most: its size on the content area, times the
// larger of the layer's scale and the scales its tweens go to, times what tweens of its
// groups make of them.
std::vector<engine::PictureUse> pictureUsesOf(const AssetFolders& folders, const PageData& page);
std::vector<engine::PictureUse> pictureUsesOf(const Runtime& rt, const PageData& page);
// Sound files of the sound layers, each once.
std::vector<std::string> soundsOf(const Runtime& rt, const PageData& page);
// The picture and sound files of the page's layers, relative to the resource folder, each once.
std::vector<std::string> filesOf(const PageData& page);
// The pages the page's commands go to, each once, in the order they are named.
std::vector<int> linkedPages(const PageData& page);

// Records where the page draws its pictures and decodes them and its sounds before the page is
// built.
void preparePage(Runtime& rt, const PageData& page);
// Queues for decoding ahead what the pages the shown page leads to need, in place of what was
// queued for the page before: where the room does not hold it all, the files they show at first
// before the others, the largest first, and smaller copies of the rest.
void prefetchAround(Runtime& rt, const PageData& shown);

}  // namespace folio
