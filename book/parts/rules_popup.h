// The rules popup that every bingo page opens under: the rules picture in the page's language,
// the row of six language flags (the page's own shown as the selected one) and a close button,
// gathered in the group "gp_reglas" over the whole page. The close button and the picture fade
// it out, the play button on the menu bar fades it in again, and each flag leads to the bingo
// page of its language. The pages differ only in the data below.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "folio/page_data.h"

namespace book {

struct RulesPopup {
  std::string language;  // the page's own: "ES", "EN", ...
  struct Picture {
    std::string object, action, file;
  };
  Picture picture;  // "<object>_button_<action>", 2016 x 1506 over the page
  struct Selected {
    std::string object, file;
  };
  Selected selected;  // "<object>_image_", the page's own flag, which takes no taps
  struct Play {
    std::string object, action, file;
    folio::Point centre;
  };
  Play play;  // the play button on the menu bar, outside the group
  // The action of each other language's flag, "but_goreglasEN" and so on, by language code;
  // the flag's layer and event are "id_<code in lower case>_button_<action>".
  std::vector<std::pair<std::string, std::string>> flagActions;
  // The pieces by language code, with "rules" for the picture and "close" for the close button:
  // in the page's layer order, and in the group's order, bottom first.
  std::vector<std::string> layerOrder, memberOrder;
  bool appearTweenFirst = true;  // the order of the two tween layers in the page's list
};

// ES (page 22), EN (33), IT (38), PT (44), FR (50), CA (56).
const RulesPopup& rulesPopup(const std::string& language);

// The bingo page of each language, where its flag leads.
int bingoPageOf(const std::string& language);

// The eight pieces in the page's layer order.
std::vector<folio::Layer> rulesPopupPieces(const RulesPopup& popup);
// "page_group_gp_reglas", gathering the pieces in the group's order.
folio::Layer rulesPopupGroup(const RulesPopup& popup);
// "gp_reglas_anim_app_reglas" and "gp_reglas_anim_disapp_reglas", built paused, in the page's
// order.
std::vector<folio::Layer> rulesPopupTweens(const RulesPopup& popup);
folio::Layer rulesPlayButton(const RulesPopup& popup);

// The commands: the play button fades the popup in; the close button and the picture fade it out;
// a flag changes to its language's bingo page.
folio::EventCommand rulesPlayCommand(const RulesPopup& popup);
folio::EventCommand rulesCloseCommand();
folio::EventCommand rulesPictureCommand(const RulesPopup& popup);
folio::EventCommand rulesFlagCommand(const RulesPopup& popup, const std::string& language);

}  // namespace book
