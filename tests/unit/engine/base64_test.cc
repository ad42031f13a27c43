#include "engine/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

TEST(Base64DecodeStrictTest, DecodesCanonicalText) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYmFy", "foobar"},
      {"+/8=", "\xfb\xff"},
      {"AAAA", std::string(3, '\0')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bytes, Base64DecodeStrict(c.text)) << c.text;
  }
}

TEST(Base64DecodeStrictTest, RefusesEverythingElse) {
  for (const std::string& text : {
           std::string("Zg"),        // padding missing
           std::string("Zg="),       // padding short
           std::string("Zm9"),       // not whole groups
           std::string("Zh=="),      // filler bits set
           std::string("Zm9="),      // filler bits set
           std::string("Z==="),      // one letter cannot make a byte
           std::string("===="),      // padding only
           std::string("Zg==Zm9v"),  // padding in the middle
           std::string("Zm9v===="),  // padding beyond a group
           std::string("Z=g="),      // "=" between letters
           std::string("Zm9v\n"),    // white space
           std::string(" Zm9v"),
           std::string("Zm 9v"),
           std::string("-_8="),  // URL-safe alphabet
           std::string("Zm9\0", 4),
           std::string("Zm9\xc3\xa9"),
       }) {
    EXPECT_EQ(std::nullopt, Base64DecodeStrict(text)) << text;
  }
}

TEST(Base64DecodeStrictTest, ReadsBackWhatTheEncoderWrites) {
  std::string all_bytes;
  for (int byte = 0; byte < 256; ++byte) all_bytes += static_cast<char>(byte);
  for (size_t size : {1u, 2u, 3u, 100u, 256u}) {
    const std::string bytes = all_bytes.substr(256 - size);
    EXPECT_EQ(bytes, Base64DecodeStrict(Base64Encode(bytes.data(), size)))
        << size;
  }
}

}  // namespace
}  // namespace engine
