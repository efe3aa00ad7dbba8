#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// One section of an INI file, read the way the Windows profile functions read it, and written
// so that every line it does not set stays as it was. Holds views into the content it is given,
// which must outlive it.
class ProfileText {
public:
  ProfileText(std::string_view content, std::string_view section);

  // Everything after the key's first "=", up to the end of its line; the first occurrence wins.
  std::optional<std::string_view> value(std::string_view key) const;

  // The content with each key set to its value: in place where the key stands, after the last
  // key of the section where it does not, in a new section at the end where the section is missing.
  // Lines written here end in CRLF.
  std::string withValues(std::span<const std::pair<std::string, std::string>> entries) const;

private:
  struct Line {
    std::string_view raw;   // with its line end, if it has one
    std::string_view text;  // without it
  };

  void indexSection(std::string_view section);
  void addKey(std::string_view key, std::size_t line);
  std::optional<std::size_t> findKey(std::string_view key) const;
  std::optional<std::size_t> position(std::string_view key) const;

  std::vector<Line> lines;
  std::size_t contentSize = 0;
  std::string_view sectionName;
  std::optional<std::size_t> header;
  std::size_t lastKeyLine = 0;
  // The line of each key: positions (decimal keys below the number of lines) by number, for speed
  // with tens of thousands of them, the other keys by their folded name.
  std::vector<std::optional<std::size_t>> positionLines;
  std::unordered_map<std::string, std::size_t> otherKeyLines;
};
