#include "app/window_book.h"

#include "book/book.h"
#include "folio/book_setup.h"
#include "folio/startup.h"

namespace app {

bool WindowBook::start(const engine::sdl::SdlOptions& options, const StartHooks& hooks) {
  auto done = [&](const char* step) {
    if (hooks.step) hooks.step(step);
  };
  // Whether there is anything to show the book on comes first: without it nothing else starts.
  if (!window_.openDisplay(options)) return false;
  done("display");
  engine::Backend backend = window_.backend();
  if (hooks.backend) hooks.backend(backend);
  engine_ = std::make_unique<engine::Engine>(std::move(backend));
  if (hooks.engine) hooks.engine(*engine_);
  window_.prepare(*engine_);
  // Page 1 decodes on the workers from here on, while everything below runs.
  const folio::PageData first = book::firstPage();
  folio::decodeFirstPictures(*engine_, first);
  done("engine");
  if (!window_.openWindow()) return false;
  done("window");
  window_.openSound();
  folio::decodeFirstSounds(*engine_, first);
  done("sound");
  runtime_ = std::make_unique<folio::Runtime>(*engine_);
  folio::defineBook(*runtime_, book::pages());
  done("definition");
  folio::loadMain(*runtime_);
  done("main");
  return true;
}

}  // namespace app
