#ifndef KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_CLIENT_H_
#define KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_CLIENT_H_

#include <cstddef>
#include <memory>
#include <string>

#include "engine/url_request.h"
#include "kiosk/outbound_requests/url_request_handler.h"

namespace kiosk {

// Collects a request's body and tells its handler, which it owns, how the
// request ended. The body grows in one buffer (sized from Content-Length
// when the server gives one), so a response costs about its own size; a
// body over kMaxBodyBytes cancels the request and ends as a failure.
// Callbacks on the IO thread.
class URLRequestClient : public engine::URLRequestClient {
 public:
  static constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;

  explicit URLRequestClient(std::unique_ptr<URLRequestHandler> handler);

  void OnDownloadData(engine::RefPtr<engine::URLRequest> request,
                      const void* data, size_t size) override;
  void OnRequestComplete(engine::RefPtr<engine::URLRequest> request) override;

 private:
  // Stops collecting and cancels `request`.
  void Refuse(engine::RefPtr<engine::URLRequest> request);

  std::unique_ptr<URLRequestHandler> handler_;
  std::string body_;
  bool sized_ = false;  // from Content-Length, at the first piece
  bool refused_ = false;
};

}  // namespace kiosk

#endif  // KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_CLIENT_H_
