#include "engine/served_origins.h"

#include <algorithm>
#include <mutex>

#include "engine/check.h"
#include "engine/url.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::vector<std::string>* g_origins = nullptr;  // sorted, unique

// Callers hold g_mutex, which covers both the creation on first use and the use of the returned
// reference.
std::vector<std::string>& Origins() {
  if (!g_origins) g_origins = new std::vector<std::string>();
  return *g_origins;
}

}  // namespace

void RegisterServedOrigin(const std::string& scheme, const std::string& host) {
  // Normalised as a URL of the origin would be, so that the test of a
  // request's URL compares exactly.
  URLParts parts;
  // The host must come without a port of its own: "example.com:8080" leaves parts.port set and is
  // refused.
  const bool valid =
      ParseURL(scheme + "://" + host + "/", &parts) && !parts.host.empty() &&
      parts.port.empty() &&
      parts.host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-._") ==
          std::string::npos;
  ENGINE_CHECK(valid);
  if (!valid) return;
  std::string origin = parts.scheme + "://" + parts.host;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<std::string>& origins = Origins();
  auto it = std::lower_bound(origins.begin(), origins.end(), origin);
  // lower_bound gives the first entry not less than the origin, so inserting there keeps the
  // order, and a repeated registration finds its equal and adds nothing.
  if (it == origins.end() || *it != origin) origins.insert(it, origin);
}

std::vector<std::string> GetServedOrigins() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Origins();
}

bool IsServedURL(const std::vector<std::string>& origins,
                 const std::string& url) {
  URLParts parts;
  if (!ParseURL(url, &parts) || parts.host.empty()) return false;
  return std::find(origins.begin(), origins.end(),
                   parts.scheme + "://" + parts.host) != origins.end();
}

void ClearServedOriginsForTesting() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Origins().clear();
}

RefPtr<ResourceHandler> FindServedResourceHandler(RefPtr<Client> client,
                                                  RefPtr<Browser> browser,
                                                  RefPtr<Frame> frame,
                                                  const std::string& url,
                                                  ResourceType type) {
  if (!client || !IsServedURL(GetServedOrigins(), url)) return nullptr;
  RequestHandler* request_handler = client->GetRequestHandler();
  if (!request_handler) return nullptr;
  // The handler sees a GET without headers; the same object goes to both calls below.
  auto request = MakeRef<Request>(url, "GET", type);
  bool disable_default_handling = false;
  ResourceRequestHandler* resource_handler =
      request_handler->GetResourceRequestHandler(
          browser, frame, request, type != RT_SUB_RESOURCE, false,
          std::string(), disable_default_handling);
  if (!resource_handler) return nullptr;
  return resource_handler->GetResourceHandler(browser, frame, request);
}

}  // namespace engine
