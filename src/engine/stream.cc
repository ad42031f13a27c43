/*
 * Implements the stream interfaces over stdio files and over a string held in memory. The
 * factories return null when fopen fails, so a file stream always starts with an open FILE, which
 * it owns and closes. The in-memory reader follows fread's conventions, so callers such as ReadAll
 * can treat both kinds of reader alike.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/stream_reader.h"
#include "engine/stream_writer.h"

namespace engine {
namespace {

class FileStreamReader : public StreamReader {
 public:
  explicit FileStreamReader(FILE* file) : file_(file) {}
  ~FileStreamReader() override { std::fclose(file_); }

  size_t Read(void* ptr, size_t size, size_t count) override {
    return std::fread(ptr, size, count, file_);
  }
  int Seek(int64_t offset, int whence) override {
    return fseeko(file_, offset, whence);
  }
  int64_t Tell() override { return ftello(file_); }
  bool Eof() override { return std::feof(file_) != 0; }

 private:
  FILE* file_;
};

class DataStreamReader : public StreamReader {
 public:
  explicit DataStreamReader(std::string data) : data_(std::move(data)) {}

  size_t Read(void* ptr, size_t size, size_t count) override {
    if (size == 0) return 0;
    // Counts whole items only: with 10 bytes left and a size of 4, two items are copied and the
    // last 2 bytes stay unread. Dividing here keeps items * size within the remaining data,
    // whatever count is.
    size_t available = (data_.size() - offset_) / size;
    size_t items = count < available ? count : available;
    std::memcpy(ptr, data_.data() + offset_, items * size);
    offset_ += items * size;
    // As with feof, only a read that asks for more than is left sets the flag; reading exactly up
    // to the end does not.
    if (items < count) eof_ = true;
    return items;
  }
  int Seek(int64_t offset, int whence) override {
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? static_cast<int64_t>(offset_)
                                        : static_cast<int64_t>(data_.size());
    int64_t target = base + offset;
    // The position just past the last byte is allowed. A refused seek changes neither the offset
    // nor the end flag.
    if (target < 0 || target > static_cast<int64_t>(data_.size())) return -1;
    offset_ = static_cast<size_t>(target);
    eof_ = false;
    return 0;
  }
  int64_t Tell() override { return static_cast<int64_t>(offset_); }
  bool Eof() override { return eof_; }

 private:
  std::string data_;
  size_t offset_ = 0;
  bool eof_ = false;
};

class FileStreamWriter : public StreamWriter {
 public:
  explicit FileStreamWriter(FILE* file) : file_(file) {}
  ~FileStreamWriter() override {
    if (file_) std::fclose(file_);
  }

  size_t Write(const void* ptr, size_t size, size_t count) override {
    return file_ ? std::fwrite(ptr, size, count, file_) : 0;
  }
  int Seek(int64_t offset, int whence) override {
    return file_ ? fseeko(file_, offset, whence) : -1;
  }
  int64_t Tell() override { return file_ ? ftello(file_) : -1; }
  int Flush() override { return file_ ? std::fflush(file_) : EOF; }
  bool Close() override {
    if (!file_) return false;
    // fflush must come first, since fsync only reaches bytes that have already left the stdio
    // buffer.
    bool ok = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    // fclose stands before the && so that the file is closed even when flushing failed.
    ok = std::fclose(file_) == 0 && ok;
    // Null marks the stream as closed: the destructor does not close it again, and a second Close
    // returns false.
    file_ = nullptr;
    return ok;
  }

 private:
  FILE* file_;
};

}  // namespace

RefPtr<StreamReader> StreamReader::CreateForFile(const std::string& path) {
  // The "e" opens the file close-on-exec, so programs started by this process do not inherit the
  // descriptor.
  FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) return nullptr;
  return MakeRef<FileStreamReader>(file);
}

RefPtr<StreamReader> StreamReader::CreateForData(std::string data) {
  return MakeRef<DataStreamReader>(std::move(data));
}

std::string ReadAll(StreamReader* reader) {
  std::string result;
  char buffer[16384];
  for (;;) {
    // With an item size of 1 the result is a byte count, so a short last chunk is still appended
    // in full.
    size_t n = reader->Read(buffer, 1, sizeof(buffer));
    if (n == 0) break;
    result.append(buffer, n);
  }
  return result;
}

RefPtr<StreamWriter> StreamWriter::CreateForFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wbe");
  if (!file) return nullptr;
  return MakeRef<FileStreamWriter>(file);
}

}  // namespace engine
