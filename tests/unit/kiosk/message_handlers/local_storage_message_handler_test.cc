#include "kiosk/message_handlers/local_storage_message_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/stream_writer.h"
#include "page_services_test.h"

namespace page_services_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::Failure;
using test_support::InvalidParameter;
using test_support::Reply;
using test_support::Success;
using test_support::Unclaimed;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAre;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every entry of `directory`, as the system lists it.
std::vector<std::string> Entries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string SetItemRequest(const std::string& key, const std::string& value) {
  return "storage.setItem:" + json{{"key", key}, {"value", value}}.dump();
}

std::string GetItemRequest(const std::string& key) {
  return "storage.getItem:" + json(key).dump();
}

Reply PathNotAvailable() {
  return Failure(1200,
                 std::string("Path not available: ") + std::strerror(234));
}

// A storage directory "storage" (not yet created) in a fresh temporary
// directory, and a handler on it.
class LocalStorageTest : public PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "storage-XXXXXX");
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
    directory_ = root_ / "storage";
    handler_ = std::make_unique<kiosk::LocalStorageMessageHandler>(
        directory_.string());
  }
  void TearDown() override {
    handler_.reset();
    fs::remove_all(root_);
    PageServicesTest::TearDown();
  }

  Reply Ask(const std::string& request) {
    return PageServicesTest::Ask(*handler_, request);
  }
  Reply ErrorOpening(const std::string& key) const {
    return Failure(1201, "Error opening file: " + (directory_ / key).string());
  }
  // The keys in the handler's order.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    const Reply length = Ask("storage.length");
    EXPECT_TRUE(length.success);
    for (int i = 0; i < std::stoi(length.response); ++i) {
      keys.push_back(
          json::parse(Ask("storage.key:" + std::to_string(i)).response)
              .get<std::string>());
    }
    return keys;
  }

  fs::path root_;
  fs::path directory_;
  std::unique_ptr<kiosk::LocalStorageMessageHandler> handler_;
};

TEST_F(LocalStorageTest, FreshDirectoryIsCreatedAndEmpty) {
  EXPECT_EQ(Success("0"), Ask("storage.length"));
  EXPECT_TRUE(fs::is_directory(directory_));
  EXPECT_EQ(Success("true"), Ask("storage.clear"));
  EXPECT_EQ(Failure(1202, "Index out of bounds: 0"), Ask("storage.key:0"));
}

