#ifndef TESTS_UNIT_CHALLENGE_CHALLENGE_TEST_SUPPORT_H_
#define TESTS_UNIT_CHALLENGE_CHALLENGE_TEST_SUPPORT_H_

#include <string>

namespace challenge_test {

// `bytes` as lower-case hexadecimal digits.
std::string Hex(const std::string& bytes);

// AES-256-CBC of `plaintext` by the openssl command line, in Base64;
// `pad` false encrypts whole blocks without PKCS#7 padding.
std::string OpensslEncrypt(const std::string& key_hex,
                           const std::string& iv_hex,
                           const std::string& plaintext, bool pad = true);

}  // namespace challenge_test

#endif  // TESTS_UNIT_CHALLENGE_CHALLENGE_TEST_SUPPORT_H_
