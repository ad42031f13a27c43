#ifndef ENGINE_STREAM_WRITER_H_
#define ENGINE_STREAM_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ref_counted.h"

namespace engine {

// A writable byte stream over a file. Not thread-safe.
class StreamWriter : public RefCounted {
 public:
  // Creates or truncates the file; nothing when it cannot be opened.
  static RefPtr<StreamWriter> CreateForFile(const std::string& path);

  // Returns the number of whole items written, like fwrite.
  virtual size_t Write(const void* ptr, size_t size, size_t count) = 0;
  virtual int Seek(int64_t offset, int whence) = 0;
  virtual int64_t Tell() = 0;
  // Pushes buffered bytes to the file; 0 on success.
  virtual int Flush() = 0;
  // Flushes, forces the bytes to the disk and closes; true when all of it
  // succeeded. Writes after Close fail.
  virtual bool Close() = 0;
};

}  // namespace engine

#endif  // ENGINE_STREAM_WRITER_H_
