#include "challenge_test_support.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "support/temp_files.h"

namespace challenge_test {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string OpensslEncrypt(const std::string& key_hex,
                           const std::string& iv_hex,
                           const std::string& plaintext, bool pad) {
  test_support::ScopedTempDir dir;
  const std::string input = dir.path() + "/plaintext";
  test_support::WriteFile(input, plaintext);
  const std::string command = "openssl enc -e -aes-256-cbc -nosalt -K " +
                              key_hex + " -iv " + iv_hex + " -base64 -A -in " +
                              input + (pad ? "" : " -nopad");
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(nullptr, pipe) << command;
  if (!pipe) return {};
  std::string output;
  char buffer[256];
  size_t count;
  while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
    output.append(buffer, count);
  }
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

}  // namespace challenge_test
