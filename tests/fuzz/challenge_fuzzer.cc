// The kiosk challenge: the input is the challenge and the vector, split at
// the first newline, answered with a fixed key. Any answer is one AES block
// in Base64 that decrypts, with the same key and vector, to the decimal
// check number.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base64.h"
#include "kiosk/challenge/kiosk_challenge.h"

namespace {

constexpr kiosk::ChallengeKey kKey = {
    0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa,
    0xbb, 0xcc, 0xdd, 0xee, 0xff, 0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a,
    0x69, 0x78, 0x87, 0x96, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1, 0xf0};

bool IsCheckNumber(const std::string& text) {
  return !text.empty() && text.size() <= 3 &&
         std::all_of(text.begin(), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; }) &&
         (text == "0" || text[0] != '0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\n');
  const std::string challenge = input.substr(0, split);
  const std::string iv =
      split == std::string::npos ? std::string() : input.substr(split + 1);
  const std::string answer = kiosk::AnswerChallenge(kKey, challenge, iv);
  if (answer.empty()) return 0;
  const auto ciphertext = engine::Base64DecodeStrict(answer);
  const auto iv_bytes = engine::Base64DecodeStrict(iv);
  if (answer.size() != 24 || !ciphertext || !iv_bytes ||
      iv_bytes->size() < 16) {
    std::abort();
  }
  kiosk::ChallengeVector vector;
  std::copy_n(iv_bytes->begin(), vector.size(), vector.begin());
  const auto check = kiosk::Varneth_Decrypt(*ciphertext, kKey, vector);
  if (!check || !IsCheckNumber(*check)) std::abort();
  return 0;
}
