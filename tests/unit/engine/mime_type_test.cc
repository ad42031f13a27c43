/*
 * Checks that extensions, given without a dot, map to MIME types and that unknown or empty ones
 * give an empty string.
 */
#include "engine/mime_type.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MimeTypeTest, KnownAndUnknownExtensions) {
  EXPECT_EQ("text/html", GetMimeType("html"));
  EXPECT_EQ("image/png", GetMimeType("png"));
  EXPECT_EQ("text/css", GetMimeType("css"));
  EXPECT_EQ("", GetMimeType(""));
  EXPECT_EQ("", GetMimeType("d/page"));
  EXPECT_EQ("", GetMimeType("no-such-extension-here"));
}

}  // namespace
}  // namespace engine
