#include "kiosk/config/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/temp_files.h"

namespace kiosk {
namespace {

constexpr char kDefaultBase[] = "/default base";
constexpr char kDefaultStorage[] = "/default base/storage";

struct ConfigCase {
  const char* name;
  std::optional<std::string> file;  // no config.ini when empty
  std::string storage_dir;
  std::vector<std::string> whitelist;
};

void PrintTo(const ConfigCase& test_case, std::ostream* os) {
  *os << test_case.name;
}

class ConfigFileTest : public testing::TestWithParam<ConfigCase> {
 protected:
  test_support::ScopedTempDir dir_;
};

TEST_P(ConfigFileTest, ReadsStorageDirAndWhitelist) {
  std::string path = dir_.path() + "/config.ini";
  if (GetParam().file) test_support::WriteFile(path, *GetParam().file);
  ConfigFile config(path, kDefaultBase);
  EXPECT_EQ(GetParam().storage_dir, config.storage_dir);
  EXPECT_EQ(GetParam().whitelist, config.aac_whitelist);
}

INSTANTIATE_TEST_SUITE_P(
    StorageDir, ConfigFileTest,
    testing::Values(
        ConfigCase{"NoFile", std::nullopt, kDefaultStorage, {}},
        ConfigCase{"EmptyFile", "", kDefaultStorage, {}},
        ConfigCase{"LowerCaseSectionWithSpacesAndTrailingSpace",
                   "[ paths ]\ncachedir = /data/lumora \n",
                   "/data/lumora/storage",
                   {}},
        ConfigCase{
            "TrailingSlash", "[Paths]\nCacheDir=/data/", "/data/storage", {}},
        ConfigCase{"RelativeStaysRelative",
                   "[Paths]\nCacheDir=my dir",
                   "my dir/storage",
                   {}},
        ConfigCase{"EmptyValueTakesDefault",
                   "[Paths]\nCacheDir=",
                   kDefaultStorage,
                   {}},
        ConfigCase{"BeforeAnySectionIgnored",
                   "CacheDir=/data\n[Paths]\n",
                   kDefaultStorage,
                   {}},
        ConfigCase{"OtherSectionIgnored",
                   "[Other]\nCacheDir=/data",
                   kDefaultStorage,
                   {}},
        ConfigCase{"ByteOrderMarkAndCrLf",
                   "\xEF\xBB\xBF[Paths]\r\nCacheDir=/data\r\n[AACWhitelist]\r\n"
                   "ApplicationIds=com.a.one,com.b.two\r\n",
                   "/data/storage",
                   {"com.a.one", "com.b.two"}}));

INSTANTIATE_TEST_SUITE_P(
    Whitelist, ConfigFileTest,
    testing::Values(
        ConfigCase{"TrimmedItemsTrailingCommaAddsNone",
                   "[AACWhitelist]\nApplicationIds=com.a.one , \tcom.b.two,",
                   kDefaultStorage,
                   {"com.a.one", "com.b.two"}},
        ConfigCase{"LeadingCommaGivesEmptyFirstItem",
                   "[aacwhitelist]\napplicationids=,com.a",
                   kDefaultStorage,
                   {"", "com.a"}},
        ConfigCase{"DoubleCommaGivesEmptyItem",
                   "[AACWhitelist]\nApplicationIds=a,,b",
                   kDefaultStorage,
                   {"a", "", "b"}},
        ConfigCase{"BlankItemKeptEmpty",
                   "[AACWhitelist]\nApplicationIds=a, ,b",
                   kDefaultStorage,
                   {"a", "", "b"}},
        ConfigCase{"CommaOnly",
                   "[AACWhitelist]\nApplicationIds=,",
                   kDefaultStorage,
                   {""}},
        ConfigCase{"SemicolonInsideAnItem",
                   "[AACWhitelist]\nApplicationIds=one;two",
                   kDefaultStorage,
                   {"one;two"}},
        ConfigCase{"EmptyValueGivesNoItems",
                   "[AACWhitelist]\nApplicationIds=",
                   kDefaultStorage,
                   {}}));

TEST(ConfigFileBadPathTest, DirectoryInPlaceOfTheFileGivesDefaults) {
  test_support::ScopedTempDir dir;
  std::filesystem::create_directory(dir.path() + "/config.ini");
  ConfigFile config(dir.path() + "/config.ini", kDefaultBase);
  EXPECT_EQ(kDefaultStorage, config.storage_dir);
  EXPECT_TRUE(config.aac_whitelist.empty());
}

}  // namespace
}  // namespace kiosk
