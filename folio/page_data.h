// A page as data: its layers in building order and its events, each with its command as a list
// of action calls. The framework turns this into layer and command modules.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/display.h"
#include "folio/family_call.h"

namespace folio {

struct Point {
  double x = 0, y = 0;
};

// ---- Layers -------------------------------------------------------------------------------

struct ImageLayer {
  std::string file{};  // under the image folder; may start with a page sub-folder ("p1/x.png")
  double width = 0, height = 0;
  double x = 0, y = 0;  // centre
  double alpha = 1;
  std::optional<double> scale{};
};

struct RectLayer {
  double x = 0, y = 0, width = 0, height = 0;
  engine::Color fill{1, 1, 1, 1};
  double alpha = 1;
};

// Kind "button". Which variant follows from the data: an image button has `image`; a widget
// key has `image` and `pressedFile`; a page-wide tap layer is named "page_button_..."; otherwise
// it binds the taps of `object`, made by another layer of the page.
struct ButtonLayer {
  enum class Variant { Image, Binding, PageWide, Key };
  Variant variant = Variant::Image;
  ImageLayer image{};         // Image and Key
  std::string pressedFile{};  // Key: under the image folder
  std::string object{};       // Binding: the object whose taps it takes
  int taps = 1;               // 1 answers every tap; 2 exactly the second of a series
};

struct SpriteLayer {
  std::string sheet{};  // under the sprite folder
  std::vector<engine::FrameRect> frames{};
  int sheetWidth = 0, sheetHeight = 0;
  std::vector<engine::Sequence> sequences{};
  double x = 0, y = 0;
  double alpha = 1;
  std::optional<double> scale{};
};

struct SoundLayer {
  enum class Start { None, AtShow, AfterDelay };
  enum class Release { Always, IfStarted, Never };
  std::string file{};  // under the sound folder
  bool stream = false;
  int stopChannel = 1;
  Start start = Start::None;
  double delayMs = 0;
  std::string timerName{};  // "newTimer_..." for AfterDelay
  double volume = 1;
  int loops = 0;
  double fadeInMs = 0;
  Release release = Release::Always;
};

struct TweenLayer {
  // Target of the position: the centre, or the bottom-right corner with `pivotBottomRight`.
  std::optional<double> x{}, y{};
  std::optional<double> alpha{}, rotation{}, xScale{}, yScale{};
  double duration = 0;  // seconds
  double delay = 0;     // seconds
  int repeat = 1;       // kEndless for without end
  bool reflect = false;
  bool paused = false;   // built paused, waiting for playAnimation
  bool restore = false;  // on complete, back to the start fields
  bool pivotBottomRight = false;
  std::vector<Point> path{};  // a path tween when not empty
  double angle = 0;           // path angle offset
  static constexpr int kEndless = -1;
};

struct GroupLayer {
  std::vector<std::string> members{};  // object names, in drawing order
};

struct TimerLayer {
  double delayMs = 0;
  std::string event{};  // the action event it raises on the page scene
};

using LayerData = std::variant<ImageLayer, RectLayer, ButtonLayer, SpriteLayer, SoundLayer,
                               TweenLayer, GroupLayer, TimerLayer>;

struct Layer {
  std::string name{};  // carries the kind: "fondo_image_", "page_audio_violin", ...
  LayerData data{};
};

// ---- Commands -----------------------------------------------------------------------------

struct ShowHide {
  std::string object{};
  bool show = false, toggle = false;
  double timeMs = 0, delayMs = 0;
  std::string fadeKey{};  // the command keeps a started fade in `trans` under this name
};
struct PlayAudio {
  std::string sound{};  // key in allAudios
  int channel = 1;
  bool keepChannel = false;
  double delayMs = 0;
  int loops = 0;
  double volume = 1;
  std::string timerName{};
};
struct StopAudio {
  std::string sound{};
  int channel = 1;
  bool keepChannel = false;
};
struct PlaySprite {
  std::string object{}, sequence{};
};
struct PlayAnimation {
  std::string tween{};
};
// Event names given as ".action_..." are put after the page name of the page UI.
struct CreateTimer {
  std::string timerName{};
  double delaySeconds = 0;
  std::string event{};
  int times = 1;
};
struct GotoPage {
  int page = 1;
  std::string effect{};
  double delayMs = 0, timeMs = 0;
};
struct PlayAction {
  std::string event{};
};
struct GotoURL {
  std::string address{};
};
// Shows the page strip when it is hidden, hides it otherwise.
struct ShowHideNavigation {};

// Read-along: one word of a sentence, times in ms from the start of the sentence's sound.
struct SentenceWord {
  std::string name{};  // as shown
  std::string file{};  // stem of the word's own sound
  double start = 0, out = 0;
  double dur = 0;         // how long a tapped word stays lifted
  std::string trigger{};  // an event raised like playAction when the word is spoken
  bool newline = false;   // the next word begins a new text line
  bool operator==(const SentenceWord&) const = default;
};
// Colours on a scale of 0 to 255, as sentences are written.
struct Rgb255 {
  double r = 0, g = 0, b = 0;
  bool operator==(const Rgb255&) const = default;
};
struct SentenceOptions {
  double x = 0, y = 0;     // top-left corner of the block
  std::string button{};    // the talk button: an object of the page
  std::string sentence{};  // sound key in allAudios
  std::vector<SentenceWord> line{};
  std::string font = "Arial";
  double fontSize = 24;
  Rgb255 fontColor{0, 0, 0};
  Rgb255 fontColorHi{255, 0, 0};
  double padding = 20;
  double fontOffset = 0;
  double backgroundRectAlpha = 0;
  Rgb255 backgroundRectColor{255, 255, 255};
  bool buttonInclude = false;
  std::string readDir = "leftToRight";
  double fadeDuration = 1000;  // ms
  bool talkButtonAnimation = false;
  bool wordTouch = false;
  std::string lang{};
  std::optional<double> channel{}, delay{}, volume{};  // delay in seconds, volume 0 to 10
  bool operator==(const SentenceOptions&) const = default;
};
struct AddSentence {
  SentenceOptions options{};
};
// Readme family.
struct PlayReadMe {
  std::string sound{};
  int channel = 1;
};
struct ReadMe {
  int page = 1;  // the current page
};
struct PlaySync {
  std::string sentence{}, button{};
  std::vector<SentenceWord> line{};
};
struct PauseRead2Me {};
struct ResumeRead2Me {};
// Lang family.
struct SetLanguage {
  std::string code{};
  bool reload = false;
};
// Page family.
struct ReloadPage {
  bool resetCanvas = false;
};
// The overlay that says a host is being contacted.
struct ShowSpinner {
  std::string host{};
};
struct RemoveSpinner {};

using Action = std::variant<ShowHide, PlayAudio, StopAudio, PlaySprite, PlayAnimation, CreateTimer,
                            GotoPage, PlayAction, GotoURL, AddSentence, PlayReadMe, ReadMe,
                            PlaySync, PauseRead2Me, ResumeRead2Me, SetLanguage, ReloadPage,
                            ShowSpinner, RemoveSpinner, ShowHideNavigation, FamilyCall>;

// One page event with its command. A tween layer's event is a relay: mapped like the others,
// never raised.
struct EventCommand {
  std::string name{};
  std::vector<Action> actions{};
  bool relay = false;
};

struct PageData {
  int number = 0;
  std::vector<Layer> layers{};         // after "page_common", which every page has first
  std::vector<EventCommand> events{};  // in the page's order
};

}  // namespace folio
