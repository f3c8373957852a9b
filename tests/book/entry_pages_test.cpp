// The cover, the six start pages and the credits page as data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/pages/start_pages.h"

namespace {

using book::StartLanguage;
using book::StartRole;

// Pages count from 1 and the list from 0, so page 24 is element 23. The list is built once, on the
// first call, and lives until the program ends, so tests may keep references and pointers into it.
// Number 0 turns into a huge index, for which at() throws.
const folio::PageData& page(int number) {
  static const std::vector<folio::PageData> all = book::pages();
  return all.at(static_cast<std::size_t>(number - 1));
}

// A string shorter than the prefix is compared over its own length and comes out unequal, so it
// needs no size check.
bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}
// The size check must come first: for a short string the subtraction would wrap and compare()
// would throw.
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Joins several lambdas into one visitor for std::visit. A visitor with no const auto& handler,
// such as the one in checkLayers, stops compiling when the variant gains a type it does not
// handle.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
// Deduces the base types from the lambdas in the braces, whose types cannot be written out.
template <class... F>
Overload(F...) -> Overload<F...>;

// ---- What the pages name, and whether it exists -----------------------------------------------

// The object a layer makes (or, for a tween or binding, uses), from its name.
std::string objectOf(const folio::Layer& l) {
  // These names end in their kind, so cutting the suffix leaves the object: fondo_agua_image_
  // gives fondo_agua.
  for (const char* suffix : {"_image_", "_vector_", "_spritesheet_"})
    if (endsWith(l.name, suffix))
      return l.name.substr(0, l.name.size() - std::string(suffix).size());
  // The prefix has 11 characters, so page_group_gp_controlparental gives gp_controlparental, the
  // name tweens and actions use for the group.
  if (startsWith(l.name, "page_group_")) return l.name.substr(11);
  // Here the object is what stands before the first infix: id_en_button_but_goEN and
  // id_en_anim_zoom_EN both give id_en, which ties a tween to its button.
  for (const char* infix : {"_button_", "_anim_"})
    if (auto at = l.name.find(infix); at != std::string::npos) return l.name.substr(0, at);
  // Sounds and timers make no object that another layer could move or gather.
  return {};
}

// The infix has 6 characters: id_en_anim_zoom_EN gives zoom_EN. Call it for tween layers only,
// since the result means nothing for a name without _anim_.
std::string tweenNameOf(const folio::Layer& l) {
  return l.name.substr(l.name.find("_anim_") + 6);
}

// Walks the layers in building order and checks that every name a page uses exists where it is
// used; returns what the page defines.
struct PageNames {
  // Objects, sounds and tweens are kept under the bare names that actions use; button events are
  // whole layer names, because a button's event is called after its layer.
  std::set<std::string> objects, sounds, tweens, buttonEvents, timerEvents, relays;
};

