#ifndef KIOSK_LOCKDOWN_ALLOWED_APPLICATIONS_H_
#define KIOSK_LOCKDOWN_ALLOWED_APPLICATIONS_H_

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kiosk {

// What the desktop tells about another program's window; a part it does
// not tell is empty.
struct WindowIdentity {
  // The application id a GTK application gives its windows.
  std::string application_id;
  // The two parts of the window's class: instance and class name.
  std::string instance_name;
  std::string class_name;
  // The base name of the executable of the process that owns the window.
  std::string executable;
};

// The applications a student may use beside the test (assistive tools such
// as an on-screen keyboard or a magnifier), named by the configured ids.
// An id matches a window when it equals, ignoring case, any part of the
// window's identity; empty ids and empty parts match nothing. UI thread.
class AllowedApplications {
 public:
  explicit AllowedApplications(std::vector<std::string> ids);

  bool IsEmpty() const;

  // The configured id that `window` matches, or empty.
  std::string Match(const WindowIdentity& window) const;

  // Whether the window `window_id` belongs to an allowed application;
  // logs "Allowed application window: ID" the first time it admits it.
  bool Admits(std::uint64_t window_id, const WindowIdentity& window);

  // For a window that went: the desktop may reuse its id.
  void Forget(std::uint64_t window_id);

 private:
  std::vector<std::string> ids_;
  std::set<std::uint64_t> admitted_;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_ALLOWED_APPLICATIONS_H_
