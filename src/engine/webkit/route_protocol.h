#ifndef ENGINE_WEBKIT_ROUTE_PROTOCOL_H_
#define ENGINE_WEBKIT_ROUTE_PROTOCOL_H_

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
namespace webkit {

// Web processes ask the browser process, synchronously and before each
// request leaves, whether the program answers it itself. One line each way
// over a private Unix socket:
//   request: "<page id> <kind> <url>\n"
//   reply:   "<decision>\n"
enum class RouteKind : char {
  kMainDocument = 'M',
  kSubframeDocument = 'F',
  kSubresource = 'R',
};

enum class RouteDecision : char {
  kNetwork = 'N',     // not ours: the request goes out unchanged
  kServe = 'S',       // ours: fetch it through the internal scheme
  kSubstitute = 'C',  // main document: cancel it, the browser process
                      // loads the answer in its place under the same URL
  kPass = 'P',        // the substitute load itself: let it through
};

struct RouteQuery {
  uint64_t page_id = 0;
  RouteKind kind = RouteKind::kSubresource;
  std::string url;
};

// Longest URL accepted on the channel.
constexpr size_t kMaxRouteUrlLength = 1 << 20;

std::string EncodeRouteQuery(const RouteQuery& query);
// Nothing for a malformed line (without its "\n").
std::optional<RouteQuery> DecodeRouteQuery(const std::string& line);
std::optional<RouteDecision> DecodeRouteDecision(const std::string& line);

// Internal schemes that carry routed requests: "lumora-" + the original
// scheme, so relative URLs inside a routed document resolve to routed URLs
// again.
constexpr char kInternalSchemePrefix[] = "lumora-";
// "https://h/p" -> "lumora-https://h/p".
std::string ToInternalUrl(const std::string& url);
// "lumora-https://h/p" -> "https://h/p"; nothing when not internal.
std::optional<std::string> FromInternalUrl(const std::string& url);

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_ROUTE_PROTOCOL_H_
