// Families that act on engine objects: particle emitters, filters, screen capture, physics
// bodies and videos, driven by taps on buttons whose commands call them.
#include <gtest/gtest.h>

#include "engine/assets/resource_path.h"
#include "engine/headless/raster.h"
#include "families_rig.h"
#include "folio/extlib/particle_designer.h"
#include "folio/extlib/transition_filter.h"
#include "video_file.h"

using namespace families;

namespace {

// Rows lie one after another, four bytes a pixel: in a picture 2048 wide, (1000, 800) starts at
// byte (800 x 2048 + 1000) x 4 = 6557600. Nothing checks the range, so x and y must lie inside the
// picture, and the pointer holds only as long as the picture does.
const std::uint8_t* pixel(const engine::Picture& p, int x, int y) {
  return &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
}

// The fixture's pictures are filled with (200, 180, 120).
constexpr std::uint8_t kCard[3] = {200, 180, 120};

}  // namespace

// The commands name "sparks" before any such object exists: the page is filled first, the rig is
// built from it, and the emitter is placed under that name later. The name therefore has to
// resolve when a button is tapped, not when the command is made.
TEST(ObjectFamilies, ParticleEmitterFromItsFileStartsDrawsAndStops) {
  Page p;
  const double play = p.add("play", {call("Particle", "playParticle", {ObjectRef{"sparks"}})});
  const double stop = p.add("stop", {call("Particle", "stopParticle", {ObjectRef{"sparks"}})});
  Rig rig(p);
  // The same file and texture names under the resource folder and under "extra/": each folder
  // gives its own texture, told apart by its size.
  for (const std::string folder : {"", "extra/"}) {
    fixture::writePng(rig.res.file(folder + "assets/particles/spark.png"), 8,
                      folder.empty() ? 8 : 6);
    // With speed 0 the particles stay where they are born, and at size 40 they reach nowhere near
    // the point sampled 100 units away. A duration of -1 keeps the emitter going until it is
    // stopped, so the stop button has something to end.
    engine::writeFile(rig.res.file(folder + "assets/particles/sparks.json"), R"({
      "maxParticles": 20, "particleLifespan": 0.5, "speed": 0, "duration": -1,
      "startParticleSize": 40, "finishParticleSize": 40,
      "startColorRed": 1, "startColorGreen": 0, "startColorBlue": 0, "startColorAlpha": 1,
      "finishColorRed": 1, "finishColorGreen": 0, "finishColorBlue": 0, "finishColorAlpha": 1,
      "textureFileName": "spark.png"})");
  }
  auto designer = rig.rt->modules.require<folio::ParticleDesigner>("extlib/particleDesigner");
  auto beside = designer->newEmitter("assets/particles/sparks.json", "extra/");
  ASSERT_TRUE(beside->texture());
  EXPECT_EQ(beside->texture()->height, 6);
  auto sparks = rig.place("sparks", designer->newEmitter("assets/particles/sparks.json", ""));
  // Both loads log the path as it was passed, without the "extra/" of the first.
  EXPECT_EQ(rig.count("console assets/particles/sparks.json"), 2u);
  // The file says just "spark.png"; the loader puts the JSON file's own folder in front, so a
  // texture is looked for beside its emitter file.
  EXPECT_EQ(sparks->params().textureFileName, "assets/particles/spark.png");
  ASSERT_TRUE(sparks->texture());
  EXPECT_EQ(sparks->texture()->height, 8);

  rig.wait(300);
  EXPECT_TRUE(sparks->particles().empty());  // made stopped
  rig.tap(play);
  rig.wait(300);
  EXPECT_GT(sparks->particles().size(), 5u);
  EXPECT_LE(sparks->particles().size(), 20u);
  // Drawn where the emitter stands, the texture tinted by the particles' red.
  const engine::Picture shot = engine::headless::rasterize(rig.h.engine->stage(), 2048, 1536);
  // The texture's (200, 180, 120) times the particles' (1, 0, 0) leaves (200, 0, 0).
  const std::uint8_t* at = pixel(shot, 1000, 800);
  EXPECT_EQ(at[0], kCard[0]);
  EXPECT_EQ(at[1], 0);
  EXPECT_EQ(at[2], 0);
  EXPECT_EQ(pixel(shot, 1100, 800)[0], 0);  // nothing 100 units off

  rig.tap(stop);
  rig.wait(600);  // the last ones live out their half second
  EXPECT_TRUE(sparks->particles().empty());
  EXPECT_FALSE(sparks->emitting());

  // The loader checks nothing: a missing or malformed file is an error.
  engine::writeFile(rig.res.file("assets/particles/bad.json"), "{\"maxParticles\": ");
  EXPECT_THROW(designer->newEmitter("none.json", "assets/particles/"), std::exception);
  EXPECT_THROW(designer->newEmitter("bad.json", "assets/particles/"), std::exception);
  // This file exists under the resource folder and under "extra/", so it is the folder argument
  // alone that makes the call throw.
  EXPECT_THROW(designer->newEmitter("assets/particles/sparks.json", "none/"), std::exception);
}

