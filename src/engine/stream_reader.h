#ifndef ENGINE_STREAM_READER_H_
#define ENGINE_STREAM_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/ref_counted.h"

namespace engine {

// A readable byte stream over a file or a block of memory. Not thread-safe:
// one thread uses a stream at a time.
class StreamReader : public RefCounted {
 public:
  // Nothing when the file cannot be opened for reading.
  static RefPtr<StreamReader> CreateForFile(const std::string& path);
  static RefPtr<StreamReader> CreateForData(std::string data);

  // Reads up to `size` * `count` bytes; returns the number of whole items
  // read, like fread.
  virtual size_t Read(void* ptr, size_t size, size_t count) = 0;
  // `whence` is SEEK_SET, SEEK_CUR or SEEK_END; returns 0 on success.
  virtual int Seek(int64_t offset, int whence) = 0;
  virtual int64_t Tell() = 0;
  virtual bool Eof() = 0;
};

// Reads a stream to its end.
std::string ReadAll(StreamReader* reader);

}  // namespace engine

#endif  // ENGINE_STREAM_READER_H_
