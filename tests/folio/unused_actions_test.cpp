// The operations of the actions library that no page calls, on a shown page of a small book.
#include <gtest/gtest.h>

#include "engine/headless/headless.h"
#include "engine/sound/sound_file.h"
#include "fixture.h"
#include "folio/actions/action_library.h"
#include "folio/book_setup.h"
#include "folio/page_scene.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"
#include "folio/startup.h"

using namespace fixture;

namespace {

// Runs a two-page book on the headless engine, with page 1 shown once the constructor returns. A
// test calls the library through lib and then moves the engine's clock with wait, since timers and
// fades run on that clock. The order of the members matters: the runtime refers to the engine, so
// h is declared before rt and outlives it.
struct Rig {
  TempFolder res, docs;
  std::vector<folio::PageData> pages;
  engine::headless::HeadlessEngine h;
  std::unique_ptr<folio::Runtime> rt;
  std::shared_ptr<folio::ActionLibrary> lib;

  Rig() {
    folio::SoundLayer s;
    s.file = "tone.wav";
    s.stopChannel = 7;
    pages = {folio::PageData{
                 1,
                 {image("a", {"a.png", 100, 100, 100, 100, 1, std::nullopt}),
                  image("b", {"b.png", 100, 100, 300, 100, 1, std::nullopt}), sound("tone", s)},
                 {}},
             folio::PageData{2, {image("c", {"c.png", 100, 100, 100, 100, 1, std::nullopt})}, {}}};
    writeAssets(res.path.string(), pages, 3000);
    h = engine::headless::makeHeadlessEngine(
        {}, {res.path.string(), docs.path.string(), docs.path.string()});
    rt = std::make_unique<folio::Runtime>(*h.engine);
    folio::defineBook(*rt, pages);
    folio::loadMain(*rt);
    // ui() dereferences the shown page, so the clock moves on until page 1 is up.
    wait(200);
    lib = rt->modules.require<folio::ActionLibrary>("commands/folio/actionCommand");
  }
  // Ends the runtime while lib and the engine still exist; by the order of the members alone, lib
  // would be let go first.
  ~Rig() { rt.reset(); }
  void wait(double ms) { h.engine->advanceTo(h.engine->now() + engine::millis(ms)); }
  folio::PageUI& ui() { return *folio::shownPage(*rt); }
  // Looks on the page now shown. Page 2 has no sound layer, so call this while page 1 is up.
  engine::SoundHandle tone() { return ui().allAudios.sounds.at("tone"); }
};

// Hands out the first of its blocks that is free, as an allocator does with a block just freed:
// a sound made after another is freed lands where that one was.
template <class T>
struct FirstFreeBlock {
  using value_type = T;
  struct Blocks {
    // There are two blocks because allocate_shared puts the object and its counts in one block,
    // which stays taken while a weak_ptr still watches the freed object. The next sound then takes
    // the second block.
    alignas(std::max_align_t) unsigned char bytes[2][512];
    bool used[2] = {false, false};
  };
  Blocks* blocks;
  explicit FirstFreeBlock(Blocks* b) : blocks(b) {}
  // allocate_shared rebinds the allocator to a type of its own. Blocks is a different nested type
  // for each T, hence the cast; the copies share one set of blocks.
  template <class U>
  FirstFreeBlock(const FirstFreeBlock<U>& other)
      : blocks(reinterpret_cast<Blocks*>(other.blocks)) {}
  T* allocate(std::size_t n) {
    if (n * sizeof(T) > sizeof blocks->bytes[0]) throw std::bad_alloc();
    for (int i = 0; i < 2; ++i)
      if (!blocks->used[i]) {
        blocks->used[i] = true;
        return reinterpret_cast<T*>(blocks->bytes[i]);
      }
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) {
    for (int i = 0; i < 2; ++i)
      if (reinterpret_cast<unsigned char*>(p) == blocks->bytes[i]) blocks->used[i] = false;
  }
  template <class U>
  bool operator==(const FirstFreeBlock<U>& other) const {
    // The two sides may have different Blocks types, so they are compared as plain addresses.
    return static_cast<const void*>(blocks) == static_cast<const void*>(other.blocks);
  }
};

}  // namespace

TEST(UnusedActions, LayerPageAndTimer) {
  Rig rig;
  auto a = rig.ui().object("a");
  auto view = rig.ui().view();
  rig.lib->frontBack(*a, true);
  EXPECT_EQ(view->children().back(), a);
  rig.lib->frontBack(*a, false);
  EXPECT_EQ(view->children().front(), a);

  int fired = 0;
  rig.lib->startTimer(
      "mine", 0.5, [&] { ++fired; }, 2);
  rig.lib->pauseTimer("mine");
  rig.wait(2000);
  EXPECT_EQ(fired, 0);
  rig.lib->resumeTimer("mine");
  // Two runs of 0.5 s need 1000 ms after the resume; the 2000 ms spent paused do not count.
  rig.wait(1100);
  EXPECT_EQ(fired, 2);
  rig.lib->startTimer(
      "gone", 1, [&] { ++fired; }, 1);
  rig.lib->cancelTimer("gone");
  rig.rt->app.dropEnded();
  EXPECT_TRUE(rig.rt->app.timerStash.has("gone"));  // held until a cancel-all
  rig.wait(1500);
  EXPECT_EQ(fired, 2);

  rig.lib->autoPlay(1);
  rig.wait(100);
  EXPECT_EQ(rig.rt->shownPageNumber(), 2);
}

