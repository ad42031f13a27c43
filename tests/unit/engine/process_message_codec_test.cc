#include "engine/webkit/process_message_codec.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>

namespace engine {
namespace webkit {
namespace {

// The parameters of a user message as they arrive from another process.
GVariant* Received(const std::string& bytes) {
  return g_variant_ref_sink(g_variant_new_fixed_array(
      G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1));
}

template <typename T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Frame 7, not the main frame.
std::string Header() { return Bytes<int64_t>(7) + std::string(1, '\0'); }

std::string StringArgument(uint32_t length, const std::string& text) {
  return std::string(1, '\4') + Bytes(length) + text;
}

std::string SharedStringArgument(uint32_t index, uint64_t length) {
  return std::string(1, '\5') + Bytes(index) + Bytes(length);
}

// A list holding one memory file with `contents`.
GUnixFDList* FileList(const std::string& contents) {
  const int fd = memfd_create("test", MFD_CLOEXEC);
  EXPECT_EQ(static_cast<ssize_t>(contents.size()),
            write(fd, contents.data(), contents.size()));
  GUnixFDList* fds = g_unix_fd_list_new();
  g_unix_fd_list_append(fds, fd, nullptr);
  close(fd);
  return fds;
}

bool Decode(const char* name, GVariant* parameters,
            RefPtr<ProcessMessage>* message = nullptr,
            GUnixFDList* fds = nullptr) {
  FrameAddress frame;
  RefPtr<ProcessMessage> decoded;
  bool ok = DecodeProcessMessage(name, parameters, fds, &frame, &decoded);
  g_variant_unref(parameters);
  g_clear_object(&fds);
  if (message) *message = decoded;
  return ok;
}

// A test name from a case's description.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c) {
    if (g_ascii_isalnum(*c)) name += *c;
  }
  return name;
}

TEST(ProcessMessageCodecTest, RoundTripsEveryArgumentType) {
  auto message = ProcessMessage::Create("cefQueryMsg");
  RefPtr<ListValue> list = message->GetArgumentList();
  list->SetInt(0, -2147483647 - 1);
  list->SetBool(1, true);
  list->SetString(2, std::string("a\0\xc3\xa9", 4));
  list->SetDouble(3, -0.5);
  list->SetNull(4);
  list->SetString(5, "");

  GUnixFDList* fds = nullptr;
  GVariant* parameters = g_variant_ref_sink(
      EncodeProcessMessageParameters(FrameAddress{-9, true}, *message, &fds));
  EXPECT_EQ(nullptr, fds);
  FrameAddress frame;
  RefPtr<ProcessMessage> decoded;
  ASSERT_TRUE(DecodeProcessMessage("cefQueryMsg", parameters, nullptr, &frame,
                                   &decoded));
  g_variant_unref(parameters);

  EXPECT_EQ(-9, frame.frame_id);
  EXPECT_TRUE(frame.is_main);
  EXPECT_EQ("cefQueryMsg", decoded->GetName());
  RefPtr<ListValue> got = decoded->GetArgumentList();
  ASSERT_EQ(6u, got->GetSize());
  EXPECT_EQ(-2147483647 - 1, got->GetInt(0));
  EXPECT_TRUE(got->GetBool(1));
  EXPECT_EQ(std::string("a\0\xc3\xa9", 4), got->GetString(2));
  EXPECT_EQ(-0.5, got->GetDouble(3));
  EXPECT_EQ(VTYPE_NULL, got->GetType(4));
  EXPECT_EQ(VTYPE_STRING, got->GetType(5));
}

TEST(ProcessMessageCodecTest, ReplacesInvalidUtf8OfTheSender) {
  auto message = ProcessMessage::Create("cefQueryMsg");
  message->GetArgumentList()->SetString(0, std::string("a\xff\0b", 4));
  GUnixFDList* fds = nullptr;
  GVariant* parameters =
      g_variant_ref_sink(EncodeProcessMessageParameters({}, *message, &fds));
  RefPtr<ProcessMessage> decoded;
  ASSERT_TRUE(Decode("cefQueryMsg", parameters, &decoded, fds));
  EXPECT_EQ(
      "a\xef\xbf\xbd\xef\xbf\xbd"
      "b",
      decoded->GetArgumentList()->GetString(0));
}

// Large strings (answers of megabytes) travel in memory files beside the
// message; small ones stay inline.
TEST(ProcessMessageCodecTest, RoundTripsLargeStringsThroughMemoryFiles) {
  std::string large(1024 * 1024, 'x');
  large.replace(1000, 4, std::string("\0\xc3\xa9\0", 4));
  std::string invalid(512 * 1024, 'y');
  invalid[7] = '\xff';
  auto message = ProcessMessage::Create("cefQueryMsg");
  RefPtr<ListValue> list = message->GetArgumentList();
  list->SetString(0, large);
  list->SetString(1, "small");
  list->SetString(2, invalid);

  GUnixFDList* fds = nullptr;
  GVariant* parameters =
      g_variant_ref_sink(EncodeProcessMessageParameters({}, *message, &fds));
  ASSERT_NE(nullptr, fds);
  EXPECT_EQ(2, g_unix_fd_list_get_length(fds));
  EXPECT_LT(g_variant_get_size(parameters), 64u);
  RefPtr<ProcessMessage> decoded;
  ASSERT_TRUE(Decode("cefQueryMsg", parameters, &decoded, fds));
  RefPtr<ListValue> got = decoded->GetArgumentList();
  EXPECT_EQ(large, got->GetString(0));
  EXPECT_EQ("small", got->GetString(1));
  invalid.replace(7, 1, "\xef\xbf\xbd");
  EXPECT_EQ(invalid, got->GetString(2));
}

struct SharedStringCase {
  const char* what;
  std::string file;  // empty: no file list at all
  std::string bytes;
};

void PrintTo(const SharedStringCase& c, std::ostream* os) { *os << c.what; }

class MalformedSharedStringTest
    : public testing::TestWithParam<SharedStringCase> {};

TEST_P(MalformedSharedStringTest, IsRefused) {
  const SharedStringCase& c = GetParam();
  GUnixFDList* fds = c.file.empty() ? nullptr : FileList(c.file);
  EXPECT_FALSE(
      Decode("cefQueryMsg", Received(Header() + c.bytes), nullptr, fds));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSharedStringTest,
    testing::Values(
        SharedStringCase{"no files", "", SharedStringArgument(0, 3)},
        SharedStringCase{"index past the files", "abc",
                         SharedStringArgument(1, 3)},
        SharedStringCase{"file shorter than said", "abc",
                         SharedStringArgument(0, 4)},
        SharedStringCase{"file longer than said", "abc",
                         SharedStringArgument(0, 2)},
        SharedStringCase{"over 512 MiB", "abc",
                         SharedStringArgument(0, 512ull * 1024 * 1024 + 1)},
        SharedStringCase{"file not UTF-8", "a\xff", SharedStringArgument(0, 2)},
        SharedStringCase{"length cut off", "abc",
                         std::string(1, '\5') + Bytes<uint32_t>(0) + "ab"}),
    CaseName<SharedStringCase>);

TEST(ProcessMessageCodecTest, TakesAMessageWithoutArguments) {
  RefPtr<ProcessMessage> message;
  ASSERT_TRUE(Decode("cefQueryMsgCancel", Received(Header()), &message));
  EXPECT_EQ(0u, message->GetArgumentList()->GetSize());
}

TEST(ProcessMessageCodecTest, TakesUpToSixtyFourArguments) {
  std::string arguments;
  for (int i = 0; i < 64; ++i) arguments += std::string(1, '\0');
  EXPECT_TRUE(Decode("m", Received(Header() + arguments)));
  EXPECT_FALSE(Decode("m", Received(Header() + arguments + '\0')));
}

struct MalformedCase {
  const char* what;
  std::string bytes;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.what; }

class MalformedParametersTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedParametersTest, AreRefused) {
  EXPECT_FALSE(Decode("cefQueryMsg", Received(GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedParametersTest,
    testing::Values(
        MalformedCase{"empty", ""},
        MalformedCase{"short frame id", Bytes<int32_t>(7)},
        MalformedCase{"no main-frame byte", Bytes<int64_t>(7)},
        MalformedCase{"main-frame byte not 0 or 1",
                      Bytes<int64_t>(7) + std::string(1, '\2')},
        MalformedCase{"unknown tag", Header() + std::string(1, '\6')},
        MalformedCase{"bool not 0 or 1", Header() + "\1\2"},
        MalformedCase{"bool cut off", Header() + "\1"},
        MalformedCase{"int cut off", Header() + "\2" + std::string(3, 'x')},
        MalformedCase{"double cut off", Header() + "\3" + std::string(7, 'x')},
        MalformedCase{"string length cut off", Header() + "\4" + "ab"},
        MalformedCase{"string longer than the rest",
                      Header() + StringArgument(4, "abc")},
        MalformedCase{"absurd string length",
                      Header() + StringArgument(0xffffffff, "abc")},
        MalformedCase{"string not UTF-8",
                      Header() + StringArgument(2, "\xc3(")},
        MalformedCase{"trailing byte after a string",
                      Header() + StringArgument(1, "a") + "\7"}),
    CaseName<MalformedCase>);

TEST(ProcessMessageCodecTest, RefusesBadNamesAndParameterTypes) {
  EXPECT_FALSE(Decode(nullptr, Received(Header())));
  EXPECT_FALSE(Decode("", Received(Header())));
  EXPECT_FALSE(Decode(std::string(257, 'n').c_str(), Received(Header())));
  EXPECT_TRUE(Decode(std::string(256, 'n').c_str(), Received(Header())));
  EXPECT_FALSE(Decode("m", g_variant_ref_sink(g_variant_new_parsed(
                               "(int64 7, false, @av [])"))));
  FrameAddress frame;
  RefPtr<ProcessMessage> message;
  EXPECT_FALSE(DecodeProcessMessage("m", nullptr, nullptr, &frame, &message));
}

}  // namespace
}  // namespace webkit
}  // namespace engine
