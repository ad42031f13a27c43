#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/stream_reader.h"
#include "engine/stream_writer.h"

namespace engine {
namespace {

TEST(StreamTest, FileRoundTripAndMissingFile) {
  char dir_template[] = "/tmp/engine-stream-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir_template));
  std::string path = std::string(dir_template) + "/f";
  std::string content("a\0b\"\n\xc3\xa9", 7);

  auto writer = StreamWriter::CreateForFile(path);
  ASSERT_TRUE(writer);
  EXPECT_EQ(content.size(), writer->Write(content.data(), 1, content.size()));
  EXPECT_TRUE(writer->Close());
  EXPECT_EQ(0u, writer->Write("x", 1, 1));

  auto reader = StreamReader::CreateForFile(path);
  ASSERT_TRUE(reader);
  EXPECT_EQ(content, ReadAll(reader.get()));
  EXPECT_TRUE(reader->Eof());

  EXPECT_FALSE(StreamReader::CreateForFile(path + ".missing"));
  unlink(path.c_str());
  rmdir(dir_template);
}

TEST(StreamTest, DataReaderSeeksAndReportsEnd) {
  auto reader = StreamReader::CreateForData("hello");
  char buffer[8] = {};
  EXPECT_EQ(2u, reader->Read(buffer, 1, 2));
  EXPECT_EQ(2, reader->Tell());
  EXPECT_EQ(0, reader->Seek(-1, SEEK_END));
  EXPECT_EQ(1u, reader->Read(buffer, 1, 8));
  EXPECT_EQ('o', buffer[0]);
  EXPECT_TRUE(reader->Eof());
  EXPECT_NE(0, reader->Seek(10, SEEK_SET));
}

}  // namespace
}  // namespace engine
