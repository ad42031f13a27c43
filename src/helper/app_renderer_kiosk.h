#ifndef HELPER_APP_RENDERER_KIOSK_H_
#define HELPER_APP_RENDERER_KIOSK_H_

#include "engine/app.h"
#include "engine/message_router_renderer_side.h"
#include "engine/render_process_handler.h"
#include "helper/test_monitor_v8_handler.h"

namespace kiosk {

// The application object of every web process: gives each page the query
// functions of the page-query router and "registerTestMonitorEventHandler",
// and delivers "logTestMonitorEvent" messages to the registered functions.
class RendererApp : public engine::App, public engine::RenderProcessHandler {
 public:
  static constexpr char kLogTestMonitorEventMessage[] = "logTestMonitorEvent";

  engine::RenderProcessHandler* GetRenderProcessHandler() override {
    return this;
  }

  void OnWebKitInitialized() override;
  void OnContextCreated(engine::RefPtr<engine::Browser> browser,
                        engine::RefPtr<engine::Frame> frame,
                        engine::RefPtr<engine::ScriptContext> context) override;
  void OnContextReleased(
      engine::RefPtr<engine::Browser> browser,
      engine::RefPtr<engine::Frame> frame,
      engine::RefPtr<engine::ScriptContext> context) override;
  bool OnProcessMessageReceived(
      engine::RefPtr<engine::Browser> browser,
      engine::RefPtr<engine::Frame> frame, engine::ProcessId source_process,
      engine::RefPtr<engine::ProcessMessage> message) override;

 private:
  engine::RefPtr<engine::MessageRouterRendererSide> messageRouter_;
  // One handler serves every context of the process; created with the
  // first context, kept until the process ends.
  static engine::RefPtr<TestMonitorV8Handler> testMonitorV8Handler_;
};

}  // namespace kiosk

#endif  // HELPER_APP_RENDERER_KIOSK_H_