// Playing is indirect: the command sends the object an event, and the listener below starts the
// transition, while pause, resume and cancel act on what is then running. Red goes from 1 to 0 in
// 1000 ms and blue stays at 1, so the red value tells how far the transition has come.
TEST(ObjectFamilies, FilterTransitionRunsThePausesAndCancels) {
  Page p;
  p.image("card", 1000, 800);
  const ObjectRef card{"card"};
  const double play = p.add("play", {call("Filter", "playFilter", {card})});
  const double pause = p.add("pause", {call("Filter", "pauseFilter", {card})});
  const double resume = p.add("resume", {call("Filter", "resumeFilter", {card})});
  const double cancel = p.add("cancel", {call("Filter", "cancelFilter", {card})});
  Rig rig(p);
  auto obj = rig.ui().object("card");
  obj->effect = engine::Color{1, 1, 1, 1};
  auto filters = rig.rt->modules.require<folio::TransitionFilter>("extlib/transitionfilter");
  int completed = 0;
  // The listener captures this by reference, so changing it here alters the curve of the next play
  // without registering a second listener.
  std::string ease;  // empty: the default, linear
  // "playFilterAnim" starts the object's filter, as a filter layer would.
  obj->addEventListener("playFilterAnim", &rig, [&](engine::Event&) {
    folio::FilterParams params;
    if (!ease.empty()) params.ease = ease;
    params.time = 1000;
    params.onComplete = [&] { ++completed; };
    params.filterTable = folio::colourScaleTable({0, 0, 1, 1});
    filters->folioFilter(obj, params);
    return true;
  });
  rig.tap(play);
  EXPECT_NEAR(obj->effect->r, 1, 0.03);  // from the start values, one frame in
  rig.wait(480);
  // The tap itself takes about 20 ms, so 480 more make 500 of the 1000 ms: red is 1 - 0.5. The
  // tolerance of 0.03 leaves room for 30 ms, about a frame.
  EXPECT_NEAR(obj->effect->r, 0.5, 0.03);
  EXPECT_EQ(obj->effect->b, 1);
  rig.tap(pause);
  const double held = obj->effect->r;
  // Long enough for the whole transition to end, had the pause not held it.
  rig.wait(1000);
  EXPECT_EQ(obj->effect->r, held);
  rig.tap(resume);
  rig.wait(600);
  // About half the time was left, which 600 ms covers. Had the resume started over, red would
  // still be near 0.4.
  EXPECT_EQ(obj->effect->r, 0);
  EXPECT_EQ(completed, 1);
  // The effect is drawn: the card's picture keeps only its blue.
  const engine::Picture shot = engine::headless::rasterize(rig.h.engine->stage(), 2048, 1536);
  EXPECT_EQ(pixel(shot, 1000, 800)[0], 0);
  EXPECT_EQ(pixel(shot, 1000, 800)[2], kCard[2]);

  // The run before left red at 0, so the effect is set back to white before each new play;
  // otherwise there would be no change to see.
  obj->effect = engine::Color{1, 1, 1, 1};
  rig.tap(play);
  rig.wait(300);
  rig.tap(cancel);
  const double stopped = obj->effect->r;
  rig.wait(1000);
  EXPECT_EQ(obj->effect->r, stopped);
  // Still the one completion from the first run: a cancelled transition does not call onComplete.
  EXPECT_EQ(completed, 1);

  // Eased in: a quarter of the way at half time.
  ease = "inQuad";
  obj->effect = engine::Color{1, 1, 1, 1};
  rig.tap(play);
  rig.wait(480);
  // The curve squares the time: 0.5 x 0.5 = 0.25, so red is 1 - 0.25 = 0.75. A linear run would
  // give 0.5, far outside the tolerance.
  EXPECT_NEAR(obj->effect->r, 0.75, 0.03);
  rig.wait(600);
  EXPECT_EQ(obj->effect->r, 0);
  ease.clear();

  // A write of "_paused" stops the effect from following the proxy; "_resume" lets it again.
  obj->effect = engine::Color{1, 1, 1, 1};
  rig.tap(play);
  auto proxy = filters->proxyOf(*obj);
  ASSERT_TRUE(proxy);
  proxy->write("_paused", 1);
  const double paused = obj->effect->r;
  rig.wait(300);
  EXPECT_EQ(obj->effect->r, paused);  // the transition runs on, the effect stays
  EXPECT_EQ(obj->field("isPlay"), 0);
  proxy->write("_resume", 1);
  proxy->write("colorScale", 0.5);
  // Half of the way from 1 to 0. No time passes between the write and this check, so the running
  // transition cannot put its own value over it.
  EXPECT_EQ(obj->effect->r, 0.5);
  EXPECT_EQ(proxy->read(), 0.5);
}

