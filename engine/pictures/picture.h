// Decoded pictures, shared by every object that shows the same file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_service.h"
#include "engine/assets/memory_room.h"
#include "engine/base/system.h"
#include "engine/pictures/picture_sizes.h"

namespace engine {

// RGBA8 pixels, row by row, possibly fewer than the file holds (see decodePicture). A picture
// holds its pixels, or it let them go once a renderer's texture held them (decoded from a file,
// they can be decoded again: PictureCache::uploaded, pixelsAgain). Nothing of a renderer is
// kept here: a renderer keeps its textures by the picture they show.
struct Picture {
  std::string path;
  int width = 0;
  int height = 0;
  int sourceWidth = 0;  // the file's pixels; 0 when the picture was not decoded from a file
  int sourceHeight = 0;
  // Every pixel's alpha is 255 (known when decoded; false when not looked at).
  bool opaque = false;
  // A smaller copy of a file's picture, shown in place of it until it is ready (a CopyGivenOut
  // shows it): drawn for a few frames only.
  bool smallerCopy = false;
  // Emptied by the picture cache alone, once a texture holds them (PictureCache::uploaded).
  mutable std::vector<std::uint8_t> rgba;
  enum class Pixels { held, released };
  mutable Pixels pixels = Pixels::held;

  virtual ~Picture() = default;
  Picture() = default;
  Picture(const Picture&) = default;
  Picture(Picture&&) = default;
  Picture& operator=(const Picture&) = default;
  Picture& operator=(Picture&&) = default;

  int fileWidth() const { return sourceWidth > 0 ? sourceWidth : width; }
  int fileHeight() const { return sourceHeight > 0 ? sourceHeight : height; }
  std::size_t bytes() const { return static_cast<std::size_t>(width) * height * 4; }
  // Its pixels went to a renderer's texture (PictureCache::uploaded).
  bool pixelsReleased() const { return pixels == Pixels::released; }
  // Whether `rgba` holds every pixel, to be read or uploaded.
  bool holdsPixels() const { return pixels == Pixels::held && rgba.size() >= bytes(); }
};

using PictureHandle = std::shared_ptr<const Picture>;

// What the picture cache gives for a file whose picture is not ready while a smaller copy of it
// is: it shows the copy, and once the picture itself can be drawn (PictureCache::sharpen), the
// picture, which it then holds for as long as it is held. Its size is the copy's.
class CopyGivenOut final : public Picture {
 public:
  explicit CopyGivenOut(PictureHandle copy);
  // What is drawn for it now.
  const PictureHandle& shown() const { return sharper_ ? sharper_ : copy_; }
  bool sharpened() const { return sharper_ != nullptr; }
  // On the thread that draws.
  void sharpen(PictureHandle picture) const { sharper_ = std::move(picture); }

