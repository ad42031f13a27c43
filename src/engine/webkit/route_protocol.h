#ifndef ENGINE_WEBKIT_ROUTE_PROTOCOL_H_
#define ENGINE_WEBKIT_ROUTE_PROTOCOL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace webkit {

// Web processes ask the browser process, synchronously and before a
// request leaves, whether the program answers it itself; they ask only
// about the origins the program serves, which the browser process sends
// first on each connection. Lines over a private Unix socket:
//   greeting: "O[ <origin>]...\n"      (each origin "scheme://host")
//   question: "<page id> <kind> <url>\n", answered with "<decision>\n"
//   notice:   "<page id> <kind> <url>\n" of a notice kind, not answered
enum class RouteKind : char {
  kMainDocument = 'M',
  kSubframeDocument = 'F',
  kSubresource = 'R',
  // Notices: a document of another origin goes to the network unasked.
  kNetworkMainDocument = 'm',
  kNetworkSubframeDocument = 'f',
};

// Whether a query of `kind` waits for a decision.
bool IsQuestion(RouteKind kind);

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

// Longest greeting accepted, and its codec; decoding is a pure function of
// the line (without its "\n"): nothing for a malformed one.
constexpr size_t kMaxGreetingLength = 64 * 1024;
std::string EncodeServedOrigins(const std::vector<std::string>& origins);
std::optional<std::vector<std::string>> DecodeServedOrigins(
    const std::string& line);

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
