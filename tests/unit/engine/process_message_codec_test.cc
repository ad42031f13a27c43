/*
 * Checks the byte format in which user messages cross between processes, from both ends. Some
 * tests encode a message, decode the result and compare the two; others hand the decoder bytes
 * built from a header and tagged arguments, well formed or not. The table of cases turns each
 * outcome into one line of text, so a wrong frame, type or value shows as a difference between two
 * strings. GLib references are counted by hand here: whoever holds the parameters or the file list
 * must release them after decoding.
 */
#include "engine/webkit/process_message_codec.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace engine {
namespace webkit {
namespace {

// The parameters of a user message as they arrive from another process.
GVariant* Received(const std::string& bytes) {
  // GLib copies the bytes, so `bytes` may be a temporary. Sinking the floating reference makes the
  // caller the owner, who must unref the result.
  return g_variant_ref_sink(g_variant_new_fixed_array(
      G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1));
}

// The value's memory as it stands, in the byte order of the machine. The type argument sets the
// width on the wire: Bytes<int64_t>(7) gives eight bytes, Bytes<int32_t>(7) four.
template <typename T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Frame 7, not the main frame.
std::string Header() { return Bytes<int64_t>(7) + std::string(1, '\0'); }

// Tag 4, a 32-bit length, then the text. The length is passed separately so that a case can state
// a wrong one, as StringArgument(4, "abc") does.
std::string StringArgument(uint32_t length, const std::string& text) {
  return std::string(1, '\4') + Bytes(length) + text;
}

// Tag 5, the 32-bit index of a file in the list beside the message, and the 64-bit length that
// file must have: 13 bytes in all. The text itself is not in the message.
std::string SharedStringArgument(uint32_t index, uint64_t length) {
  return std::string(1, '\5') + Bytes(index) + Bytes(length);
}

// A list holding one memory file with `contents`.
GUnixFDList* FileList(const std::string& contents) {
  const int fd = memfd_create("test", MFD_CLOEXEC);
  // The write leaves the file offset at the end of the contents, and duplicates of the descriptor
  // share that offset. The contents can therefore only be found by a reader that does not start at
  // the current position.
  EXPECT_EQ(static_cast<ssize_t>(contents.size()),
            write(fd, contents.data(), contents.size()));
  GUnixFDList* fds = g_unix_fd_list_new();
  // The list keeps a duplicate of the descriptor, so this one is still ours to close.
  g_unix_fd_list_append(fds, fd, nullptr);
  close(fd);
  return fds;
}

// Releases `parameters` and `fds` whether or not decoding succeeds, so callers must not touch
// either afterwards. The frame is dropped; a test that needs it calls DecodeProcessMessage itself.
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

using test_support::CaseName;

TEST(ProcessMessageCodecTest, RoundTripsEveryArgumentType) {
  auto message = ProcessMessage::Create("cefQueryMsg");
  RefPtr<ListValue> list = message->GetArgumentList();
  list->SetInt(0, -2147483647 - 1);
  list->SetBool(1, true);
  // The explicit length keeps the NUL in the string; without it the text would end after "a".
  list->SetString(2, std::string("a\0\xc3\xa9", 4));
  list->SetDouble(3, -0.5);
  list->SetNull(4);
  list->SetString(5, "");

  GUnixFDList* fds = nullptr;
  GVariant* parameters = g_variant_ref_sink(
      EncodeProcessMessageParameters(FrameAddress{-9, true}, *message, &fds));
  // No string here is large enough for a memory file, so no list is made and the decoder below
  // gets none.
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
  // An empty string must stay a string and not turn into null.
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
  // The stray byte and the NUL each become U+FFFD, three bytes long. A NUL in text that is
  // otherwise valid survives, as the round trip above shows. The literal is split because "\xbdb"
  // would be read as one longer hex escape.
  EXPECT_EQ(
      "a\xef\xbf\xbd\xef\xbf\xbd"
      "b",
      decoded->GetArgumentList()->GetString(0));
}

// Large strings (answers of megabytes) travel in memory files beside the
// message; small ones stay inline.
TEST(ProcessMessageCodecTest, RoundTripsLargeStringsThroughMemoryFiles) {
  std::string large(1024 * 1024, 'x');
  // NULs and a two-byte character inside the large string show that its length is carried and not
  // found by searching for a NUL.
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
  // By the layouts above this comes to 9 bytes of header, 13 for each of the two shared strings
  // and 10 for "small", 45 in all. One large string left inline would break the limit by far.
  EXPECT_LT(g_variant_get_size(parameters), 64u);
  RefPtr<ProcessMessage> decoded;
  ASSERT_TRUE(Decode("cefQueryMsg", parameters, &decoded, fds));
  RefPtr<ListValue> got = decoded->GetArgumentList();
  EXPECT_EQ(large, got->GetString(0));
  EXPECT_EQ("small", got->GetString(1));
  // The one invalid byte became three, so the decoded string is two bytes longer than the one that
  // was set.
  invalid.replace(7, 1, "\xef\xbf\xbd");
  EXPECT_EQ(invalid, got->GetString(2));
}

// Printable ASCII as it is, every other byte as \xNN.
std::string Escaped(const std::string& bytes) {
  std::string text;
  // The unsigned type matters: as a negative char, 0xc3 would be widened to ffffffc3 and no longer
  // print as two digits.
  for (unsigned char c : bytes) {
    // The backslash is escaped too, as \x5c, so that a literal backslash in the data cannot look
    // like an escape.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char hex[5];
      g_snprintf(hex, sizeof(hex), "\\x%02x", c);
      text += hex;
    }
  }
  return text;
}

// What the browser process makes of a message: "frame <id> <main|sub>:
// <name>(<arguments>)", or "refused".
std::string Describe(bool decoded, const FrameAddress& frame,
                     const RefPtr<ProcessMessage>& message) {
  // The message is not touched after a refusal, so it may still be null then.
  if (!decoded) return "refused";
  std::string text = "frame " + std::to_string(frame.frame_id) +
                     (frame.is_main ? " main: " : " sub: ") +
                     message->GetName() + "(";
  RefPtr<ListValue> list = message->GetArgumentList();
  for (size_t i = 0; i < list->GetSize(); ++i) {
    if (i > 0) text += ", ";
    switch (list->GetType(i)) {
      case VTYPE_NULL:
        text += "null";
        break;
      case VTYPE_BOOL:
        text += list->GetBool(i) ? "true" : "false";
        break;
      case VTYPE_INT:
        text += std::to_string(list->GetInt(i));
        break;
      case VTYPE_DOUBLE:
        // The prefix tells a double from an int; to_string writes six decimals, so -0.5 reads
        // "double -0.500000".
        text += "double " + std::to_string(list->GetDouble(i));
        break;
      case VTYPE_STRING:
        text += "\"" + Escaped(list->GetString(i)) + "\"";
        break;
    }
  }
  return text + ")";
}

// `count` null arguments.
std::string Nulls(size_t count) { return std::string(count, '\0'); }
// The text Describe gives for Nulls(count), since a zero byte is a whole null argument with
// nothing after its tag. NullList(2) is "null, null".
std::string NullList(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += i == 0 ? "null" : ", null";
  return text;
}

// A user message as a web process may send it: its name, its parameters
// (bytes, or a GVariant in text form when `variant` is set) and the memory
// files beside it (none: no file list at all).
struct DecodeCase {
  // Names the case in the test's name and in failure output.
  const char* what;
  // Ignored when `variant` is set.
  std::string bytes;
  std::string decoded;
  // The position in this vector is the index a shared string refers to.
  std::vector<std::string> files = {};
  std::string name = "m";
  const char* variant = nullptr;
};

// Without this, a failure would print the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }

class ProcessMessageDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(ProcessMessageDecodeTest, DecodesOrRefuses) {
  const DecodeCase& c = GetParam();
  GVariant* parameters =
      c.variant ? g_variant_ref_sink(g_variant_new_parsed(c.variant))
                : Received(c.bytes);
  GUnixFDList* fds = nullptr;
  for (const std::string& contents : c.files) {
    GUnixFDList* one = FileList(contents);
    // The first file's list becomes the list that is passed on; the files of later ones are moved
    // over to it, so their order stays that of the case.
    if (!fds) {
      fds = one;
      continue;
    }
    // Getting a descriptor duplicates it and appending duplicates it again, so this copy must be
    // closed and the emptied-out list released.
    const int fd = g_unix_fd_list_get(one, 0, nullptr);
    g_unix_fd_list_append(fds, fd, nullptr);
    close(fd);
    g_object_unref(one);
  }
  FrameAddress frame;
  RefPtr<ProcessMessage> message;
  const bool decoded =
      DecodeProcessMessage(c.name.c_str(), parameters, fds, &frame, &message);
  g_variant_unref(parameters);
  g_clear_object(&fds);
  EXPECT_EQ(c.decoded, Describe(decoded, frame, message));
}

// What Describe writes for Header() up to the open parenthesis; a case adds its arguments and the
// closing one.
const std::string kSubframe7 = "frame 7 sub: m(";

// Limits are tested from both sides where that is cheap: 64 arguments pass and 65 do not, a name
// of 256 bytes passes and one of 257 does not. A single bad argument refuses the whole message,
// even after good ones. Zero bytes come from Nulls or an explicit length, because a C string
// literal would end at them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessMessageDecodeTest,
    testing::Values(
        // What a web process may send.
        DecodeCase{"no arguments", Header(), kSubframe7 + ")"},
        DecodeCase{"main frame of a negative id",
                   Bytes<int64_t>(-1) + std::string(1, '\1'),
                   "frame -1 main: m()"},
        DecodeCase{"null and bools",
                   Header() + Nulls(1) + "\1\1" + "\1" + Nulls(1),
                   kSubframe7 + "null, true, false)"},
        DecodeCase{"smallest and largest int",
                   Header() + "\2" + Bytes<int32_t>(INT32_MIN) + "\2" +
                       Bytes<int32_t>(INT32_MAX),
                   kSubframe7 + "-2147483648, 2147483647)"},
        DecodeCase{"double", Header() + "\3" + Bytes<double>(-0.5),
                   kSubframe7 + "double -0.500000)"},
        DecodeCase{"empty string", Header() + StringArgument(0, ""),
                   kSubframe7 + "\"\")"},
        DecodeCase{"string with NUL and UTF-8",
                   Header() + StringArgument(4, std::string("a\0\xc3\xa9", 4)),
                   kSubframe7 + "\"a\\x00\\xc3\\xa9\")"},
        DecodeCase{"shared string",
                   Header() + SharedStringArgument(0, 3),
                   kSubframe7 + "\"abc\")",
                   {"abc"}},
        DecodeCase{"empty shared string",
                   Header() + SharedStringArgument(0, 0),
                   kSubframe7 + "\"\")",
                   {""}},
        DecodeCase{"second file of two",
                   Header() + SharedStringArgument(1, 2),
                   kSubframe7 + "\"de\")",
                   {"abc", "de"}},
        DecodeCase{
            "one file read twice",
            Header() + SharedStringArgument(0, 3) + SharedStringArgument(0, 3),
            kSubframe7 + "\"abc\", \"abc\")",
            {"abc"}},
        DecodeCase{"sixty four arguments", Header() + Nulls(64),
                   kSubframe7 + NullList(64) + ")"},
        DecodeCase{"name of 256 bytes",
                   Header(),
                   "frame 7 sub: " + std::string(256, 'n') + "()",
                   {},
                   std::string(256, 'n')},
        // Header faults.
        DecodeCase{"empty", "", "refused"},
        DecodeCase{"short frame id", Bytes<int32_t>(7), "refused"},
        DecodeCase{"no main-frame byte", Bytes<int64_t>(7), "refused"},
        DecodeCase{"main-frame byte not 0 or 1",
                   Bytes<int64_t>(7) + std::string(1, '\2'), "refused"},
        // Argument faults.
        DecodeCase{"unknown tag", Header() + "\6", "refused"},
        DecodeCase{"highest tag", Header() + "\xff", "refused"},
        DecodeCase{"nested list", Header() + "\6" + Bytes<uint32_t>(1) + "\0",
                   "refused"},
        DecodeCase{"bool not 0 or 1", Header() + "\1\2", "refused"},
        DecodeCase{"bool cut off", Header() + "\1", "refused"},
        DecodeCase{"int cut off", Header() + "\2" + std::string(3, 'x'),
                   "refused"},
        DecodeCase{"double cut off", Header() + "\3" + std::string(7, 'x'),
                   "refused"},
        DecodeCase{"string length cut off", Header() + "\4" + "ab", "refused"},
        DecodeCase{"string longer than the rest",
                   Header() + StringArgument(4, "abc"), "refused"},
        DecodeCase{"absurd string length",
                   Header() + StringArgument(0xffffffff, "abc"), "refused"},
        DecodeCase{"string not UTF-8", Header() + StringArgument(2, "\xc3("),
                   "refused"},
        DecodeCase{"trailing byte after a string",
                   Header() + StringArgument(1, "a") + "\7", "refused"},
        DecodeCase{"sixty five arguments", Header() + Nulls(65), "refused"},
        DecodeCase{"bad argument after good ones", Header() + Nulls(3) + "\1\5",
                   "refused"},
        // Shared-string faults.
        DecodeCase{"shared string without files",
                   Header() + SharedStringArgument(0, 3), "refused"},
        DecodeCase{"file index past the files",
                   Header() + SharedStringArgument(1, 3),
                   "refused",
                   {"abc"}},
        DecodeCase{"largest file index",
                   Header() + SharedStringArgument(0xffffffff, 3),
                   "refused",
                   {"abc"}},
        DecodeCase{"file shorter than said",
                   Header() + SharedStringArgument(0, 4),
                   "refused",
                   {"abc"}},
        DecodeCase{"file longer than said",
                   Header() + SharedStringArgument(0, 2),
                   "refused",
                   {"abc"}},
        DecodeCase{"over 512 MiB",
                   Header() + SharedStringArgument(0, 512ull * 1024 * 1024 + 1),
                   "refused",
                   {"abc"}},
        DecodeCase{"largest length",
                   Header() + SharedStringArgument(0, UINT64_MAX),
                   "refused",
                   {"abc"}},
        DecodeCase{"file not UTF-8",
                   Header() + SharedStringArgument(0, 2),
                   "refused",
                   {"a\xff"}},
        DecodeCase{"shared length cut off",
                   Header() + "\5" + Bytes<uint32_t>(0) + "ab",
                   "refused",
                   {"abc"}},
        DecodeCase{
            "shared index cut off", Header() + "\5" + "ab", "refused", {"abc"}},
        // Names and parameter types.
        DecodeCase{"empty name", Header(), "refused", {}, ""},
        DecodeCase{"name of 257 bytes",
                   Header(),
                   "refused",
                   {},
                   std::string(257, 'n')},
        DecodeCase{"parameters not bytes",
                   "",
                   "refused",
                   {},
                   "m",
                   "(int64 7, false, @av [])"},
        DecodeCase{"parameters a string", "", "refused", {}, "m", "'abc'"}),
    CaseName<DecodeCase>);

// DecodeCase cannot express a null name or null parameters, so they are tested here. The other
// argument is valid each time, which leaves the null as the reason for the refusal.
TEST(ProcessMessageCodecTest, RefusesAMissingNameOrParameters) {
  FrameAddress frame;
  RefPtr<ProcessMessage> message;
  GVariant* parameters = Received(Header());
  EXPECT_FALSE(
      DecodeProcessMessage(nullptr, parameters, nullptr, &frame, &message));
  g_variant_unref(parameters);
  EXPECT_FALSE(DecodeProcessMessage("m", nullptr, nullptr, &frame, &message));
}

}  // namespace
}  // namespace webkit
}  // namespace engine