// The difference is b minus a, number by number and down into nested records: 0.5 - 1 = -0.5 and 4
// - 2 = 2. setEffect adds a share of it to a: at 0.5, 1 - 0.25 = 0.75 and 2 + 1 = 3. The copy must
// be deep, or writing its inner "k" would change a as well.
TEST(ObjectFamilies, FilterRecordHelpers) {
  const nlohmann::json a = {{"r", 1}, {"inner", {{"k", 2}}}};
  const nlohmann::json b = {{"r", 0.5}, {"inner", {{"k", 4}}}};
  const auto diff = folio::makeDiff(a, b);
  EXPECT_EQ(diff, (nlohmann::json{{"r", -0.5}, {"inner", {{"k", 2.0}}}}));
  EXPECT_EQ(folio::setEffect(a, diff, 0.5), (nlohmann::json{{"r", 0.75}, {"inner", {{"k", 3.0}}}}));
  auto copy = folio::copyRecord(a);
  copy["inner"]["k"] = 9;
  EXPECT_EQ(a["inner"]["k"], 2);
}

namespace {

// Takes no picture; it keeps a copy of the arguments of each call, so the test can count the calls
// and look into them.
struct Capture : folio::Application::ScreenshotService {
  std::vector<std::vector<Arg>> calls;
  void takeScreenShot(const std::vector<Arg>& arguments) override { calls.push_back(arguments); }
};

// Holds what the rendering could get wrong: CRLF line ends, characters that HTML escaping would
// change, and sections that are written out once per entry of their list.
const char* const kTemplate =
    "cd \"{{sandboxPath}}\"\r\n{{#APNG}}apng {{fileName}} {{fps}} {{delay}} {{loop}} <&>\r\n"
    "{{/APNG}}{{#AGIF}}gif {{fileName}}\r\n{{/AGIF}}";

}  // namespace

TEST(ObjectFamilies, TakeScreenShotWithoutAServiceDoesNothing) {
  Page p;
  const double x =
      p.add("shot", {call("Screenshot", "takeScreenShot", {1.0, 2.0, std::string("a"), {}, true})});
  Rig rig(p);
  rig.tap(x);  // no service: nothing, and no error
  EXPECT_EQ(rig.count("error"), 0u);
  auto service = std::make_shared<Capture>();
  // Set after the rig is built and after a first tap, so the command must look the service up each
  // time it runs. The count of 5 below shows that the empty fourth argument is passed on too, not
  // dropped.
  rig.rt->app.screenshot = service;
  rig.tap(x);
  ASSERT_EQ(service->calls.size(), 1u);
  EXPECT_EQ(service->calls[0].size(), 5u);
  EXPECT_EQ(std::get<std::string>(service->calls[0][2]), "a");
}

