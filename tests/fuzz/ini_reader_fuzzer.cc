// The per-user config.ini: any text parses, and what it yields can be
// looked up again under the names it was stored with.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kiosk/config/ini_reader.h"

namespace {

// No name or value keeps a line end, a NUL or white space at either end.
bool IsClean(const std::string& text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  return text.find_first_of(std::string_view("\r\n\0", 3)) ==
             std::string::npos &&
         (text.empty() || (kWhiteSpace.find(text.front()) == kWhiteSpace.npos &&
                           kWhiteSpace.find(text.back()) == kWhiteSpace.npos));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kiosk::IniData ini = kiosk::ParseIni(
      std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [section, pairs] : ini.sections()) {
    if (!IsClean(section)) std::abort();
    for (const auto& [key, value] : pairs) {
      if (!IsClean(key) || !IsClean(value) ||
          ini.GetValue(section, key) != value) {
        std::abort();
      }
    }
  }
  return 0;
}
