// The reload scene `page_reload`, which builds the page shown before it again, and the
// cut-scene `page_cutscene`, which only says that something is loading.
#pragma once

namespace folio {

class Runtime;

// Defines "extlib/page_reload" and "extlib/page_cutscene"; loading one makes its scene.
void defineReloadScenes(Runtime& rt);

// Enters the reload scene plainly; it re-enters the scene that was shown before it.
void enterReloadScene(Runtime& rt);

}  // namespace folio
