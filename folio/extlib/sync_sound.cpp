/*
 * Builds a block of words with an optional talk button, then times highlights, triggers and button
 * fades against the sentence's sound. `addSentence` files each sentence under its button, where a
 * tap (`touchSentence`) or an automatic reading (`saySentence`) finds it again; both hand over to
 * `read` once the sound is started. Sentences and single words share one channel, so a reading is
 * turned away while that channel is in use. The automatic reading also records what it starts in
 * `reading_`, which pausing and resuming walk through. Times are in milliseconds.
 */
#include "folio/extlib/sync_sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/format.h"
#include "folio/runtime.h"

namespace folio {

namespace {

// Maps 0 to 255 onto 0 to 1, always opaque: 51 becomes 0.2.
engine::Color color255(const Rgb255& c) {
  return {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1};
}

// Only the frame k (from 1) of an animated group shows.
void showFrame(engine::Group& g, std::size_t k) {
  // A k of 0 or beyond the last child hides them all.
  for (std::size_t i = 0; i < g.numChildren(); ++i) g.children()[i]->isVisible = i + 1 == k;
}

}  // namespace

// Drops apostrophes, full stops, commas and spaces and lowers the rest, so "Don't stop." gives
// "dontstop". A name made only of dropped characters gives an empty key, which `addSentence` takes
// as no sound.
std::string SyncSound::soundKey(const std::string& file) {
  std::string key;
  for (char c : file) {
    if (c == '\'' || c == '.' || c == ',' || c == ' ') continue;
    // `std::tolower` is undefined for negative values, which a plain `char` can hold for bytes
    // above 127.
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

// The map is keyed by address, and an address can be used again after a button is gone; the weak
// handle tells the two apart. The pointer returned points into the map and lasts only as long as
// the entry.
SyncSound::Sentence* SyncSound::sentenceOf(const engine::DisplayObject& button) {
  auto it = sentences_.find(&button);
  if (it == sentences_.end()) return nullptr;
  if (it->second.first.lock().get() != &button) {  // a new object where an old one was
    sentences_.erase(it);
    return nullptr;
  }
  return &it->second.second;
}

// A null object gives a null handle, so callers can pass a weak handle's `lock()` straight in.
engine::TransitionHandle SyncSound::fade(const engine::DisplayHandle& obj, double alpha,
                                         double time, double delay) {
  if (!obj) return nullptr;
  engine::TransitionSpec spec;
  spec.to[engine::Prop::Alpha] = alpha;
  spec.time = time;
  spec.delay = delay;
  return rt_.engine.transitions().to(obj, std::move(spec));
}

SyncSound::Built SyncSound::addSentence(const SentenceOptions& o,
                                        const engine::DisplayHandle& button,
                                        const engine::SoundHandle& sentence, Line line) {
  std::erase_if(sentences_, [](const auto& entry) { return entry.second.first.expired(); });
  // These settings belong to the module, not to the sentence: the last value given applies to
  // every later reading, also of sentences built before. The delay comes in seconds, so 2 is kept
  // as 2000.
  if (o.channel) channel = static_cast<int>(*o.channel);
  if (o.delay) delayMs = *o.delay * 1000;
  if (o.volume) volume = *o.volume / 10;

  Sentence s;
  s.sentence = sentence;
  s.soundLength = line.empty() ? 0 : line.back().word.out;
  // Only a group can be animated, since its children are the frames; it rests on the first.
  if (o.talkButtonAnimation && button && button->kind() == engine::DisplayObject::Kind::Group) {
    s.animation = button;
    showFrame(static_cast<engine::Group&>(*button), 1);
  }

  auto group = rt_.engine.newGroup();
  group->anchorChildren = true;

  // The words, from x0 onwards (or leftwards), one text line below the other after a newline.
  const double b = o.buttonInclude && button ? button->boundsInParent().width() : 0;
  const double x0 = o.x + o.padding + b;
  const double y0 = o.y + o.padding + o.fontOffset;
  const double lineHeight = o.fontSize * 1.33, gap = o.fontSize / 5;
  const bool leftToRight = o.readDir == "leftToRight";
  double offset = 0, lineY = y0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const SentenceWord& w = line[i].word;
    auto word = std::make_shared<Word>();
    word->trigger = line[i].trigger;
    word->text = engine::newText(w.name, o.font, o.fontSize);
    word->activeText = engine::newText(w.name, o.font, o.fontSize);
    word->text->color = color255(o.fontColor);
    word->activeText->color = color255(o.fontColorHi);
    // The highlight lies exactly over the plain word and starts invisible, so lighting a word up
    // is only a fade of its alpha.
    word->activeText->alpha = 0;
    for (const auto& t : {word->text, word->activeText}) {
      // Leftward text hangs from its right edge, so that `offset` counts from x0 in both
      // directions.
      t->anchorX = leftToRight ? 0 : 1;
      t->anchorY = 0;
      t->x = leftToRight ? x0 + offset : x0 - offset;
      t->y = lineY;
      group->insert(t);
    }
    if (o.wordTouch) {
      // Every word answers a tap, so that one without a sound says so.
      const std::string key = soundKey(w.file);
      if (!key.empty()) {
        // Key "cat" with language "en" loads "en_cat.mp3", and without a language "cat.mp3".
        const std::string file = (o.lang.empty() ? key : o.lang + "_" + key) + ".mp3";
        word->snd = rt_.engine.audio().load(rt_.resourcePath(rt_.app.audioDir + file), file);
      }
      word->id = static_cast<int>(i) + 1;
      word->dur = w.dur;
      word->fil = w.file;
      // The word owns the text and the text its listener, so a strong pointer here would close a
      // cycle and keep all three alive.
      std::weak_ptr<Word> weak = word;
      word->text->addEventListener("tap", this, [this, weak](engine::Event&) {
        auto wd = weak.lock();
        return wd ? speakWord(*wd) : true;
      });
    }
    s.text.push_back(word);
    offset += word->text->width() + gap;
    // The break comes after this word, which still stands on the current line.
    if (w.newline) {
      lineY += lineHeight;
      offset = 0;
    }
  }
  // Measured before the background and button go in, because both are placed around the words
  // alone.
  const engine::Box words = group->childrenBox();

  if (o.backgroundRectAlpha > 0) {
    // Around the words with the padding on every side, and room for an included button.
    auto back =
        rt_.engine.newRect(words.width() + 2 * o.padding + b, words.height() + 2 * o.padding);
    back->anchorX = back->anchorY = 0;
    back->x = words.left - o.padding - b;
    back->y = words.top - o.padding;
    back->fill = color255(o.backgroundRectColor);
    back->cornerRadius = 12;
    back->alpha = o.backgroundRectAlpha;
    // Index 0 puts it behind the words.
    group->insertAt(0, back);
  }
  if (o.buttonInclude && button) {
    group->insert(button);
    // 10 to the right of x, centred on the words' height.
    const engine::Box at = button->boundsInParent();
    // Moving by the difference from the present bounds works whatever the button's anchor: with x
    // 50 and a left edge at 20 it moves 40, to 60.
    button->x += o.x + 10 - at.left;
    button->y += (words.top + words.bottom) / 2 - (at.top + at.bottom) / 2;
  }

  if (button) {
    // The alpha must be saved before it is set to 0, as a button outside the block fades back to
    // this value.
    s.oriAlpha = button->alpha;
    button->alpha = 0;
  }
  group->alpha = 0;
  s.line = std::move(line);

  const double buttonTo = o.buttonInclude ? 1 : s.oriAlpha;
  // The page may drop the block before the timer fires; `fade` then gets null and does nothing.
  engine::WeakDisplay weakGroup = group, weakButton = button;
  rt_.app.startTimer("timer_ss1", o.fadeDuration, [this, weakGroup, weakButton, buttonTo] {
    fade(weakGroup.lock(), 1, kAppearMs, 0);
    fade(weakButton.lock(), buttonTo, kAppearMs, 0);
  });

  // This box is larger than `words`, since it takes in the background and the button too.
  const engine::Box box = group->childrenBox();
  group->x = o.x + box.width() / 2;
  group->y = o.y + box.height() / 2;

  if (button) {
    sentences_[button.get()] = {button, std::move(s)};
    button->addEventListener("tap", this, [this, weakButton](engine::Event&) {
      auto bt = weakButton.lock();
      return bt ? touchSentence(*bt) : true;
    });
  }
  return {button, group};
}

// Runs from the moment the sound starts. Without a sentence `s` there are no highlights, but the
// triggers and the button's return still happen. With a last word ending at 3000, the button fades
// back from 3100 to 3200, and only then takes taps again.
void SyncSound::read(const engine::DisplayHandle& button, Sentence* s, const Line& line,
                     const std::function<void(Started)>& keep) {
  const double length = line.empty() ? 0 : line.back().word.out;
  if (auto f = fade(button, 1, kTrail, length + kLead)) keep(f);
  if (s) animate(*s);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const SentenceWord& w = line[i].word;
    // The line comes from the caller and may be longer than the words that were built.
    if (s && i < s->text.size()) {
      const engine::DisplayHandle hi = s->text[i]->activeText;
      // The fade in ends as the word starts: for a start of 500 it runs from 400 to 500. A start
      // below 100 cannot begin earlier than 0, so that word is fully lit at 100.
      keep(fade(hi, 1, kLead, std::max(0.0, w.start - kLead)));
      keep(fade(hi, 0, kTrail, w.out + kTrail));
    }
    if (line[i].trigger)
      keep(
          rt_.app.startTimer("syncSoundTrigger" + std::to_string(i + 1), w.start, line[i].trigger));
  }
}

void SyncSound::animate(Sentence& s) {
  auto g = std::dynamic_pointer_cast<engine::Group>(s.animation.lock());
  if (!g || g->numChildren() < 2) return;
  // Frames 2 to the last at 0.2 frames a display frame, over and over while the sentence plays.
  const auto loops = static_cast<std::size_t>(std::floor(s.soundLength / 1000 * 3.4));
  const std::size_t frames = g->numChildren() - 1;
  const std::size_t steps = frames * loops;
  if (steps == 0) return;
  showFrame(*g, 2);
  auto count = std::make_shared<std::size_t>(0);
  engine::WeakDisplay weak = g;
  rt_.engine.startTimer(
      1000.0 / 12,
      [weak, count, frames, steps] {
        auto grp = std::static_pointer_cast<engine::Group>(weak.lock());
        if (!grp) return;
        const std::size_t k = ++*count;
        // With 4 children the frames go 2, 3, 4, 2 and so on; the last step returns to frame 1.
        showFrame(*grp, k < steps ? 2 + k % frames : 1);
      },
      static_cast<int>(steps));
}

bool SyncSound::readingDue() const {
  return due_ && due_->active();
}

bool SyncSound::touchSentence(engine::DisplayObject& button) {
  // An alpha below 1 means that the button is still appearing or its sentence is being read.
  if (button.alpha < 1 || (button.hasField("enabled") && button.field("enabled") == 0)) return true;
  // Its automatic reading is due: the button has begun to fade, though not yet a frame far.
  if (readingDue() && dueButton_.lock().get() == &button) return true;
  auto& audio = rt_.engine.audio();
  if (audio.inUse(channel) || readingDue()) {
    rt_.engine.print("Warning: channel is playing for touchSentence\t" + std::to_string(channel));
    return true;
  }
  Sentence* s = sentenceOf(button);
  if (!s) return true;
  audio.rewind(channel);
  audio.setVolume(channel, volume);
  if (s->sentence) audio.play(channel, s->sentence, 0);
  const engine::DisplayHandle handle = button.shared_from_this();
  // Going below 1 is what makes further taps be refused until `read` brings the button back.
  fade(handle, 0.9, kTrail, 0);
  // Nothing is kept, so `reading_` goes on holding only automatic readings.
  read(handle, s, s->line, [](Started) {});
  return true;
}

void SyncSound::saySentence(const engine::SoundHandle& sentence, const Line& line,
                            const engine::DisplayHandle& button) {
  // An unset value lets the reading through; only an explicit 0 turns it off.
  if (rt_.app.plk_readMe && *rt_.app.plk_readMe == 0) return;
  if (!sentence) return;
  auto& audio = rt_.engine.audio();
  // A reading due after its delay holds the channel already: one sentence is read at a time.
  if (audio.inUse(channel) || readingDue()) {
    rt_.engine.print("Warning syncSound channel is already using\t" + std::to_string(channel));
    return;
  }
  // Emptied only now: a call turned away must leave the running reading pausable.
  reading_.clear();
  // The button fades at once, so that a tap in the delay is refused; the highlights and
  // triggers start with the sound, so that they keep time with it after the delay.
  if (auto f = fade(button, 0.01, kTrail, 0)) reading_.push_back(f);
  engine::WeakDisplay weakButton = button;
  dueButton_ = button;
  // The line and the sound are captured by value because the call has long returned when the timer
  // fires. If the button is gone by then, the sound and triggers still run, without highlights.
  due_ = rt_.app.startTimer("syncTimer", delayMs, [this, sentence, line, weakButton] {
    auto& au = rt_.engine.audio();
    au.rewind(channel);
    au.setVolume(channel, volume);
    au.play(channel, sentence, 0);
    auto bt = weakButton.lock();
    read(bt, bt ? sentenceOf(*bt) : nullptr, line,
         [this](Started item) { reading_.push_back(std::move(item)); });
  });
  // With the delay itself in the list, a pause during it also holds back the start of the sound.
  reading_.push_back(due_);
}

void SyncSound::pauseRead2Me() {
  if (rt_.engine.audio().inUse(channel)) rt_.engine.audio().pause(channel);
  for (auto& item : reading_) {
    if (auto* f = std::get_if<engine::TransitionHandle>(&item); f && *f) (*f)->pause();
    if (auto* t = std::get_if<engine::TimerHandle>(&item); t && *t) (*t)->pause();
  }
}

void SyncSound::resumeRead2Me() {
  // Resumes only a channel that is paused, so a call without a pause before it leaves the sound
  // alone.
  if (rt_.engine.audio().paused(channel)) rt_.engine.audio().resume(channel);
  for (auto& item : reading_) {
    if (auto* f = std::get_if<engine::TransitionHandle>(&item); f && *f) (*f)->resume();
    if (auto* t = std::get_if<engine::TimerHandle>(&item); t && *t) (*t)->resume();
  }
}

bool SyncSound::speakWord(Word& word) {
  // A word of 400 is held until 600 and is back in place at 700.
  const double hold = word.dur + 2 * kLead;
  auto& audio = rt_.engine.audio();
  if (audio.inUse(channel) || !word.snd) {
    rt_.engine.print("Warning: channel is already playing for speakWord\t" +
                     std::to_string(channel));
    return true;
  }
  audio.play(channel, word.snd, 0);
  const double rise = rt_.app.isUltimateConfig() ? 2.5 : 10;
  // Text and highlight make the same movement, so that they stay on top of each other.
  for (const auto& t : {word.text, word.activeText}) {
    const bool highlight = t == word.activeText;
    engine::TransitionSpec up;
    up.to = {{engine::Prop::Y, t->y - rise},
             {engine::Prop::Alpha, 1},
             {engine::Prop::XScale, 1.1},
             {engine::Prop::YScale, 1.1}};
    up.time = kLead;
    rt_.engine.transitions().to(t, std::move(up));
    engine::TransitionSpec back;
    // Returns to the y read here: from 200 with a rise of 10 the word goes to 190 and back. The
    // highlight ends invisible, the plain word visible.
    back.to = {{engine::Prop::Y, t->y},
               {engine::Prop::Alpha, highlight ? 0 : 1},
               {engine::Prop::XScale, 1},
               {engine::Prop::YScale, 1}};
    back.time = kTrail;
    back.delay = hold;
    rt_.engine.transitions().to(t, std::move(back));
  }
  return true;
}

}  // namespace folio
