// Makers of the layer modules of each kind (the layer factory picks one by the layer's name).
#pragma once

#include <memory>
#include <string>

#include "folio/page_data.h"
#include "folio/page_ui.h"

namespace folio {

class Runtime;

std::shared_ptr<LayerModule> makeSpriteLayer(Runtime& rt, const std::string& object,
                                             const SpriteLayer& d);
std::shared_ptr<LayerModule> makeSoundLayer(Runtime& rt, const std::string& key,
                                            const SoundLayer& d);
std::shared_ptr<LayerModule> makeGroupLayer(Runtime& rt, const std::string& name,
                                            const GroupLayer& d);
std::shared_ptr<LayerModule> makeTimerLayer(Runtime& rt, const std::string& name,
                                            const TimerLayer& d);
std::shared_ptr<LayerModule> makeTweenLayer(Runtime& rt, const std::string& object,
                                            const std::string& tween, const TweenLayer& d);

}  // namespace folio
