#include "kiosk/outbound_requests/url_request_client.h"

#include <charconv>
#include <utility>

#include "engine/logging.h"
#include "engine/thread.h"

namespace kiosk {
namespace {

// The announced body length; false when absent or malformed.
bool ContentLength(engine::URLRequest* request, size_t* length) {
  engine::RefPtr<engine::Response> response = request->GetResponse();
  if (!response) return false;
  const std::string text = response->GetHeaderByName("Content-Length");
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, *length);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

URLRequestClient::URLRequestClient(std::unique_ptr<URLRequestHandler> handler)
    : handler_(std::move(handler)) {}

void URLRequestClient::OnDownloadData(
    engine::RefPtr<engine::URLRequest> request, const void* data, size_t size) {
  ENGINE_REQUIRE_IO_THREAD();
  if (refused_) return;
  if (!sized_) {
    sized_ = true;
    size_t announced = 0;
    if (ContentLength(request.get(), &announced)) {
      if (announced > kMaxBodyBytes) return Refuse(request);
      body_.reserve(announced);
    }
  }
  if (size > kMaxBodyBytes - body_.size()) return Refuse(request);
  body_.append(static_cast<const char*>(data), size);
}

void URLRequestClient::OnRequestComplete(
    engine::RefPtr<engine::URLRequest> request) {
  ENGINE_REQUIRE_IO_THREAD();
  engine::RefPtr<engine::Response> response = request->GetResponse();
  const bool ok =
      !refused_ &&
      request->GetRequestStatus() == engine::URLRequest::UR_SUCCESS &&
      response && response->GetStatus() == 200;
  std::string body = std::move(body_);
  body_ = std::string();
  if (!handler_) return;
  if (ok) {
    handler_->URLRequestComplete(request, std::move(body));
  } else {
    handler_->URLRequestFailure(request);
  }
}

void URLRequestClient::Refuse(engine::RefPtr<engine::URLRequest> request) {
  LOG(WARNING) << "Response body over " << kMaxBodyBytes
               << " bytes: request cancelled";
  refused_ = true;
  body_ = std::string();
  request->Cancel();
}

}  // namespace kiosk