// The sets grow as the walk goes on, so a tween or group that stands before the object it needs
// fails, even if that object is built later.
PageNames checkLayers(const folio::PageData& p) {
  PageNames n;
  std::set<std::string> layerNames;
  // The closing slash matters: page 1 expects p1/, which does not match a file in p13/.
  const std::string subFolder = "p" + std::to_string(p.number) + "/";
  // Only a file that starts with p and a digit counts as page-bound. A name such as percuss.png
  // passes unchecked, because its second character is not a digit.
  auto checkFile = [&](const std::string& layer, const std::string& file) {
    // A page keeps pictures only in its own sub-folder.
    if (file.size() > 1 && file[0] == 'p' && std::isdigit(static_cast<unsigned char>(file[1]))) {
      EXPECT_TRUE(startsWith(file, subFolder)) << layer << ": " << file;
    }
  };
  for (const auto& l : p.layers) {
    EXPECT_TRUE(layerNames.insert(l.name).second) << "layer twice: " << l.name;
    // The common layer is not part of a page's own list; the count test adds it as one.
    EXPECT_NE(l.name, "page_common");
    const std::string object = objectOf(l);
    std::visit(Overload{
                   [&](const folio::ImageLayer& d) {
                     checkFile(l.name, d.file);
                     n.objects.insert(object);
                   },
                   [&](const folio::RectLayer&) { n.objects.insert(object); },
                   [&](const folio::SpriteLayer&) { n.objects.insert(object); },
                   [&](const folio::ButtonLayer& d) {
                     n.buttonEvents.insert(l.name);
                     // Only this variant brings its own picture, so it alone defines an object,
                     // which must be new. The other variants add just their event.
                     if (d.variant == folio::ButtonLayer::Variant::Image) {
                       checkFile(l.name, d.image.file);
                       EXPECT_TRUE(n.objects.insert(object).second) << l.name;
                     }
                     EXPECT_TRUE(d.taps == 1 || d.taps == 2) << l.name;
                   },
                   [&](const folio::SoundLayer& d) {
                     // Drops the 11 characters of page_audio_, so that page_audio_violin is found
                     // as violin by a PlayAudio action.
                     n.sounds.insert(l.name.substr(11));
                     EXPECT_GE(d.stopChannel, 1);
                     EXPECT_LE(d.stopChannel, 32);
                   },
                   [&](const folio::TweenLayer&) {
                     EXPECT_TRUE(n.objects.count(object)) << l.name << " moves an object not built";
                     // Tween names must be unique over the whole page, not per object, because
                     // PlayAnimation gives the tween's name without its object.
                     EXPECT_TRUE(n.tweens.insert(tweenNameOf(l)).second)
                         << "tween twice: " << l.name;
                   },
                   [&](const folio::GroupLayer& d) {
                     for (const auto& m : d.members)
                       EXPECT_TRUE(n.objects.count(m)) << l.name << " gathers " << m;
                     // The group becomes an object only after its members are checked, so it
                     // cannot contain itself, and later tweens and ShowHide actions can name it.
                     n.objects.insert(object);
                   },
                   [&](const folio::TimerLayer& d) { n.timerEvents.insert(d.event); },
               },
               l.data);
  }
  return n;
}

// Checks both directions: an event needs a button or timer that raises it, and a button or timer
// needs an event. The names must come from checkLayers for the same page.
void checkEvents(const folio::PageData& p, const PageNames& n) {
  std::set<std::string> eventNames, relays;
  for (const auto& e : p.events) {
    EXPECT_TRUE(eventNames.insert(e.name).second) << "event twice: " << e.name;
    // A relay carries no actions and is raised by no button or timer, so it skips the checks below
    // and is matched against the tween layers at the end.
    if (e.relay) {
      EXPECT_TRUE(e.actions.empty()) << e.name;
      relays.insert(e.name);
      continue;
    }
    EXPECT_TRUE(n.buttonEvents.count(e.name) || n.timerEvents.count(e.name))
        << e.name << " is raised by no layer";
    EXPECT_FALSE(e.actions.empty()) << e.name;
    // These lookups see the names of the whole page, so the order of layers plays no part here.
    // Kinds of action without a handler of their own pass.
    for (const auto& a : e.actions)
      std::visit(Overload{
                     [&](const folio::ShowHide& d) { EXPECT_TRUE(n.objects.count(d.object)); },
                     [&](const folio::PlayAudio& d) { EXPECT_TRUE(n.sounds.count(d.sound)); },
                     [&](const folio::PlayAnimation& d) {
                       EXPECT_TRUE(n.tweens.count(d.tween)) << e.name << ": " << d.tween;
                     },
                     [&](const folio::GotoPage& d) {
                       EXPECT_GE(d.page, 1);
                       EXPECT_LE(d.page, book::kPages);
                       EXPECT_NE(d.page, p.number);
                     },
                     [&](const auto&) {},
                 },
                 a);
  }
  for (const auto& b : n.buttonEvents) EXPECT_TRUE(eventNames.count(b)) << b << " has no command";
  for (const auto& t : n.timerEvents) EXPECT_TRUE(eventNames.count(t)) << t << " has no command";
  // Relays are named after whole tween layers, so the two sets must be equal: a tween without a
  // relay fails, and so does a relay without a tween.
  std::set<std::string> tweenLayers;
  for (const auto& l : p.layers)
    if (std::holds_alternative<folio::TweenLayer>(l.data)) tweenLayers.insert(l.name);
  EXPECT_EQ(relays, tweenLayers);
}

