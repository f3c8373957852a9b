// The action-list steps of the read-along, the Readme and Lang families, the reload and the
// spinner overlay, and the modules behind them.
#pragma once

#include "folio/page_data.h"
#include "folio/wirework.h"

namespace folio {

class Runtime;
class ActionLibrary;
class PageUI;

// Defines "extlib/syncSound", "extlib/spinner", the reload and cut scenes, and the Readme and
// Lang family modules.
void defineReadAlongModules(Runtime& rt);

void runStep(Runtime& rt, ActionLibrary& lib, const AddSentence& s, PageUI& ui, BusEvent& e);
void runStep(Runtime& rt, ActionLibrary& lib, const PlayReadMe& s, PageUI& ui, BusEvent& e);
void runStep(Runtime& rt, ActionLibrary& lib, const ReadMe& s, PageUI& ui, BusEvent& e);
void runStep(Runtime& rt, ActionLibrary& lib, const PlaySync& s, PageUI& ui, BusEvent& e);
void runStep(Runtime& rt, ActionLibrary& lib, const PauseRead2Me& s, PageUI& ui, BusEvent& e);
void runStep(Runtime& rt, ActionLibrary& lib, const ResumeRead2Me& s, PageUI& ui, BusEvent& e);
void runStep(Runtime& rt, ActionLibrary& lib, const SetLanguage& s, PageUI& ui, BusEvent& e);
void runStep(Runtime& rt, ActionLibrary& lib, const ReloadPage& s, PageUI& ui, BusEvent& e);
void runStep(Runtime& rt, ActionLibrary& lib, const ShowSpinner& s, PageUI& ui, BusEvent& e);
void runStep(Runtime& rt, ActionLibrary& lib, const RemoveSpinner& s, PageUI& ui, BusEvent& e);

}  // namespace folio
