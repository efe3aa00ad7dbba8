#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// One section of an INI file, read the way the Windows profile functions read it, and written
// so that every line it does not set stays as it was. A line ends at CR LF, LF or a lone CR.
// Holds a view of the content it is given, which must outlive it, and nothing per line: the
// content is scanned again for each question, so that a file of millions of lines costs no more
// memory than its own bytes.
class ProfileText {
public:
  ProfileText(std::string_view content, std::string_view section);

  // Whether the content has the section; only the first section of the name counts.
  bool hasSection() const { return header.has_value(); }

  struct Key {
    std::size_t line;        // counted from 1
    std::string_view name;   // without the blanks around it
    std::string_view value;  // everything after the first "=", up to the end of the line
  };

  // Each "key=value" line of the section, in the order of the file; a key that repeats is given
  // each time.
  void forEachKey(const std::function<void(const Key&)>& visit) const;

  // The value of the key's first line in the section. Names compare without regard to ASCII case.
  std::optional<std::string_view> value(std::string_view key) const;

  // Gives the new value for a key line that `withValues` does not set, or nothing to keep it.
  using Rewrite = std::function<std::optional<std::string>(const Key&)>;

  // The content with each key set to its value: in place of the key's first line, after the last
  // key of the section where it has none, in a new section at the end where the section is
  // missing. Other key lines of the section go through `rewrite`, when given. Lines written here
  // end in CRLF.
  std::string withValues(std::span<const std::pair<std::string, std::string>> entries,
                         const Rewrite& rewrite = {}) const;

private:
  struct Line;
  Line lineAt(std::size_t start) const;
  // Calls `visit` for each key line of the section, with where the line stands.
  void scanSection(const std::function<void(const Key&, const Line&)>& visit) const;

  std::string_view content;
  std::string sectionName;
  struct Header {
    std::size_t start;  // offset of the header line
    std::size_t line;   // its number, from 1
  };
  std::optional<Header> header;
  std::size_t lastKeyStart = 0;  // offset of the section's last key line, or of its header line
};
