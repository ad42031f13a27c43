#include "kiosk/config/ini_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "support/temp_files.h"

namespace kiosk {
namespace {

using Sections = std::map<std::string, IniData::Section>;
using namespace std::string_literals;

struct IniCase {
  const char* name;
  std::string text;
  Sections expected;
};

void PrintTo(const IniCase& test_case, std::ostream* os) {
  *os << test_case.name;
}

class IniRuleTest : public testing::TestWithParam<IniCase> {};

TEST_P(IniRuleTest, ParsesIntoSections) {
  EXPECT_EQ(GetParam().expected, ParseIni(GetParam().text).sections());
}

// Lines: the text is split at "\n"; a byte-order mark at the start is
// skipped; "\r" and NUL are dropped everywhere.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniRuleTest,
    testing::Values(
        IniCase{"ByteOrderMarkSkipped",
                "\xEF\xBB\xBF[a]\nk=v",
                {{"a", {{"k", "v"}}}}},
        IniCase{"ByteOrderMarkElsewhereKept",
                "[a]\nk=\xEF\xBB\xBFv",
                {{"a", {{"k", "\xEF\xBB\xBFv"}}}}},
        IniCase{"CrLfLineEnds",
                "[a]\r\nk=v\r\nj=w\r\n",
                {{"a", {{"k", "v"}, {"j", "w"}}}}},
        IniCase{"CarriageReturnInsideDropped",
                "[a]\nk=v\ra\rl",
                {{"a", {{"k", "val"}}}}},
        IniCase{"NulDropped", "[a]\nk=v\0a\0l\n"s, {{"a", {{"k", "val"}}}}},
        IniCase{"LoneCarriageReturnIsNoLineEnd", "[a]\rk=v", {{"a", {}}}},
        IniCase{"LastLineWithoutLineFeed", "[a]\nk=v", {{"a", {{"k", "v"}}}}},
        IniCase{"EmptyText", "", {}}));

// Lines are trimmed; only a leading ";" makes a comment.
INSTANTIATE_TEST_SUITE_P(
    TrimmingAndComments, IniRuleTest,
    testing::Values(
        IniCase{"WhiteSpaceAroundEverything",
                "  [a]  \n\t k \t=\t v \v\f\n \n\t\n",
                {{"a", {{"k", "v"}}}}},
        IniCase{"CommentLines", "[a]\n;k=v\n  ; j=w\n", {{"a", {}}}},
        IniCase{"SemicolonInValueKept",
                "[a]\nk=one;two ; three",
                {{"a", {{"k", "one;two ; three"}}}}},
        IniCase{"HashIsNoComment", "[a]\n#k=v", {{"a", {{"#k", "v"}}}}}));

// Section headers.
INSTANTIATE_TEST_SUITE_P(
    Sections, IniRuleTest,
    testing::Values(
        IniCase{"NameTrimmed",
                "[  Paths Dir  ]\nk=v",
                {{"paths dir", {{"k", "v"}}}}},
        IniCase{
            "CommentAfterHeader", "[a] ; note]\nk=v", {{"a", {{"k", "v"}}}}},
        IniCase{"UpToLastBracket", "[a]b]c\nk=v", {{"a]b", {{"k", "v"}}}}},
        IniCase{"EmptyName", "[]\nk=v", {{"", {{"k", "v"}}}}},
        IniCase{"EmptySectionKept",
                "[a]\n[b]\nk=v",
                {{"a", {}}, {"b", {{"k", "v"}}}}},
        IniCase{"BracketOnlyInCommentSkipped",
                "[a]\n[b;c]\nk=v",
                {{"a", {{"k", "v"}}}}},
        IniCase{"NoClosingBracketIsAPair",
                "[a]\n[x=1;2",
                {{"a", {{"[x", "1;2"}}}}}));

// Key/value pairs.
INSTANTIATE_TEST_SUITE_P(
    Pairs, IniRuleTest,
    testing::Values(
        IniCase{
            "SplitAtFirstEquals", "[a]\nk = v = w", {{"a", {{"k", "v = w"}}}}},
        IniCase{
            "EscapedEqualsInKey", "[a]\nx\\=y = z", {{"a", {{"x=y", "z"}}}}},
        IniCase{"EscapedEqualsInValueKept",
                "[a]\nk = x\\=y",
                {{"a", {{"k", "x\\=y"}}}}},
        IniCase{"QuotesKept", "[a]\nk = \"v\"", {{"a", {{"k", "\"v\""}}}}},
        IniCase{"ValueCaseKept", "[a]\nk = MiXeD", {{"a", {{"k", "MiXeD"}}}}},
        IniCase{"EmptyValue", "[a]\nk =", {{"a", {{"k", ""}}}}},
        IniCase{"EmptyKey", "[a]\n= v", {{"a", {{"", "v"}}}}},
        IniCase{"NoEqualsIgnored", "[a]\njust words\nx\\=y", {{"a", {}}}}));

// Pairs before the first section, name case, repetition.
INSTANTIATE_TEST_SUITE_P(
    Structure, IniRuleTest,
    testing::Values(IniCase{"PairsBeforeFirstSectionIgnored",
                            "k=v\nj=w\n[a]\nx=y",
                            {{"a", {{"x", "y"}}}}},
                    IniCase{"NoSectionsAtAll", "k=v\nj=w", {}},
                    IniCase{"NamesLowerCased",
                            "[PaThS]\nCacheDIR=Value",
                            {{"paths", {{"cachedir", "Value"}}}}},
                    IniCase{"RepeatedSectionMergedLastValueWins",
                            "[a]\nk=1\n[b]\nx=2\n[A]\nK=3\nj=4",
                            {{"a", {{"k", "3"}, {"j", "4"}}},
                             {"b", {{"x", "2"}}}}}));

TEST(IniDataTest, LooksUpNamesInAnyCase) {
  IniData data = ParseIni("[Paths]\nCacheDir = /x");
  EXPECT_EQ("/x", data.GetValue("PATHS", "cachedir"));
  EXPECT_EQ("/x", data.GetValue("paths", "CacheDir"));
  EXPECT_EQ("", data.GetValue("paths", "missing"));
  EXPECT_EQ("", data.GetValue("missing", "cachedir"));
}

class IniFileTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const {
    return (std::filesystem::path(dir_.path()) / name).string();
  }

