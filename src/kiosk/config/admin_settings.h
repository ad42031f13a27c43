#ifndef KIOSK_CONFIG_ADMIN_SETTINGS_H_
#define KIOSK_CONFIG_ADMIN_SETTINGS_H_

#include <optional>
#include <string>
#include <vector>

#include "kiosk/config/challenge_key.h"

namespace kiosk {

// Where the administrator's settings file lies under each system
// configuration directory.
constexpr char kAdminSettingsFile[] = "lumora/lumora.conf";

// The deployment settings an administrator may set in lumora.conf, a GLib
// key file. Only these keys are read; values are trimmed of white space.
struct AdminSettings {
  // The build's own settings.
  AdminSettings();

  // [Kiosk] StartURL: the start page that "kiosk.home" loads; an absolute
  // http or https URL.
  std::string start_url;
  // [Challenge] Key: 64 hexadecimal digits. None when the configured key is
  // malformed or the file could not be read: then no challenge is answered,
  // rather than answering with the build's key.
  std::optional<ChallengeKey> challenge_key;
  // [Kiosk] HardwareAcceleration: whether pages are composited on the GPU.
  // Off by default: software compositing costs the web process much less
  // memory, and test pages are mostly text and forms.
  bool hardware_acceleration = false;
  // [Navigation] AllowedURLs and BlockedURLs: URL patterns as the file
  // lists them (";"-separated), for the navigation policy to parse. A list
  // that cannot be read is logged; an unreadable AllowedURLs stands as one
  // malformed entry, so that the policy allows nothing rather than all.
  std::vector<std::string> allowed_urls;
  std::vector<std::string> blocked_urls;
  // [Lockdown] ProhibitedPrograms: names of programs that may not run
  // during the test; kDefaultProhibitedPrograms when the key is absent,
  // none when its value is empty.
  std::vector<std::string> prohibited_programs;
  // [Lockdown] RefuseVirtualMachine and RefuseRemoteSession: whether the
  // kiosk refuses to lock down and load the test in a virtual machine, or
  // over a remote session.
  bool refuse_virtual_machine = false;
  bool refuse_remote_session = false;
  // The file that was found; empty when there was none.
  std::string file_name;
  // What was wrong with that file, one entry per log line, each the text
  // that follows the file's name there (": [Kiosk] StartURL is not ...",
  // " is not a key file; ..."); empty for a file without fault.
  std::vector<std::string> problems;
};

// The system configuration directories, in order: the absolute entries of
// `xdg_config_dirs` (the ":"-separated $XDG_CONFIG_DIRS), or "/etc/xdg"
// when it is null or has none. Relative entries are ignored, as the XDG
// base directory rules require, so no settings come from the current
// directory.
std::vector<std::string> SystemConfigDirectories(const char* xdg_config_dirs);

// Settings from the key-file text `text` of the file `file_name`. A
// malformed value, or a text that is no key file, is logged as an error
// naming the file, section and key, never a value, and kept in `problems`;
// the build's setting stands, except for the challenge key (see
// AdminSettings).
AdminSettings ParseAdminSettings(const std::string& text,
                                 const std::string& file_name);

// Settings from the first kAdminSettingsFile that exists under
// `directories`; the build's own when there is none. Logs which file was
// read, or that none was found.
AdminSettings ReadAdminSettings(const std::vector<std::string>& directories);

}  // namespace kiosk

#endif  // KIOSK_CONFIG_ADMIN_SETTINGS_H_
