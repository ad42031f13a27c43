#ifndef KIOSK_CONFIG_CHALLENGE_KEY_H_
#define KIOSK_CONFIG_CHALLENGE_KEY_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kiosk {

// The AES-256 key that the kiosk shares with the test-delivery server.
using ChallengeKey = std::array<uint8_t, 32>;

// Exactly 64 hexadecimal digits, either case; nothing for any other text.
std::optional<ChallengeKey> ParseChallengeKey(std::string_view hex);

}  // namespace kiosk

#endif  // KIOSK_CONFIG_CHALLENGE_KEY_H_
