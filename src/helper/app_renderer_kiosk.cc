#include "helper/app_renderer_kiosk.h"

namespace kiosk {

engine::RefPtr<TestMonitorV8Handler> RendererApp::testMonitorV8Handler_;

void RendererApp::OnWebKitInitialized() {
  engine::MessageRouterConfig config;
  // Sent by the browser process with the cookies of the store, which a
  // cookie the page has just set may not have reached yet.
  config.document_cookie_requests = {"kiosk.testMonitor"};
  messageRouter_ = engine::MessageRouterRendererSide::Create(config);
}

void RendererApp::OnContextCreated(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame,
    engine::RefPtr<engine::ScriptContext> context) {
  engine::RefPtr<engine::ScriptValue> global = context->GetGlobal();
  if (!testMonitorV8Handler_) {
    testMonitorV8Handler_ = engine::MakeRef<TestMonitorV8Handler>();
  }
  if (global) {
    global->SetValue(
        TestMonitorV8Handler::kFunctionName,
        engine::ScriptValue::CreateFunction(TestMonitorV8Handler::kFunctionName,
                                            testMonitorV8Handler_));
  }
  if (messageRouter_) messageRouter_->OnContextCreated(browser, frame, context);
}

void RendererApp::OnContextReleased(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame,
    engine::RefPtr<engine::ScriptContext> context) {
  if (testMonitorV8Handler_) testMonitorV8Handler_->ForgetContext(context);
  if (messageRouter_) {
    messageRouter_->OnContextReleased(browser, frame, context);
  }
}

bool RendererApp::OnProcessMessageReceived(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame, engine::ProcessId source_process,
    engine::RefPtr<engine::ProcessMessage> message) {
  if (message->GetName() == kLogTestMonitorEventMessage) {
    engine::RefPtr<engine::ListValue> arguments = message->GetArgumentList();
    if (testMonitorV8Handler_) {
      testMonitorV8Handler_->Deliver(arguments->GetString(0),
                                     arguments->GetString(1),
                                     arguments->GetInt(2));
    }
    return true;
  }
  return messageRouter_ && messageRouter_->OnProcessMessageReceived(
                               browser, frame, source_process, message);
}

}  // namespace kiosk
