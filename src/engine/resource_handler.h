#ifndef ENGINE_RESOURCE_HANDLER_H_
#define ENGINE_RESOURCE_HANDLER_H_

#include <cstddef>
#include <string>

#include "engine/ref_counted.h"
#include "engine/stream_reader.h"

namespace engine {

// Answers one request in place of the network. The engine reads the whole
// body on its IO thread.
class ResourceHandler : public RefCounted {
 public:
  virtual std::string GetMimeType() = 0;
  virtual int GetStatusCode() = 0;
  // Reads up to `size` bytes of the body; 0 at the end.
  virtual size_t ReadResponse(void* buffer, size_t size) = 0;
};

// Answers with status 200 and the whole of a stream.
class StreamResourceHandler : public ResourceHandler {
 public:
  StreamResourceHandler(std::string mime_type, RefPtr<StreamReader> stream)
      : mime_type_(std::move(mime_type)), stream_(std::move(stream)) {}

  std::string GetMimeType() override { return mime_type_; }
  int GetStatusCode() override { return 200; }
  size_t ReadResponse(void* buffer, size_t size) override {
    return stream_ ? stream_->Read(buffer, 1, size) : 0;
  }

 private:
  std::string mime_type_;
  RefPtr<StreamReader> stream_;
};

}  // namespace engine

#endif  // ENGINE_RESOURCE_HANDLER_H_
