#ifndef TESTS_UNIT_KIOSK_SYSTEM_PROC_TREE_FIXTURE_H_
#define TESTS_UNIT_KIOSK_SYSTEM_PROC_TREE_FIXTURE_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kiosk {

namespace fs = std::filesystem;

// A process file system that the test fills with processes.
class ProcTreeTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumora-proc-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A process of user `real_uid` (and `effective_uid`) running
  // `executable` ("" for none, as for another user's process), named
  // `comm`, in `cgroup`, started as `command_line` (NUL-separated).
  void AddProcess(const std::string& pid, int real_uid, int effective_uid,
                  const std::string& executable, const std::string& comm,
                  const std::string& cgroup = "0::/\n",
                  const std::string& command_line = "") {
    fs::path dir = fs::path(root_) / pid;
    fs::create_directories(dir);
    Write(dir / "status", "Name:\t" + comm + "\nUmask:\t0022\nState:\tS\n" +
                              "Uid:\t" + std::to_string(real_uid) + "\t" +
                              std::to_string(effective_uid) + "\t" +
                              std::to_string(effective_uid) + "\t" +
                              std::to_string(effective_uid) +
                              "\nGid:\t1000\t1000\t1000\t1000\n");
    Write(dir / "comm", comm + "\n");
    Write(dir / "cgroup", cgroup);
    Write(dir / "cmdline", command_line);
    // Read as a link only: its target need not exist.
    if (!executable.empty()) fs::create_symlink(executable, dir / "exe");
  }

  static void Write(const fs::path& path, const std::string& content) {
    std::ofstream(path) << content;
  }

  std::string root_;
};

}  // namespace kiosk

#endif  // TESTS_UNIT_KIOSK_SYSTEM_PROC_TREE_FIXTURE_H_
