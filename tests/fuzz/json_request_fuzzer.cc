// A page's request text through the query framework's base handler: the
// split into name and parameters, the strict JSON parse and the handler's
// readers of the parsed value.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "kiosk/message_handlers/json_message_handler.h"

namespace {

using engine::RefPtr;
using nlohmann::json;

// "fuzz.echo" answers its parameters, "fuzz.integer" an integer's bits,
// "fuzz.member" the member "key", as the page handlers read them.
class EchoHandler : public kiosk::JsonMessageHandler {
 public:
  EchoHandler()
      : JsonMessageHandler({"fuzz.echo", "fuzz.integer", "fuzz.member"}) {}

  bool OnQuery(RefPtr<engine::Browser> browser, RefPtr<engine::Frame> frame,
               int64_t query_id, const std::string& request,
               const std::string& name, const json& params, bool persistent,
               RefPtr<Callback> callback) override {
    if (name == "fuzz.echo") {
      callback->Success(ToJsonText(params));
    } else if (name == "fuzz.integer") {
      if (!IsInteger(params)) {
        return OnInvalidParameter(name, params, callback,
                                  kInvalidParameterCode);
      }
      callback->Success(std::to_string(IntegerBits(params)));
    } else {
      callback->Success(ToJsonText(MemberOrNull(params, "key")));
    }
    return true;
  }
};

class Answers : public kiosk::JsonMessageHandler::Callback {
 public:
  void Success(std::string response) override {
    ++count;
    succeeded = true;
    this->response = std::move(response);
  }
  void Failure(int error_code, const std::string& error_message) override {
    ++count;
    code = error_code;
  }

  int count = 0;
  bool succeeded = false;
  std::string response;
  int code = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EchoHandler echo;
  // As the router sees it.
  engine::MessageRouterBrowserSide::Handler& handler = echo;
  const std::string request(reinterpret_cast<const char*>(data), size);
  auto answers = engine::MakeRef<Answers>();
  const bool claimed =
      handler.OnQuery(nullptr, nullptr, 1, request, false, answers);
  // A claimed query is answered exactly once, an unclaimed one not at all.
  if (answers->count != (claimed ? 1 : 0)) std::abort();
  if (!claimed) return 0;
  if (!answers->succeeded) {
    if (answers->code != kiosk::JsonMessageHandler::kInvalidParameterCode &&
        answers->code != engine::MessageRouterBrowserSide::kCanceledErrorCode) {
      std::abort();
    }
    return 0;
  }
  // What a handler sends back is JSON the page can read, and reading and
  // writing it again changes nothing.
  const json reply = json::parse(answers->response, nullptr, false);
  if (reply.is_discarded() ||
      kiosk::JsonMessageHandler::ToJsonText(reply) != answers->response) {
    std::abort();
  }
  return 0;
}