// The environment decides whether anything is written, the platform which template is used:
// "win32" takes the .bat, the others here the .command. A missing template costs the script and
// logs an error, but the pictures are still saved; on a device neither appears, although the
// template is there.
TEST(ObjectFamilies, SaveToFileWritesNumberedPicturesAndTheScript) {
  struct Case {
    const char* what;
    std::string environment, platform, templateName;
    bool pictures;
    std::string script;  // "" for none
    // Only whether this is empty counts; the logged line itself is searched for the template's
    // name.
    std::string console;
  };
  const std::vector<Case> cases = {
      {"simulator", "simulator", "Linux", "assemble.command", true, "assemble.command", ""},
      {"windows", "simulator", "win32", "assemble.bat", true, "assemble.bat", ""},
      {"no template", "simulator", "Linux", "", true, "", "File error: "},
      {"device", "device", "Linux", "assemble.command", false, "", ""},
  };
  for (const Case& c : cases) {
    Page p;
    p.image("card", 1000, 800);
    const double x = p.add("save", {call("Screenshot", "saveToFile",
                                         {200.0, ObjectRef{"card"}, std::string("shot"), 3.0})});
    Rig rig(p, c.environment, c.platform);
    if (!c.templateName.empty()) engine::writeFile(rig.res.file(c.templateName), kTemplate);
    // The script lands beside this folder, not in it: "project" is never created here, yet the
    // script is found directly in the documents folder.
    rig.rt->app.folioDir = rig.docs.file("project");
    rig.ui().object("card")->rotation = 90;  // the picture is of the object as shown
    rig.tap(x);
    // After the second of three frames the script is there, and the last frame not yet.
    rig.wait(480);
    // Pictures come every 200 ms, at about 200, 400 and 600. The tap's 20 ms and the wait of 480
    // make 500, between the second and the third.
    EXPECT_EQ(fixture::fs::exists(rig.docs.file("shot_2.png")), c.pictures) << c.what;
    EXPECT_FALSE(fixture::fs::exists(rig.docs.file("shot_3.png"))) << c.what;
    if (!c.script.empty()) {
      EXPECT_TRUE(fixture::fs::exists(rig.docs.file(c.script))) << c.what;
    }
    // Now at about 820 ms: past the third picture, and past 800, when a fourth would have come if
    // the count of 3 were not kept.
    rig.wait(320);
    for (int n = 1; n <= 3; ++n) {
      const std::string file = rig.docs.file("shot_" + std::to_string(n) + ".png");
      ASSERT_EQ(fixture::fs::exists(file), c.pictures) << c.what << " " << file;
      if (!c.pictures) continue;
      auto pic = engine::decodePicture(file);
      ASSERT_TRUE(pic) << file;
      EXPECT_EQ(pic->width, 100);
      EXPECT_EQ(pic->height, 100);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(pixel(*pic, 50, 50)[k], kCard[k]) << c.what;
      EXPECT_EQ(pixel(*pic, 50, 50)[3], 255);
    }
    EXPECT_FALSE(fixture::fs::exists(rig.docs.file("shot_4.png"))) << c.what;
    // Both names are checked in every case, so a script written for the wrong platform is caught
    // as well.
    for (const char* name : {"assemble.command", "assemble.bat"}) {
      const auto text = engine::readTextFile(rig.docs.file(name));
      ASSERT_EQ(text.has_value(), c.script == name) << c.what << " " << name;
      if (!text) continue;
      // One save gives one entry in each section. A picture every 200 ms is 5 a second, and the
      // delay of 20 is the same time in hundredths of a second.
      EXPECT_EQ(*text, "cd \"" + rig.docs.path.string() +
                           "\"\napng shot 5 20 0 <&>\ngif shot\n");  // not escaped, LF ends
    }
    const auto errors = rig.lines("console File error: ");
    if (c.console.empty()) {
      EXPECT_TRUE(errors.empty()) << c.what;
    } else {
      ASSERT_EQ(errors.size(), 1u) << c.what;
      EXPECT_NE(errors[0].find("assemble.command"), std::string::npos) << errors[0];
    }
    if (c.pictures) {
      // One entry for the whole save, not one per picture, and it is added even when there was no
      // template to render.
      EXPECT_EQ(rig.rt->app.asmModel->APNG.size(), 1u) << c.what;
    }
  }
}

TEST(ObjectFamilies, SaveToFileReportsAScriptThatCannotBeWritten) {
  Page p;
  p.image("card", 1000, 800);
  const double x =
      p.add("save",
            {call("Screenshot", "saveToFile", {100.0, ObjectRef{"card"}, std::string("s"), 2.0})});
  Rig rig(p, "simulator");
  engine::writeFile(rig.res.file("assemble.command"), kTemplate);
  // The template can be read, but the folder that would hold the script, "no/such", does not
  // exist, so it is the writing that fails. The pictures go to the documents folder and are not
  // affected.
  rig.rt->app.folioDir = rig.docs.file("no/such/project");
  rig.tap(x);
  rig.wait(400);
  EXPECT_EQ(rig.lines("console File error: ").size(), 1u);
  EXPECT_TRUE(fixture::fs::exists(rig.docs.file("s_2.png")));  // it goes on
}

