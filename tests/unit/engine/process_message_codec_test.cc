#include "engine/webkit/process_message_codec.h"

#include <gtest/gtest.h>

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

bool Decode(const char* name, GVariant* parameters,
            RefPtr<ProcessMessage>* message = nullptr) {
  FrameAddress frame;
  RefPtr<ProcessMessage> decoded;
  bool ok = DecodeProcessMessage(name, parameters, &frame, &decoded);
  g_variant_unref(parameters);
  if (message) *message = decoded;
  return ok;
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

  GVariant* parameters = g_variant_ref_sink(
      EncodeProcessMessageParameters(FrameAddress{-9, true}, *message));
  FrameAddress frame;
  RefPtr<ProcessMessage> decoded;
  ASSERT_TRUE(
      DecodeProcessMessage("cefQueryMsg", parameters, &frame, &decoded));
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
  GVariant* parameters =
      g_variant_ref_sink(EncodeProcessMessageParameters({}, *message));
  RefPtr<ProcessMessage> decoded;
  ASSERT_TRUE(Decode("cefQueryMsg", parameters, &decoded));
  EXPECT_EQ(
      "a\xef\xbf\xbd\xef\xbf\xbd"
      "b",
      decoded->GetArgumentList()->GetString(0));
}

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
        MalformedCase{"unknown tag", Header() + std::string(1, '\5')},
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
    [](const testing::TestParamInfo<MalformedCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c) {
        if (g_ascii_isalnum(*c)) name += *c;
      }
      return name;
    });

TEST(ProcessMessageCodecTest, RefusesBadNamesAndParameterTypes) {
  EXPECT_FALSE(Decode(nullptr, Received(Header())));
  EXPECT_FALSE(Decode("", Received(Header())));
  EXPECT_FALSE(Decode(std::string(257, 'n').c_str(), Received(Header())));
  EXPECT_TRUE(Decode(std::string(256, 'n').c_str(), Received(Header())));
  EXPECT_FALSE(Decode("m", g_variant_ref_sink(g_variant_new_parsed(
                               "(int64 7, false, @av [])"))));
  FrameAddress frame;
  RefPtr<ProcessMessage> message;
  EXPECT_FALSE(DecodeProcessMessage("m", nullptr, &frame, &message));
}

}  // namespace
}  // namespace webkit
}  // namespace engine
