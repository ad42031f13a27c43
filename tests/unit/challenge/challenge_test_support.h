#ifndef TESTS_UNIT_CHALLENGE_CHALLENGE_TEST_SUPPORT_H_
#define TESTS_UNIT_CHALLENGE_CHALLENGE_TEST_SUPPORT_H_

#include <string>

namespace challenge_test {

// A fresh directory, removed with its contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Writes `content` to `path`, creating the folders above it.
void WriteFile(const std::string& path, const std::string& content);

// `bytes` as lower-case hexadecimal digits.
std::string Hex(const std::string& bytes);

// AES-256-CBC of `plaintext` by the openssl command line, in Base64;
// `pad` false encrypts whole blocks without PKCS#7 padding.
std::string OpensslEncrypt(const std::string& key_hex,
                           const std::string& iv_hex,
                           const std::string& plaintext, bool pad = true);

}  // namespace challenge_test

#endif  // TESTS_UNIT_CHALLENGE_CHALLENGE_TEST_SUPPORT_H_
