#ifndef TESTS_UNIT_PAGE_SERVICES_PAGE_SERVICES_TEST_H_
#define TESTS_UNIT_PAGE_SERVICES_PAGE_SERVICES_TEST_H_

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/fake/fake_engine.h"
#include "engine/logging.h"
#include "engine/message_router_browser_side.h"
#include "kiosk/common/json_message_handler.h"

namespace page_services_test {

// What a handler did with one query.
struct Reply {
  bool claimed = false;
  bool success = false;
  std::string response;  // on success
  int error_code = 0;    // on failure
  std::string error_message;

  bool operator==(const Reply& other) const;
};
void PrintTo(const Reply& reply, std::ostream* os);

Reply Success(const std::string& response);
Reply Failure(int code, const std::string& message);
Reply Unclaimed();
// 1101 with the parameters echoed, as the framework words it.
Reply InvalidParameter(const std::string& params_json);

// The UI thread, a fake browser, and every log entry captured.
class PageServicesTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sends `request` to `handler` as the router would and returns what it
  // did; a claimed query must be answered exactly once, at once.
  Reply Ask(kiosk::JsonMessageHandler& handler, const std::string& request);

  std::vector<std::string> LogLines() const;
  void ClearLog();

  // Turns the UI loop until `done` or a generous bound passes.
  static void RunUntil(const std::function<bool()>& done);

  engine::fake::FakeEngine engine_;
  engine::RefPtr<engine::fake::FakeBrowser> browser_;

 private:
  mutable std::mutex log_mutex_;
  std::vector<std::string> log_;
  int64_t next_query_id_ = 1;
};

}  // namespace page_services_test

#endif  // TESTS_UNIT_PAGE_SERVICES_PAGE_SERVICES_TEST_H_
