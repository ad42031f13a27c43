#ifndef ENGINE_REQUEST_H_
#define ENGINE_REQUEST_H_

#include <string>

#include "engine/ref_counted.h"

namespace engine {

enum ResourceType {
  RT_MAIN_FRAME,
  RT_SUB_FRAME,
  RT_SUB_RESOURCE,
};

// A request the engine is about to make. Read-only for the program.
class Request : public RefCounted {
 public:
  Request(std::string url, std::string method, ResourceType type)
      : url_(std::move(url)), method_(std::move(method)), type_(type) {}

  const std::string& GetURL() const { return url_; }
  const std::string& GetMethod() const { return method_; }
  ResourceType GetResourceType() const { return type_; }

 private:
  std::string url_;
  std::string method_;
  ResourceType type_;
};

}  // namespace engine

#endif  // ENGINE_REQUEST_H_
