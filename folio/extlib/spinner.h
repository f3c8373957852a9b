// `spinner`: a modal overlay above the page that says a host is being contacted.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/display.h"
#include "engine/scene/tween.h"
#include "folio/modules.h"

namespace folio {

class Runtime;

class Spinner {
 public:
  Spinner(Runtime& rt, std::string hostName) : host(std::move(hostName)), rt_(rt) {}
  ~Spinner();

  std::string host;
  // Builds the overlay unless it is shown already; the text names `hostText`, or else `host`.
  void show(const std::optional<std::string>& hostText = std::nullopt);
  void remove();
  bool shown() const { return group_ != nullptr; }
  const engine::GroupHandle& group() const { return group_; }

 private:
  void turn(const std::shared_ptr<engine::Rect>& square, int left);
  Runtime& rt_;
  engine::GroupHandle group_;
  engine::TransitionHandle turning_;
};

// The module: `new` makes an overlay object. The one that action lists show and remove is made
// on first use.
struct SpinnerModule : Module {
  explicit SpinnerModule(Runtime& rt) : rt_(rt) {}
  std::shared_ptr<Spinner> make(const std::string& host) {
    return std::make_shared<Spinner>(rt_, host);
  }
  Spinner& shared() {
    if (!shared_) shared_ = make("");
    return *shared_;
  }

 private:
  Runtime& rt_;
  std::shared_ptr<Spinner> shared_;
};

}  // namespace folio