struct Counts {
  int page, layers, events;  // layers with the common layer
};

TEST(EntryPages, LayerAndEventCounts) {
  // Pages 24 and 28 have one layer and one event more than the other start pages; the old-edition
  // button is the one part a start page may lack.
  const Counts cases[] = {{1, 46, 25},  {24, 18, 11}, {28, 18, 11}, {34, 17, 10},
                          {40, 17, 10}, {46, 17, 10}, {52, 17, 10}, {58, 11, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    EXPECT_EQ(page(c.page).number, c.page);
    // The common layer is added here: the cover has 45 layers of its own and counts as 46.
    EXPECT_EQ(page(c.page).layers.size() + 1, static_cast<std::size_t>(c.layers));
    EXPECT_EQ(page(c.page).events.size(), static_cast<std::size_t>(c.events));
  }
}

TEST(EntryPages, NamesAreUniqueAndEveryNameUsedExists) {
  for (int number : {1, 24, 28, 34, 40, 46, 52, 58}) {
    SCOPED_TRACE("page " + std::to_string(number));
    const auto& p = page(number);
    // checkLayers runs first, as the argument, and its result feeds the event checks.
    checkEvents(p, checkLayers(p));
  }
}

// The flags and the get-cards buttons pulse to 1.05 in place.
TEST(EntryPages, PulsesGrowInPlace) {
  int pulses = 0;
  for (int number : {1, 24, 28, 34, 40, 46, 52}) {
    // Filled during the same walk, so a button has to stand before the tween that pulses it.
    std::map<std::string, folio::Point> centres;
    for (const auto& l : page(number).layers) {
      if (const auto* b = std::get_if<folio::ButtonLayer>(&l.data))
        centres[objectOf(l)] = {b->image.x, b->image.y};
      const auto* t = std::get_if<folio::TweenLayer>(&l.data);
      // The scale picks out the pulses; a tween with no xScale compares unequal and is skipped.
      if (!t || t->xScale != 1.05) continue;
      ++pulses;
      SCOPED_TRACE(l.name);
      // Stops the test before operator[] could add a centre at the default point for an object
      // that has no button.
      ASSERT_TRUE(centres.count(objectOf(l)));
      EXPECT_EQ(t->x, centres[objectOf(l)].x);
      EXPECT_EQ(t->y, centres[objectOf(l)].y);
      EXPECT_EQ(t->yScale, 1.05);
      EXPECT_EQ(t->repeat, folio::TweenLayer::kEndless);
      EXPECT_TRUE(t->reflect);
    }
  }
  // Six flags on the cover and one get-cards button on each of six start pages. Without this
  // total, a changed scale would let every tween be skipped and the test pass.
  EXPECT_EQ(pulses, 6 + 6);
}

// ---- The cover --------------------------------------------------------------------------------

TEST(Cover, FlagsLeadToTheirStartPagesThenTheMapThenEveryTweenRelay) {
  // The 25 events are 6 flags, the map and 18 relays. The size is asserted first because the code
  // below indexes up to event 24.
  const auto& events = page(1).events;
  ASSERT_EQ(events.size(), 25u);
  const char* flags[] = {"EN", "ES", "CA", "PT", "FR", "IT"};
  for (std::size_t i = 0; i < 6; ++i) {
    const std::string code = flags[i];
    std::string lower = code;
    // The cast to unsigned char is needed because tolower is undefined for negative values.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(events[i].name, "id_" + lower + "_button_but_go" + code);
    const auto& langs = book::startLanguages();
    auto lang = std::find_if(langs.begin(), langs.end(),
                             [&](const StartLanguage& l) { return l.code == code; });
    // The iterator is used below, so a code missing from the table has to end the test here.
    ASSERT_NE(lang, langs.end()) << code;
    ASSERT_EQ(events[i].actions.size(), 1u);
    const auto& go = std::get<folio::GotoPage>(events[i].actions[0]);
    EXPECT_EQ(go.page, lang->page) << code;
    // A flag jumps at once and without an effect, unlike the map below.
    EXPECT_EQ(go.effect, "");
    EXPECT_EQ(go.delayMs, 0);
    EXPECT_EQ(go.timeMs, 0);
  }
  EXPECT_EQ(events[6].name, "plkApp_LITE_button_but_MAPA");
  ASSERT_EQ(events[6].actions.size(), 1u);
  const auto& map = std::get<folio::GotoPage>(events[6].actions[0]);
  EXPECT_EQ(map.page, 13);
  EXPECT_EQ(map.effect, "fromBottom");

  // The relays follow the last eighteen layers, in their order.
  const auto& layers = page(1).layers;
  // With 45 own layers, event 7 pairs with layer 27 and event 24 with layer 44.
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_TRUE(events[7 + i].relay);
    EXPECT_EQ(events[7 + i].name, layers[layers.size() - 18 + i].name);
  }
}

