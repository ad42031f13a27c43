#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

struct Utf8Case {
  const char* name;
  std::string text;
  bool valid;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

// Word-sized runs of ASCII are skipped at once, so every case is also tried
// at each offset within a word.
class IsUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(IsUtf8Test, AgreesAtEveryAlignment) {
  for (size_t pad = 0; pad < 9; ++pad) {
    const std::string text = std::string(pad, 'a') + GetParam().text;
    EXPECT_EQ(GetParam().valid, IsUtf8(text.data(), text.size()))
        << "after " << pad << " ASCII bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsUtf8Test,
    testing::Values(Utf8Case{"Empty", "", true},
                    Utf8Case{"AsciiOverSeveralWords", std::string(37, 'x'),
                             true},
                    Utf8Case{"NulCharacters", std::string("a\0b\0\0", 5), true},
                    Utf8Case{"TwoThreeAndFourBytes",
                             "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 end", true},
                    Utf8Case{"SequenceAcrossAWordBoundary",
                             "1234567\xe2\x82\xac" + std::string(9, 'z'), true},
                    Utf8Case{"LoneContinuationByte", "ab\x80", false},
                    Utf8Case{"SequenceCutOffAtTheEnd", "abc\xe2\x82", false},
                    Utf8Case{"SequenceCutByAscii", "\xe2\x82z", false},
                    Utf8Case{"OverlongNul", "\xc0\x80", false},
                    Utf8Case{"Surrogate", "\xed\xa0\x80", false},
                    Utf8Case{"InvalidByteAfterLongAscii",
                             std::string(40, 'q') + "\xff", false}),
    [](const testing::TestParamInfo<Utf8Case>& info) {
      return std::string(info.param.name);
    });

TEST(MakeUtf8Test, KeepsValidTextAndReplacesInvalidBytes) {
  EXPECT_EQ(std::string("a\0b", 3), MakeUtf8(std::string("a\0b", 3)));
  EXPECT_EQ(
      "a\xef\xbf\xbd"
      "b",
      MakeUtf8("a\xff"
               "b"));
}

}  // namespace
}  // namespace engine
