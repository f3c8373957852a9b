/*
 * Passes each read-along request on to the part that does the work: a sound to the engine's audio,
 * the rest to modules looked up by name at each call. An empty sound handle plays nothing.
 */
#include "folio/actions/readme_family.h"

#include "folio/actions/action_library.h"
#include "folio/runtime.h"

namespace folio {

void ReadmeFamily::playReadMe(const engine::SoundHandle& sound, int channel) {
  if (sound) rt_.engine.audio().play(channel, sound, 0);
}

void ReadmeFamily::readMe(int currentPage) {
  rt_.modules.require<ActionLibrary>("commands/folio/actionCommand")->autoPlay(currentPage);
}

void ReadmeFamily::playSync(const engine::SoundHandle& sentence, const SyncSound::Line& line,
                            const engine::DisplayHandle& button) {
  rt_.modules.require<SyncSound>("extlib/syncSound")->saySentence(sentence, line, button);
}

}  // namespace folio
