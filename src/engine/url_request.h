#ifndef ENGINE_URL_REQUEST_H_
#define ENGINE_URL_REQUEST_H_

#include <cstddef>

#include "engine/ref_counted.h"
#include "engine/request.h"
#include "engine/response.h"

namespace engine {

class URLRequestClient;

// An HTTP request that the program sends itself, outside any browser: no
// cookie store, cache or credentials of its own, only the request's headers.
// It speaks http and https only; anything else fails without being sent.
// Redirects are followed (at most kMaxRedirects); a redirect to another
// origin drops the request's credential headers ("Cookie",
// "Authorization"), see RedirectedRequest.
//
// Time-outs, as a browser's: connecting, and every wait for the peer after
// that (sending, the response's headers, each piece of the body), give up
// after kIdleTimeoutSeconds without progress. There is no limit on the
// whole transfer; a client that wants one counts what it receives.
//
// Created and used on the IO thread; the client hears of it there.
class URLRequest : public RefCounted {
 public:
  enum Status {
    UR_IO_PENDING,
    UR_SUCCESS,
    UR_CANCELED,
    UR_FAILED,
  };

  static constexpr int kMaxRedirects = 20;
  static constexpr unsigned kIdleTimeoutSeconds = 90;

  // Starts `request`. The engine holds `client` until it has called its
  // OnRequestComplete, which it does exactly once, never from within
  // Create. Null, and no call, when no engine runs.
  static RefPtr<URLRequest> Create(RefPtr<Request> request,
                                   RefPtr<URLRequestClient> client);

  virtual Status GetRequestStatus() = 0;
  // The final response (after redirects); null until its headers arrived.
  virtual RefPtr<Response> GetResponse() = 0;
  // Ends the request as UR_CANCELED unless it has completed;
  // OnRequestComplete follows on a later task.
  virtual void Cancel() = 0;
};

// Hears of one URLRequest, on the IO thread.
class URLRequestClient : public RefCounted {
 public:
  // A piece of the final response's body (after content decoding), in
  // order; `data` is valid only during the call.
  virtual void OnDownloadData(RefPtr<URLRequest> request, const void* data,
                              size_t size) = 0;
  // The request ended: UR_SUCCESS once the whole body arrived, whatever
  // the HTTP status; UR_FAILED or UR_CANCELED otherwise.
  virtual void OnRequestComplete(RefPtr<URLRequest> request) = 0;
};

}  // namespace engine

#endif  // ENGINE_URL_REQUEST_H_
