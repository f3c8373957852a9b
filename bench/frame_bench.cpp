// One frame's work on a busy page: 150 pictures in a scene's view, each with an endless
// reflecting tween of x, alpha and scale, and a few fades running beside them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

#include "bench/bench_folder.h"
#include "engine/headless/headless.h"

namespace {

using engine::Prop;

// A fade of the object's alpha to `to`; when it ends, it fades back the other way.
void fadeForever(engine::Engine& e, const engine::DisplayHandle& o, double to) {
  engine::TransitionSpec s;
  s.to = {{Prop::Alpha, to}};
  s.time = 1000;
  engine::WeakDisplay weak = o;
  s.onComplete = [&e, weak, to] {
    if (auto obj = weak.lock()) fadeForever(e, obj, 1 - to);
  };
  e.transitions().to(o, std::move(s));
}

// An opaque picture whose colour changes across and down.
engine::Picture gradient(int w, int h) {
  engine::Picture p;
  p.width = w;
  p.height = h;
  p.rgba.resize(p.bytes());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p.rgba[4 * (static_cast<std::size_t>(y) * w + x)];
      px[0] = static_cast<std::uint8_t>(x * 4);
      px[1] = static_cast<std::uint8_t>(y * 4);
      px[2] = 200;
      px[3] = 255;
    }
  }
  return p;
}

void BM_FrameWithTweeningImages(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const int fades = 8;
  const bench::BenchFolder folder("frame-bench");
  const std::string picture = folder.file("picture.png");
  if (!engine::savePngFile(gradient(64, 64), picture)) {
    state.SkipWithError("cannot write the picture");
    return;
  }
  auto h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  e.scenes().newScene("page");
  e.scenes().gotoScene("page");
  const engine::GroupHandle view = e.scenes().find("page")->view();
  for (int i = 0; i < count; ++i) {
    auto image = e.newImage(picture, 120, 90);
    image->x = 80 + (i % 15) * 130;
    image->y = 60 + (i / 15) * 140;
    view->insert(image);
    engine::TweenSpec s;
    s.to = {{Prop::X, image->x + 60}, {Prop::Alpha, 0.3}, {Prop::XScale, 1.2}, {Prop::YScale, 1.2}};
    s.duration = 0.5 + (i % 7) * 0.25;
    s.delay = (i % 4) * 0.1;
    s.repeat = engine::TweenSpec::kEndless;
    s.reflect = true;
    e.tweens().make(image, std::move(s));
  }
  for (int i = 0; i < fades; ++i) {
    auto box = e.newRect(200, 200);
    box->x = 200 + i * 220;
    box->y = 1400;
    view->insert(box);
    fadeForever(e, box, 0);
  }
  std::int64_t frame = e.frameIndex();
  for (auto _ : state) {
    ++frame;
    e.runFrame(engine::frameTime(frame));
  }
  state.counters["objects"] = count;
  state.counters["tweens"] = static_cast<double>(e.tweens().playing());
  state.counters["fades"] = static_cast<double>(e.transitions().active());
}

BENCHMARK(BM_FrameWithTweeningImages)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace
