#ifndef ENGINE_WEBKIT_OUTBOUND_SESSION_H_
#define ENGINE_WEBKIT_OUTBOUND_SESSION_H_

#include <libsoup/soup.h>

#include "engine/url_request.h"

namespace engine {
namespace webkit {

// The HTTP session of URLRequest: a libsoup session of its own, without
// cookie jar or cache, that lives on the IO thread and dispatches on the IO
// thread's main context. The engine creates it on the UI thread and
// destroys it after the IO thread has stopped.
class OutboundSession {
 public:
  OutboundSession() = default;
  OutboundSession(const OutboundSession&) = delete;
  OutboundSession& operator=(const OutboundSession&) = delete;

  // UI thread, while the IO thread runs: aborts the requests in flight,
  // lets go of the session and refuses new requests; returns when done.
  void Close();

  // Null after Close.
  RefPtr<URLRequest> IOT_CreateURLRequest(RefPtr<Request> request,
                                          RefPtr<URLRequestClient> client);

 private:
  // IO thread only.
  SoupSession* session_ = nullptr;  // made on first use
  bool closed_ = false;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_OUTBOUND_SESSION_H_
