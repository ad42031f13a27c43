#include "kiosk/message_handlers/waiting_relays.h"

#include <utility>

namespace kiosk {

WaitingRelays::WaitingRelays(ExpiryHandler on_expired, Scheduler schedule)
    : on_expired_(std::move(on_expired)), schedule_(std::move(schedule)) {}

bool WaitingRelays::Add(Relay relay) {
  ENGINE_REQUIRE_UI_THREAD();
  const size_t bytes = relay.url.size() + relay.event.size();
  if (waiting_.size() >= kMaxRelays || bytes > kMaxTextBytes - text_bytes_) {
    return false;
  }
  const uint64_t ticket = next_ticket_++;
  text_bytes_ += bytes;
  waiting_.emplace(ticket, std::move(relay));
  std::weak_ptr<WaitingRelays*> self = self_;
  schedule_(
      [self, ticket] {
        if (std::shared_ptr<WaitingRelays*> alive = self.lock()) {
          (*alive)->Expire(ticket);
        }
      },
      kTimeoutMs);
  return true;
}

std::vector<WaitingRelays::Relay> WaitingRelays::TakeAll() {
  ENGINE_REQUIRE_UI_THREAD();
  std::vector<Relay> relays;
  relays.reserve(waiting_.size());
  for (auto& entry : waiting_) relays.push_back(std::move(entry.second));
  waiting_.clear();
  text_bytes_ = 0;
  return relays;
}

void WaitingRelays::Drop(int64_t query_id) {
  ENGINE_REQUIRE_UI_THREAD();
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    if (it->second.query_id == query_id) {
      TakeOut(it);
      return;
    }
  }
}

void WaitingRelays::PostOnUIThread(engine::Task task, int64_t delay_ms) {
  engine::PostDelayedTask(engine::TID_UI, std::move(task), delay_ms);
}

void WaitingRelays::Expire(uint64_t ticket) {
  ENGINE_REQUIRE_UI_THREAD();
  // Gone already when it was delivered, dropped or failed before its time.
  auto it = waiting_.find(ticket);
  if (it == waiting_.end()) return;
  on_expired_(TakeOut(it));
}

WaitingRelays::Relay WaitingRelays::TakeOut(
    std::map<uint64_t, Relay>::iterator it) {
  text_bytes_ -= it->second.url.size() + it->second.event.size();
  Relay relay = std::move(it->second);
  waiting_.erase(it);
  return relay;
}

}  // namespace kiosk
