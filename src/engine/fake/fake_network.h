#ifndef ENGINE_FAKE_FAKE_NETWORK_H_
#define ENGINE_FAKE_FAKE_NETWORK_H_

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/request.h"
#include "engine/url_request.h"

namespace engine {
namespace fake {

// The network that URLRequests of the fake engine reach: a test scripts the
// answer of each URL and reads back what was sent. A URL without an answer
// fails as an unreachable server does. Answers are delivered on the IO
// thread, one task per body piece, so a client may cancel between pieces.
class FakeNetwork {
 public:
  struct Answer {
    int status = 200;
    Request::HeaderMap headers;
    std::vector<std::string> body_pieces;
  };
  struct Sent {
    std::string url;
    std::string method;
    Request::HeaderMap headers;
  };

  void SetAnswer(const std::string& url, Answer answer);
  // Every request sent, redirects included, in order. Any thread.
  std::vector<Sent> sent() const;

  // From FakeEngine::CreateURLRequest, on the IO thread.
  RefPtr<URLRequest> CreateURLRequest(RefPtr<Request> request,
                                      RefPtr<URLRequestClient> client);

  // The answer for `url`, recording the request; false when there is none.
  bool Receive(const Request& request, Answer* answer);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::vector<Sent> sent_;
};

}  // namespace fake
}  // namespace engine

#endif  // ENGINE_FAKE_FAKE_NETWORK_H_
