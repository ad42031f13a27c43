#include "engine/webkit/outbound_session.h"

#include <future>
#include <utility>
#include <vector>

#include "engine/logging.h"
#include "engine/thread.h"
#include "engine/url_request_redirect.h"

namespace engine {
namespace webkit {
namespace {

constexpr size_t kReadSize = 64 * 1024;

// One request on the IO thread: send (following redirects by hand, so that
// RedirectedRequest decides which headers travel on), then read the body
// piece by piece into the client. Every asynchronous step holds a reference.
class SoupURLRequest : public URLRequest {
 public:
  SoupURLRequest(SoupSession* session, RefPtr<URLRequestClient> client)
      : session_(SOUP_SESSION(g_object_ref(session))),
        client_(std::move(client)),
        cancellable_(g_cancellable_new()),
        buffer_(kReadSize) {}

  ~SoupURLRequest() override {
    g_clear_object(&message_);
    g_clear_object(&stream_);
    g_object_unref(cancellable_);
    g_object_unref(session_);
  }

  void Start(RefPtr<Request> request) {
    RefPtr<SoupURLRequest> self(this);
    PostTask(TID_IO, [self, request] { self->Send(request); });
  }

  Status GetRequestStatus() override { return status_; }
  RefPtr<Response> GetResponse() override { return response_; }
  void Cancel() override {
    ENGINE_REQUIRE_IO_THREAD();
    if (status_ != UR_IO_PENDING) return;
    canceled_ = true;
    g_cancellable_cancel(cancellable_);
  }

 private:
  void Send(RefPtr<Request> request) {
    ENGINE_REQUIRE_IO_THREAD();
    if (canceled_) return Complete(UR_CANCELED);
    request_ = std::move(request);
    g_clear_object(&message_);
    message_ = soup_message_new(request_->GetMethod().c_str(),
                                request_->GetURL().c_str());
    if (!message_) return Complete(UR_FAILED);  // not an http(s) URL
    soup_message_add_flags(message_, SOUP_MESSAGE_NO_REDIRECT);
    SoupMessageHeaders* headers = soup_message_get_request_headers(message_);
    for (const auto& header : request_->GetHeaderMap()) {
      soup_message_headers_append(headers, header.first.c_str(),
                                  header.second.c_str());
    }
    AddRef();  // released in OnSent
    soup_session_send_async(session_, message_, G_PRIORITY_DEFAULT,
                            cancellable_, OnSent, this);
  }

  static void OnSent(GObject* source, GAsyncResult* result, gpointer data) {
    ENGINE_REQUIRE_IO_THREAD();
    RefPtr<SoupURLRequest> self(static_cast<SoupURLRequest*>(data));
    self->Release();
    GError* error = nullptr;
    GInputStream* stream =
        soup_session_send_finish(SOUP_SESSION(source), result, &error);
    if (!stream) return self->Fail(error);
    self->stream_ = stream;
    self->OnHeaders();
  }

  void OnHeaders() {
    const int status = soup_message_get_status(message_);
    SoupMessageHeaders* headers = soup_message_get_response_headers(message_);
    const char* location = soup_message_headers_get_one(headers, "Location");
    if (SOUP_STATUS_IS_REDIRECTION(status) && status != 304 && location) {
      RefPtr<Request> next = RedirectedRequest(*request_, location);
      if (!next || redirects_ == kMaxRedirects) return Complete(UR_FAILED);
      ++redirects_;
      // The redirect's own body is not wanted; closing drops its connection.
      g_input_stream_close_async(stream_, G_PRIORITY_DEFAULT, nullptr, nullptr,
                                 nullptr);
      g_clear_object(&stream_);
      return Send(std::move(next));
    }
    Request::HeaderMap response_headers;
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, headers);
    const char* name;
    const char* value;
    while (soup_message_headers_iter_next(&iter, &name, &value)) {
      response_headers.emplace(name, value);
    }
    response_ = MakeRef<Response>(status, std::move(response_headers));
    ReadNext();
  }

  void ReadNext() {
    if (canceled_) return Complete(UR_CANCELED);
    AddRef();  // released in OnRead
    g_input_stream_read_async(stream_, buffer_.data(), buffer_.size(),
                              G_PRIORITY_DEFAULT, cancellable_, OnRead, this);
  }

  static void OnRead(GObject* source, GAsyncResult* result, gpointer data) {
    ENGINE_REQUIRE_IO_THREAD();
    RefPtr<SoupURLRequest> self(static_cast<SoupURLRequest*>(data));
    self->Release();
    GError* error = nullptr;
    const gssize size =
        g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
    if (size < 0) return self->Fail(error);
    if (size == 0) return self->Complete(UR_SUCCESS);
    self->client_->OnDownloadData(self, self->buffer_.data(),
                                  static_cast<size_t>(size));
    self->ReadNext();
  }

  void Fail(GError* error) {
    if (!canceled_) LOG(WARNING) << "Request failed: " << error->message;
    g_error_free(error);
    Complete(canceled_ ? UR_CANCELED : UR_FAILED);
  }

  void Complete(Status status) {
    if (status_ != UR_IO_PENDING) return;
    status_ = status;
    if (stream_) {
      g_input_stream_close_async(stream_, G_PRIORITY_DEFAULT, nullptr, nullptr,
                                 nullptr);
    }
    RefPtr<URLRequestClient> client = std::move(client_);
    client->OnRequestComplete(this);
  }

  SoupSession* session_;
  RefPtr<URLRequestClient> client_;  // until completion
  GCancellable* cancellable_;
  std::vector<char> buffer_;
  RefPtr<Request> request_;  // the one sent last
  SoupMessage* message_ = nullptr;
  GInputStream* stream_ = nullptr;
  int redirects_ = 0;
  bool canceled_ = false;
  Status status_ = UR_IO_PENDING;
  RefPtr<Response> response_;
};

}  // namespace

void OutboundSession::Close() {
  ENGINE_REQUIRE_UI_THREAD();
  std::promise<void> closed;
  if (PostTask(TID_IO, [this, &closed] {
        closed_ = true;
        if (session_) {
          soup_session_abort(session_);
          g_clear_object(&session_);
        }
        closed.set_value();
      })) {
    closed.get_future().wait();
  }
}

RefPtr<URLRequest> OutboundSession::IOT_CreateURLRequest(
    RefPtr<Request> request, RefPtr<URLRequestClient> client) {
  ENGINE_REQUIRE_IO_THREAD();
  if (closed_) return nullptr;
  if (!session_) {
    // One time-out for connecting and for every later wait on the peer.
    // No user agent, cookie jar or cache: the request carries only its own
    // headers.
    session_ = soup_session_new_with_options(
        "timeout", URLRequest::kIdleTimeoutSeconds, nullptr);
  }
  auto url_request = MakeRef<SoupURLRequest>(session_, std::move(client));
  url_request->Start(std::move(request));
  return url_request;
}

}  // namespace webkit
}  // namespace engine