 private:
  PictureHandle copy_;
  mutable PictureHandle sharper_;
};

// What to draw for a picture: for a smaller copy, what it shows.
inline const PictureHandle& sharpest(const PictureHandle& p) {
  if (p && p->smallerCopy)
    if (const auto* s = dynamic_cast<const CopyGivenOut*>(p.get())) return s->shown();
  return p;
}

// Workers for decoding pictures, from the cores the process may use: those left once drawing
// has its own.
int pictureDecodeThreads();

// The largest block that decodePicture takes for one pixel; a larger shrink is taken as this.
constexpr int kMaxShrink = 256;

// Decodes a PNG or JPEG file; nullptr when it cannot be, and then `why`, when given, says so:
// "refused: ..." (what the file says of itself is more than the book takes, or it is not a
// picture), "cannot be decoded: ..." (cut short, of a kind the decoder does not take, no memory
// for it) or "cannot be read: ...". With `shrink` n > 1 every n x n block of the file becomes
// one pixel (their mean), so the picture is ceil(w / n) x ceil(h / n). Files are decoded row by
// row straight into that buffer; with `copy` given, the copy it asks for is made of those rows.
struct SmallerCopy;
PictureHandle decodePicture(const std::string& path, int shrink = 1, std::string* why = nullptr,
                            SmallerCopy* copy = nullptr);

// A copy to make while a picture is decoded: what shrinkPicture(picture, side) would make of it,
// without a second pass over its pixels. Left empty when the picture is not decoded.
struct SmallerCopy {
  int side = 1;
  PictureHandle picture;
};

// A copy in which every `side` x `side` block of the picture is one pixel (their mean), of the
// same file.
PictureHandle shrinkPicture(const Picture& picture, int side);

// Whether every pixel's alpha is 255 (RGBA8 pixels).
bool allOpaque(const std::uint8_t* rgba, std::size_t bytes);

// Writes the picture as an RGBA PNG file by the rules of writeFile; fails, saying why, when the
// picture is empty or the file cannot be written.
WriteResult savePngFile(const Picture& picture, const std::string& path,
                        WriteTo to = WriteTo::namedFile);

// Pixels along a side of `side` file pixels when each block of `shrink` becomes one.
inline int shrunkSide(int side, int shrink) {
  return (side + shrink - 1) / shrink;
}

// The largest block that still leaves at least `wantW` x `wantH` pixels of a w x h file
// (1 when nothing is wanted), kMaxShrink at most.
int shrinkFor(int width, int height, double wantW, double wantH);

// Whether a block of `shrink` makes a fileW x fileH file exactly w x h pixels.
inline bool shrinkGives(int shrink, int fileW, int fileH, int w, int h) {
  return shrink >= 1 && shrunkSide(fileW, shrink) == w && shrunkSide(fileH, shrink) == h;
}

// Where a page draws a file: its largest size on the content area, in content units.
struct PictureUse {
  std::string path;
  double width = 0, height = 0;
};

// One decoded copy per file; a file that failed is tried again next time. Pictures are one
// kind of asset of an AssetService, which queues, decodes, weighs and trims them with the
// sounds; this keeps what only pictures have: the size each file is drawn at.
// By default everything stays for the whole run, at full size, and preloads decode at once,
// which keeps the headless backend deterministic. The real program starts worker threads,
// sets a budget and the output's size.
class PictureCache : private AssetKind {
 public:
  // With a service of its own, or with one shared with other kinds (which must outlive it).
  PictureCache();
  explicit PictureCache(AssetService& service);
  ~PictureCache() override;
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture of a file, at the size its uses ask. A file that a worker is decoding is
  // waited for, not decoded twice; one decoded smaller than now needed is decoded again.
  PictureHandle get(const std::string& path);

  // Decodes files ahead of use (a page's files before its scene is shown): on the workers when
  // they run, else here and now. They come before any prefetch.
  void preload(const std::vector<std::string>& paths);
  // Files that pages the shown one leads to will need: they replace what was queued for
  // prefetching before, and are kept over other unheld pictures. Only the workers decode
  // them, cheapest first by the pixels their headers told; without workers this only marks
  // them. With smaller copies on, the workers then decode smaller copies of `smallerCopiesOnly`,
  // files of pages for which there is no room. `later` are wanted as `paths` are, and decoded after
  // them (what the pages show later).
  void prefetch(const std::vector<std::string>& paths,
                const std::vector<std::string>& smallerCopiesOnly = {},
                const std::vector<std::string>& later = {});
  // Decodes preloads on `count` more workers of the service from now on; only the first call
  // counts.
  void startWorkers(int count);
  // True while a preload or prefetch waits or decodes, smaller copies too.
  bool loading() const;
  void waitLoaded();
  // Pictures that workers decoded since the last call and that are still cached, for the main
  // thread to upload; then the smaller copies decoded so, which their smaller copies show.
  std::vector<PictureHandle> takePreloaded();
  // Work for a thread that waits in get() for a worker's picture, done without any lock: it
  // is told the file and the size its picture will have (0 x 0 until known), and returns
  // whether more may be left. The window uploads pictures decoded meanwhile.
  using WaitWork = std::function<bool(const std::string& path, int width, int height)>;
  void setWhileWaiting(WaitWork work);