TEST_F(LocalStorageTest, ValuesAreStoredAsRawUtf8AndComeBackAsJson) {
  struct Case {
    std::string value;
    std::string reply;
  };
  const Case cases[] = {
      {"b", "\"b\""},
      {"", "\"\""},
      {"say \"hi\" \\ now\nnext\r\tend", R"("say \"hi\" \\ now\nnext\r\tend")"},
      {"Grüße, 日本, 😀", "\"Grüße, 日本, 😀\""},
      {std::string(3000, 'x') + "\x01",
       "\"" + std::string(3000, 'x') + "\\u0001\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(Success("true"), Ask(SetItemRequest("item", c.value)));
    EXPECT_EQ(c.value, ReadFile(directory_ / "item"));
    EXPECT_EQ(Success(c.reply), Ask(GetItemRequest("item")));
  }
  EXPECT_EQ(Success("1"), Ask("storage.length"));
}

TEST_F(LocalStorageTest, OverwriteWithShorterValueLeavesOnlyTheNewValue) {
  Ask(SetItemRequest("k", "a long first value"));
  EXPECT_EQ(Success("true"), Ask(SetItemRequest("k", "short")));
  EXPECT_EQ("short", ReadFile(directory_ / "k"));
  EXPECT_THAT(Entries(directory_), ElementsAre("k"));
}

TEST_F(LocalStorageTest, KeysFollowTheDirectoryListingOrder) {
  for (const char* key : {"c", "a", "b", "zz", ".dot"}) {
    Ask(SetItemRequest(key, "v"));
  }
  EXPECT_EQ(Entries(directory_), Keys());
  EXPECT_THAT(Keys(), UnorderedElementsAre("a", "b", "c", "zz", ".dot"));
}

TEST_F(LocalStorageTest, GetItemOfWhatIsNoReadableItemFails) {
  EXPECT_EQ(ErrorOpening("missing"), Ask(GetItemRequest("missing")));
  // Opens, but reads fail: the read loop must end.
  fs::create_directories(directory_ / "sub");
  EXPECT_EQ(ErrorOpening("sub"), Ask(GetItemRequest("sub")));
}

TEST_F(LocalStorageTest, SetItemThatCannotCreateTheItemFailsAndKeepsAll) {
  EXPECT_EQ(ErrorOpening(""), Ask(SetItemRequest("", "v")));
  fs::create_directories(directory_ / "sub");
  WriteFile(directory_ / "sub" / "inner", "kept");
  EXPECT_EQ(ErrorOpening("sub"), Ask(SetItemRequest("sub", "v")));
  EXPECT_EQ("kept", ReadFile(directory_ / "sub" / "inner"));
  EXPECT_THAT(Entries(directory_), ElementsAre("sub"));
}

TEST_F(LocalStorageTest, RemoveItemTellsWhetherAFileWasRemoved) {
  Ask(SetItemRequest("k", "v"));
  fs::create_directories(directory_ / "sub");
  EXPECT_EQ(Success("true"), Ask("storage.removeItem:\"k\""));
  EXPECT_FALSE(fs::exists(directory_ / "k"));
  EXPECT_EQ(Success("false"), Ask("storage.removeItem:\"k\""));
  EXPECT_EQ(Success("false"), Ask("storage.removeItem:\"sub\""));
  EXPECT_EQ(Success("false"), Ask("storage.removeItem:\"\""));
  EXPECT_TRUE(fs::is_directory(directory_ / "sub"));
}

TEST_F(LocalStorageTest, KeyPositionsOutOfRange) {
  Ask(SetItemRequest("only", "v"));
  EXPECT_EQ(Success("\"only\""), Ask("storage.key:0"));
  EXPECT_EQ(Failure(1202, "Index out of bounds: 1"), Ask("storage.key:1"));
  EXPECT_EQ(Failure(1202, "Index out of bounds: 18446744073709551615"),
            Ask("storage.key:-1"));
}

TEST_F(LocalStorageTest, RefusesParametersOfTheWrongTypeOrShape) {
  const std::string cases[] = {
      "storage.getItem",
      "storage.getItem:\"\"",
      "storage.getItem:1",
      "storage.getItem:{\"key\":\"k\"}",
      "storage.setItem:\"k\"",
      "storage.setItem:{\"key\":\"k\"}",
      "storage.setItem:{\"value\":\"v\"}",
      "storage.setItem:{\"key\":1,\"value\":\"v\"}",
      "storage.setItem:{\"key\":\"k\",\"value\":null}",
      "storage.removeItem",
      "storage.removeItem:[\"k\"]",
      "storage.key",
      "storage.key:1.0",
      "storage.key:true",
      "storage.key:\"0\"",
  };
  for (const std::string& request : cases) {
    const std::string params = request.substr(request.find(':') + 1);
    const std::string echoed =
        request.find(':') == std::string::npos ? "null" : params;
    EXPECT_EQ(InvalidParameter(echoed), Ask(request)) << request;
  }
  EXPECT_THAT(Entries(directory_), ElementsAre());
}

TEST_F(LocalStorageTest, KeysThatAreNoSingleFileNameTouchNoFile) {
  WriteFile(root_ / "outside", "kept");
  fs::create_directories(directory_ / "sub");
  WriteFile(directory_ / "sub" / "inner", "kept");
  const std::string keys[] = {
      "../outside",
      "..",
      ".",
      "sub/inner",
      "/etc/hostname",
      std::string("a\0b", 3),
      ".lumora-pending-write.1",  // the temporary files of writes
  };
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const std::string quoted = json(key).dump();
    EXPECT_EQ(InvalidParameter(quoted), Ask(GetItemRequest(key)));
    EXPECT_EQ(InvalidParameter(json{{"key", key}, {"value", "x"}}.dump()),
              Ask(SetItemRequest(key, "x")));
    EXPECT_EQ(InvalidParameter(quoted), Ask("storage.removeItem:" + quoted));
  }
  EXPECT_EQ("kept", ReadFile(root_ / "outside"));
  EXPECT_EQ("kept", ReadFile(directory_ / "sub" / "inner"));
  EXPECT_THAT(Entries(root_), UnorderedElementsAre("outside", "storage"));
  EXPECT_THAT(Entries(directory_), ElementsAre("sub"));
}