TEST(ObjectFamilies, PhysicsBodiesFallPushAndHold) {
  struct Case {
    const char* what;
    std::vector<folio::Action> actions;
    // Measured one second after the second tap, from a start at (1000, 800) with y growing
    // downwards: falling means more than 50 units down, moving right more than 1. "pushed" turns
    // gravity off first, so that the force shows as sideways movement alone.
    bool falls, movesRight;
  };
  const ObjectRef card{"card"};
  const std::vector<Case> cases = {
      {"gravity", {}, true, false},
      {"no gravity", {call("Physics", "invertGravity", {card, 0.0})}, false, false},
      {"static", {call("Physics", "bodyType", {card, std::string("static")})}, false, false},
      {"pushed",
       {call("Physics", "invertGravity", {card, 0.0}),
        call("Physics", "applyForce", {card, 20000.0, 0.0})},
       false,
       true},
      {"upwards", {call("Physics", "invertGravity", {card, -1.0})}, false, false},
  };
  for (const Case& c : cases) {
    Page p;
    p.image("card", 1000, 800);
    const double x = p.add("go", c.actions);
    Rig rig(p);
    auto obj = rig.ui().object("card");
    // The actions run twice, first while the card has no body and again once it has one. The first
    // run must do no harm; the outcome is measured after the second.
    rig.tap(x);
    ASSERT_TRUE(rig.h.engine->physics().addBody(obj)) << c.what;
    rig.tap(x);
    rig.wait(1000);
    EXPECT_EQ(obj->y > 850, c.falls) << c.what << " y " << obj->y;
    EXPECT_EQ(obj->x > 1001, c.movesRight) << c.what << " x " << obj->x;
    // "falls" is false for a card that hangs still as well as for one that rises, so rising needs
    // its own check.
    if (std::string(c.what) == "upwards") {
      EXPECT_LT(obj->y, 750) << c.what;
    }
  }
}

// Three frames at 10 a second: red until 100 ms, green until 200, blue until 300. The waits are
// chosen to land well inside a frame, so a change to the rate or to a wait has to keep them there.
TEST(ObjectFamilies, VideoPlaysPausesAndRewinds) {
  Page p;
  const ObjectRef clip{"clip"};
  const double play = p.add("play", {call("Video", "playVideo", {clip})});
  const double pause = p.add("pause", {call("Video", "pauseVideo", {clip})});
  const double rewind = p.add("rewind", {call("Video", "rewindVideo", {clip})});
  Rig rig(p);
  const std::string file = rig.res.file("clip.nut");
  ASSERT_TRUE(videofile::write(file, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, 10));
  auto video = rig.place("clip", rig.h.engine->newVideo(file, 64, 64));
  ASSERT_TRUE(video->decodes());
  auto shown = [&] {
    const engine::Picture shot = engine::headless::rasterize(rig.h.engine->stage(), 2048, 1536);
    const std::uint8_t* at = pixel(shot, 1000, 800);
    // Each channel becomes 1 or 0 around the middle, so small shifts in colour from decoding do
    // not matter.
    return std::array<int, 3>{at[0] > 128, at[1] > 128, at[2] > 128};
  };
  using Shown = std::array<int, 3>;
  EXPECT_EQ(shown(), (Shown{1, 0, 0}));  // the first frame before it plays
  rig.wait(500);
  EXPECT_EQ(shown(), (Shown{1, 0, 0}));
  rig.tap(play);  // 20 ms after the tap
  rig.wait(120);
  // 20 + 120 = 140 ms of playing, inside the green frame.
  EXPECT_EQ(shown(), (Shown{0, 1, 0}));
  rig.tap(pause);
  const double at = video->position();
  rig.wait(500);
  EXPECT_EQ(video->position(), at);
  EXPECT_EQ(shown(), (Shown{0, 1, 0}));
  rig.tap(play);
  rig.wait(100);
  // Playing goes on from the held position: about 140 + 120 = 260 ms, the blue frame. From the
  // start it would be 120 ms and green.
  EXPECT_EQ(shown(), (Shown{0, 0, 1}));
  rig.tap(rewind);
  EXPECT_EQ(video->position(), 0);
  EXPECT_EQ(shown(), (Shown{1, 0, 0}));

  // A file that is not a video shows its blank rectangle and plays without frames.
  auto none =
      rig.place("none", rig.h.engine->newVideo(rig.res.file("c.png.none"), 64, 64), 300, 800);
  EXPECT_FALSE(none->decodes());
  EXPECT_FALSE(none->picture());
  // A file that holds no video is found unusable; one found so is not opened again while it is
  // as it was.
  const std::string words = rig.res.file("words.nut");
  ASSERT_TRUE(engine::writeFile(words, "a video, in words\n"));
  EXPECT_FALSE(rig.h.engine->newVideo(words, 64, 64)->decodes());
  EXPECT_EQ(engine::unusableWhy(words), "cannot be decoded: not a video");
  // The clip decoded well above and has not changed since, so the refusal below comes from this
  // mark alone: it is consulted before the file is opened.
  engine::markUnusable(file, "cannot be decoded: cut short");
  EXPECT_FALSE(rig.h.engine->newVideo(file, 64, 64)->decodes());
}
