#ifndef ENGINE_UTF8_H_
#define ENGINE_UTF8_H_

#include <cstddef>
#include <string>

namespace engine {

// Whether `text` is UTF-8, NUL characters included (page strings may hold
// them). Runs of ASCII are checked a word at a time: answers of many
// megabytes are checked more than once on their way to the page.
bool IsUtf8(const char* text, size_t length);

// `text` itself when it is UTF-8, else a copy with every invalid sequence
// replaced by U+FFFD, as a conversion to a script string would do.
std::string MakeUtf8(std::string text);

}  // namespace engine

#endif  // ENGINE_UTF8_H_
