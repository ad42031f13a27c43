#ifndef KIOSK_MESSAGE_HANDLERS_KIOSK_MESSAGE_HANDLER_H_
#define KIOSK_MESSAGE_HANDLERS_KIOSK_MESSAGE_HANDLER_H_

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "kiosk/message_handlers/json_message_handler.h"
#include "kiosk/message_handlers/waiting_relays.h"

namespace kiosk {

// "kiosk." requests: the test page's control over the kiosk (close, home,
// restart), facts about it, the error page's view of a site that could not
// be reached and its retry, and the relay of test events to the hidden
// test-monitor page, whose query stays open until the page's answer for it
// arrives. An event relayed before that page is ready waits for it.
class KioskMessageHandler : public JsonMessageHandler {
 public:
  static constexpr int kNoTestMonitorCode = 4001;
  static constexpr int kTestMonitorUnreachableCode = 4002;
  static constexpr int kNoWaitingQueryCode = 4003;
  // "kiosk.restart"/"kiosk.clearcache" when the relaunch tool could not be
  // started; the kiosk then stays open.
  static constexpr int kRestartFailedCode = 4100;

  KioskMessageHandler();

  bool OnQuery(engine::RefPtr<engine::Browser> browser,
               engine::RefPtr<engine::Frame> frame, int64_t query_id,
               const std::string& request, const std::string& name,
               const nlohmann::json& params, bool persistent,
               engine::RefPtr<Callback> callback) override;
  bool DoLogParameters(const std::string& name) override;
  // A relayed event still waiting for the hidden page is not delivered
  // once its query has ended.
  void OnQueryCanceled(engine::RefPtr<engine::Browser> browser,
                       engine::RefPtr<engine::Frame> frame,
                       int64_t query_id) override;

  // The hidden page has loaded: the events waiting for it go to it, oldest
  // first.
  static void DeliverWaitingRelays();
  // Fails every relayed query still waiting for a report with 4002: the
  // hidden page's document that was to report them is gone.
  static void FailUnreportedRelays();
  // No hidden page can come any more (its browser could not be created):
  // the events waiting for one fail with 4001.
  static void FailRelaysWithoutTestMonitor();

 private:
  bool LogTestMonitorEvent(int64_t query_id, const std::string& name,
                           const nlohmann::json& params,
                           engine::RefPtr<Callback> callback);
  // Hands the event to the hidden page's `frame`; the query waits for its
  // report.
  static void SendRelay(const engine::RefPtr<engine::Frame>& frame,
                        WaitingRelays::Relay relay);
  bool LoggedTestMonitorEvent(const std::string& name,
                              const nlohmann::json& params,
                              engine::RefPtr<Callback> callback);

  // The relayed queries waiting for their answer, by query identifier; one
  // table for the process, so that any browser's handler can complete
  // them. UI thread only.
  static std::map<int64_t, engine::RefPtr<Callback>>
      testMonitorLogEventCallbacks_;
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_KIOSK_MESSAGE_HANDLER_H_
