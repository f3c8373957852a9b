// The Readme family (`readmeAction`): a sound read once, the next page, a sentence read along.
#pragma once

#include "engine/scene/display.h"
#include "engine/sound/audio.h"
#include "folio/extlib/sync_sound.h"
#include "folio/modules.h"

namespace folio {

class Runtime;

class ReadmeFamily : public Module {
 public:
  explicit ReadmeFamily(Runtime& rt) : rt_(rt) {}
  void playReadMe(const engine::SoundHandle& sound, int channel);
  void readMe(int currentPage);
  void playSync(const engine::SoundHandle& sentence, const SyncSound::Line& line,
                const engine::DisplayHandle& button);

 private:
  Runtime& rt_;
};

}  // namespace folio
