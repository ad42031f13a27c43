#include "kiosk/config/admin_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "challenge_test_support.h"
#include "engine/base64.h"
#include "kiosk/challenge/kiosk_challenge.h"
#include "kiosk/config/build_constants.h"
#include "kiosk/config/kiosk_config.h"
#include "kiosk/config/startup_url.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

namespace kiosk {
namespace {

using challenge_test::Hex;
using challenge_test::OpensslEncrypt;
using TempDir = test_support::ScopedTempDir;
using test_support::WriteFile;

constexpr char kBuiltInStartURL[] = "https://delivery.lumora.invalid/student";
constexpr char kKeyHex[] =
    "c0ffee00112233445566778899aabbccddeeff00112233445566778899aabbcc";
constexpr char kFile[] = "/etc/xdg/lumora/lumora.conf";

// Whether the log names the file, section and key of an error, and keeps
// every value out of it.
bool HasErrorFor(const test_support::LogCapture& log, const std::string& what) {
  for (const std::string& line : log.Lines(engine::LOGSEVERITY_ERROR)) {
    if (line.find(std::string("Administrator settings ") + kFile) == 0 &&
        line.find(what) != std::string::npos) {
      return true;
    }
  }
  return false;
}

enum class KeyIs { kBuiltIn, kConfigured, kNone };

struct SettingsCase {
  const char* name;
  std::string text;
  std::string start_url;
  KeyIs key;
  std::string error;  // a part of the one error line, or none
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class ParseAdminSettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(ParseAdminSettingsTest, ReadsStartURLAndKey) {
  const SettingsCase& c = GetParam();
  test_support::LogCapture log;
  const AdminSettings settings = ParseAdminSettings(c.text, kFile);

  EXPECT_EQ(c.start_url, settings.start_url);
  switch (c.key) {
    case KeyIs::kBuiltIn:
      EXPECT_EQ(ParseChallengeKey(kChallengeKeyHex), settings.challenge_key);
      break;
    case KeyIs::kConfigured:
      EXPECT_EQ(ParseChallengeKey(kKeyHex), settings.challenge_key);
      break;
    case KeyIs::kNone:
      EXPECT_FALSE(settings.challenge_key);
      break;
  }
  const std::vector<std::string> errors = log.Lines(engine::LOGSEVERITY_ERROR);
  if (c.error.empty()) {
    EXPECT_TRUE(errors.empty());
  } else {
    EXPECT_EQ(1u, errors.size());
    EXPECT_TRUE(HasErrorFor(log, c.error)) << testing::PrintToString(errors);
  }
  // The caller gets the error lines' own words, after the file's name.
  std::vector<std::string> reported;
  for (const std::string& problem : settings.problems) {
    reported.push_back(std::string("Administrator settings ") + kFile +
                       problem);
  }
  EXPECT_EQ(errors, reported);
  // No value, good or bad, reaches the log.
  for (const std::string& line : log.Lines()) {
    for (const char* value : {"c0ffee", "0xc0", "ftp:", "exam.example"}) {
      EXPECT_EQ(std::string::npos, line.find(value)) << line;
    }
  }
}

const std::string kKeyLine = std::string("[Challenge]\nKey=") + kKeyHex + "\n";
constexpr char kStartURLError[] = ": [Kiosk] StartURL is not";
constexpr char kKeyError[] = ": [Challenge] Key is not 64 hexadecimal digits";

INSTANTIATE_TEST_SUITE_P(
    Values, ParseAdminSettingsTest,
    testing::Values(
        SettingsCase{"Empty", "", kBuiltInStartURL, KeyIs::kBuiltIn, ""},
        SettingsCase{"OtherKeysOnly",
                     "# comment\n[Kiosk]\nHome=x\n[Paths]\nCacheDir=/d\n",
                     kBuiltInStartURL, KeyIs::kBuiltIn, ""},
        SettingsCase{
            "BothSet",
            "[Kiosk]\nStartURL=https://exam.example/start?a=1#f\n" + kKeyLine,
            "https://exam.example/start?a=1#f", KeyIs::kConfigured, ""},
        SettingsCase{"HttpWithPortAndSpaces",
                     "[Kiosk]\nStartURL = http://exam.example:8080/ \t\n",
                     "http://exam.example:8080/", KeyIs::kBuiltIn, ""},
        SettingsCase{"UpperCaseKeyWithSpaces",
                     "[Challenge]\nKey = C0FFEE00112233445566778899AABBCCDDEE"
                     "FF00112233445566778899AABBCC  \n",
                     kBuiltInStartURL, KeyIs::kConfigured, ""},
        // Key-file names are case-sensitive: these are other keys.
        SettingsCase{"NamesInOtherCase",
                     "[kiosk]\nstarturl=https://exam.example/\n[Challenge]\n"
                     "key=00\n",
                     kBuiltInStartURL, KeyIs::kBuiltIn, ""},
        SettingsCase{"NotAKeyFile",
                     std::string("Key ") + kKeyHex + "\n[Kiosk]\n",
                     kBuiltInStartURL, KeyIs::kNone, " is not a key file"},
        SettingsCase{"StartURLNotWeb",
                     "[Kiosk]\nStartURL=ftp://exam.example/\n" + kKeyLine,
                     kBuiltInStartURL, KeyIs::kConfigured, kStartURLError},
        SettingsCase{"KeyTooShortKeepsStartURL",
                     "[Kiosk]\nStartURL=https://exam.example/\n"
                     "[Challenge]\nKey=c0ffee\n",
                     "https://exam.example/", KeyIs::kNone, kKeyError},
        SettingsCase{"KeyEmpty", "[Challenge]\nKey=\n", kBuiltInStartURL,
                     KeyIs::kNone, kKeyError},
        SettingsCase{
            "KeyWithPrefix",
            "[Challenge]\nKey=0x" + std::string(kKeyHex).substr(2) + "\n",
            kBuiltInStartURL, KeyIs::kNone, kKeyError},
        SettingsCase{
            "KeyWithBadEscape",
            "[Challenge]\nKey=\\q" + std::string(kKeyHex).substr(2) + "\n",
            kBuiltInStartURL, KeyIs::kNone, kKeyError},
        SettingsCase{
            "KeyNotUtf8",
            "[Challenge]\nKey=\xff" + std::string(kKeyHex).substr(1) + "\n",
            kBuiltInStartURL, KeyIs::kNone, kKeyError}));

TEST(AdminSettingsStartURLTest, OnlyAbsoluteWebURLsAreTaken) {
  for (const char* url :
       {"", "exam.example/start", "/student", "https://", "http:///path",
        "file:///etc/passwd", "javascript:alert(1)", "data:text/html,x",
        "ftp://exam.example/", "http://exam example/",
        "https://exam.example/\\"
        "q\\s"}) {
    SCOPED_TRACE(url);
    test_support::LogCapture log;
    const AdminSettings settings = ParseAdminSettings(
        std::string("[Kiosk]\nStartURL=") + url + "\n", kFile);
    EXPECT_EQ(kBuiltInStartURL, settings.start_url);
    EXPECT_TRUE(HasErrorFor(log, kStartURLError));
  }
}

TEST(AdminSettingsHardwareAccelerationTest, OnlyTrueTurnsItOn) {
  struct Case {
    const char* line;
    bool on;
    bool error;
  };
  const Case cases[] = {
      {"", false, false},
      {"HardwareAcceleration=true\n", true, false},
      {"HardwareAcceleration = false \n", false, false},
      {"HardwareAcceleration=yes\n", false, true},
      {"HardwareAcceleration=TRUE\n", false, true},
      {"HardwareAcceleration=\n", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    test_support::LogCapture log;
    const AdminSettings settings =
        ParseAdminSettings(std::string("[Kiosk]\n") + c.line, kFile);
    EXPECT_EQ(c.on, settings.hardware_acceleration);
    EXPECT_EQ(c.error,
              HasErrorFor(log, ": [Kiosk] HardwareAcceleration is not"));
  }
}

TEST(AdminSettingsNavigationTest, ListsAreReadAsTheFileHasThem) {
  struct Case {
    const char* text;
    std::vector<std::string> allowed;
    std::vector<std::string> blocked;
    bool error;
  };
  const Case cases[] = {
      {"[Kiosk]\n", {}, {}, false},
      {"[Navigation]\nAllowedURLs=a.example;b.example/x\n",
       {"a.example", "b.example/x"},
       {},
       false},
      {"[Navigation]\nBlockedURLs=*;\n", {}, {"*"}, false},
      // A value that is not UTF-8 cannot be read: the allowed list then
      // allows nothing rather than everything.
      {"[Navigation]\nAllowedURLs=a.example;\xff\n",
       {"unreadable list"},
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test_support::LogCapture log;
    const AdminSettings settings = ParseAdminSettings(c.text, kFile);
    EXPECT_EQ(c.allowed, settings.allowed_urls);
    EXPECT_EQ(c.blocked, settings.blocked_urls);
    EXPECT_EQ(kFile, settings.file_name);
    EXPECT_EQ(c.error, HasErrorFor(log, ": [Navigation] AllowedURLs is not"));
  }
}

TEST(AdminSettingsLockdownTest, ProhibitedProgramsAndRefusals) {
  const std::vector<std::string> built_in(
      std::begin(kDefaultProhibitedPrograms),
      std::end(kDefaultProhibitedPrograms));
  struct Case {
    const char* text;
    std::vector<std::string> prohibited;
    bool refuse_virtual_machine;
    bool refuse_remote_session;
    const char* error;  // the key an error names, or null
  };
  const Case cases[] = {
      {"[Kiosk]\n", built_in, false, false, nullptr},
      {"[Lockdown]\nProhibitedPrograms=\n", {}, false, false, nullptr},
      {"[Lockdown]\nProhibitedPrograms= obs ; ;my-recorder\n",
       {"obs", "my-recorder"},
       false,
       false,
       nullptr},
      {"[Lockdown]\nProhibitedPrograms=\xff\n", built_in, false, false,
       "ProhibitedPrograms"},
      {"[Lockdown]\nRefuseVirtualMachine=true\nRefuseRemoteSession=false\n",
       built_in, true, false, nullptr},
      {"[Lockdown]\nRefuseRemoteSession=true\n", built_in, false, true,
       nullptr},
      {"[Lockdown]\nRefuseVirtualMachine=yes\n", built_in, false, false,
       "RefuseVirtualMachine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test_support::LogCapture log;
    const AdminSettings settings = ParseAdminSettings(c.text, kFile);
    EXPECT_EQ(c.prohibited, settings.prohibited_programs);
    EXPECT_EQ(c.refuse_virtual_machine, settings.refuse_virtual_machine);
    EXPECT_EQ(c.refuse_remote_session, settings.refuse_remote_session);
    EXPECT_EQ(c.error != nullptr,
              HasErrorFor(log, std::string(": [Lockdown] ") +
                                   (c.error ? c.error : "") + " is not"));
  }
}

TEST(SystemConfigDirectoriesTest, AbsoluteEntriesElseEtcXdg) {
  struct Case {
    const char* variable;
    std::vector<std::string> directories;
  };
  const Case cases[] = {
      {nullptr, {"/etc/xdg"}},       {"", {"/etc/xdg"}},
      {"/a:/b c/", {"/a", "/b c/"}}, {":/a::/b:", {"/a", "/b"}},
      {"relative:./x:/b", {"/b"}},   {"relative", {"/etc/xdg"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.directories, SystemConfigDirectories(c.variable))
        << (c.variable ? c.variable : "(unset)");
  }
}

class ReadAdminSettingsTest : public testing::Test {
 protected:
  std::string FileIn(const std::string& directory) {
    return directory + "/lumora/lumora.conf";
  }

  TempDir first_;
  TempDir second_;
  TempDir third_;
  test_support::LogCapture log_;
};

TEST_F(ReadAdminSettingsTest, TheFirstFileFoundWins) {
  WriteFile(FileIn(second_.path()), "[Kiosk]\nStartURL=https://second/\n");
  WriteFile(FileIn(third_.path()),
            "[Kiosk]\nStartURL=https://third/\n" + kKeyLine);

  const AdminSettings settings =
      ReadAdminSettings({first_.path(), second_.path(), third_.path()});

  EXPECT_EQ("https://second/", settings.start_url);
  EXPECT_EQ(ParseChallengeKey(kChallengeKeyHex), settings.challenge_key);
  EXPECT_EQ(std::vector<std::string>{"Administrator settings read from " +
                                     FileIn(second_.path())},
            log_.Lines());
}

TEST_F(ReadAdminSettingsTest, WithoutAFileTheBuildSettingsApply) {
  // A file where the folder should be hides nothing either.
  WriteFile(second_.path() + "/lumora", "");

  const AdminSettings settings =
      ReadAdminSettings({first_.path(), second_.path()});

  EXPECT_EQ(kBuiltInStartURL, settings.start_url);
  EXPECT_EQ(ParseChallengeKey(kChallengeKeyHex), settings.challenge_key);
  EXPECT_EQ(std::vector<std::string>{"No administrator settings file "
                                     "lumora/lumora.conf in " +
                                     first_.path() + ":" + second_.path() +
                                     "; the built-in settings apply"},
            log_.Lines());
}

TEST_F(ReadAdminSettingsTest, AFileThatCannotBeReadDisablesTheChallenge) {
  std::filesystem::create_directories(FileIn(first_.path()));
  WriteFile(FileIn(second_.path()), kKeyLine);

  const AdminSettings settings =
      ReadAdminSettings({first_.path(), second_.path()});

  EXPECT_EQ(kBuiltInStartURL, settings.start_url);
  EXPECT_FALSE(settings.challenge_key);
  const std::vector<std::string> errors = log_.Lines(engine::LOGSEVERITY_ERROR);
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(0u, errors[0].find("Administrator settings " +
                               FileIn(first_.path()) + " cannot be read"))
      << errors[0];
  EXPECT_EQ(FileIn(first_.path()), settings.file_name);
  EXPECT_EQ(
      std::vector<std::string>{errors[0].substr(
          std::string("Administrator settings " + settings.file_name).size())},
      settings.problems);
}

// The process's settings come from $XDG_CONFIG_DIRS as it is when they are
// loaded, and reach the start page and the challenge.
class LoadAdminSettingsTest : public testing::Test {
 protected:
  void TearDown() override {
    TempDir empty;
    setenv("XDG_CONFIG_DIRS", empty.path().c_str(), 1);
    LoadAdminSettings();
    unsetenv("XDG_CONFIG_DIRS");
  }

  void Load(const std::string& file_text) {
    WriteFile(dir_.path() + "/lumora/lumora.conf", file_text);
    setenv("XDG_CONFIG_DIRS", ("relative:" + dir_.path()).c_str(), 1);
    LoadAdminSettings();
  }

  TempDir dir_;
  test_support::LogCapture log_;
  const std::string iv_hex_ = "00112233445566778899aabbccddeeff";
};

TEST_F(LoadAdminSettingsTest, ConfiguredKeyAndStartURL) {
  Load("[Kiosk]\nStartURL=http://127.0.0.1:9/\n" + kKeyLine);
  EXPECT_EQ("http://127.0.0.1:9/", GetStartupURL());
  const std::string iv = engine::Base64Encode(
      "\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16);
  EXPECT_EQ(OpensslEncrypt(kKeyHex, iv_hex_, "6"),
            ChallengeKiosk(OpensslEncrypt(kKeyHex, iv_hex_, "\x06"), iv));
  // The build's key no longer answers.
  EXPECT_EQ("", ChallengeKiosk(
                    OpensslEncrypt(kChallengeKeyHex, iv_hex_, "\x06"), iv));
}

TEST_F(LoadAdminSettingsTest, MalformedKeyAnswersEveryChallengeEmpty) {
  Load("[Challenge]\nKey=" + std::string(kKeyHex).substr(1) + "\n");
  const std::string iv = engine::Base64Encode(
      "\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16);
  for (const char* key_hex : {kKeyHex, kChallengeKeyHex}) {
    EXPECT_EQ("", ChallengeKiosk(OpensslEncrypt(key_hex, iv_hex_, "\x06"), iv))
        << key_hex;
  }
  EXPECT_EQ(kBuiltInStartURL, GetStartupURL());
}

}  // namespace
}  // namespace kiosk
