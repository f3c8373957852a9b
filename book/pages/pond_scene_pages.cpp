// The pond scenes, Spanish (page 14) and English (page 17): instruments that play for fifteen
// seconds, a fly on a curved path, a drifting water lily, opening curtains and four sounds that
// start by themselves; a tap anywhere leads to the listening page a second later.
#include <stdexcept>
#include <string>
#include <vector>

#include "book/build.h"
#include "book/pages/pages.h"
#include "book/parts/pond_instruments.h"

namespace book {

namespace {

using folio::SoundLayer;
using folio::TweenLayer;

// The parts whose order differs between the two pages.
enum class SceneLate { Lily, Fly, LilyDrift, LeftCurtainOpens, RightCurtainOpens, FlyPath };

struct SceneLanguage {
  int page = 0;
  int listening = 0;  // the tap's target
  double lilySoundDelayMs = 0;
  std::string lilySoundTimer, secondFlyTimer;
  double secondFlyFadeInMs = 0;
  std::vector<SceneLate> soundOrder;  // Lily and Fly: the two delayed sounds
  std::vector<SceneLate> tweenOrder;
};

using L = SceneLate;

std::vector<SceneLanguage> table() {
  return {
      {.page = 14,
       .listening = 15,
       .lilySoundDelayMs = 3000,
       .lilySoundTimer = "newTimer_141",
       .secondFlyTimer = "newTimer_142",
       .secondFlyFadeInMs = 0,
       .soundOrder = {L::Lily, L::Fly},
       .tweenOrder = {L::LeftCurtainOpens, L::RightCurtainOpens, L::FlyPath, L::LilyDrift}},
      {.page = 17,
       .listening = 18,
       .lilySoundDelayMs = 2500,
       .lilySoundTimer = "newTimer_171",
       .secondFlyTimer = "newTimer_172",
       .secondFlyFadeInMs = 500,
       .soundOrder = {L::Fly, L::Lily},
       .tweenOrder = {L::LilyDrift, L::LeftCurtainOpens, L::RightCurtainOpens, L::FlyPath}},
  };
}

folio::Layer picture(const std::string& object, const std::string& file, double width,
                     double height, double x, double y) {
  return image(object, {.file = file, .width = width, .height = height, .x = x, .y = y});
}

// Every sound of the scene streams once on its own channel and goes with the page.
SoundLayer once(const std::string& file, int channel, SoundLayer::Start start) {
  return {.file = file,
          .stream = true,
          .stopChannel = channel,
          .start = start,
          .volume = 1,
          .loops = 0,
          .release = SoundLayer::Release::Always};
}

SoundLayer delayed(const std::string& file, int channel, double delayMs, std::string timer,
                   double fadeInMs) {
  SoundLayer s = once(file, channel, SoundLayer::Start::AfterDelay);
  s.delayMs = delayMs;
  s.timerName = std::move(timer);
  s.fadeInMs = fadeInMs;
  return s;
}

TweenLayer slide(double x, double y, double seconds, int repeat) {
  return {.x = x,
          .y = y,
          .alpha = 1,
          .rotation = 0,
          .xScale = 1,
          .yScale = 1,
          .duration = seconds,
          .delay = 0.1,
          .repeat = repeat,
          .reflect = false};
}

// Nine segments of four points; the last holds the fly still where it lands.
std::vector<folio::Point> flyPath() {
  return {{1368, 462},  {1402, 406},  {1646, 371},  {1673, 614},  {1673, 614},  {1701, 856},
          {1570, 1136}, {1507, 1155}, {1507, 1155}, {1445, 1174}, {1361, 1242}, {1277, 1232},
          {1277, 1232}, {1193, 1222}, {1129, 1178}, {1152, 1130}, {1152, 1130}, {1175, 1082},
          {1293, 991},  {1325, 1047}, {1325, 1047}, {1356, 1103}, {1458, 1195}, {1410, 1248},
          {1410, 1248}, {1362, 1300}, {1176, 1318}, {1118, 1269}, {1118, 1269}, {1061, 1220},
          {939, 954},   {1052, 911},  {1052, 911},  {1052, 911},  {1052, 911},  {1052, 911}};
}

folio::Layer lateLayer(SceneLate part, const SceneLanguage& lang) {
  switch (part) {
    case L::Lily:
      return sound("m_ninfea",
                   delayed("m_ninfea.mp3", 3, lang.lilySoundDelayMs, lang.lilySoundTimer, 0));
    case L::Fly:
      return sound("mosca2",
                   delayed("mosca2.mp3", 4, 14000, lang.secondFlyTimer, lang.secondFlyFadeInMs));
    case L::LeftCurtainOpens:
      return tween("plkcortina_IZQ", "linear_SX", slide(-206, 768, 3, 1));
    case L::RightCurtainOpens:
      return tween("plkcortina_DRH", "linear_DX", slide(2257, 768, 3, 1));
    case L::FlyPath:
      // No rotation target: the fly turns along its path while it grows to full size.
      return tween("plkb_fly", "path_fly",
                   {.alpha = 1,
                    .xScale = 1,
                    .yScale = 1,
                    .duration = 3,
                    .delay = 0.1,
                    .repeat = 1,
                    .reflect = false,
                    .path = flyPath(),
                    .angle = 0});
    case L::LilyDrift:
      return tween("plkninfea_01", "ninfea", slide(2642, 1343, 40, TweenLayer::kEndless));
  }
  throw std::logic_error("unknown pond scene part");
}

// The idle sequences all run for fifteen seconds.
engine::Sequence idle(const std::string& name, int start, int count, double ms, int loops) {
  return {.name = name, .start = start, .count = count, .time = ms, .loopCount = loops};
}

folio::PageData pondScene(const SceneLanguage& lang) {
  folio::PageData page{.number = lang.page, .layers = {}, .events = {}};
  page.layers = {
      pondBackground(),
      picture("plkleaf", "plkleaf.png", 1828, 688, 1050, 869),
      violin({1029, 433}, {idle("default", 2, 3, 1000, 15)}),
      harpsichord({585, 721}, {idle("default", 1, 4, 1000, 15)}),
      cello({1381, 655}, {idle("CELLO", 1, 4, 1500, 10)}),
      picture("plkninfea_01", "plkninfea_01.png", 814, 314, 219, 1343),
      image(
          "plkb_fly",
          {.file = "plkb_fly.png", .width = 26, .height = 24, .x = 1354, .y = 523, .scale = 0.01}),
      picture("plkcortina_DRH", "plkcortina_drh.png", 380, 1544, 1864, 768),
      picture("plkcortina_IZQ", "plkcortina_izq.png", 340, 1544, 163, 768),
      sound("song03", once("song03.mp3", 1, SoundLayer::Start::AtShow)),
  };
  SoundLayer firstFly = once("mosca1.mp3", 2, SoundLayer::Start::AtShow);
  firstFly.fadeInMs = 500;
  page.layers.push_back(sound("mosca1", firstFly));
  for (SceneLate part : lang.soundOrder) page.layers.push_back(lateLayer(part, lang));
  const folio::Layer anyTap = pageTap("but_details");
  page.layers.push_back(anyTap);
  for (SceneLate part : lang.tweenOrder) page.layers.push_back(lateLayer(part, lang));

  page.events.push_back(
      {.name = anyTap.name,
       .actions = {folio::GotoPage{
           .page = lang.listening, .effect = "crossFade", .delayMs = 1000, .timeMs = 0}}});
  addTweenRelays(page);
  return page;
}

}  // namespace

std::vector<folio::PageData> pondScenePages() {
  std::vector<folio::PageData> pages;
  for (const auto& lang : table()) pages.push_back(pondScene(lang));
  return pages;
}

}  // namespace book
