#ifndef ENGINE_URL_REQUEST_REDIRECT_H_
#define ENGINE_URL_REQUEST_REDIRECT_H_

#include <string>

#include "engine/ref_counted.h"
#include "engine/request.h"

namespace engine {

// The request that follows `request` to `location` (a Location header's
// value, absolute or relative to the request's URL), or null when it leads
// nowhere URLRequest may go (unparsable, or not http or https). The
// credential headers ("Cookie", "Authorization", in any case) were meant
// for the request's origin: they are dropped when the new URL has another
// origin, and do not come back on a later redirect.
RefPtr<Request> RedirectedRequest(const Request& request,
                                  const std::string& location);

}  // namespace engine

#endif  // ENGINE_URL_REQUEST_REDIRECT_H_
