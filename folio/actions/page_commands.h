// Page commands: each event's action list, run through the actions library; tween relays.
#pragma once

#include <memory>

#include "folio/page_data.h"
#include "folio/wirework.h"

namespace folio {

class Runtime;

std::shared_ptr<CommandModule> makeCommandModule(Runtime& rt, const PageData& page,
                                                 const EventCommand& ev);

// The actions library and its 23 family modules.
void defineActionModules(Runtime& rt);

// An event name of an action as it is sent: ".action_x" is put after the page name.
std::string resolveEvent(const std::string& event, const std::string& pageName);

}  // namespace folio
