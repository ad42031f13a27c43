#ifndef TESTS_UNIT_PAGE_SERVICES_PAGE_SERVICES_TEST_H_
#define TESTS_UNIT_PAGE_SERVICES_PAGE_SERVICES_TEST_H_

#include <gtest/gtest.h>

#include <string>

#include "engine/fake/fake_engine.h"
#include "kiosk/message_handlers/json_message_handler.h"
#include "support/handler_reply.h"
#include "support/log_capture.h"

namespace page_services_test {

// The UI thread, a fake browser, and every log entry captured.
class PageServicesTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sends `request` to `handler` as the router would and returns what it
  // did; a claimed query must be answered exactly once, at once.
  test_support::Reply Ask(kiosk::JsonMessageHandler& handler,
                          const std::string& request);

  test_support::LogCapture log_;
  engine::fake::FakeEngine engine_;
  engine::RefPtr<engine::fake::FakeBrowser> browser_;

 private:
  int64_t next_query_id_ = 1;
};

}  // namespace page_services_test

#endif  // TESTS_UNIT_PAGE_SERVICES_PAGE_SERVICES_TEST_H_
