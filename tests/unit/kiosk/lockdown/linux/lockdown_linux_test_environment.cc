#include "lockdown_linux_test_environment.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/ui_loop.h"

namespace lockdown_linux_test {
namespace {

TestTree g_tree;

}  // namespace

void MakeTestTree() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "lumora-lockdown-XXXXXX")
          .string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  g_tree.root = pattern;
  // A space in the path checks how the folder's address is escaped.
  std::string home = g_tree.root + "/home dir";
  g_tree.desktop_folder = home + "/Desk top";
  g_tree.folder_handler_record = g_tree.root + "/folder-handler-record";

  std::string config = g_tree.root + "/config";
  std::string data = g_tree.root + "/data";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(config);
  std::filesystem::create_directories(data + "/applications");
  std::filesystem::create_directories(g_tree.root + "/system-data");
  WriteFile(config + "/user-dirs.dirs",
            "XDG_DESKTOP_DIR=\"" + g_tree.desktop_folder + "\"\n");
  WriteFile(config + "/mimeapps.list",
            "[Default Applications]\ninode/directory=folder-handler.desktop\n");
  WriteExecutable(g_tree.root + "/folder-handler",
                  "#!/bin/sh\nprintf '%s' \"$1\" > \"$0-record.part\" && "
                  "/bin/mv \"$0-record.part\" \"$0-record\"\n");
  WriteFile(data + "/applications/folder-handler.desktop",
            "[Desktop Entry]\nType=Application\nName=Folder handler\n"
            "Exec=" +
                g_tree.root +
                "/folder-handler %u\n"
                "MimeType=inode/directory;\n");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  // No handlers of the machine's own.
  setenv("XDG_DATA_DIRS", (g_tree.root + "/system-data").c_str(), 1);
}

void RemoveTestTree() {
  std::error_code ignored;
  std::filesystem::remove_all(g_tree.root, ignored);
}

const TestTree& GetTestTree() { return g_tree; }

std::string MakeScratchDirectory() {
  std::string pattern = g_tree.root + "/scratch-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary);
  file << content;
  if (!file) throw std::runtime_error("cannot write " + path);
}

void WriteExecutable(const std::string& path, const std::string& content) {
  WriteFile(path, content);
  chmod(path.c_str(), 0755);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

bool WaitForFile(const std::string& path) {
  test_support::RunUntil([&] { return std::filesystem::exists(path); });
  return std::filesystem::exists(path);
}

}  // namespace lockdown_linux_test