TEST(UnusedActions, AudioAndAnimation) {
  Rig rig;
  auto& audio = rig.h.engine->audio();
  rig.lib->playAudio(rig.tone(), 7, true, 0, 0, 0.5, "t");
  EXPECT_EQ(rig.lib->x9().at(rig.tone()), 7);
  // The call gives channel 0, yet channel 7 is the one that pauses: it is found from the sound
  // started there.
  rig.lib->pauseAudio(rig.tone(), 0, true);
  EXPECT_FALSE(audio.paused(7));  // one frame later
  rig.wait(20);
  EXPECT_TRUE(audio.paused(7));
  rig.lib->resumeAudio(rig.tone(), 0, true);
  EXPECT_FALSE(audio.paused(7));
  rig.lib->setVolume(0.3, 7);
  EXPECT_DOUBLE_EQ(audio.volume(7), 0.3);
  rig.lib->muteUnmute();
  EXPECT_EQ(audio.masterVolume(), 0);
  rig.lib->muteUnmute();
  EXPECT_EQ(audio.masterVolume(), 1);
  rig.lib->rewindAudio(rig.tone(), 7, false);
  EXPECT_TRUE(audio.inUse(7));

  auto fade = rig.lib->showHide(*rig.ui().object("b"), false, false, 1000, 0);
  // pauseAnimation and resumeAnimation find the fade by its name, so it has to be added as "fadeB"
  // first.
  rig.rt->app.trans.add("fadeB", fade);
  rig.wait(500);
  rig.lib->pauseAnimation("fadeB");
  const double held = rig.ui().object("b")->alpha;
  rig.wait(500);
  EXPECT_EQ(rig.ui().object("b")->alpha, held);
  rig.lib->resumeAnimation("fadeB");
  // The fade ran for 500 of its 1000 ms before the pause, so 600 ms more carry it past its end.
  rig.wait(600);
  EXPECT_EQ(rig.ui().object("b")->alpha, 0);
}

TEST(UnusedActions, RecordingStopsWhenItsPageHides) {
  Rig rig;
  auto holder = std::make_shared<folio::ActionLibrary::RecordHolder>();
  auto indicator = rig.ui().object("a");
  // With 60000 ms allowed, the recording cannot run out of time here. The page change after 1000
  // ms ends it, and the length of the file shows that.
  rig.lib->recordAudio(60000, "take.wav", 0.4, indicator, holder);
  EXPECT_EQ(indicator->alpha, 0.4);
  rig.wait(1000);
  rig.lib->gotoPage(2, "", 0, 0);
  rig.wait(100);
  double length = 0;
  ASSERT_TRUE(engine::decodeSoundFile(rig.docs.file("take.wav"), length));
  EXPECT_NEAR(length, 1000, 50);
  ASSERT_TRUE(holder->playback);
  EXPECT_TRUE(rig.h.engine->audio().inUse(31));
}

TEST(UnusedActions, RecordingEndsWhenItsTimeIsUp) {
  struct Case {
    std::string file;
    bool written;
  };
  for (const Case& c : {Case{"take.wav", true}, Case{"no/such/folder/take.wav", false}}) {
    Rig rig;
    auto holder = std::make_shared<folio::ActionLibrary::RecordHolder>();
    auto indicator = rig.ui().object("a");
    rig.lib->recordAudio(2000, c.file, 0.4, indicator, holder);
    // 1900 ms is just short of the 2000 ms recording, and the 200 ms below go past its end.
    rig.wait(1900);
    EXPECT_EQ(indicator->alpha, 0.4) << c.file;
    EXPECT_FALSE(rig.h.engine->audio().inUse(31)) << c.file;
    rig.wait(200);
    EXPECT_EQ(indicator->alpha, 1) << c.file;  // back also when nothing could be written
    EXPECT_EQ(holder->playback != nullptr, c.written) << c.file;
    EXPECT_EQ(rig.h.engine->audio().inUse(31), c.written) << c.file;
    EXPECT_FALSE(rig.rt->app.timerStash.has("recTimer")) << c.file;
  }
}

// A channel kept for a sound belongs to that sound: once it is freed, a new sound made at its
// address does not find it, and stopping that sound leaves the channel's own sound playing.
TEST(UnusedActions, AChannelKeptForAFreedSoundIsNotTakenByANewSoundAtItsAddress) {
  Rig rig;
  auto& audio = rig.h.engine->audio();
  const engine::Sound samples = *rig.tone();
  FirstFreeBlock<engine::Sound>::Blocks blocks;
  const FirstFreeBlock<engine::Sound> where(&blocks);

  auto first = std::allocate_shared<engine::Sound>(where, samples);
  rig.lib->playAudio(first, 9, true, 0, 0, 1, "t");
  ASSERT_TRUE(audio.inUse(9));
  // Both the engine's hold and the test's own pointer must go, or the first sound would live on
  // and keep its address.
  audio.release(first);
  first.reset();

  rig.lib->playAudio(rig.tone(), 9, false, 0, 0, 1, "t");
  ASSERT_TRUE(audio.inUse(9));
  auto second = std::allocate_shared<engine::Sound>(where, samples);
  // Channel 0 again leaves the channel to be found from the sound. A record kept by address alone
  // would match the new sound to channel 9 and stop the tone.
  rig.lib->stopAudio(second, 0, true);
  EXPECT_TRUE(audio.inUse(9));
  EXPECT_EQ(audio.soundOn(9), rig.tone());
}