// ---- The start pages --------------------------------------------------------------------------

// A layer's or event's values as text, split into its names and its numbers, so that pages can
// be compared apart from what the language table gives them.
struct Described {
  // Kept apart because names must match on every pair of pages once masked, while some roles may
  // differ in their numbers.
  std::string names, numbers;
};

// Seventeen digits tell any two different doubles apart; std::to_string would round to six
// decimals and hide small differences.
std::string num(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

Described describe(const folio::Layer& l) {
  // The numbers open with the variant's index, so layers of different kinds never compare equal.
  Described d{l.name, std::to_string(l.data.index())};
  auto names = [&](const std::string& s) { d.names += "|" + s; };
  auto nums = [&](std::initializer_list<double> vs) {
    for (double v : vs) d.numbers += "|" + num(v);
  };
  // An absent value is written as a dash, so that it differs from a value of 0.
  auto opt = [&](const std::optional<double>& v) { d.numbers += v ? "|" + num(*v) : "|-"; };
  auto img = [&](const folio::ImageLayer& i) {
    names(i.file);
    nums({i.width, i.height, i.x, i.y, i.alpha});
    opt(i.scale);
  };
  std::visit(
      Overload{
          [&](const folio::ImageLayer& i) { img(i); },
          [&](const folio::RectLayer& r) {
            nums({r.x, r.y, r.width, r.height, r.fill.r, r.fill.g, r.fill.b, r.alpha});
          },
          [&](const folio::ButtonLayer& b) {
            img(b.image);
            names(b.pressedFile);
            names(b.object);
            nums({static_cast<double>(b.variant), static_cast<double>(b.taps)});
          },
          [&](const folio::SpriteLayer& s) {
            names(s.sheet);
            nums({static_cast<double>(s.frames.size()), s.x, s.y, s.alpha});
          },
          [&](const folio::SoundLayer& s) {
            names(s.file);
            names(s.timerName);
            nums({double(s.stream), double(s.stopChannel), double(s.start), s.delayMs, s.volume,
                  double(s.loops), s.fadeInMs, double(s.release)});
          },
          [&](const folio::TweenLayer& t) {
            for (const auto& v : {t.x, t.y, t.alpha, t.rotation, t.xScale, t.yScale}) opt(v);
            // The path enters as its length, beside the tween's times and flags.
            nums({t.duration, t.delay, double(t.repeat), double(t.reflect), double(t.paused),
                  double(t.restore), double(t.pivotBottomRight), double(t.path.size()), t.angle});
          },
          [&](const folio::GroupLayer& g) {
            for (const auto& m : g.members) names(m);
          },
          [&](const folio::TimerLayer& t) {
            names(t.event);
            nums({t.delayMs});
          },
      },
      l.data);
  return d;
}

// An event with its actions as one text; the page targets that the table gives are named.
std::string describe(const folio::EventCommand& e, const StartLanguage& lang) {
  // The relay mark keeps a relay apart from an event of the same name that has no actions.
  std::string s = e.name + (e.relay ? " relay" : "");
  for (const auto& a : e.actions)
    s += std::visit(Overload{
                        [&](const folio::ShowHide& d) {
                          return " showHide " + d.object + " " + num(d.show) + num(d.toggle) + " " +
                                 num(d.timeMs) + " " + num(d.delayMs) + " " + d.fadeKey;
                        },
                        [&](const folio::PlayAudio& d) {
                          return " playAudio " + d.sound + " " + num(d.channel) +
                                 num(d.keepChannel) + " " + num(d.delayMs) + " " + num(d.loops) +
                                 " " + num(d.volume) + " " + d.timerName;
                        },
                        [&](const folio::PlayAnimation& d) { return " playAnimation " + d.tween; },
                        [&](const folio::GotoPage& d) {
                          std::string target = num(d.page);
                          // Each language has its own overview page, so the number gives way to a
                          // fixed word and the same button reads alike on all start pages.
                          if (d.page == lang.overview) target = "{overview}";
                          if (lang.oldEdition && d.page == lang.oldEdition->page)
                            target = "{oldEdition}";
                          return " gotoPage " + target + " " + d.effect + " " + num(d.delayMs) +
                                 " " + num(d.timeMs);
                        },
                        [&](const auto&) { return std::string(" other"); },
                    },
                    a);
  return s;
}

// Replaces every name that the language table gives by the name of its field.
std::string mask(std::string s, const StartLanguage& lang) {
  // Works on the text that describe() returns, for layers and events alike.
  std::vector<std::pair<std::string, std::string>> fields = {
      {lang.newEditionClick, "{newEditionClick}"}, {lang.background, "{background}"},
      {lang.backgroundFile, "{backgroundFile}"},   {lang.getCards, "{getCards}"},
      {lang.getCardsAction, "{getCardsAction}"},   {lang.getCardsFile, "{getCardsFile}"},
      {lang.getCardsPulse, "{getCardsPulse}"},     {lang.box.text, "{text}"},
      {lang.box.textAction, "{textAction}"},       {lang.box.textImage.file, "{textFile}"},
      {lang.box.orangeAction, "{orangeAction}"},   {lang.box.hideTimer, "{hideTimer}"},
      {lang.box.fadeInTween, "{fadeInTween}"},     {lang.box.hideTween, "{hideTween}"},
      {lang.box.closeFadeKey, "{closeFadeKey}"},
  };
  if (lang.oldEdition) fields.push_back({lang.oldEdition->click, "{oldEditionClick}"});
  // Longest first: if one value is part of another, replacing the short one first would break up
  // the long one, which would then not be found.
  std::sort(fields.begin(), fields.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  // An empty value would match at every position and the loop would not end. The search goes on
  // behind the inserted field, so a value that is also part of its field's name is not replaced
  // again.
  for (const auto& [value, field] : fields)
    if (!value.empty())
      for (auto at = s.find(value); at != std::string::npos; at = s.find(value, at + field.size()))
        s.replace(at, value.size(), field);
  return s;
}

// Layers are keyed by role, so pages that build their parts in different orders can be compared.
// The multiset ignores the order of events but keeps duplicates.
struct StartPage {
  const StartLanguage* lang;
  std::map<StartRole, Described> layers;  // masked names
  std::multiset<std::string> events;      // masked
};

// Relies on lang.order giving the role of each layer in building order: layer i has role order[i].
StartPage described(const StartLanguage& lang) {
  StartPage s{&lang, {}, {}};
  const auto& p = page(lang.page);
  EXPECT_EQ(p.layers.size(), lang.order.size()) << lang.page;
  // Bounded by both sizes, so a mismatch reported above does not lead to a read past the end.
  for (std::size_t i = 0; i < p.layers.size() && i < lang.order.size(); ++i) {
    Described d = describe(p.layers[i]);
    d.names = mask(d.names, lang);
    EXPECT_TRUE(s.layers.emplace(lang.order[i], d).second) << lang.page << ": role twice";
  }
  for (const auto& e : p.events) s.events.insert(mask(describe(e, lang), lang));
  return s;
}

// Roles whose numbers the table gives: the swing's time, the get-cards button's
// place (and its pulse's), the adults' text's size and place, the box's place.
bool numbersFromTable(StartRole role, bool bothWithOldEdition, bool bothWithout) {
  // Must come before the switch, or the swing and box times would be let off on these pages too.
  if (bothWithout) return false;  // every size, place, time and count is the same on those
  switch (role) {
    case StartRole::Swing:
    case StartRole::BoxFadeIn:
    case StartRole::BoxHide:
      return true;
    case StartRole::GetCards:
    case StartRole::GetCardsPulse:
    case StartRole::AdultsText:
      // Two pages without the old edition have already returned, so this is true only for a mixed
      // pair.
      return !bothWithOldEdition;
    default:
      return false;
  }
}

TEST(StartPages, DifferOnlyWhereTheLanguageTableSays) {
  std::vector<StartPage> pages;
  for (const auto& lang : book::startLanguages()) pages.push_back(described(lang));
  ASSERT_EQ(pages.size(), 6u);
  for (const auto& a : pages)
    for (const auto& b : pages) {
      // Takes each pair once, lower page first: six languages give 15 pairs.
      if (a.lang->page >= b.lang->page) continue;
      SCOPED_TRACE("pages " + std::to_string(a.lang->page) + " and " +
                   std::to_string(b.lang->page));
      const bool aOld = a.lang->oldEdition.has_value(), bOld = b.lang->oldEdition.has_value();
      for (const auto& [role, da] : a.layers) {
        auto db = b.layers.find(role);
        if (db == b.layers.end()) {
          EXPECT_EQ(role, StartRole::OldEdition);  // the one part only some languages have
          continue;
        }
        // Holds for every shared role, even where the numbers are let off below.
        EXPECT_EQ(da.names, db->second.names);
        if (!numbersFromTable(role, aOld && bOld, !aOld && !bOld)) {
          EXPECT_EQ(da.numbers, db->second.numbers) << da.names;
        }
      }
      // Takes its set by value, so erasing leaves the page's own events whole for the next pair.
      auto withoutOldEdition = [](std::multiset<std::string> events) {
        std::erase_if(events, [](const std::string& e) { return startsWith(e, "go_vieja_ed_"); });
        return events;
      };
      if (aOld == bOld) {
        EXPECT_EQ(a.events, b.events);
      } else {
        EXPECT_EQ(withoutOldEdition(a.events), withoutOldEdition(b.events));
      }
    }
}

// Follows the names from layer to event to action to tween; at() and std::get throw, and so fail
// the test, where a link is absent or of another kind.
TEST(StartPages, ParentsBoxIsHiddenRightAfterShowAndGuardsTheCredits) {
  for (const auto& lang : book::startLanguages()) {
    SCOPED_TRACE("page " + std::to_string(lang.page));
    const auto& p = page(lang.page);
    // The pointers stay valid because they point into the static list behind page().
    std::map<std::string, const folio::Layer*> layers;
    std::map<std::string, const folio::TweenLayer*> tweens;
    for (const auto& l : p.layers) {
      layers[l.name] = &l;
      if (auto* t = std::get_if<folio::TweenLayer>(&l.data)) tweens[tweenNameOf(l)] = t;
    }
    std::map<std::string, const folio::EventCommand*> events;
    for (const auto& e : p.events) events[e.name] = &e;

    // The group gathers the text, then the orange button, and rises above every control.
    const auto* group = layers.at("page_group_gp_controlparental");
    EXPECT_EQ(std::get<folio::GroupLayer>(group->data).members,
              (std::vector<std::string>{lang.box.text, "naranja"}));
    bool afterGroup = false;
    for (const auto& l : p.layers) {
      // Compares addresses, which works because both point into p.layers. Tweens, sounds and
      // timers may still follow the group.
      afterGroup = afterGroup || &l == group;
      if (afterGroup) {
        EXPECT_FALSE(std::holds_alternative<folio::ImageLayer>(l.data) ||
                     std::holds_alternative<folio::ButtonLayer>(l.data))
            << l.name << " is built above the box";
      }
    }

    // The hide timer fires at once and plays a paused tween of the group that hides it at once.
    const auto& timer =
        std::get<folio::TimerLayer>(layers.at("page_timer_" + lang.box.hideTimer)->data);
    EXPECT_EQ(timer.delayMs, 0);
    const auto& hide = std::get<folio::PlayAnimation>(events.at(timer.event)->actions.at(0));
    const auto* hideTween = tweens.at(hide.tween);
    // Paused, so that it waits for the timer's event instead of running by itself.
    EXPECT_TRUE(hideTween->paused);
    EXPECT_EQ(hideTween->duration, 0);
    EXPECT_EQ(hideTween->alpha, 0);
    // Building the layer's name from the group and the tween proves that the tween moves the group
    // and not one of its members.
    EXPECT_TRUE(layers.count("gp_controlparental_anim_" + hide.tween));

    // The get-cards button plays the paused fade-in of the group.
    const auto& open = std::get<folio::PlayAnimation>(
        events.at(lang.getCards + "_button_" + lang.getCardsAction)->actions.at(0));
    EXPECT_TRUE(tweens.at(open.tween)->paused);
    EXPECT_EQ(tweens.at(open.tween)->alpha, 1);
    EXPECT_TRUE(layers.count("gp_controlparental_anim_" + open.tween));

    // A tap on the text fades the group out; only a double tap on the orange button leaves.
    const std::string text = lang.box.text + "_button_" + lang.box.textAction;
    EXPECT_EQ(std::get<folio::ButtonLayer>(layers.at(text)->data).taps, 1);
    // Closing uses ShowHide with a fade of 1000 ms, not a tween as opening does.
    const auto& close = std::get<folio::ShowHide>(events.at(text)->actions.at(0));
    EXPECT_EQ(close.object, "gp_controlparental");
    EXPECT_FALSE(close.show);
    EXPECT_EQ(close.timeMs, 1000);
    const std::string orange = "naranja_button_" + lang.box.orangeAction;
    EXPECT_EQ(std::get<folio::ButtonLayer>(layers.at(orange)->data).taps, 2);
    EXPECT_EQ(std::get<folio::GotoPage>(events.at(orange)->actions.at(0)).page, 58);
  }
}

// ---- The credits page -------------------------------------------------------------------------

TEST(Credits, SevenDistinctLinksAndTheWayBackToTheCover) {
  std::map<std::string, std::string> urls;  // event -> address
  std::set<std::string> addresses;
  for (const auto& e : page(58).events) {
    // Relays have no actions, so they must be skipped before the size is asserted.
    if (e.relay) continue;
    ASSERT_EQ(e.actions.size(), 1u) << e.name;
    if (auto* u = std::get_if<folio::GotoURL>(&e.actions[0])) {
      urls[e.name] = u->address;
      addresses.insert(u->address);
      EXPECT_TRUE(startsWith(u->address, "https://")) << u->address;
    } else {
      // An event that opens no address must be the back button; any other kind of action throws
      // here.
      const auto& back = std::get<folio::GotoPage>(e.actions[0]);
      EXPECT_EQ(e.name, "plkb_back_button_but_back_home");
      EXPECT_EQ(back.page, 1);
      EXPECT_EQ(back.effect, "fromLeft");
    }
  }
  // The map counts events and the set counts addresses, so seven in both means that no two links
  // share an address.
  EXPECT_EQ(urls.size(), 7u);
  EXPECT_EQ(addresses.size(), 7u);
  // The parts of the addresses that the pages rely on.
  EXPECT_NE(urls["plkviewAll_button_but_all_apps"].find("/apps/?lang=en"), std::string::npos);
  // Keep these lookups behind the size checks: operator[] adds an empty address for an unknown
  // name, which would change the count.
  EXPECT_TRUE(endsWith(urls["plkBUYcards_button_but_buycards"], "?lang=en"));
  EXPECT_NE(urls["plkb_youtube_button_link_youtube"].find("/c/"), std::string::npos);
}

}  // namespace
