#ifndef KIOSK_RESOURCE_ROUTING_H_
#define KIOSK_RESOURCE_ROUTING_H_

#include <string>

#include "engine/resource_handler.h"

namespace kiosk {

// The handler that answers a request for `url` in place of the network:
// the kiosk origin from the bundle, the test-asset host from the archive,
// the test-monitor origin with its shell page. Null lets the request go to
// the network. IO thread.
engine::RefPtr<engine::ResourceHandler> RouteResourceRequest(
    const std::string& url);

// Declares to the engine the origins RouteResourceRequest answers for, so
// that it asks about those alone. Before the browsers are created.
void DeclareServedOrigins();

}  // namespace kiosk

#endif  // KIOSK_RESOURCE_ROUTING_H_
