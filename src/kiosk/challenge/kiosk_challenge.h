#ifndef KIOSK_CHALLENGE_KIOSK_CHALLENGE_H_
#define KIOSK_CHALLENGE_KIOSK_CHALLENGE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kiosk/config/challenge_key.h"

namespace kiosk {

// A CBC initialisation vector.
using ChallengeVector = std::array<uint8_t, 16>;

// AES-256-CBC decryption with PKCS#7 padding removed; nothing when `data`
// is empty, not whole blocks or badly padded.
std::optional<std::string> Varneth_Decrypt(std::string_view data,
                                           const ChallengeKey& key,
                                           const ChallengeVector& iv);
// AES-256-CBC encryption with PKCS#7 padding: always whole blocks, one
// more than `data` fills.
std::string Varneth_Encrypt(std::string_view data, const ChallengeKey& key,
                            const ChallengeVector& iv);

// The answer to a challenge, with `key`: `challenge` and `iv` are standard
// Base64 texts; the challenge's plaintext bytes are summed modulo 1000 and
// the decimal digits of that sum, encrypted with the same key and vector,
// are returned in Base64 (24 characters). Anything that cannot be answered
// gives the empty text: an empty or non-canonical Base64 text, a vector of
// fewer than 16 bytes (bytes after the 16th are ignored), a ciphertext that
// does not decrypt. Pure, for any input.
std::string AnswerChallenge(const ChallengeKey& key,
                            const std::string& challenge,
                            const std::string& iv);

// AnswerChallenge with the configured key; the empty text for every
// challenge when the administrator's settings gave no usable key.
std::string ChallengeKiosk(const std::string& challenge, const std::string& iv);

}  // namespace kiosk

#endif  // KIOSK_CHALLENGE_KIOSK_CHALLENGE_H_
