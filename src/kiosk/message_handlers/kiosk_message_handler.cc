#include "kiosk/message_handlers/kiosk_message_handler.h"

#include <utility>

#include "app_version.h"
#include "engine/browser_host.h"
#include "engine/frame.h"
#include "engine/logging.h"
#include "engine/process_message.h"
#include "engine/thread.h"
#include "kiosk/browsers/browser_registry.h"
#include "kiosk/challenge/kiosk_challenge.h"
#include "kiosk/config/startup_url.h"
#include "kiosk/lifecycle/relaunch.h"
#include "kiosk/lockdown/clipboard.h"
#include "kiosk/lockdown/kiosk_window.h"
#include "kiosk/outbound_requests/test_monitor_request_handler.h"
#include "kiosk/reconnect/reconnect_watch.h"
#include "kiosk/system/system_info.h"

namespace kiosk {
namespace {

using nlohmann::json;

constexpr char kVersion[] = "v" LUMORA_VERSION_RELEASE;
constexpr int kVersionBuild = LUMORA_VERSION_BUILD;
constexpr char kPlatformRevision[] = "#2e0252c";
constexpr char kPlatformBuild[] = "#186";

// The name of the process message that carries an event to the hidden page.
constexpr char kLogTestMonitorEventMessage[] = "logTestMonitorEvent";

constexpr char kTestMonitorUnreachableMessage[] =
    "No connection could be made to TestMonitor";

void CloseRequestingBrowser(engine::RefPtr<engine::Browser> browser) {
  browser->GetHost()->TryCloseBrowser();
}

// What the error page shows: whether an address that failed is waited for,
// and when its site is checked next (whole seconds, rounded up).
json ReconnectState() {
  const ReconnectWatch* watch = GetMainReconnectWatch();
  const ReconnectWatch::State state =
      watch ? watch->state() : ReconnectWatch::State();
  json reply = {{"waiting", state.waiting},
                {"formSubmission", state.form_submission},
                {"siteAnswers", state.site_answers},
                {"nextCheckSeconds", nullptr}};
  if (state.next_check_ms) {
    reply["nextCheckSeconds"] = (*state.next_check_ms + 999) / 1000;
  }
  return reply;
}

}  // namespace

std::map<int64_t, engine::RefPtr<JsonMessageHandler::Callback>>
    KioskMessageHandler::testMonitorLogEventCallbacks_;

KioskMessageHandler::KioskMessageHandler()
    : JsonMessageHandler({"kiosk.exit", "kiosk.home", "kiosk.clearClipboard",
                          "kiosk.version", "kiosk.platformVersion",
                          "kiosk.accessibilityMode", "kiosk.challengeKiosk",
                          "kiosk.testMonitor", "kiosk.logTestMonitorEvent",
                          "kiosk.loggedTestMonitorEvent", "kiosk.restart",
                          "kiosk.clearcache", "kiosk.networkInfo", "kiosk.ps",
                          "kiosk.isKioskEnabled", "kiosk.reconnectState",
                          "kiosk.reconnectNow"}) {}

bool KioskMessageHandler::OnQuery(engine::RefPtr<engine::Browser> browser,
                                  engine::RefPtr<engine::Frame> frame,
                                  int64_t query_id, const std::string& request,
                                  const std::string& name, const json& params,
                                  bool persistent,
                                  engine::RefPtr<Callback> callback) {
  if (name == "kiosk.exit") {
    VLOG(0) << "kisok custom message exiting...";
    CloseRequestingBrowser(browser);
    return true;
  }
  if (name == "kiosk.home") {
    browser->GetMainFrame()->LoadURL(GetStartupURL());
    return true;
  }
  if (name == "kiosk.clearClipboard") {
    // Claimed without an answer: the page's query stays open.
    AppClearPasteboard(browser);
    return true;
  }
  if (name == "kiosk.version") {
    callback->Success(ToJsonText(std::string(kVersion) + "." +
                                 std::to_string(kVersionBuild)));
    return true;
  }
  if (name == "kiosk.platformVersion") {
    callback->Success(ToJsonText(std::string(kVersion) + " " +
                                 kPlatformRevision + " " + kPlatformBuild));
    return true;
  }
  if (name == "kiosk.accessibilityMode") {
    if (!params.is_boolean()) {
      return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
    }
    SetAccessibilityModeTesting(browser, params.get<bool>());
    return true;
  }
  if (name == "kiosk.challengeKiosk") {
    VLOG(0) << "+ Request kiosk.challengeKiosk";
    const json& challenge = MemberOrNull(params, "challenge");
    const json& iv = MemberOrNull(params, "iv");
    if (!challenge.is_string() || !iv.is_string()) {
      return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
    }
    callback->Success(ToJsonText(
        ChallengeKiosk(challenge.get<std::string>(), iv.get<std::string>())));
    return true;
  }
  if (name == "kiosk.testMonitor") {
    if (!params.is_string()) {
      return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
    }
    // Answered later, from the IO thread.
    TestMonitorRequestHandler::Send(params.get<std::string>(), callback);
    return true;
  }
  if (name == "kiosk.logTestMonitorEvent") {
    return LogTestMonitorEvent(query_id, name, params, callback);
  }
  if (name == "kiosk.loggedTestMonitorEvent") {
    return LoggedTestMonitorEvent(name, params, callback);
  }
  if (name == "kiosk.restart" || name == "kiosk.clearcache") {
    if (!Restart(/*clear_cache=*/name == "kiosk.clearcache")) {
      // Closing now would leave the student with no kiosk at all.
      return OnFailure(name, "The kiosk could not be restarted", callback,
                       kRestartFailedCode);
    }
    CloseRequestingBrowser(browser);
    callback->Success("true");
    return true;
  }
  if (name == "kiosk.networkInfo") {
    callback->Success(ToJsonText(GetNetworkInfo()));
    return true;
  }
  if (name == "kiosk.ps") {
    VLOG(0) << "+ Request kiosk.ps";
    callback->Success(ToJsonText(GetProcessInfo()));
    return true;
  }
  if (name == "kiosk.isKioskEnabled") {
    callback->Success("true");
    return true;
  }
  if (name == "kiosk.reconnectState") {
    callback->Success(ToJsonText(ReconnectState()));
    return true;
  }
  if (name == "kiosk.reconnectNow") {
    ReconnectWatch* watch = GetMainReconnectWatch();
    // Answered only when nothing is waited for; otherwise the page goes.
    if (!watch || !watch->RetryNow()) callback->Success("false");
    return true;
  }
  return false;
}

bool KioskMessageHandler::DoLogParameters(const std::string& name) {
  // A challenge and its initialisation vector never reach the log.
  return name != "kiosk.challengeKiosk";
}

bool KioskMessageHandler::LogTestMonitorEvent(
    int64_t query_id, const std::string& name, const json& params,
    engine::RefPtr<Callback> callback) {
  ENGINE_REQUIRE_UI_THREAD();
  const json& url = MemberOrNull(params, "testMonitorUrl");
  const json& event = MemberOrNull(params, "event");
  if (!url.is_string() || !event.is_string()) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  VLOG(0) << "kiosk.logTestMonitorEvent";

  engine::RefPtr<engine::Browser> test_monitor = GetTestMonitorBrowser();
  // A browser without a main frame has no page to take the event either,
  // nor has one whose page is still loading: the event would reach nobody.
  engine::RefPtr<engine::Frame> test_monitor_frame =
      test_monitor ? test_monitor->GetMainFrame() : nullptr;
  if (!test_monitor_frame || !IsTestMonitorPageReady()) {
    VLOG(0) << "g_testmonitor_client not exists";
    return OnFailure(name, "TestMonitor background browser doesn't exist",
                     callback, kNoTestMonitorCode);
  }
  VLOG(0) << "g_testmonitor_client exists";
  testMonitorLogEventCallbacks_[query_id] = callback;

  engine::RefPtr<engine::ProcessMessage> message =
      engine::ProcessMessage::Create(kLogTestMonitorEventMessage);
  engine::RefPtr<engine::ListValue> arguments = message->GetArgumentList();
  arguments->SetString(0, url.get<std::string>());
  arguments->SetString(1, event.get<std::string>());
  // The hidden page sees the identifier's low 32 bits.
  arguments->SetInt(2, static_cast<int32_t>(static_cast<uint64_t>(query_id)));
  test_monitor_frame->SendProcessMessage(engine::PID_RENDERER, message);
  return true;
}

void KioskMessageHandler::FailWaitingRelays() {
  ENGINE_REQUIRE_UI_THREAD();
  // Taken first: a failure may run code that relays again.
  const std::map<int64_t, engine::RefPtr<Callback>> waiting =
      std::exchange(testMonitorLogEventCallbacks_, {});
  for (const auto& entry : waiting) {
    entry.second->Failure(kTestMonitorUnreachableCode,
                          kTestMonitorUnreachableMessage);
  }
}

bool KioskMessageHandler::LoggedTestMonitorEvent(
    const std::string& name, const json& params,
    engine::RefPtr<Callback> callback) {
  ENGINE_REQUIRE_UI_THREAD();
  const json& query_id = MemberOrNull(params, "query_id");
  const json& success = MemberOrNull(params, "success");
  if (!IsInteger(query_id) || !success.is_boolean()) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  auto waiting = testMonitorLogEventCallbacks_.find(
      static_cast<int64_t>(IntegerBits(query_id)));
  if (waiting == testMonitorLogEventCallbacks_.end()) {
    return OnFailure(name, "Callback could not be found", callback,
                     kNoWaitingQueryCode);
  }
  engine::RefPtr<Callback> waiting_callback = std::move(waiting->second);
  testMonitorLogEventCallbacks_.erase(waiting);

  if (success.get<bool>()) {
    waiting_callback->Success("true");
  } else {
    waiting_callback->Failure(kTestMonitorUnreachableCode,
                              kTestMonitorUnreachableMessage);
  }
  callback->Success("true");
  return true;
}

}  // namespace kiosk
