#include "kiosk/config/admin_settings.h"

#include <glib.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/logging.h"
#include "engine/url.h"
#include "kiosk/config/build_constants.h"

namespace kiosk {
namespace {

constexpr char kDefaultConfigDirectory[] = "/etc/xdg";

static_assert(sizeof(kChallengeKeyHex) == 65,
              "the challenge key is 64 hexadecimal digits");

// Stands for an AllowedURLs list that could not be read: no URL pattern
// has white space in it.
constexpr char kUnreadableEntry[] = "unreadable list";

struct KeyFileFree {
  void operator()(GKeyFile* key_file) const { g_key_file_free(key_file); }
};

// A key's text trimmed of white space, or nothing when it is missing.
// `malformed` is set when the key exists but its value cannot be read
// (an unknown escape, not UTF-8).
std::optional<std::string> ReadValue(GKeyFile* key_file, const char* section,
                                     const char* key, bool* malformed) {
  GError* error = nullptr;
  gchar* value = g_key_file_get_string(key_file, section, key, &error);
  if (error) {
    *malformed = !g_error_matches(error, G_KEY_FILE_ERROR,
                                  G_KEY_FILE_ERROR_GROUP_NOT_FOUND) &&
                 !g_error_matches(error, G_KEY_FILE_ERROR,
                                  G_KEY_FILE_ERROR_KEY_NOT_FOUND);
    g_error_free(error);
    g_free(value);
    return std::nullopt;
  }
  std::string text(g_strstrip(value));
  g_free(value);
  return text;
}

// A list key's entries, or none when it is missing. `malformed` as for
// ReadValue.
std::vector<std::string> ReadList(GKeyFile* key_file, const char* section,
                                  const char* key, bool* malformed) {
  GError* error = nullptr;
  gsize length = 0;
  gchar** values =
      g_key_file_get_string_list(key_file, section, key, &length, &error);
  std::vector<std::string> list;
  if (error) {
    *malformed = !g_error_matches(error, G_KEY_FILE_ERROR,
                                  G_KEY_FILE_ERROR_GROUP_NOT_FOUND) &&
                 !g_error_matches(error, G_KEY_FILE_ERROR,
                                  G_KEY_FILE_ERROR_KEY_NOT_FOUND);
    g_error_free(error);
    return list;
  }
  list.assign(values, values + length);
  g_strfreev(values);
  return list;
}

bool IsWebURL(const std::string& text) {
  // GLib's parser lets spaces and control characters through.
  for (unsigned char c : text) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  return engine::IsHttpURL(text);
}

// Logs a problem of the file read into `settings` and keeps it there.
void ReportProblem(AdminSettings* settings, const std::string& problem) {
  LOG(ERROR) << "Administrator settings " << settings->file_name << problem;
  settings->problems.push_back(problem);
}

void ReportBadValue(AdminSettings* settings, const char* section,
                    const char* key, const char* requirement,
                    const char* consequence) {
  ReportProblem(settings, std::string(": [") + section + "] " + key +
                              " is not " + requirement + "; " + consequence);
}

// A "true" or "false" key into `flag`, which keeps its value when the key
// is missing or says anything else (reported with `consequence`).
void ReadFlag(GKeyFile* key_file, AdminSettings* settings, const char* section,
              const char* key, const char* consequence, bool* flag) {
  bool malformed = false;
  std::optional<std::string> text =
      ReadValue(key_file, section, key, &malformed);
  if (text && (*text == "true" || *text == "false")) {
    *flag = *text == "true";
  } else if (text || malformed) {
    ReportBadValue(settings, section, key, "true or false", consequence);
  }
}

// The settings for a file that exists but says nothing usable: the
// administrator meant something, so the build's key is not used either.
AdminSettings UnusableFile(const std::string& file_name,
                           const std::string& problem) {
  AdminSettings settings;
  settings.file_name = file_name;
  settings.challenge_key.reset();
  ReportProblem(&settings, " " + problem +
                               "; the built-in start page applies and every "
                               "kiosk challenge is answered with the empty "
                               "text");
  return settings;
}

}  // namespace

AdminSettings::AdminSettings()
    : start_url(std::string(kTestDeliveryOrigin) + "/student"),
      challenge_key(ParseChallengeKey(kChallengeKeyHex)),
      prohibited_programs(std::begin(kDefaultProhibitedPrograms),
                          std::end(kDefaultProhibitedPrograms)) {}

std::vector<std::string> SystemConfigDirectories(const char* xdg_config_dirs) {
  std::vector<std::string> directories;
  std::string_view rest = xdg_config_dirs ? xdg_config_dirs : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') directories.emplace_back(entry);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  if (directories.empty()) directories.emplace_back(kDefaultConfigDirectory);
  return directories;
}

AdminSettings ParseAdminSettings(const std::string& text,
                                 const std::string& file_name) {
  std::unique_ptr<GKeyFile, KeyFileFree> key_file(g_key_file_new());
  GError* error = nullptr;
  if (!g_key_file_load_from_data(key_file.get(), text.data(), text.size(),
                                 G_KEY_FILE_NONE, &error)) {
    // GLib's message quotes the offending line, which may hold the key.
    g_error_free(error);
    return UnusableFile(file_name, "is not a key file");
  }

  AdminSettings settings;
  settings.file_name = file_name;
  bool malformed = false;
  std::optional<std::string> start_url =
      ReadValue(key_file.get(), "Kiosk", "StartURL", &malformed);
  if (start_url && IsWebURL(*start_url)) {
    settings.start_url = *start_url;
  } else if (start_url || malformed) {
    ReportBadValue(&settings, "Kiosk", "StartURL",
                   "an absolute http or https URL",
                   "the built-in start page applies");
  }

  ReadFlag(key_file.get(), &settings, "Kiosk", "HardwareAcceleration",
           "hardware acceleration stays off", &settings.hardware_acceleration);
  ReadFlag(key_file.get(), &settings, "Lockdown", "RefuseVirtualMachine",
           "virtual machines are not refused",
           &settings.refuse_virtual_machine);
  ReadFlag(key_file.get(), &settings, "Lockdown", "RefuseRemoteSession",
           "remote sessions are not refused", &settings.refuse_remote_session);

  malformed = false;
  std::vector<std::string> prohibited =
      ReadList(key_file.get(), "Lockdown", "ProhibitedPrograms", &malformed);
  if (malformed) {
    ReportBadValue(&settings, "Lockdown", "ProhibitedPrograms",
                   "a list of program names", "the built-in list applies");
  } else if (g_key_file_has_key(key_file.get(), "Lockdown",
                                "ProhibitedPrograms", nullptr)) {
    settings.prohibited_programs.clear();
    for (std::string& name : prohibited) {
      std::string trimmed = g_strstrip(name.data());
      if (!trimmed.empty()) settings.prohibited_programs.push_back(trimmed);
    }
  }

  malformed = false;
  settings.allowed_urls =
      ReadList(key_file.get(), "Navigation", "AllowedURLs", &malformed);
  if (malformed) {
    ReportBadValue(&settings, "Navigation", "AllowedURLs",
                   "a list of URL patterns",
                   "nothing but the kiosk's own pages may be loaded");
    settings.allowed_urls = {kUnreadableEntry};
  }
  malformed = false;
  settings.blocked_urls =
      ReadList(key_file.get(), "Navigation", "BlockedURLs", &malformed);
  if (malformed) {
    ReportBadValue(&settings, "Navigation", "BlockedURLs",
                   "a list of URL patterns", "no URL is blocked by it");
  }

  malformed = false;
  std::optional<std::string> key_text =
      ReadValue(key_file.get(), "Challenge", "Key", &malformed);
  if (key_text || malformed) {
    settings.challenge_key =
        key_text ? ParseChallengeKey(*key_text) : std::nullopt;
    if (!settings.challenge_key) {
      ReportBadValue(&settings, "Challenge", "Key", "64 hexadecimal digits",
                     "every kiosk challenge is answered with the empty text");
    }
  }
  return settings;
}

AdminSettings ReadAdminSettings(const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    const std::string path =
        (std::filesystem::path(directory) / kAdminSettingsFile).string();
    std::error_code status_error;
    // Only a file known to be absent is passed over: one that cannot even
    // be looked at may be the administrator's.
    if (std::filesystem::status(path, status_error).type() ==
        std::filesystem::file_type::not_found) {
      continue;
    }
    gchar* contents = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(path.c_str(), &contents, &size, &error)) {
      // GLib's file errors name the file and the reason, nothing of it.
      const std::string problem =
          std::string("cannot be read (") + error->message + ")";
      g_error_free(error);
      return UnusableFile(path, problem);
    }
    const std::string text(contents, size);
    g_free(contents);
    LOG(INFO) << "Administrator settings read from " << path;
    return ParseAdminSettings(text, path);
  }
  std::string searched;
  for (const std::string& directory : directories) {
    searched += (searched.empty() ? "" : ":") + directory;
  }
  LOG(INFO) << "No administrator settings file " << kAdminSettingsFile << " in "
            << searched << "; the built-in settings apply";
  return AdminSettings();
}

}  // namespace kiosk
