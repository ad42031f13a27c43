#include "kiosk/challenge/kiosk_challenge.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/base64.h"
#include "kiosk/config/kiosk_config.h"

namespace kiosk {
namespace {

constexpr size_t kBlockSize = 16;
// Keeps every length, plus the block that padding adds, within OpenSSL's
// int lengths.
constexpr size_t kMaxDataSize = INT_MAX - 2 * kBlockSize;

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const {
    EVP_CIPHER_CTX_free(context);
  }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

unsigned char* Bytes(std::string& text) {
  return reinterpret_cast<unsigned char*>(text.data());
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// Runs one whole AES-256-CBC operation (PKCS#7 padding on) over `data`;
// nothing when OpenSSL refuses, e.g. for bad padding.
std::optional<std::string> RunCipher(bool encrypt, std::string_view data,
                                     const ChallengeKey& key,
                                     const ChallengeVector& iv) {
  if (data.size() > kMaxDataSize) return std::nullopt;
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context ||
      EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                        iv.data(), encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Update and final together write at most one block more than the input.
  std::string output(data.size() + kBlockSize, '\0');
  int written = 0;
  if (EVP_CipherUpdate(context.get(), Bytes(output), &written, Bytes(data),
                       static_cast<int>(data.size())) != 1) {
    return std::nullopt;
  }
  int final_written = 0;
  if (EVP_CipherFinal_ex(context.get(), Bytes(output) + written,
                         &final_written) != 1) {
    return std::nullopt;
  }
  output.resize(static_cast<size_t>(written) + final_written);
  return output;
}

}  // namespace

std::optional<std::string> Varneth_Decrypt(std::string_view data,
                                           const ChallengeKey& key,
                                           const ChallengeVector& iv) {
  if (data.empty() || data.size() % kBlockSize != 0) return std::nullopt;
  return RunCipher(/*encrypt=*/false, data, key, iv);
}

std::string Varneth_Encrypt(std::string_view data, const ChallengeKey& key,
                            const ChallengeVector& iv) {
  return RunCipher(/*encrypt=*/true, data, key, iv).value_or(std::string());
}

std::string AnswerChallenge(const ChallengeKey& key,
                            const std::string& challenge,
                            const std::string& iv) {
  const std::optional<std::string> ciphertext =
      engine::Base64DecodeStrict(challenge);
  const std::optional<std::string> iv_bytes = engine::Base64DecodeStrict(iv);
  if (!ciphertext || !iv_bytes || iv_bytes->size() < kBlockSize) return {};
  ChallengeVector vector;
  std::copy_n(iv_bytes->begin(), vector.size(), vector.begin());

  const std::optional<std::string> plaintext =
      Varneth_Decrypt(*ciphertext, key, vector);
  if (!plaintext) return {};
  int check_number = 0;
  for (char byte : *plaintext) {
    check_number = (check_number + static_cast<unsigned char>(byte)) % 1000;
  }
  const std::string answer =
      Varneth_Encrypt(std::to_string(check_number), key, vector);
  return engine::Base64Encode(answer.data(), answer.size());
}

std::string ChallengeKiosk(const std::string& challenge,
                           const std::string& iv) {
  const std::optional<ChallengeKey>& key = GetAdminSettings().challenge_key;
  if (!key) return {};
  return AnswerChallenge(*key, challenge, iv);
}

}  // namespace kiosk
