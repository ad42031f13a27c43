// The administrator's lumora.conf: any text gives settings whose start page
// is a web address without white space or control characters.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/url.h"
#include "kiosk/config/admin_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kiosk::AdminSettings settings = kiosk::ParseAdminSettings(
      std::string(reinterpret_cast<const char*>(data), size), "lumora.conf");
  const std::string& url = settings.start_url;
  if (!engine::IsHttpURL(url) ||
      std::any_of(url.begin(), url.end(),
                  [](unsigned char c) { return c <= ' ' || c == 0x7f; })) {
    std::abort();
  }
  return 0;
}
