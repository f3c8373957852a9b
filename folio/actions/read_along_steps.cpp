/*
 * Registers the read-along, spinner and language modules and runs the page steps that use them.
 * ActionListCommand passes on the steps it has no run for, and the step's type picks the runStep
 * here. Apart from the page reload, which goes straight to the library, these steps require their
 * module by name as they run, so defineReadAlongModules has to come before them. Sentence steps
 * first turn their words into a SyncSound line whose triggers lead back to the library.
 */
#include "folio/actions/read_along_steps.h"

#include "folio/actions/action_library.h"
#include "folio/actions/language_family.h"
#include "folio/actions/page_commands.h"
#include "folio/actions/readme_family.h"
#include "folio/extlib/reload_scenes.h"
#include "folio/extlib/spinner.h"
#include "folio/extlib/sync_sound.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"

namespace folio {

namespace {

// A missing key gives null, and the steps below pass that on without a check of their own.
engine::SoundHandle soundOf(PageUI& ui, const std::string& key) {
  auto it = ui.allAudios.sounds.find(key);
  return it == ui.allAudios.sounds.end() ? nullptr : it->second;
}

// A word's trigger raises its event on the page, as playAction does.
SyncSound::Line lineOf(ActionLibrary& lib, const std::vector<SentenceWord>& words, PageUI& ui,
                       const BusEvent& e) {
  SyncSound::Line line;
  for (const auto& w : words) {
    SyncSound::LineWord lw{w, nullptr};
    // A word without a trigger keeps the null function set above.
    if (!w.trigger.empty()) {
      ActionLibrary* l = &lib;
      BusEvent page;
      page.event = e.event;
      page.UI = &ui;
      // The trigger can run long after this function returns, so it holds copies of the resolved
      // name and of the bus event. The library and the page UI are held only as pointers and have
      // to live as long as the line.
      lw.trigger = [l, page, event = resolveEvent(w.trigger, ui.page)] {
        l->playAction(event, page);
      };
    }
    line.push_back(std::move(lw));
  }
  return line;
}

}  // namespace

void defineReadAlongModules(Runtime& rt) {
  rt.modules.define("extlib/syncSound", [&rt] { return std::make_shared<SyncSound>(rt); });
  rt.modules.define("extlib/spinner", [&rt] { return std::make_shared<SpinnerModule>(rt); });
  defineReloadScenes(rt);
  rt.modules.define("commands/folio/readmeAction",
                    [&rt] { return std::make_shared<ReadmeFamily>(rt); });
  rt.modules.define("commands/folio/languageAction",
                    [&rt] { return std::make_shared<LanguageFamily>(rt); });
}

void runStep(Runtime& rt, ActionLibrary& lib, const AddSentence& s, PageUI& ui, BusEvent& e) {
  auto sync = rt.modules.require<SyncSound>("extlib/syncSound");
  // The line is built before the call, with its trigger names already resolved for this page.
  auto built =
      sync->addSentence(s.options, ui.object(s.options.button), soundOf(ui, s.options.sentence),
                        lineOf(lib, s.options.line, ui, e));
  // The block belongs to the page: it goes with the page's view.
  if (auto view = ui.view()) view->insert(built.group);
}

void runStep(Runtime& rt, ActionLibrary&, const PlayReadMe& s, PageUI& ui, BusEvent&) {
  rt.modules.require<ReadmeFamily>("commands/folio/readmeAction")
      ->playReadMe(soundOf(ui, s.sound), s.channel);
}

void runStep(Runtime& rt, ActionLibrary&, const ReadMe& s, PageUI&, BusEvent&) {
  rt.modules.require<ReadmeFamily>("commands/folio/readmeAction")->readMe(s.page);
}

void runStep(Runtime& rt, ActionLibrary& lib, const PlaySync& s, PageUI& ui, BusEvent& e) {
  rt.modules.require<ReadmeFamily>("commands/folio/readmeAction")
      ->playSync(soundOf(ui, s.sentence), lineOf(lib, s.line, ui, e), ui.object(s.button));
}

void runStep(Runtime& rt, ActionLibrary&, const PauseRead2Me&, PageUI&, BusEvent&) {
  rt.modules.require<SyncSound>("extlib/syncSound")->pauseRead2Me();
}

void runStep(Runtime& rt, ActionLibrary&, const ResumeRead2Me&, PageUI&, BusEvent&) {
  rt.modules.require<SyncSound>("extlib/syncSound")->resumeRead2Me();
}

void runStep(Runtime& rt, ActionLibrary&, const SetLanguage& s, PageUI&, BusEvent&) {
  rt.modules.require<LanguageFamily>("commands/folio/languageAction")
      ->setLanguage(s.code, s.reload);
}

void runStep(Runtime&, ActionLibrary& lib, const ReloadPage& s, PageUI&, BusEvent&) {
  lib.reloadPage(s.resetCanvas);
}

void runStep(Runtime& rt, ActionLibrary&, const ShowSpinner& s, PageUI&, BusEvent&) {
  auto& spinner = rt.modules.require<SpinnerModule>("extlib/spinner")->shared();
  // An empty host is passed as nullopt, so show() can tell no host from a named one.
  spinner.show(s.host.empty() ? std::nullopt : std::optional<std::string>(s.host));
}

void runStep(Runtime& rt, ActionLibrary&, const RemoveSpinner&, PageUI&, BusEvent&) {
  // Reaches the spinner through shared(), as ShowSpinner does, so the steps need not pass anything
  // between them.
  rt.modules.require<SpinnerModule>("extlib/spinner")->shared().remove();
}

}  // namespace folio
