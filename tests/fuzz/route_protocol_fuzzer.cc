// Lines from web processes on the route channel: whatever decodes encodes
// back to a line that decodes the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/webkit/route_protocol.h"

using engine::webkit::DecodeRouteDecision;
using engine::webkit::DecodeRouteQuery;
using engine::webkit::EncodeRouteQuery;

// The same bytes go to three decoders in turn. Input that one of them refuses only skips that
// decoder's check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (const auto query = DecodeRouteQuery(line)) {
    std::string encoded = EncodeRouteQuery(*query);
    if (encoded.back() != '\n') std::abort();
    // The encoder ends its line with a newline, but the decoder takes the line without one.
    encoded.pop_back();
    const auto again = DecodeRouteQuery(encoded);
    if (!again || again->page_id != query->page_id ||
        again->kind != query->kind || again->url != query->url) {
      std::abort();
    }
  }
  if (const auto decision = DecodeRouteDecision(line)) {
    // A decision's enum value is its letter on the wire, so only a line of exactly that one
    // character may decode.
    if (line.size() != 1 || static_cast<char>(*decision) != line[0]) {
      std::abort();
    }
  }
  if (const auto original = engine::webkit::FromInternalUrl(line)) {
    if (engine::webkit::ToInternalUrl(*original) != line) std::abort();
  }
  return 0;
}
