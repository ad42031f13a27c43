#ifndef TESTS_UNIT_SUPPORT_HANDLER_REPLY_H_
#define TESTS_UNIT_SUPPORT_HANDLER_REPLY_H_

#include <ostream>
#include <string>

namespace test_support {

// What a page-query handler did with one query.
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

}  // namespace test_support

#endif  // TESTS_UNIT_SUPPORT_HANDLER_REPLY_H_
