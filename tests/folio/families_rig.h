// A small book whose page 1 has a row of buttons, each running one command, and objects for
// the commands to act on; the engine's trace is kept.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless.h"
#include "fixture.h"
#include "folio/book_setup.h"
#include "folio/page_scene.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"
#include "folio/startup.h"

namespace families {

using fixture::TempFolder;
using folio::Arg;
using folio::FamilyCall;
using folio::ObjectRef;

// Builds a two-page book in temporary folders and runs it on a headless engine, so a test can tap
// a button and look at the result. A test first fills a Page with buttons, images and events, then
// hands it to Rig, which writes the assets, starts the runtime and moves the clock on until page 1
// is up. Taps then run the commands, and the engine's trace lines collect in one list that count
// and lines search.
inline folio::Action call(std::string family, std::string operation, std::vector<Arg> args = {}) {
  return FamilyCall{std::move(family), std::move(operation), std::move(args)};
}

struct Page {
  folio::PageData data{1, {}, {}};
  int next = 0;
  // A button at y 100 whose tap runs the actions; gives its x.
  double add(const std::string& name, std::vector<folio::Action> actions) {
    // Centres run 60, 180, 300 and so on; at 100 wide, neighbouring buttons keep a gap of 20.
    const double x = 60 + 120.0 * next++;
    data.layers.push_back(fixture::button(name, "but_" + name,
                                          fixture::imageButton(name + ".png", x, 100, 100, 100)));
    // The event must carry the name that fixture::button gives the layer, or the tap finds no
    // command.
    data.events.push_back(fixture::command(name + "_button_but_" + name, std::move(actions)));
    return x;
  }
  void image(const std::string& name, double x, double y, double w = 100, double h = 100) {
    data.layers.push_back(fixture::image(name, {name + ".png", w, h, x, y, 1, std::nullopt}));
  }
};

struct Rig {
  TempFolder res, docs;
  std::vector<folio::PageData> pages;
  engine::headless::HeadlessEngine h;
  std::unique_ptr<folio::Runtime> rt;
  std::vector<std::string> trace;

  explicit Rig(const Page& page, const std::string& environment = "device",
               const std::string& platform = "Linux") {
    // Page 2 holds one picture and is there as a target for GotoPage.
    pages = {page.data,
             folio::PageData{
                 2, {fixture::image("c", {"c.png", 100, 100, 100, 100, 1, std::nullopt})}, {}}};
    fixture::writeAssets(res.path.string(), pages);
    engine::SystemInfo info;
    info.environment = environment;
    info.platform = platform;
    h = engine::headless::makeHeadlessEngine(
        info, {res.path.string(), docs.path.string(), docs.path.string()});
    // Set before the runtime exists, so loading is traced too. The captured this stays valid
    // because TempFolder makes a Rig uncopyable.
    h.engine->trace = [this](const std::string& line) { trace.push_back(line); };
    rt = std::make_unique<folio::Runtime>(*h.engine);
    folio::defineBook(*rt, pages);
    folio::loadMain(*rt);
    wait(200);
  }
  // The runtime goes while trace, declared after it, is still alive to take its last lines.
  ~Rig() { rt.reset(); }
  void wait(double ms) { h.engine->advanceTo(h.engine->now() + engine::millis(ms)); }
  void tap(double x) {
    h.engine->tap(x, 100);
    wait(20);
  }
  folio::PageUI& ui() { return *folio::shownPage(*rt); }
  // Puts an engine object on the shown page under a name of its `layer`.
  template <class T>
  std::shared_ptr<T> place(const std::string& name, std::shared_ptr<T> obj, double x = 1000,
                           double y = 800) {
    obj->x = x;
    obj->y = y;
    ui().view()->insert(obj);
    // The name in layer is what lets an ObjectRef in a command find the object.
    ui().layer[name] = obj;
    return obj;
  }
  std::size_t count(const std::string& text) const {
    return static_cast<std::size_t>(std::count_if(trace.begin(), trace.end(), [&](const auto& l) {
      return l.find(text) != std::string::npos;
    }));
  }
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : trace)
      if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    return out;
  }
};

}  // namespace families
