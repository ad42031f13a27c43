// Lumora Helper: WebKit loads it into every web process, which it starts
// with the kiosk's renderer application.
#include "engine/web_process_entry.h"
#include "helper/app_renderer_kiosk.h"

namespace shared {

engine::RefPtr<engine::App> CreateRendererProcessApp() {
  return engine::MakeRef<kiosk::RendererApp>();
}

}  // namespace shared

ENGINE_DEFINE_WEB_PROCESS_ENTRY(shared::CreateRendererProcessApp)
