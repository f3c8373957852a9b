// Page 58, the credits page: the credits picture, seven links out of the book, the swaying
// buy-cards link and the way back to the cover.
#include <string>

#include "book/build.h"
#include "book/links.h"
#include "book/pages/pages.h"

namespace book {

namespace {

// A small round link button of the bottom row.
folio::Layer roundLink(const std::string& object, const std::string& action,
                       const std::string& file, double x) {
  // The row shares its size and height, and callers choose just x. At 128 high and centred on 1461
  // a button reaches from 1397 to 1525, inside the 1536 rows that are seen.
  return button(
      object, action,
      {.image = {.file = file, .width = 128, .height = 128, .x = x, .y = 1461}, .taps = 1});
}

// Takes the finished button layer and reuses its name for the event, so the two cannot drift apart
// when an object or action is renamed.
folio::EventCommand link(const folio::Layer& button, const char* address) {
  return {.name = button.name, .actions = {folio::GotoURL{address}}};
}

}  // namespace

// Makes the buttons first as named values because each is needed twice: as a layer of the page and
// as the source of its event's name.
folio::PageData creditsPage() {
  // Drawn slightly see-through: 230 of 255 is an alpha of about 0.9.
  const folio::Layer viewAll = button("plkviewAll", "but_all_apps",
                                      {.image = {.file = "plkviewall.png",
                                                 .width = 738,
                                                 .height = 254,
                                                 .x = 454,
                                                 .y = 1307,
                                                 .alpha = 230.0 / 255.0},
                                       .taps = 1});
  // This place is also where the sway starts. The tween's target is 1720 + 16 = 1736 at the same y
  // of 488, so moving the button means moving that target as well.
  const folio::Layer buyCards = button(
      "plkBUYcards", "but_buycards",
      {.image = {.file = "plkbuycards.png", .width = 446, .height = 344, .x = 1720, .y = 488},
       .taps = 1});
  // The centres in the row are 142 to 145 apart, which leaves 14 to 17 between the 128 wide
  // buttons.
  const folio::Layer web = roundLink("plkb_link", "link_web", "plkb_link.png", 1355);
  const folio::Layer twitter = roundLink("plkb_twitter", "link_twitter", "plkb_twitter.png", 1497);
  const folio::Layer facebook =
      roundLink("plkb_facebook", "link_facebook", "plkb_facebook.png", 1639);
  const folio::Layer instagram =
      roundLink("plkb_instagram", "link_instagram", "plkb_instagram.png", 1784);
  const folio::Layer youtube = roundLink("plkb_youtube", "link_youtube", "plkb_youtube.png", 1928);
  const folio::Layer back =
      button("plkb_back", "but_back_home",
             {.image = {.file = "plkb_back.png", .width = 200, .height = 154, .x = 1936, .y = 107},
              .taps = 1});

  folio::PageData page{.number = 58, .layers = {}, .events = {}};
  page.layers = {
      // 1674 high from the top edge: its lowest 138 rows are never seen.
      image("fondo_credits",
            {.file = "p58/fondo_credits.png", .width = 2048, .height = 1674, .x = 1024, .y = 837}),
      viewAll,
      buyCards,
      web,
      twitter,
      facebook,
      instagram,
      youtube,
      back,
      // Sways 16 to the right and back, without end.
      tween("plkBUYcards", "linear_compra",
            {.x = 1736,
             .y = 488,
             .alpha = 1,
             .rotation = 0,
             .xScale = 1,
             .yScale = 1,
             .duration = 0.5,
             .delay = 0.1,
             .repeat = folio::TweenLayer::kEndless,
             .reflect = true}),
  };
  // One command for each of the eight buttons. The back button's is spelled out because it turns
  // to a page, while link() makes commands that open an address.
  page.events = {
      link(viewAll, links::kAllApps),
      link(buyCards, links::kCardGame),
      link(web, links::kHome),
      link(twitter, links::kTwitter),
      link(facebook, links::kFacebook),
      link(instagram, links::kInstagram),
      link(youtube, links::kYouTube),
      {.name = back.name,
       .actions = {folio::GotoPage{.page = 1, .effect = "fromLeft", .delayMs = 0, .timeMs = 0}}},
  };
  // Needs the finished page, so it comes after both lists are filled.
  addTweenRelays(page);
  return page;
}

}  // namespace book
