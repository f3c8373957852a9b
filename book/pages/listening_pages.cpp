// The listening pages, Spanish (page 15) and English (page 18): a cello, a violin and a
// harpsichord on a white page, each with a name label and a sound button that adds the spoken
// name; a 'listen more' button that gives way to its text; a next sign to the keyboard page.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book/build.h"
#include "book/pages/pages.h"
#include "book/parts/pond_instruments.h"

namespace book {

namespace {

using folio::PlayAudio;
using folio::PlaySprite;
using folio::SoundLayer;

// The page's eight sounds, which the two pages list in their own orders.
enum class Voice { CelloName, ViolinName, HarpName, Intro, More, Harp, Violin, Cello };
// The page's own commands.
enum class Tap { More, CelloButton, HarpButton, ViolinButton, Violin, Harp, Cello, Next };

// The key ties a sound's layer to the commands that play it: voiceLayer names the layer with it
// and play() asks for the same key, so both must read it from this one record.
struct Narration {
  std::string key, file;
};

// One row holds what differs between the two pages. Whatever listeningPage writes out itself, such
// as object names, button pictures, channel numbers and the instrument sounds, is shared, so a
// change there alters both pages.
struct ListeningLanguage {
  int page = 0;
  int keyboard = 0;  // the next sign's target
  folio::Point backcoverSize;
  folio::Point harp, violin, cello;  // sprite centres
  folio::ImageLayer harpLabel, violinLabel, celloLabel;
  folio::Point headerSize;  // of the header sign
  folio::ImageLayer headerText, moreText;
  // On page 15 the text starts at x 1018 and ends at 1018.5, on page 18 it starts at y 231 and
  // ends at 231.5. The move is half a unit, so what the reader sees is the fade.
  folio::Point moreTextTarget;  // where the fade-in puts the 'listen more' text
  folio::Point celloButton, violinButton, harpButton;
  Narration celloName, violinName, harpName, intro, more;
  std::string moreFadeKey;  // fade registry key of the button's fade-out
  // Must hold each Voice once. Nothing checks this: a voice left out gets no layer although the
  // events still name its key, and a repeated one gets two layers with the same key.
  std::vector<Voice> soundOrder;
  // Must hold each Tap once. A tap left out leaves its button or sprite on the page with no event
  // behind it, and a repeated one adds a second event under the same name.
  std::vector<Tap> eventOrder;
};

// Alpha stays 1 for the name labels and the header text. The two moreText rows pass 0, so that
// text is on the page from the start but invisible until its tween raises it to 1.
folio::ImageLayer label(std::string file, double width, double height, double x, double y,
                        double alpha = 1) {
  return {
      .file = std::move(file), .width = width, .height = height, .x = x, .y = y, .alpha = alpha};
}

// The rows are returned by value, page 15 before page 18, and listeningPages keeps that order.
// Designated initializers must follow the order in which ListeningLanguage declares its fields, so
// moving a field there means moving it in both rows.
std::vector<ListeningLanguage> table() {
  return {
      {.page = 15,
       .keyboard = 16,
       .backcoverSize = {2069, 1553},
       .harp = {1605, 823},
       .violin = {1021, 792},
       .cello = {420, 747},
       .harpLabel = label("p15/harpichord_t.png", 383, 104, 1610, 1276),
       .violinLabel = label("p15/violin_t.png", 157, 104, 1024, 1276),
       .celloLabel = label("p15/cello_t.png", 165, 103, 425, 1276),
       .headerSize = {1924, 432},
       .headerText = label("p15/has_escuchado_3.png", 1045, 36, 1020, 83),
       .moreText = label("p15/has_escuchado_m.png", 1235, 158, 1018, 219, 0),
       .moreTextTarget = {1018.5, 219},
       .celloButton = {422, 1398},
       .violinButton = {1024, 1398},
       .harpButton = {1610, 1398},
       .celloName = {"a02_es_03", "A02_ES_03.mp3"},
       .violinName = {"a02_es_04", "A02_ES_04.mp3"},
       .harpName = {"a02_es_05", "A02_ES_05.mp3"},
       .intro = {"a03_es_03_t", "A03_ES_03_T.mp3"},
       .more = {"a03_es_03_text", "A03_ES_03_text.mp3"},
       .moreFadeKey = "newTransition_151",
       .soundOrder = {Voice::ViolinName, Voice::HarpName, Voice::Intro, Voice::More, Voice::Harp,
                      Voice::Violin, Voice::Cello, Voice::CelloName},
       .eventOrder = {Tap::More, Tap::CelloButton, Tap::HarpButton, Tap::ViolinButton, Tap::Violin,
                      Tap::Harp, Tap::Cello, Tap::Next}},
      {.page = 18,
       .keyboard = 19,
       .backcoverSize = {2067, 1551},
       .harp = {1607, 849},
       .violin = {1022, 818},
       .cello = {420, 773},
       .harpLabel = label("p18/harpichord_t.png", 341, 92, 1606, 1296),
       .violinLabel = label("p18/violin_t.png", 157, 104, 1025, 1302),
       .celloLabel = label("p18/cello_t.png", 155, 91, 425, 1296),
       .headerSize = {1928, 436},
       .headerText = label("p18/has_escuchado_3.png", 847, 36, 1018, 83),
       .moreText = label("p18/has_escuchado_m.png", 1394, 195, 1020, 231, 0),
       .moreTextTarget = {1020, 231.5},
       .celloButton = {422, 1424},
       .violinButton = {1025, 1424},
       .harpButton = {1612, 1424},
       .celloName = {"b02_eng_03", "B02_ENG_03.mp3"},
       .violinName = {"b02_eng_04", "B02_ENG_04.mp3"},
       .harpName = {"b02_eng_05", "B02_ENG_05.mp3"},
       .intro = {"b03_eng_03_t", "B03_ENG_03_T.mp3"},
       .more = {"b03_eng_03_text", "B03_ENG_03_text.mp3"},
       .moreFadeKey = "newTransition_181",
       .soundOrder = {Voice::Harp, Voice::Violin, Voice::Cello, Voice::CelloName, Voice::ViolinName,
                      Voice::HarpName, Voice::Intro, Voice::More},
       .eventOrder = {Tap::Cello, Tap::Violin, Tap::Harp, Tap::CelloButton, Tap::ViolinButton,
                      Tap::HarpButton, Tap::More, Tap::Next}},
  };
}

// Each sound has its own channel; only the opening narration starts by itself.
folio::Layer voice(const std::string& key, const std::string& file, int channel,
                   bool atShow = false) {
  // The layer's stop channel has to equal the channel that play() is given for the same key.
  return sound(key, {.file = file,
                     .stream = true,
                     .stopChannel = channel,
                     .start = atShow ? SoundLayer::Start::AtShow : SoundLayer::Start::None,
                     .volume = 1,
                     .loops = 0,
                     .release = SoundLayer::Release::Always});
}

// The channel belongs to the voice, not to its place in soundOrder: the harpsichord is on 6 on
// both pages, though it comes fifth on page 15 and first on page 18. The events in listeningPage
// repeat these numbers by hand, so a change here must be made there as well.
folio::Layer voiceLayer(Voice v, const ListeningLanguage& lang) {
  switch (v) {
    case Voice::CelloName:
      return voice(lang.celloName.key, lang.celloName.file, 1);
    case Voice::ViolinName:
      return voice(lang.violinName.key, lang.violinName.file, 2);
    case Voice::HarpName:
      return voice(lang.harpName.key, lang.harpName.file, 3);
    case Voice::Intro:
      // The one call that passes true for atShow. No tap event plays this voice, so without the
      // flag it would stay silent.
      return voice(lang.intro.key, lang.intro.file, 4, true);
    case Voice::More:
      return voice(lang.more.key, lang.more.file, 5);
    // The three instrument sounds use the same keys and files in both languages, which is why they
    // are written here and not in the table.
    case Voice::Harp:
      return voice("harpshichord", "harpshichord.mp3", 6);
    case Voice::Violin:
      return voice("violin", "violin.mp3", 7);
    case Voice::Cello:
      return voice("cello", "cello.mp3", 8);
  }
  // Reached only by a value outside the eight cases. Without the throw, control would run off the
  // end of a function that has to return a layer.
  throw std::logic_error("unknown listening page sound");
}

// Counterpart of voice(): the key must be one that voiceLayer has used as a layer name, and the
// channel the one it gave that key.
PlayAudio play(const std::string& key, int channel) {
  return {.sound = key,
          .channel = channel,
          .keepChannel = false,
          .delayMs = 0,
          .loops = 0,
          .volume = 1};
}

// The three sound buttons share one size and differ in picture, place and names, so a new button
// size is set here once for both pages.
folio::Layer soundButton(const std::string& object, const std::string& action,
                         const std::string& file, folio::Point centre) {
  return button(object, action,
                {.image = {.file = file, .width = 66, .height = 68, .x = centre.x, .y = centre.y},
                 .taps = 1});
}

// The start is a frame number and the count says how many frames follow from it: "violin" with
// start 2 and count 3 covers frames 2 to 4, leaving out frame 1, which its "default" sequence
// shows.
engine::Sequence sequence(const std::string& name, int start, int count, double ms, int loops) {
  return {.name = name, .start = start, .count = count, .time = ms, .loopCount = loops};
}

// Builds the layers first and the events second. The tappable layers are kept in locals because
// the events take their names from them; a name typed again by hand could drift away from its
// layer.
folio::PageData listeningPage(const ListeningLanguage& lang) {
  const folio::Layer next = button(
      "plkcartelnext", "but_game",
      {.image = {.file = "plkcartelnext.png", .width = 340, .height = 560, .x = 1878, .y = 1257},
       .taps = 1});
  const folio::Layer celloButton =
      soundButton("plkb_soundN", "T_chelo", "plkb_soundn.png", lang.celloButton);
  const folio::Layer violinButton =
      soundButton("plkb_soundN02", "T_violin", "plkb_soundn02.png", lang.violinButton);
  const folio::Layer harpButton =
      soundButton("plkb_soundN03", "T_clavicembalo", "plkb_soundn03.png", lang.harpButton);
  const folio::Layer more = button(
      "plkESCUCHA_MAS", "but_ecucha_mas",
      {.image = {.file = "plkescucha_mas.png", .width = 242, .height = 144, .x = 1025, .y = 210},
       .taps = 1});
  // These bindings make the instruments themselves tappable. The object names are the ones the
  // PlaySprite commands below use, so the tap and the animation reach the same sprite.
  const folio::Layer violinTap = binding("b_violin", "but_violin");
  const folio::Layer harpTap = binding("I_harpshichord", "but_clavicembal");
  const folio::Layer celloTap = binding("b_CELLO", "but_celo");

  folio::PageData page{.number = lang.page, .layers = {}, .events = {}};
  // Listed bottom first: the white backcover leads, and the long sign comes before the header
  // text, the hidden text and the button that lie on it. Moving the sign further down the list
  // would put it over them.
  page.layers = {
      rect("backcover", {.x = 1023,
                         .y = 766,
                         .width = lang.backcoverSize.x,
                         .height = lang.backcoverSize.y,
                         .fill = {1, 1, 1, 1},
                         .alpha = 1}),
      harpsichord(lang.harp,
                  {sequence("default", 1, 1, 1000, 0), sequence("harpsichord", 1, 4, 1000, 1)}),
      image("HARPICHORD_T", lang.harpLabel),
      violin(lang.violin, {sequence("default", 1, 1, 1000, 0), sequence("violin", 2, 3, 400, 2)}),
      image("VIOLIN_T", lang.violinLabel),
      cello(lang.cello, {sequence("default", 1, 1, 1000, 1), sequence("cello", 1, 4, 2000, 2)}),
      image("CELLO_T", lang.celloLabel),
      next,
      image("plkcartel_largo", {.file = "plkcartel_largo.png",
                                .width = lang.headerSize.x,
                                .height = lang.headerSize.y,
                                .x = 1024,
                                .y = 120}),
      image("HAS_ESCUCHADO_3", lang.headerText),
      image("HAS_ESCUCHADO_m", lang.moreText),
      celloButton,
      violinButton,
      harpButton,
      more,
  };
  for (Voice v : lang.soundOrder) page.layers.push_back(voiceLayer(v, lang));
  // The bindings refer to sprites by object name, so they follow the layers that bring those
  // sprites in.
  page.layers.push_back(violinTap);
  page.layers.push_back(harpTap);
  page.layers.push_back(celloTap);
  // Paused, so the fade waits for the command that plays "appear_text" in the More event. The
  // first argument has to match the hidden text's image layer above.
  page.layers.push_back(tween("HAS_ESCUCHADO_m", "appear_text",
                              {.x = lang.moreTextTarget.x,
                               .y = lang.moreTextTarget.y,
                               .alpha = 1,
                               .rotation = 0,
                               .xScale = 1,
                               .yScale = 1,
                               .duration = 0.5,
                               .delay = 0.1,
                               .repeat = 1,
                               .reflect = false,
                               .paused = true}));

  // Each pair is an object and one of the sequences given to it above. Mind the two spellings: the
  // animation is "harpsichord", while the sound key is "harpshichord".
  const PlaySprite celloPlays{"b_CELLO", "cello"}, violinPlays{"b_violin", "violin"},
      harpPlays{"I_harpshichord", "harpsichord"};
  // Each turn adds one event, named after the layer that is tapped. The order comes from the
  // table, so the cases may stand in any order here.
  for (Tap t : lang.eventOrder) {
    switch (t) {
      case Tap::More:
        // One tap starts the narration, fades the button out in 100 ms and starts the paused text
        // tween. With toggle false the button is only ever hidden by this event, not brought back.
        page.events.push_back({.name = more.name,
                               .actions = {play(lang.more.key, 5),
                                           folio::ShowHide{.object = "plkESCUCHA_MAS",
                                                           .show = false,
                                                           .toggle = false,
                                                           .timeMs = 100,
                                                           .delayMs = 0,
                                                           .fadeKey = lang.moreFadeKey},
                                           folio::PlayAnimation{"appear_text"}}});
        break;
      case Tap::CelloButton:
        // The spoken name and the instrument start in the same event with no delay, and use
        // separate channels, 1 and 8, so that one need not replace the other. Tapping the sprite
        // instead leaves out the name.
        page.events.push_back(
            {.name = celloButton.name,
             .actions = {play(lang.celloName.key, 1), play("cello", 8), celloPlays}});
        break;
      case Tap::HarpButton:
        page.events.push_back(
            {.name = harpButton.name,
             .actions = {play(lang.harpName.key, 3), harpPlays, play("harpshichord", 6)}});
        break;
      case Tap::ViolinButton:
        page.events.push_back(
            {.name = violinButton.name,
             .actions = {play(lang.violinName.key, 2), play("violin", 7), violinPlays}});
        break;
      case Tap::Violin:
        page.events.push_back(
            {.name = violinTap.name, .actions = {play("violin", 7), violinPlays}});
        break;
      case Tap::Harp:
        page.events.push_back(
            {.name = harpTap.name, .actions = {play("harpshichord", 6), harpPlays}});
        break;
      case Tap::Cello:
        page.events.push_back({.name = celloTap.name, .actions = {play("cello", 8), celloPlays}});
        break;
      case Tap::Next:
        page.events.push_back(
            {.name = next.name,
             .actions = {folio::GotoPage{
                 .page = lang.keyboard, .effect = "fromRight", .delayMs = 0, .timeMs = 0}}});
        break;
    }
  }
  // Runs last because it is handed the whole page, with its layers and events already in place.
  addTweenRelays(page);
  return page;
}

}  // namespace

// Gives one page for each table row, in row order. The table is rebuilt on every call, so callers
// share no state.
std::vector<folio::PageData> listeningPages() {
  std::vector<folio::PageData> pages;
  for (const auto& lang : table()) pages.push_back(listeningPage(lang));
  return pages;
}

}  // namespace book
