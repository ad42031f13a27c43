#include "page_services_test.h"

#include <vector>

#include "engine/client.h"
#include "engine/thread.h"
#include "support/recording_callback.h"
#include "support/ui_loop.h"

namespace page_services_test {

void PageServicesTest::SetUp() {
  engine::StartThreads();
  browser_ = engine_.CreateBrowser(
      engine::WindowInfo(), engine::MakeRef<engine::Client>(), "https://page/");
}

void PageServicesTest::TearDown() {
  test_support::RunReadyUiTasks();
  engine::StopThreads();
}

test_support::Reply PageServicesTest::Ask(kiosk::JsonMessageHandler& handler,
                                          const std::string& request) {
  auto callback = engine::MakeRef<test_support::RecordingCallback>();
  const bool claimed =
      handler.OnQuery(browser_, browser_->main_frame(), next_query_id_++,
                      request, /*persistent=*/false, callback);
  const std::vector<test_support::Reply> replies = callback->replies();
  EXPECT_EQ(claimed ? 1u : 0u, replies.size()) << request;
  if (!claimed || replies.empty()) return test_support::Unclaimed();
  return replies.front();
}

}  // namespace page_services_test
