#include "support/handler_reply.h"

#include <tuple>

namespace test_support {

bool Reply::operator==(const Reply& other) const {
  return std::tie(claimed, success, response, error_code, error_message) ==
         std::tie(other.claimed, other.success, other.response,
                  other.error_code, other.error_message);
}

void PrintTo(const Reply& reply, std::ostream* os) {
  if (!reply.claimed) {
    *os << "{unclaimed}";
  } else if (reply.success) {
    *os << "{success " << reply.response << "}";
  } else {
    *os << "{failure " << reply.error_code << " \"" << reply.error_message
        << "\"}";
  }
}

Reply Success(const std::string& response) {
  Reply reply;
  reply.claimed = true;
  reply.success = true;
  reply.response = response;
  return reply;
}

Reply Failure(int code, const std::string& message) {
  Reply reply;
  reply.claimed = true;
  reply.error_code = code;
  reply.error_message = message;
  return reply;
}

Reply Unclaimed() { return Reply(); }

Reply InvalidParameter(const std::string& params_json) {
  return Failure(1101, "Invalid parameter: " + params_json);
}

}  // namespace test_support
