#ifndef ENGINE_WEBKIT_ENGINE_STATE_H_
#define ENGINE_WEBKIT_ENGINE_STATE_H_

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/webkit/browser_list.h"

namespace engine {
namespace webkit {

class OutboundSession;
class RouteService;

// What the running engine shares between its parts. Created by Initialize,
// destroyed by Shutdown.
struct EngineState {
  WebKitWebContext* context = nullptr;
  RefPtr<App> app;
  BrowserList browsers;
  std::unique_ptr<RouteService> route_service;
  std::unique_ptr<OutboundSession> outbound_session;
  bool enable_media_stream = false;
  bool grant_media_requests = false;
  // DisableHardwareAcceleration: pages are composited in software.
  bool software_compositing = false;
  GMainLoop* loop = nullptr;
};

// Null before Initialize and after Shutdown.
EngineState* GetEngineState();

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_ENGINE_STATE_H_
