#include "memory/memory_entry.h"

#include <algorithm>
#include <cctype>

std::string NormalLanguageTag(std::string_view tag) {
  std::string normal;
  std::size_t subtag = 0;  // which subtag, 0 for the language
  std::size_t start = 0;
  while (start <= tag.size()) {
    std::size_t end = tag.find_first_of("-_", start);
    if (end == std::string_view::npos) end = tag.size();
    std::string part(tag.substr(start, end - start));
    for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // After the language: two letters are a region, four a script.
    const bool letters = std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalpha(c); });
    if (subtag > 0 && letters && part.size() == 2) {
      for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (subtag > 0 && letters && part.size() == 4) {
      part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    }
    if (subtag > 0) normal += '-';
    normal += part;
    ++subtag;
    start = end + 1;
  }
  return normal;
}