  test_support::ScopedTempDir dir_;
};

TEST_F(IniFileTest, ReadsARegularFile) {
  test_support::WriteFile(PathOf("config.ini"), "[paths]\ncachedir=/x\n");
  EXPECT_EQ("/x",
            ReadIniFile(PathOf("config.ini")).GetValue("paths", "cachedir"));
}

// None of these may throw, crash or block; they read as empty.
TEST_F(IniFileTest, UnreadablePathsGiveEmptyData) {
  std::filesystem::create_directory(PathOf("directory"));
  ASSERT_EQ(0, mkfifo(PathOf("pipe").c_str(), 0600));
  for (const char* name : {"missing", "directory", "pipe"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadIniFile(PathOf(name)).sections().empty());
  }
}

// Garbage and huge files are read as far as they fit the rules.
TEST_F(IniFileTest, ReadsWhatCanBeReadFromBadContent) {
  std::mt19937 random(7);
  std::string garbage(1 << 20, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  std::string long_line(20 << 20, 'a');
  std::string many_lines;
  for (int i = 0; i < 1000000; ++i) many_lines += "filler = 0123456789012\n";
  const std::string tail = "\n[Paths]\nCacheDir = /kept\n";

  struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"BinaryGarbage", garbage + tail},
      {"OneHugeLine", long_line + tail},
      {"ManyLines", "[big]\n" + many_lines + tail},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.name);
    test_support::WriteFile(PathOf("config.ini"), bad.content);
    EXPECT_EQ("/kept",
              ReadIniFile(PathOf("config.ini")).GetValue("paths", "cachedir"));
  }
}

}  // namespace
}  // namespace kiosk
