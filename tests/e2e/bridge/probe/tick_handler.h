#ifndef TESTS_E2E_BRIDGE_PROBE_TICK_HANDLER_H_
#define TESTS_E2E_BRIDGE_PROBE_TICK_HANDLER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "engine/message_router_browser_side.h"

namespace probe {

// Gives page script a source of repeated answers: "probe.watch" claims a
// query and keeps it; every "probe.tick" answers each kept query with
// "tick N" and then itself with "true". Kept queries are never dropped, so
// answers also go into queries the page has cancelled; the router must
// swallow them. A cancellation is logged as "probe query canceled".
class TickHandler : public engine::MessageRouterBrowserSide::Handler {
 public:
  using Callback = engine::MessageRouterBrowserSide::Callback;

  bool OnQuery(engine::RefPtr<engine::Browser> browser,
               engine::RefPtr<engine::Frame> frame, int64_t query_id,
               const std::string& request, bool persistent,
               engine::RefPtr<Callback> callback) override;
  void OnQueryCanceled(engine::RefPtr<engine::Browser> browser,
                       engine::RefPtr<engine::Frame> frame,
                       int64_t query_id) override;

 private:
  std::vector<engine::RefPtr<Callback>> watchers_;
  int ticks_ = 0;
};

}  // namespace probe

#endif  // TESTS_E2E_BRIDGE_PROBE_TICK_HANDLER_H_
