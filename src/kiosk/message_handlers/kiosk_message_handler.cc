#include "kiosk/message_handlers/kiosk_message_handler.h"

#include <utility>
#include <vector>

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
#include "kiosk/lockdown/machine_refusal.h"
#include "kiosk/message_handlers/environment_report.h"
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

constexpr char kNoTestMonitorMessage[] =
    "TestMonitor background browser doesn't exist";

void CloseRequestingBrowser(engine::RefPtr<engine::Browser> browser) {
  browser->GetHost()->TryCloseBrowser();
}

// The relay took longer than the hidden page gives a delivery.
void FailExpiredRelay(WaitingRelays::Relay relay) {
  LOG(WARNING) << "Event " << relay.query_id
               << " not relayed: the test-monitor page was not ready within "
               << WaitingRelays::kTimeoutMs / 1000 << " s";
  relay.callback->Failure(KioskMessageHandler::kTestMonitorUnreachableCode,
                          kTestMonitorUnreachableMessage);
}

// The events waiting for the hidden page, one queue for the process as the
// page is one. Never destroyed: it holds page queries, which must not end
// with the program's static objects.
WaitingRelays& ProcessWaitingRelays() {
  static WaitingRelays& relays = *new WaitingRelays(FailExpiredRelay);
  return relays;
}

// The hidden page's frame when it can take an event now: its browser has a
// main frame and the shell page has loaded in it.
engine::RefPtr<engine::Frame> ReadyTestMonitorFrame() {
  engine::RefPtr<engine::Browser> test_monitor = GetTestMonitorBrowser();
  if (!test_monitor || !IsTestMonitorPageReady()) return nullptr;
  return test_monitor->GetMainFrame();
}

// A hidden page is there or may still come: none comes once the kiosk is
// closing (its main browser no longer registered) or the hidden browser
// could not be created.
bool TestMonitorMayCome() {
  return GetMainBrowser() && !HasTestMonitorBrowserFailed();
}

// What the error page shows: whether an address that failed is waited for,
// and when its site is checked next (whole seconds, rounded up).
json ReconnectStateReply(const ReconnectWatch::State& state) {
  json reply = {{"waiting", state.waiting},
                {"formSubmission", state.form_submission},
                {"siteAnswers", state.site_answers},
                {"nextCheckSeconds", nullptr}};
  if (state.next_check_ms) {
    reply["nextCheckSeconds"] = (*state.next_check_ms + 999) / 1000;
  }
  return reply;
}

json ReconnectState() {
  const ReconnectWatch* watch = GetMainReconnectWatch();
  return watch ? ReconnectStateReply(watch->state())
               : ReconnectStateReply(ReconnectWatch::State());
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
                          "kiosk.isKioskEnabled", "kiosk.environment",
                          "kiosk.reconnectState", "kiosk.reconnectNow"}) {}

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
    // A refused machine keeps its refusal sheet and never loads the test.
    if (GetMachineRefusal().empty()) {
      browser->GetMainFrame()->LoadURL(GetStartupURL());
    }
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
    TestMonitorRequestHandler::Send(params.get<std::string>(), frame->GetURL(),
                                    callback);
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
  if (name == "kiosk.environment") {
    ReplyEnvironment(callback);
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

  WaitingRelays::Relay relay{query_id, url.get<std::string>(),
                             event.get<std::string>(), callback};
  if (engine::RefPtr<engine::Frame> frame = ReadyTestMonitorFrame()) {
    VLOG(0) << "g_testmonitor_client exists";
    SendRelay(frame, std::move(relay));
    return true;
  }
  if (!TestMonitorMayCome()) {
    VLOG(0) << "g_testmonitor_client not exists";
    return OnFailure(name, kNoTestMonitorMessage, callback, kNoTestMonitorCode);
  }
  // The page is being created or loaded: the event waits for it.
  if (!ProcessWaitingRelays().Add(std::move(relay))) {
    LOG(WARNING) << "Event " << query_id
                 << " not relayed: the events waiting for the test-monitor "
                    "page are at their limit ("
                 << WaitingRelays::kMaxRelays << " events, "
                 << WaitingRelays::kMaxTextBytes / (1024 * 1024) << " MiB)";
    return OnFailure(name, kTestMonitorUnreachableMessage, callback,
                     kTestMonitorUnreachableCode);
  }
  VLOG(0) << "Event " << query_id << " waits for the test-monitor page";
  return true;
}

void KioskMessageHandler::OnQueryCanceled(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame, int64_t query_id) {
  ProcessWaitingRelays().Drop(query_id);
}

void KioskMessageHandler::SendRelay(const engine::RefPtr<engine::Frame>& frame,
                                    WaitingRelays::Relay relay) {
  engine::RefPtr<engine::ProcessMessage> message =
      engine::ProcessMessage::Create(kLogTestMonitorEventMessage);
  engine::RefPtr<engine::ListValue> arguments = message->GetArgumentList();
  arguments->SetString(0, relay.url);
  arguments->SetString(1, relay.event);
  // The hidden page sees the identifier's low 32 bits.
  arguments->SetInt(
      2, static_cast<int32_t>(static_cast<uint64_t>(relay.query_id)));
  testMonitorLogEventCallbacks_[relay.query_id] = std::move(relay.callback);
  frame->SendProcessMessage(engine::PID_RENDERER, message);
}

void KioskMessageHandler::DeliverWaitingRelays() {
  ENGINE_REQUIRE_UI_THREAD();
  engine::RefPtr<engine::Frame> frame = ReadyTestMonitorFrame();
  if (!frame) return;
  std::vector<WaitingRelays::Relay> relays = ProcessWaitingRelays().TakeAll();
  if (relays.empty()) return;
  VLOG(0) << "The test-monitor page is ready; relaying " << relays.size()
          << " waiting events";
  for (WaitingRelays::Relay& relay : relays) SendRelay(frame, std::move(relay));
}

void KioskMessageHandler::FailUnreportedRelays() {
  ENGINE_REQUIRE_UI_THREAD();
  // Taken first: a failure may run code that relays again.
  const std::map<int64_t, engine::RefPtr<Callback>> waiting =
      std::exchange(testMonitorLogEventCallbacks_, {});
  for (const auto& entry : waiting) {
    entry.second->Failure(kTestMonitorUnreachableCode,
                          kTestMonitorUnreachableMessage);
  }
}

void KioskMessageHandler::FailRelaysWithoutTestMonitor() {
  ENGINE_REQUIRE_UI_THREAD();
  for (const WaitingRelays::Relay& relay : ProcessWaitingRelays().TakeAll()) {
    relay.callback->Failure(kNoTestMonitorCode, kNoTestMonitorMessage);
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
