#include "engine/fake/fake_network.h"

#include <utility>

#include "engine/thread.h"
#include "engine/url.h"
#include "engine/url_request_redirect.h"

namespace engine {
namespace fake {
namespace {

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 ||
         status == 308;
}

// Delivers a scripted answer through the same steps as the real engine:
// redirects, then the response, its body pieces and completion, each as
// its own IO task.
class FakeURLRequest : public URLRequest {
 public:
  FakeURLRequest(FakeNetwork* network, RefPtr<URLRequestClient> client)
      : network_(network), client_(std::move(client)) {}

  void Start(RefPtr<Request> request) {
    RefPtr<FakeURLRequest> self(this);
    PostTask(TID_IO, [self, request] { self->Send(request, 0); });
  }

  Status GetRequestStatus() override { return status_; }
  RefPtr<Response> GetResponse() override { return response_; }
  void Cancel() override {
    ENGINE_REQUIRE_IO_THREAD();
    canceled_ = true;
  }

 private:
  void Send(RefPtr<Request> request, int redirects) {
    if (canceled_) {
      Complete(UR_CANCELED);
      return;
    }
    FakeNetwork::Answer answer;
    if (!IsHttpURL(request->GetURL()) ||
        !network_->Receive(*request, &answer)) {
      Complete(UR_FAILED);
      return;
    }
    auto location = answer.headers.find("Location");
    if (IsRedirect(answer.status) && location != answer.headers.end()) {
      RefPtr<Request> next = RedirectedRequest(*request, location->second);
      if (!next || redirects == kMaxRedirects) {
        Complete(UR_FAILED);
        return;
      }
      RefPtr<FakeURLRequest> self(this);
      PostTask(TID_IO,
               [self, next, redirects] { self->Send(next, redirects + 1); });
      return;
    }
    response_ = MakeRef<Response>(answer.status, answer.headers);
    Deliver(std::move(answer.body_pieces), 0);
  }

  void Deliver(std::vector<std::string> pieces, size_t next) {
    RefPtr<FakeURLRequest> self(this);
    PostTask(TID_IO, [self, pieces = std::move(pieces), next]() mutable {
      if (self->canceled_) {
        self->Complete(UR_CANCELED);
        return;
      }
      if (next == pieces.size()) {
        self->Complete(UR_SUCCESS);
        return;
      }
      self->client_->OnDownloadData(self, pieces[next].data(),
                                    pieces[next].size());
      self->Deliver(std::move(pieces), next + 1);
    });
  }

  void Complete(Status status) {
    status_ = status;
    RefPtr<URLRequestClient> client = std::move(client_);
    client->OnRequestComplete(this);
  }

  FakeNetwork* network_;
  RefPtr<URLRequestClient> client_;  // until completion
  Status status_ = UR_IO_PENDING;
  bool canceled_ = false;
  RefPtr<Response> response_;
};

}  // namespace

void FakeNetwork::SetAnswer(const std::string& url, Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[url] = std::move(answer);
}

std::vector<FakeNetwork::Sent> FakeNetwork::sent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sent_;
}

bool FakeNetwork::Receive(const Request& request, Answer* answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  sent_.push_back(
      {request.GetURL(), request.GetMethod(), request.GetHeaderMap()});
  auto it = answers_.find(request.GetURL());
  if (it == answers_.end()) return false;
  *answer = it->second;
  return true;
}

RefPtr<URLRequest> FakeNetwork::CreateURLRequest(
    RefPtr<Request> request, RefPtr<URLRequestClient> client) {
  ENGINE_REQUIRE_IO_THREAD();
  auto url_request = MakeRef<FakeURLRequest>(this, std::move(client));
  url_request->Start(std::move(request));
  return url_request;
}

}  // namespace fake
}  // namespace engine
