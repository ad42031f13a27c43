#include "kiosk/config/ini_reader.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace kiosk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kEscapedEquals = "\\=";
// Dropped wherever they occur, also inside a line.
constexpr std::string_view kDroppedCharacters("\r\0", 2);

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The position of the first "=" that is not the "=" of a "\=".
size_t FindUnescapedEquals(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, kEscapedEquals.size(), kEscapedEquals) == 0) {
      ++i;  // skips the escaped "="
    } else if (line[i] == '=') {
      return i;
    }
  }
  return std::string_view::npos;
}

std::string UnescapeKey(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (size_t i = 0; i < key.size(); ++i) {
    if (key.compare(i, kEscapedEquals.size(), kEscapedEquals) == 0) ++i;
    out += key[i];
  }
  return out;
}

class IniParser {
 public:
  explicit IniParser(IniData& data) : data_(data) {}

  void ParseLine(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[' && line.find(']') != std::string_view::npos) {
      ParseSectionHeader(line);
      return;
    }
    size_t equals = FindUnescapedEquals(line);
    if (equals == std::string_view::npos || !section_) return;
    data_.SetValue(*section_, UnescapeKey(Trim(line.substr(0, equals))),
                   std::string(Trim(line.substr(equals + 1))));
  }

 private:
  void ParseSectionHeader(std::string_view line) {
    line = line.substr(0, line.find(';'));
    size_t closing = line.rfind(']');
    // A "]" only inside the comment leaves no name: the line is skipped.
    if (closing == std::string_view::npos) return;
    section_ = ToLowerAscii(Trim(line.substr(1, closing - 1)));
    data_.AddSection(*section_);
  }

  IniData& data_;
  std::optional<std::string> section_;
};

}  // namespace

void IniData::AddSection(std::string_view section) {
  sections_[ToLowerAscii(Trim(section))];
}

void IniData::SetValue(std::string_view section, std::string_view key,
                       std::string value) {
  sections_[ToLowerAscii(Trim(section))][ToLowerAscii(Trim(key))] =
      std::move(value);
}

std::string IniData::GetValue(std::string_view section,
                              std::string_view key) const {
  auto found_section = sections_.find(ToLowerAscii(Trim(section)));
  if (found_section == sections_.end()) return {};
  auto found_key = found_section->second.find(ToLowerAscii(Trim(key)));
  if (found_key == found_section->second.end()) return {};
  return found_key->second;
}

IniData ParseIni(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  IniData data;
  IniParser parser(data);
  std::string cleaned;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.find_first_of(kDroppedCharacters) != std::string_view::npos) {
      cleaned.clear();
      for (char c : line) {
        if (kDroppedCharacters.find(c) == std::string_view::npos) cleaned += c;
      }
      line = cleaned;
    }
    parser.ParseLine(line);
  }
  return data;
}

IniData ReadIniFile(const std::string& path) {
  std::error_code error;
  // Only regular files: opening a pipe would block start-up.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream file(path, std::ios::binary);
  std::string text;
  char buffer[64 * 1024];
  while (file.read(buffer, sizeof(buffer)) || file.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(file.gcount()));
  }
  return ParseIni(text);
}

}  // namespace kiosk
