// The parents' promotion pages, Spanish (page 20) and English (page 21): a full-page picture
// that opens the parents' box and plays a spoken message, the box's orange button that opens a
// store listing, and a back button to the cover.
#include <string>
#include <utility>
#include <vector>

#include "book/build.h"
#include "book/links.h"
#include "book/pages/pages.h"
#include "book/parts/pond_box.h"

namespace book {

namespace {

enum class BoxTween { TextIn, TextOut, OrangeIn, OrangeOut };

struct PromotionLanguage {
  int page = 0;
  std::string picture, pictureFile;
  PondBoxData box;
  std::string message, messageFile;  // sound key and file of the spoken message
  std::vector<BoxTween> tweenOrder;
  // Events that the page's context maps and nothing raises.
  std::vector<std::string> unraised;
};

using B = BoxTween;

PondBoxData box(std::string text, std::string file, const std::string& tweenStem) {
  return {.text = std::move(text),
          .textAction = "disapp_box",
          .textFile = std::move(file),
          .textSize = {2048, 1536},
          .textCentre = {1024, 768},
          .orangeAction = "but_go_appstore",
          .textIn = tweenStem + "_app",
          .textOut = tweenStem + "_disapp",
          .orangeIn = tweenStem + "_napp",
          .orangeOut = tweenStem + "_ndisapp"};
}

std::vector<PromotionLanguage> table() {
  return {
      {.page = 20,
       .picture = "back_promo_jueg",
       .pictureFile = "p20/back_promo_jueg.png",
       .box = box("text_adultos", "text_adultos.png", "padres"),
       .message = "es_cards_10",
       .messageFile = "ES_cards_10.mp3",
       .tweenOrder = {B::OrangeIn, B::OrangeOut, B::TextIn, B::TextOut},
       .unraised = {}},
      {.page = 21,
       .picture = "BACK_promo_game",
       .pictureFile = "p21/back_promo_game.png",
       .box = box("text_Father", "text_father.png", "father"),
       .message = "en_cards_10",
       .messageFile = "EN_cards_10.mp3",
       .tweenOrder = {B::TextIn, B::TextOut, B::OrangeIn, B::OrangeOut},
       .unraised = {"action_act_02", "action_act_02", "action_act_02", "action_act_03"}},
  };
}

// The same back button as on the credits page.
folio::Layer backHome() {
  return button(
      "plkb_back", "but_back_home",
      {.image = {.file = "plkb_back.png", .width = 200, .height = 154, .x = 1936, .y = 107},
       .taps = 1});
}

folio::PageData promotionPage(const PromotionLanguage& lang) {
  const PondBox box = pondBox(lang.box);
  const folio::Layer picture = button(
      lang.picture, "app_box",
      {.image = {.file = lang.pictureFile, .width = 2048, .height = 1536, .x = 1024, .y = 768},
       .taps = 1});
  const folio::Layer back = backHome();
  folio::PageData page{.number = lang.page, .layers = {}, .events = {}};
  page.layers = {picture, back, box.text, box.orange,
                 sound(lang.message, {.file = lang.messageFile,
                                      .stream = true,
                                      .stopChannel = 1,
                                      .start = folio::SoundLayer::Start::None,
                                      .release = folio::SoundLayer::Release::Always})};
  for (BoxTween t : lang.tweenOrder) {
    switch (t) {
      case B::TextIn:
        page.layers.push_back(box.textIn);
        break;
      case B::TextOut:
        page.layers.push_back(box.textOut);
        break;
      case B::OrangeIn:
        page.layers.push_back(box.orangeIn);
        break;
      case B::OrangeOut:
        page.layers.push_back(box.orangeOut);
        break;
    }
  }

  // The box is shown before the message starts, so a message that cannot play keeps nothing
  // from showing.
  std::vector<folio::Action> reveal = box.reveal;
  reveal.push_back(folio::PlayAudio{.sound = lang.message,
                                    .channel = 1,
                                    .keepChannel = false,
                                    .delayMs = 0,
                                    .loops = 0,
                                    .volume = 1});
  page.events.push_back({.name = picture.name, .actions = reveal});
  page.events.push_back(
      {.name = back.name,
       .actions = {folio::GotoPage{.page = 1, .effect = "fromLeft", .delayMs = 0, .timeMs = 0}}});
  page.events.push_back(box.hideEvent);
  page.events.push_back(
      {.name = box.orangeEvent, .actions = {folio::GotoURL{links::kStoreListing}}});
  addTweenRelays(page);
  for (const auto& name : lang.unraised) page.events.push_back({.name = name, .actions = {}});
  return page;
}

}  // namespace

std::vector<folio::PageData> promotionPages() {
  std::vector<folio::PageData> pages;
  for (const auto& lang : table()) pages.push_back(promotionPage(lang));
  return pages;
}

}  // namespace book