  // With smaller copies on, a copy `kSmallerCopySide` times smaller is kept of every picture
  // decoded, and the workers decode such copies of what the next pages want when there is no room
  // for the pictures themselves: they cost a sixteenth. A page whose picture is not ready is then
  // given a smaller copy showing the copy at once, which `sharpen` later points at the picture
  // itself.
  static constexpr int kSmallerCopySide = 4;
  void setSmallerCopies(bool on);
  bool smallerCopiesOn() const;
  // A decoded picture, once it can be drawn (its texture made): the smaller copy of its file, if
  // one is held, shows it from now on. On the thread that draws.
  void sharpen(const PictureHandle& picture);

  // A picture's texture holds its pixels now: one decoded from a file (a file's picture, a
  // smaller copy) lets them go, to be decoded again should the texture be lost;
  // others (drawn text, made in memory) keep them. On the thread that draws.
  void uploaded(const Picture& picture);
  // The pixels of a picture that let them go, decoded again from its file as they were, at its
  // size; none when the file no longer gives them.
  PictureHandle pixelsAgain(const Picture& picture) const;

  // Output pixels per content unit (0: pictures at the files' own size). A file is kept at the
  // smallest size that gives each output pixel a pixel of its own where it is drawn largest.
  void setOutputScale(double pixelsPerUnit);
  double outputScale() const;
  // The output pixels a file is drawn at where it is drawn largest; none while its uses or the
  // output's scale are unknown.
  std::optional<std::pair<double, double>> drawnSize(const std::string& path) const;
  // Records where files are drawn; a file's largest use so far counts.
  void use(const std::vector<PictureUse>& uses);
  // The bytes a file of that size takes once decoded at the size its uses ask.
  std::size_t keptBytes(const std::string& path, const PictureFileSize& file) const;
  // The files' sizes, as their headers told them (decoding tells them too).
  PictureSizes& sizes() { return sizes_; }

  // The service's budget, for every kind it holds (0: no limit); see AssetService::setBudget.
  void setBudget(std::size_t bytes);

  std::size_t size() const;
  // Bytes of decoded pixels, smaller copies too.
  std::size_t bytes() const;
  void clear();

 private:
  AssetProbe probe(const std::string& path, bool ahead) override;
  AssetDecoded decode(const std::string& path, const AssetProbe& probe) override;
  bool serves(const std::string& path, const void* value) override;

  // Smaller copies, decoded from the file when the next pages' pictures find no room.
  class SmallerCopies : public AssetKind {
   public:
    explicit SmallerCopies(PictureCache& cache) : cache_(cache) {
      trimRank = 3;  // last: they are small and save a wait
    }
    AssetProbe probe(const std::string& path, bool ahead) override;
    AssetDecoded decode(const std::string& path, const AssetProbe& probe) override;

   private:
    PictureCache& cache_;
  };
  void registerKinds();
  // How the file will be decoded for its uses: the block side, 1 for the file's own size.
  int planFor(const std::string& path, const PictureFileSize& size) const;
  PictureHandle smallerCopyFor(const std::string& path, const PictureHandle& kept);

  // The size the picture is wanted at on the output, in pixels; none for the file's own size.
  std::optional<std::pair<double, double>> wantedLocked(const std::string& path) const;
  bool tooSmallLocked(const Picture& p) const;

  std::unique_ptr<AssetService> own_;
  AssetService& service_;
  AssetService::Kind kind_;
  SmallerCopies smallerCopies_{*this};
  AssetService::Kind smallerCopyKind_ = -1;
  // Guards the uses, the output scale and the wait work; never held while calling the service.
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<double, double>> uses_;
  double outputScale_ = 0;
  WaitWork whileWaiting_;
  bool started_ = false;
  bool smallerCopiesOn_ = false;
  // Smaller copies given out, by file, until sharpened; only their holders keep them.
  std::map<std::string, std::weak_ptr<const CopyGivenOut>> smallerCopiesGiven_;
  PictureSizes sizes_;
};

}  // namespace engine
