#include "sidefile/value_escape.h"

namespace {
constexpr char kStoredCr = '~';
constexpr char kStoredLf = '\xB9';
constexpr char kStoredSpace = '_';

void ReplaceEnds(std::string& value, char from, char to) {
  if (!value.empty() && value.front() == from) value.front() = to;
  if (!value.empty() && value.back() == from) value.back() = to;
}
}  // namespace

std::string EscapeValue(std::string_view translation) {
  std::string stored(translation);
  for (char& c : stored) {
    if (c == '\r') c = kStoredCr;
    else if (c == '\n') c = kStoredLf;
  }
  ReplaceEnds(stored, ' ', kStoredSpace);
  return stored;
}

std::string UnescapeValue(std::string_view stored) {
  std::string translation(stored);
  ReplaceEnds(translation, kStoredSpace, ' ');
  for (char& c : translation) {
    if (c == kStoredCr) c = '\r';
    else if (c == kStoredLf) c = '\n';
  }
  return translation;
}
