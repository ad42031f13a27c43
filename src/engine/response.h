#ifndef ENGINE_RESPONSE_H_
#define ENGINE_RESPONSE_H_

#include <string>

#include "engine/ref_counted.h"
#include "engine/request.h"

namespace engine {

// The status line and headers of an HTTP response that URLRequest received.
class Response : public RefCounted {
 public:
  Response(int status, Request::HeaderMap headers)
      : status_(status), headers_(std::move(headers)) {}

  int GetStatus() const { return status_; }
  // The first value of the header `name`, compared without regard to case;
  // empty when there is none.
  std::string GetHeaderByName(const std::string& name) const;

 private:
  const int status_;
  const Request::HeaderMap headers_;
};

}  // namespace engine

#endif  // ENGINE_RESPONSE_H_
