// Sound layers: load once, start by themselves at show or after a delay, stop their channel when
// the page hides, release by policy when it is destroyed.
#include "folio/layers/kinds.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class SoundLayerModule : public LayerModule {
 public:
  SoundLayerModule(Runtime& rt, std::string key, SoundLayer d)
      : rt_(rt), key_(std::move(key)), data_(std::move(d)) {}

  void localPos(PageUI& ui) override {
    auto& sounds = ui.allAudios.sounds;
    if (!sounds.count(key_)) {
      // Streams are decoded whole too: one mixer for every sound.
      if (auto s =
              rt_.engine.audio().load(rt_.resourcePath(rt_.app.audioDir + data_.file), data_.file))
        sounds[key_] = s;
    }
    auto it = sounds.find(key_);
    if (it == sounds.end()) return;
    ui.allAudios.kAutoPlay = std::max(ui.allAudios.kAutoPlay, it->second->lengthMs);
    if (data_.release != SoundLayer::Release::Always) ui.allAudios.flags[flagKey()] = 0;
  }

  void didShow(PageUI& ui) override {
    PageUI* page = &ui;
    switch (data_.start) {
      case SoundLayer::Start::None:
        return;
      case SoundLayer::Start::AtShow:
        start(*page);
        return;
      case SoundLayer::Start::AfterDelay:
        rt_.app.startTimer(data_.timerName, data_.delayMs, [this, page] { start(*page); });
        return;
    }
  }

  void toDispose(PageUI&) override {
    if (rt_.engine.audio().inUse(data_.stopChannel)) rt_.engine.audio().stop(data_.stopChannel);
  }

  void toDestroy(PageUI& ui) override {
    auto& sounds = ui.allAudios.sounds;
    auto it = sounds.find(key_);
    if (data_.release == SoundLayer::Release::Always) {
      if (it != sounds.end()) {
        rt_.engine.audio().release(it->second);
        sounds.erase(it);
      }
      return;
    }
    // Only a start of the layer's own sets the flag, so "never" keeps its sound.
    int& flag = ui.allAudios.flags[flagKey()];
    if (flag != 0) {
      if (it != sounds.end()) {
        rt_.engine.audio().release(it->second);
        sounds.erase(it);
      }
      flag = 0;
    }
  }

 private:
  std::string flagKey() const { return key_ + "x9"; }

  void start(PageUI& ui) {
    auto& audio = rt_.engine.audio();
    audio.setVolume(data_.stopChannel, data_.volume);
    auto it = ui.allAudios.sounds.find(key_);
    if (it == ui.allAudios.sounds.end()) return;
    int ch = audio.play(data_.stopChannel, it->second, data_.loops, data_.fadeInMs);
    if (data_.release == SoundLayer::Release::IfStarted) ui.allAudios.flags[flagKey()] = ch;
  }

  Runtime& rt_;
  std::string key_;
  SoundLayer data_;
};

}  // namespace

std::shared_ptr<LayerModule> makeSoundLayer(Runtime& rt, const std::string& key,
                                            const SoundLayer& d) {
  return std::make_shared<SoundLayerModule>(rt, key, d);
}

}  // namespace folio
