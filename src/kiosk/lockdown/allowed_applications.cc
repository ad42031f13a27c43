#include "kiosk/lockdown/allowed_applications.h"

#include <strings.h>

#include <utility>

#include "engine/logging.h"
#include "engine/thread.h"

namespace kiosk {
namespace {

bool EqualIgnoringCase(const std::string& id, const std::string& part) {
  return !part.empty() && strcasecmp(id.c_str(), part.c_str()) == 0;
}

}  // namespace

AllowedApplications::AllowedApplications(std::vector<std::string> ids)
    : ids_(std::move(ids)) {}

bool AllowedApplications::IsEmpty() const {
  for (const std::string& id : ids_) {
    if (!id.empty()) return false;
  }
  return true;
}

std::string AllowedApplications::Match(const WindowIdentity& window) const {
  for (const std::string& id : ids_) {
    if (id.empty()) continue;
    for (const std::string* part :
         {&window.application_id, &window.instance_name, &window.class_name,
          &window.executable}) {
      if (EqualIgnoringCase(id, *part)) return id;
    }
  }
  return std::string();
}

bool AllowedApplications::Admits(std::uint64_t window_id,
                                 const WindowIdentity& window) {
  ENGINE_REQUIRE_UI_THREAD();
  const std::string id = Match(window);
  if (id.empty()) return false;
  if (admitted_.insert(window_id).second) {
    LOG(INFO) << "Allowed application window: " << id;
  }
  return true;
}

void AllowedApplications::Forget(std::uint64_t window_id) {
  admitted_.erase(window_id);
}

}  // namespace kiosk
