// `syncSound`, the read-along: a sentence shown as words that light up while its sound plays.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/display.h"
#include "engine/scene/text.h"
#include "engine/scene/timers.h"
#include "engine/scene/tween.h"
#include "engine/sound/audio.h"
#include "folio/modules.h"
#include "folio/page_data.h"

namespace folio {

class Runtime;

class SyncSound : public Module {
 public:
  explicit SyncSound(Runtime& rt) : rt_(rt) {}

  // A word of a line with the function its trigger calls.
  struct LineWord {
    SentenceWord word;
    std::function<void()> trigger;
  };
  using Line = std::vector<LineWord>;

  // A shown word: its text, its highlight and, with word touch, its own sound.
  struct Word {
    std::shared_ptr<engine::Text> text, activeText;
    std::function<void()> trigger;
    engine::SoundHandle snd;
    int id = 0;
    double dur = 0;
    std::string fil;
  };

  // What a talk button holds once its sentence is built.
  struct Sentence {
    engine::SoundHandle sentence;
    Line line;
    double soundLength = 0;  // the last word's end
    std::vector<std::shared_ptr<Word>> text;
    double oriAlpha = 1;
    engine::WeakDisplay animation;  // a group whose children are the frames
  };

  struct Built {
    engine::DisplayHandle button;
    engine::GroupHandle group;
  };

  // The sentence block; the caller puts the group where it belongs. `sentence` and `button` may
  // be absent: a block without them shows its words only.
  Built addSentence(const SentenceOptions& options, const engine::DisplayHandle& button,
                    const engine::SoundHandle& sentence, Line line);
  void saySentence(const engine::SoundHandle& sentence, const Line& line,
                   const engine::DisplayHandle& button);
  void pauseRead2Me();
  void resumeRead2Me();
  bool speakWord(Word& word);
  bool touchSentence(engine::DisplayObject& button);

  // The sentence a talk button holds, if it has one.
  Sentence* sentenceOf(const engine::DisplayObject& button);
  // The sound key of a word's file.
  static std::string soundKey(const std::string& file);

  int channel = 32;
  double delayMs = 0;
  double volume = 1;
  static constexpr double kLead = 100, kTrail = 100;
  // How long the block takes to appear when its timer fires.
  static constexpr double kAppearMs = 250;

 private:
  using Started = std::variant<engine::TransitionHandle, engine::TimerHandle>;
  // The button's return, word highlights, triggers and the animation of one reading, from the
  // start of its sound; each one started is passed to `keep`.
  void read(const engine::DisplayHandle& button, Sentence* s, const Line& line,
            const std::function<void(Started)>& keep);
  // An automatic reading waits for its delay.
  bool readingDue() const;
  engine::TransitionHandle fade(const engine::DisplayHandle& obj, double alpha, double time,
                                double delay);
  void animate(Sentence& s);

  Runtime& rt_;
  std::map<const engine::DisplayObject*, std::pair<engine::WeakDisplay, Sentence>> sentences_;
  std::vector<Started> reading_;  // the last automatic reading
  engine::TimerHandle due_;       // its delay
  engine::WeakDisplay dueButton_;
};

}  // namespace folio
