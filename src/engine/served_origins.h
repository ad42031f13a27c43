#ifndef ENGINE_SERVED_ORIGINS_H_
#define ENGINE_SERVED_ORIGINS_H_

#include <string>
#include <vector>

#include "engine/browser.h"
#include "engine/client.h"
#include "engine/frame.h"
#include "engine/resource_handler.h"

namespace engine {

// The origins whose requests the program answers itself, by scheme and
// host (any port), as a handler is registered for a scheme and domain. The
// engine asks the client's request handler about requests for these alone;
// every other request goes to the network without a question, so pages
// with many sub-resources do not wait on the program. Declared before the
// browsers are created; any thread.
void RegisterServedOrigin(const std::string& scheme, const std::string& host);
// "scheme://host" of each declared origin, sorted.
std::vector<std::string> GetServedOrigins();
// Whether the scheme and host of `url` are among `origins` (as
// GetServedOrigins gives them). False for a text that is not a URL.
bool IsServedURL(const std::vector<std::string>& origins,
                 const std::string& url);
// Forgets every declared origin.
void ClearServedOriginsForTesting();

// The client's answer to a request for `url`: its resource handler, or
// null for the network. Requests outside the declared origins are not
// asked about. IO thread in the engine; `frame` is given for main frames.
RefPtr<ResourceHandler> FindServedResourceHandler(RefPtr<Client> client,
                                                  RefPtr<Browser> browser,
                                                  RefPtr<Frame> frame,
                                                  const std::string& url,
                                                  ResourceType type);

}  // namespace engine

#endif  // ENGINE_SERVED_ORIGINS_H_