TEST_F(LocalStorageTest, ForeignAndHiddenFilesAreItemsButDirectoriesAreNot) {
  fs::create_directories(directory_ / "sub");
  WriteFile(directory_ / "sub" / "inner", "kept");
  WriteFile(directory_ / "foreign", "from another program");
  WriteFile(directory_ / ".hidden", "h");
  fs::create_symlink("foreign", directory_ / "link-to-file");
  fs::create_directory_symlink("sub", directory_ / "link-to-sub");
  // Left behind by a write that a crash interrupted.
  WriteFile(directory_ / ".lumora-pending-write.99", "partial");

  EXPECT_THAT(Keys(),
              UnorderedElementsAre("foreign", ".hidden", "link-to-file"));
  EXPECT_EQ(Success("\"from another program\""),
            Ask(GetItemRequest("link-to-file")));

  EXPECT_EQ(Success("true"), Ask("storage.clear"));
  EXPECT_EQ(Success("0"), Ask("storage.length"));
  EXPECT_THAT(
      Entries(directory_),
      UnorderedElementsAre("sub", "link-to-sub", ".lumora-pending-write.99"));
  EXPECT_EQ("kept", ReadFile(directory_ / "sub" / "inner"));
}

// The process id of a child that has ended and been reaped.
pid_t DeadProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(LocalStorageTest, TemporaryFilesOfDeadWritersGoWhenStorageStarts) {
  const std::string prefix = ".lumora-pending-write.";
  const std::string dead = prefix + std::to_string(DeadProcessId());
  // This process writes only through the handler, so its file is stale.
  const std::string own = prefix + std::to_string(getpid());
  // A live process: another kiosk on the directory may be writing it.
  const std::string live = prefix + std::to_string(getppid());
  const std::string foreign = prefix + "backup";
  fs::create_directories(directory_);
  for (const std::string& name : {dead, own, live, foreign}) {
    WriteFile(directory_ / name, "partial");
  }
  WriteFile(directory_ / "item", "value");

  kiosk::LocalStorageMessageHandler restarted(directory_.string());
  EXPECT_THAT(Entries(directory_), UnorderedElementsAre(live, foreign, "item"));
  EXPECT_EQ(Success("\"value\""),
            PageServicesTest::Ask(restarted, GetItemRequest("item")));
}

TEST_F(LocalStorageTest, BytesThatAreNotUtf8ComeBackReplaced) {
  fs::create_directories(directory_);
  WriteFile(directory_ / "name\xff", "");
  WriteFile(directory_ / "value",
            "a\xff"
            "b");
  EXPECT_THAT(Keys(), UnorderedElementsAre("name\uFFFD", "value"));
  EXPECT_EQ(Success("\"a\uFFFD"
                    "b\""),
            Ask(GetItemRequest("value")));
}

TEST_F(LocalStorageTest, ChangesByOtherProgramsShowAtTheNextRequest) {
  EXPECT_EQ(Success("0"), Ask("storage.length"));
  WriteFile(directory_ / "x", "1");
  EXPECT_THAT(Keys(), ElementsAre("x"));
  fs::rename(directory_ / "x", directory_ / "y");
  EXPECT_THAT(Keys(), ElementsAre("y"));
  WriteFile(directory_ / "z", "2");
  EXPECT_THAT(Keys(), UnorderedElementsAre("y", "z"));
  fs::remove(directory_ / "y");
  EXPECT_THAT(Keys(), ElementsAre("z"));

  // The directory itself replaced: moved away, or removed and made anew.
  fs::rename(directory_, root_ / "moved");
  fs::create_directory(directory_);
  WriteFile(directory_ / "new", "3");
  EXPECT_THAT(Keys(), ElementsAre("new"));
  fs::remove_all(directory_);
  EXPECT_EQ(Success("0"), Ask("storage.length"));
  fs::remove_all(directory_);
  fs::create_directory(directory_);
  WriteFile(directory_ / "newer", "4");
  EXPECT_THAT(Keys(), ElementsAre("newer"));
}

TEST_F(LocalStorageTest, OnlyItsOwnNamesAreTouched) {
  EXPECT_EQ(Unclaimed(), Ask("xstorage.length"));
  EXPECT_EQ(Unclaimed(), Ask("kiosk.storage.length"));
  EXPECT_EQ(Unclaimed(), Ask("storage.other"));
  EXPECT_EQ(Unclaimed(), Ask("storage.Length"));
  EXPECT_FALSE(fs::exists(directory_));
  EXPECT_THAT(
      log_.Lines(),
      Not(testing::Contains(HasSubstr("ensure storage folder exists."))));
}

TEST_F(LocalStorageTest, KeysAndValuesNeverReachTheLog) {
  Ask(SetItemRequest("secret-key", "secret-value"));
  Ask(GetItemRequest("secret-key"));
  Ask("storage.removeItem:\"secret-key\"");
  Ask(GetItemRequest("secret-key"));
  Ask("storage.setItem:{\"key\":\"secret-key\",\"value\":1}");
  for (const std::string& line : log_.Lines()) {
    EXPECT_THAT(line, Not(HasSubstr("secret"))) << line;
  }
  EXPECT_THAT(log_.Lines(),
              testing::Contains("Handled message: storage.setItem"));
}

