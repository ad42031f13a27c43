#ifndef KIOSK_MESSAGE_HANDLERS_JSON_MESSAGE_HANDLER_H_
#define KIOSK_MESSAGE_HANDLERS_JSON_MESSAGE_HANDLER_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/message_router_browser_side.h"

namespace kiosk {

// Base of the page-query handlers that take requests of the form
// NAME[:JSON]. It splits and parses the request, answers unparsable
// parameters itself, offers a subclass only the names it lists and logs the
// requests that a subclass handled.
class JsonMessageHandler : public engine::MessageRouterBrowserSide::Handler {
 public:
  using Callback = engine::MessageRouterBrowserSide::Callback;

  // `request_names`: the exact names this handler answers. Every other name
  // is declined before the subclass sees it, so the list is the handler's
  // whole page API.
  explicit JsonMessageHandler(std::vector<std::string> request_names);

  // The failure code of unparsable or ill-typed parameters.
  static constexpr int kInvalidParameterCode = 1101;
  // Deeper parameters are refused as unparsable: the JSON library copies
  // and writes nested values recursively, so a deep enough value from a
  // page would overflow the stack.
  static constexpr int kMaxParameterDepth = 512;

  // Integer: a JSON number written without fraction or exponent, negative
  // or not. 1.0 and 2e3 are numbers but not integers.
  static bool IsInteger(const nlohmann::json& value);
  static bool IsNumber(const nlohmann::json& value);
  // The integer's two's-complement bits, for the handlers that read
  // integers at a narrower or unsigned width (wrapping, never failing).
  // `value` must be an integer.
  static uint64_t IntegerBits(const nlohmann::json& value);
  // The member `key` of an object, or null when `object` is no object or
  // has no such member: a missing member fails every type check.
  static const nlohmann::json& MemberOrNull(const nlohmann::json& object,
                                            const std::string& key);
  // Compact JSON text of a reply; never throws: bytes that are not UTF-8
  // become U+FFFD.
  static std::string ToJsonText(const nlohmann::json& value);

  bool OnQuery(engine::RefPtr<engine::Browser> browser,
               engine::RefPtr<engine::Frame> frame, int64_t query_id,
               const std::string& request, bool persistent,
               engine::RefPtr<Callback> callback) final;

  const std::vector<std::string>& request_names() const {
    return request_names_;
  }

  // The subclass's operation, for the names of request_names() only. Returns
  // false, leaving `callback` alone, for names it does not own; otherwise
  // answers through `callback` (now or later, from any thread) and returns
  // true. `params` is null when the request had no parameters.
  virtual bool OnQuery(engine::RefPtr<engine::Browser> browser,
                       engine::RefPtr<engine::Frame> frame, int64_t query_id,
                       const std::string& request, const std::string& name,
                       const nlohmann::json& params, bool persistent,
                       engine::RefPtr<Callback> callback) = 0;

  // False keeps the parameters of `name` out of the log.
  virtual bool DoLogParameters(const std::string& name);

  // Fails the query with `code` and `message`; returns true.
  bool OnFailure(const std::string& name, const std::string& message,
                 engine::RefPtr<Callback> callback, int32_t code);
  // Fails the query with "Invalid parameter: " and the compact `params`;
  // returns true.
  bool OnInvalidParameter(const std::string& name, const nlohmann::json& params,
                          engine::RefPtr<Callback> callback, int32_t code);

 private:
  const std::vector<std::string> request_names_;
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_JSON_MESSAGE_HANDLER_H_
