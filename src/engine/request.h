#ifndef ENGINE_REQUEST_H_
#define ENGINE_REQUEST_H_

#include <map>
#include <string>

#include "engine/ref_counted.h"

namespace engine {

enum ResourceType {
  RT_MAIN_FRAME,
  RT_SUB_FRAME,
  RT_SUB_RESOURCE,
};

// A request: one the engine is about to make for a page (read-only for the
// program), or one the program builds to send through URLRequest. Not
// synchronised: it is built on one thread and handed on by posting a task.
class Request : public RefCounted {
 public:
  // Header names are compared exactly, as they were set.
  using HeaderMap = std::multimap<std::string, std::string>;

  Request(std::string url, std::string method, ResourceType type)
      : url_(std::move(url)), method_(std::move(method)), type_(type) {}

  // An empty GET without headers, for URLRequest.
  static RefPtr<Request> Create() {
    return MakeRef<Request>(std::string(), "GET", RT_SUB_RESOURCE);
  }

  const std::string& GetURL() const { return url_; }
  void SetURL(std::string url) { url_ = std::move(url); }
  const std::string& GetMethod() const { return method_; }
  ResourceType GetResourceType() const { return type_; }
  const HeaderMap& GetHeaderMap() const { return headers_; }
  void SetHeaderMap(HeaderMap headers) { headers_ = std::move(headers); }

 private:
  std::string url_;
  std::string method_;
  ResourceType type_;
  HeaderMap headers_;
};

}  // namespace engine

#endif  // ENGINE_REQUEST_H_