// The directory cannot be made usable: every request fails with 1200.
class UnusableDirectoryTest : public LocalStorageTest {
 protected:
  void ExpectEveryRequestFails() {
    const std::string requests[] = {
        GetItemRequest("k"),        SetItemRequest("k", "v"),
        "storage.removeItem:\"k\"", "storage.key:0",
        "storage.length",           "storage.clear"};
    for (const std::string& request : requests) {
      log_.Clear();
      EXPECT_EQ(PathNotAvailable(), Ask(request)) << request;
      const std::vector<std::string> log = log_.Lines();
      ASSERT_GE(log.size(), 3u);
      EXPECT_EQ("ensure storage folder exists.", log[0]);
      EXPECT_EQ("local storage path not accessible:", log[1]);
      EXPECT_FALSE(log[2].empty());
    }
    // A name the handler does not own stays unknown, never 1200.
    EXPECT_EQ(Unclaimed(), Ask("storage.other"));
  }
};

TEST_F(UnusableDirectoryTest, ParentMissing) {
  handler_ = std::make_unique<kiosk::LocalStorageMessageHandler>(
      (root_ / "missing" / "storage").string());
  ExpectEveryRequestFails();
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

TEST_F(UnusableDirectoryTest, RegularFileInPlaceOfTheDirectory) {
  WriteFile(directory_, "not a directory");
  ExpectEveryRequestFails();
  EXPECT_EQ("not a directory", ReadFile(directory_));
}

TEST_F(UnusableDirectoryTest, DirectoryReplacedAfterItWasListed) {
  Ask(SetItemRequest("k", "v"));
  EXPECT_EQ(Success("1"), Ask("storage.length"));
  fs::remove_all(directory_);
  WriteFile(directory_, "not a directory");
  ExpectEveryRequestFails();
}

// Opens the real temporary file but fails one way.
class FailingWriter : public engine::StreamWriter {
 public:
  enum class Fault { kShortWrite, kFlush, kClose };

  FailingWriter(engine::RefPtr<engine::StreamWriter> file, Fault fault)
      : file_(std::move(file)), fault_(fault) {}

  size_t Write(const void* ptr, size_t size, size_t count) override {
    if (fault_ == Fault::kShortWrite) count /= 2;
    return file_->Write(ptr, size, count);
  }
  int Seek(int64_t offset, int whence) override {
    return file_->Seek(offset, whence);
  }
  int64_t Tell() override { return file_->Tell(); }
  int Flush() override {
    const int result = file_->Flush();
    return fault_ == Fault::kFlush ? -1 : result;
  }
  bool Close() override { return file_->Close() && fault_ != Fault::kClose; }

 private:
  engine::RefPtr<engine::StreamWriter> file_;
  Fault fault_;
};

TEST_F(LocalStorageTest, FailedWriteKeepsTheOldValue) {
  Ask(SetItemRequest("k", "old value"));
  for (auto fault :
       {FailingWriter::Fault::kShortWrite, FailingWriter::Fault::kFlush,
        FailingWriter::Fault::kClose}) {
    SCOPED_TRACE(static_cast<int>(fault));
    handler_ = std::make_unique<kiosk::LocalStorageMessageHandler>(
        directory_.string(), [fault](const std::string& path) {
          return engine::MakeRef<FailingWriter>(
              engine::StreamWriter::CreateForFile(path), fault);
        });
    EXPECT_EQ(ErrorOpening("k"), Ask(SetItemRequest("k", "new value")));
    EXPECT_EQ(ErrorOpening("fresh"), Ask(SetItemRequest("fresh", "value")));
    EXPECT_EQ(Success("\"old value\""), Ask(GetItemRequest("k")));
    EXPECT_THAT(Entries(directory_), ElementsAre("k"));
  }
}

TEST_F(LocalStorageTest, WriterThatCannotBeOpenedFails) {
  handler_ = std::make_unique<kiosk::LocalStorageMessageHandler>(
      directory_.string(),
      [](const std::string&) -> engine::RefPtr<engine::StreamWriter> {
        return nullptr;
      });
  EXPECT_EQ(ErrorOpening("k"), Ask(SetItemRequest("k", "v")));
  EXPECT_THAT(Entries(directory_), ElementsAre());
}

}  // namespace
}  // namespace page_services_test
