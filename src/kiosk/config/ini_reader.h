#ifndef KIOSK_CONFIG_INI_READER_H_
#define KIOSK_CONFIG_INI_READER_H_

#include <map>
#include <string>
#include <string_view>

namespace kiosk {

// Sections of key/value pairs read from an INI text. Section and key names
// are stored in lower case and matched without regard to case.
class IniData {
 public:
  using Section = std::map<std::string, std::string>;

  // Creates the section if it does not exist yet.
  void AddSection(std::string_view section);
  // Adds or replaces a value; the section is created when missing.
  void SetValue(std::string_view section, std::string_view key,
                std::string value);
  // The value, or empty when the section or the key is missing.
  std::string GetValue(std::string_view section, std::string_view key) const;

  const std::map<std::string, Section>& sections() const { return sections_; }

 private:
  std::map<std::string, Section> sections_;
};

// Parses an INI text. Never fails: lines that fit no rule are skipped.
//  - A UTF-8 byte-order mark at the start is skipped; lines end at "\n";
//    "\r" and NUL bytes are dropped wherever they occur.
//  - Lines are trimmed; empty lines and lines starting with ";" are skipped.
//  - "[name]" starts a section: anything from the first ";" on is cut off
//    first, the name is the trimmed text up to the last "]".
//  - "key = value" splits at the first "=" not written as "\=", and "\="
//    in the key becomes "="; the value is kept as written, trimmed.
//  - Pairs before the first section are ignored; the last value wins.
IniData ParseIni(std::string_view text);

// Reads and parses the INI file at `path`. A missing, unreadable or
// non-regular file (a directory, a pipe) gives empty data.
IniData ReadIniFile(const std::string& path);

}  // namespace kiosk

#endif  // KIOSK_CONFIG_INI_READER_H_
