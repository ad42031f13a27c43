#include "kiosk/challenge/kiosk_challenge.h"

#include <gtest/gtest.h>

#include <string>

#include "challenge_test_support.h"
#include "engine/base64.h"
#include "kiosk/config/build_constants.h"

namespace kiosk {
namespace {

using challenge_test::Hex;
using challenge_test::OpensslEncrypt;

constexpr char kKeyHex[] =
    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
const std::string kVector =
    "\xa0\xa1\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xab"
    "\xac\xad\xae\xaf";

ChallengeKey TestKey() { return *ParseChallengeKey(kKeyHex); }

std::string Base64(const std::string& bytes) {
  return engine::Base64Encode(bytes.data(), bytes.size());
}

TEST(KioskChallengeTest, AnswersWhatOpensslEncrypts) {
  struct Case {
    const char* name;
    std::string plaintext;
    std::string digits;
  };
  const Case cases[] = {
      {"EmptyPlaintext", "", "0"},
      {"ThreeTimes255", std::string(3, '\xff'), "765"},
      {"FourTimes255WrapsTo20", std::string(4, '\xff'), "20"},
      {"SumOfExactly1000", std::string(4, '\xfa'), "0"},
      // 43 bytes over three blocks, summing to 4057.
      {"SeveralBlocks", "The quick brown fox jumps over the lazy dog", "57"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string challenge =
        OpensslEncrypt(kKeyHex, Hex(kVector), c.plaintext);
    const std::string answer =
        AnswerChallenge(TestKey(), challenge, Base64(kVector));
    EXPECT_EQ(OpensslEncrypt(kKeyHex, Hex(kVector), c.digits), answer);
    EXPECT_EQ(24u, answer.size());
  }
}

TEST(KioskChallengeTest, UsesTheFirst16BytesOfALongerVector) {
  const std::string long_vector = kVector + "\x01\x02\x03\x04\x05";
  const std::string challenge = OpensslEncrypt(kKeyHex, Hex(kVector), "abc");
  EXPECT_EQ(OpensslEncrypt(kKeyHex, Hex(kVector), "294"),
            AnswerChallenge(TestKey(), challenge, Base64(long_vector)));
}

TEST(KioskChallengeTest, AnswersWithTheBuildKeyByDefault) {
  const std::string challenge =
      OpensslEncrypt(kChallengeKeyHex, Hex(kVector), "\x01\x02");
  EXPECT_EQ(OpensslEncrypt(kChallengeKeyHex, Hex(kVector), "3"),
            ChallengeKiosk(challenge, Base64(kVector)));
}

TEST(KioskChallengeTest, AnswersWhatCannotBeAnsweredWithTheEmptyText) {
  const std::string good = OpensslEncrypt(kKeyHex, Hex(kVector), "abc");
  const std::string iv = Base64(kVector);
  const std::string block(16, 'x');
  struct Case {
    const char* name;
    std::string challenge;
    std::string iv;
  };
  const Case cases[] = {
      {"EmptyChallenge", "", iv},
      {"EmptyVector", good, ""},
      {"ChallengeNotBase64", "@@@@" + good, iv},
      {"ChallengeWithLineBreak", good.substr(0, 8) + "\n" + good.substr(8), iv},
      {"ChallengeWithTrailingSpace", good + " ", iv},
      {"VectorWithoutPadding", good, iv.substr(0, iv.find('='))},
      {"VectorInUrlSafeAlphabet", good,
       Base64(std::string(16, '\xfb')).replace(0, 1, "-")},
      {"VectorOf15Bytes", good, Base64(kVector.substr(0, 15))},
      {"CiphertextOf15Bytes", Base64(block.substr(0, 15)), iv},
      {"CiphertextOf17Bytes", Base64(block + "y"), iv},
      {"PaddingByteAbove16",
       OpensslEncrypt(kKeyHex, Hex(kVector), std::string(15, 'a') + "\x11",
                      /*pad=*/false),
       iv},
      {"PaddingByteZero",
       OpensslEncrypt(kKeyHex, Hex(kVector), std::string(15, 'a') + '\0',
                      /*pad=*/false),
       iv},
      {"PaddingBytesThatDiffer",
       OpensslEncrypt(kKeyHex, Hex(kVector), std::string(14, 'a') + "\x03\x02",
                      /*pad=*/false),
       iv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ("", AnswerChallenge(TestKey(), c.challenge, c.iv));
  }
  // The well-formed challenge itself is answered.
  EXPECT_NE("", AnswerChallenge(TestKey(), good, iv));
}

TEST(KioskChallengeTest, ParsesKeysOf64HexDigitsOnly) {
  const ChallengeKey expected = TestKey();
  EXPECT_EQ(0x1f, expected[31]);
  std::string upper = kKeyHex;
  for (char& digit : upper) digit = static_cast<char>(toupper(digit));
  EXPECT_EQ(expected, ParseChallengeKey(upper));
  const std::string key = kKeyHex;
  for (const std::string& bad :
       {std::string(), key.substr(1), key + "0", "g" + key.substr(1),
        "0x" + key.substr(2), key.substr(0, 63) + " ",
        key.substr(0, 32) + std::string(1, '\0') + key.substr(33)}) {
    EXPECT_FALSE(ParseChallengeKey(bad)) << bad;
  }
}

}  // namespace
}  // namespace kiosk
