#ifndef KIOSK_MESSAGE_HANDLERS_WAITING_RELAYS_H_
#define KIOSK_MESSAGE_HANDLERS_WAITING_RELAYS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/message_router_browser_side.h"
#include "engine/thread.h"

namespace kiosk {

// Relayed events that wait for the hidden test-monitor page to be ready (as
// the kiosk starts, or while that page is loaded again), oldest first. Each
// waits at most kTimeoutMs, the time the page gives a delivery; the number
// of events and the size of their texts are capped, so that a page that
// relays without pause while the hidden page is away holds bounded memory.
// UI thread only.
class WaitingRelays {
 public:
  using Callback = engine::MessageRouterBrowserSide::Callback;

  struct Relay {
    int64_t query_id = 0;
    std::string url;
    std::string event;
    engine::RefPtr<Callback> callback;
  };

  // Runs `task` on the UI thread after `delay_ms`.
  using Scheduler = std::function<void(engine::Task task, int64_t delay_ms)>;
  // Takes each relay whose time ran out, once it is no longer waiting.
  using ExpiryHandler = std::function<void(Relay relay)>;

  static constexpr size_t kMaxRelays = 1000;
  // As much as one page query may carry, so that any event can wait alone.
  static constexpr size_t kMaxTextBytes =
      engine::MessageRouterBrowserSide::kMaxRequestBytes;
  static constexpr int64_t kTimeoutMs = 10000;

  // The time-outs are the engine's delayed tasks on the UI thread unless
  // `schedule` runs them otherwise.
  explicit WaitingRelays(ExpiryHandler on_expired,
                         Scheduler schedule = PostOnUIThread);
  WaitingRelays(const WaitingRelays&) = delete;
  WaitingRelays& operator=(const WaitingRelays&) = delete;

  // Queues `relay` behind the others. Returns false, leaving the query for
  // the caller to answer, when kMaxRelays wait already or its URL and event
  // would take the texts waiting over kMaxTextBytes.
  bool Add(Relay relay);
  // Takes out every waiting relay, oldest first.
  std::vector<Relay> TakeAll();
  // Forgets the relay of `query_id`, if one waits: its query has ended.
  void Drop(int64_t query_id);

  size_t size() const { return waiting_.size(); }

 private:
  static void PostOnUIThread(engine::Task task, int64_t delay_ms);

  void Expire(uint64_t ticket);
  Relay TakeOut(std::map<uint64_t, Relay>::iterator it);

  const ExpiryHandler on_expired_;
  const Scheduler schedule_;
  // By ticket, which counts up: the map's order is the arrival order.
  std::map<uint64_t, Relay> waiting_;
  uint64_t next_ticket_ = 1;
  size_t text_bytes_ = 0;
  // Time-outs still scheduled when this object goes find it gone.
  const std::shared_ptr<WaitingRelays*> self_ =
      std::make_shared<WaitingRelays*>(this);
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_WAITING_RELAYS_H_
