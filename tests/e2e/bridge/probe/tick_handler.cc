/*
 * Answers one query many times: "probe.watch" stores its callback, and each "probe.tick" calls
 * Success on the stored ones before answering its own query.
 */
#include "tick_handler.h"

#include "engine/logging.h"

namespace probe {

bool TickHandler::OnQuery(engine::RefPtr<engine::Browser> browser,
                          engine::RefPtr<engine::Frame> frame, int64_t query_id,
                          const std::string& request, bool persistent,
                          engine::RefPtr<Callback> callback) {
  if (request == "probe.watch") {
    watchers_.push_back(callback);
    return true;
  }
  if (request == "probe.tick") {
    // The count rises even with no watchers: one added after two ticks first receives "tick 3".
    ++ticks_;
    for (const auto& watcher : watchers_) {
      watcher->Success("tick " + std::to_string(ticks_));
    }
    callback->Success("true");
    return true;
  }
  // False marks the request as not handled here.
  return false;
}

void TickHandler::OnQueryCanceled(engine::RefPtr<engine::Browser> browser,
                                  engine::RefPtr<engine::Frame> frame,
                                  int64_t query_id) {
  LOG(INFO) << "probe query canceled";
}

}  // namespace probe
