// The two pond maps, Spanish (page 12) and English (page 13): one page built from a table of
// language data around the shared scenery, curtains, flute character, pointer hand, moving sign
// and the map form of the parents' box.
#pragma once

#include <string>
#include <vector>

#include "book/parts/pond_box.h"
#include "folio/page_data.h"

namespace book {

// The tweens that the maps build in their own order after the first scenery drifts.
enum class MapTween { Sign, Lily, Clouds, HandBob, HandAppear };
// The map's own commands, in the order of its context.
enum class MapEvent { Sign, Hand, BoxHide, BoxShow, Close, Orange, Flute, Tab };

struct MapLanguage {
  int page = 0;
  folio::Layer tab;  // the language tab, an image button
  int tabTarget = 0;
  PondBoxData box;
  std::string boxShowAction;         // action word of the page-wide tap layer
  std::vector<folio::Layer> sounds;  // in building order
  std::string fluteNarration;        // sound key of the flute character's narration
  folio::GotoPage sign, hand, orange;
  int close = 0;  // the promotion page of the language
  std::vector<MapTween> tweenOrder;
  std::vector<MapEvent> eventOrder;
};

// ES, EN.
const std::vector<MapLanguage>& mapLanguages();

folio::PageData pondMap(const MapLanguage& language);

}  // namespace book
