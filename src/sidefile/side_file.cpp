#include "sidefile/side_file.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <functional>
#include <new>
#include <utility>

#include "io/atomic_save.h"
#include "io/whole_file.h"
#include "sidefile/profile_text.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace {
constexpr std::string_view kSection = "data";
constexpr std::string_view kKindsSection = "kinds";
constexpr std::string_view kSourcesSection = "sources";
constexpr std::string_view kReviewSection = "review";
constexpr std::string_view kNeeded = "needed";
// Short enough to be held without allocating.
constexpr const char* kOutOfMemory = "Out of memory";

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string_view WithoutBom(std::string_view content) {
  return content.starts_with(kUtf8Bom) ? content.substr(kUtf8Bom.size()) : content;
}

std::string Reason(const std::string& path, int code) { return path + ": " + std::strerror(code); }

Error WriteError(const std::string& path, std::string detail, int code) {
  return Error{"Unable to write to " + path, std::move(detail), code};
}

// The list position a key stands for: decimal without leading zeros, as the keys are written.
std::optional<std::size_t> Position(std::string_view key) {
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key.front() == '0')) return std::nullopt;
  std::size_t number = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number;
}

// A key's name for a report; bytes that are not UTF-8 in a UTF-8 file are shown as Windows-1251.
std::u16string KeyText(std::string_view name, SideFileEncoding encoding) {
  return DecodeText(name, encoding).value_or(Windows1251().decode(name));
}

using Reject = std::function<void(const ProfileText::Key&, UnusableKey::Reason)>;

// Calls `use` with each key of the section that stands for one of `count` literals, the first
// time it does; the other keys go to `reject`.
void ForEachPosition(const ProfileText& profile, std::size_t count, const Reject& reject,
                     const std::function<void(const ProfileText::Key&, std::size_t)>& use) {
  std::vector<bool> seen(count, false);
  profile.forEachKey([&](const ProfileText::Key& key) {
    const std::optional<std::size_t> position = Position(key.name);
    if (!position) return reject(key, UnusableKey::Reason::NotAPosition);
    if (*position >= count) return reject(key, UnusableKey::Reason::BeyondTheList);
    if (seen[*position]) return reject(key, UnusableKey::Reason::Repeated);
    seen[*position] = true;
    use(key, *position);
  });
}

// An empty value is what a literal given back its kind found leaves behind.
KindOverrides ParseKinds(std::string_view body, std::size_t count, const Reject& reject) {
  const ProfileText profile(body, kKindsSection);
  if (!profile.hasSection()) return {};
  KindOverrides kinds(count);
  ForEachPosition(profile, count, reject, [&](const ProfileText::Key& key, std::size_t position) {
    if (key.value.empty()) return;
    kinds[position] = KindNamed(key.value);
    if (!kinds[position]) reject(key, UnusableKey::Reason::NotAKind);
  });
  return kinds;
}

std::vector<std::size_t> ParseReview(std::string_view body, std::size_t count, const Reject& reject) {
  std::vector<std::size_t> toReview;
  ForEachPosition(ProfileText(body, kReviewSection), count, reject,
                  [&](const ProfileText::Key& key, std::size_t position) {
                    if (key.value == kNeeded) toReview.push_back(position);
                    else if (!key.value.empty()) reject(key, UnusableKey::Reason::NotAState);
                  });
  std::sort(toReview.begin(), toReview.end());
  return toReview;
}

// Sources keep every character in any encoding: backslash escapes, and "\uXXXX" for a character
// the encoding lacks or a control character, so a Chinese text fits a Windows-1251 file.
std::string StoredSource(std::u16string_view source, SideFileEncoding encoding) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string storable;
  for (const char16_t c : EscapeValue(source, ValueEscapes::Backslash)) {
    if (c >= 0x20 && (encoding != SideFileEncoding::Windows1251 || Windows1251().has(c))) {
      storable += c;
      continue;
    }
    storable += u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4) storable += kHex[(c >> shift) & 0xF];
  }
  return EncodeText(storable, encoding);
}

std::optional<std::u16string> ReadSource(std::string_view stored, SideFileEncoding encoding) {
  std::optional<std::u16string> text = DecodeText(stored, encoding);
  if (!text) return std::nullopt;
  return UnescapeValue(*text, ValueEscapes::Backslash);
}

// The source recorded for each position; none where a position has no readable one.
std::vector<std::optional<std::u16string>> ParseSources(std::string_view body, std::size_t count,
                                                        SideFileEncoding encoding) {
  const ProfileText profile(body, kSourcesSection);
  if (!profile.hasSection()) return {};
  std::vector<std::optional<std::u16string>> sources(count);
  ForEachPosition(
      profile, count, [](const ProfileText::Key&, UnusableKey::Reason) {},
      [&](const ProfileText::Key& key, std::size_t position) {
        if (!key.value.empty()) sources[position] = ReadSource(key.value, encoding);
      });
  return sources;
}

SideFileLoad ParseTranslations(std::string_view content, std::vector<std::u16string>& stored,
                               const SourceAt& sourceAt) {
  SideFileLoad load;
  load.encoding = DetectEncoding(content);
  const std::string_view body = WithoutBom(content);
  const ValueEscapes escapes = DeclaredEscapes(body);
  const ProfileText profile(body, kSection);
  load.dataSection = profile.hasSection();

  // Gathered apart, so that a failure midway leaves `stored` as it was.
  std::vector<std::u16string> translations(stored.size());
  const auto reject = [&load](const ProfileText::Key& key, UnusableKey::Reason reason) {
    ++load.unusableKeyCount;
    if (load.unusableKeys.size() < SideFileLoad::kListedUnusableKeys) {
      load.unusableKeys.push_back({key.line, KeyText(key.name, load.encoding), reason});
    }
  };
  const std::vector<std::optional<std::u16string>> sources =
      sourceAt ? ParseSources(body, stored.size(), load.encoding) : std::vector<std::optional<std::u16string>>();
  ForEachPosition(profile, stored.size(), reject, [&](const ProfileText::Key& key, std::size_t position) {
    std::optional<std::u16string> stored = DecodeText(key.value, load.encoding);
    if (!stored) return reject(key, UnusableKey::Reason::NotUtf8);
    std::u16string translation = UnescapeValue(*stored, escapes);
    const bool madeForAnother = position < sources.size() && sources[position] && !translation.empty() &&
                                *sources[position] != sourceAt(position);
    if (madeForAnother) {
      load.mismatches.push_back({key.line, position, *sources[position], std::move(translation)});
      return;
    }
    ++load.usedKeys;
    translations[position] = std::move(translation);
  });
  load.kinds = ParseKinds(body, stored.size(), reject);
  load.toReview = ParseReview(body, stored.size(), reject);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (!translations[i].empty()) stored[i] = std::move(translations[i]);
  }
  return load;
}

// The content with the section "format" declaring `escapes`.
std::string WithEscapesDeclared(const std::string& content, ValueEscapes escapes) {
  const std::pair<std::string, std::string> marker{std::string(kEscapesKey), std::string(EscapesName(escapes))};
  return ProfileText(content, kFormatSection).withValues({&marker, 1});
}

using Entries = std::vector<std::pair<std::string, std::string>>;
// Whether a key line of a positional section that is given no value keeps the one it has.
using Keep = std::function<bool(const ProfileText::Key&, std::size_t position)>;

// The content with the section `name` holding `entries`, for `count` literals. Positions the
// section has that are given no value are emptied, unless `keep` says otherwise; a content without
// the section that is given nothing is left as it is.
std::string WithSection(std::string content, std::string_view name, const Entries& entries, std::size_t count,
                        const Keep& keep) {
  const ProfileText profile(content, name);
  if (entries.empty() && !profile.hasSection()) return content;
  const ProfileText::Rewrite emptied = [&](const ProfileText::Key& key) -> std::optional<std::string> {
    const std::optional<std::size_t> position = Position(key.name);
    if (!position || *position >= count || key.value.empty() || keep(key, *position)) return std::nullopt;
    return std::string();
  };
  return profile.withValues(entries, emptied);
}

// The content with the section "kinds" holding `kinds`, for `count` literals.
std::string WithKinds(std::string content, std::span<const std::optional<Kind>> kinds, std::size_t count) {
  Entries entries;
  for (std::size_t i = 0; i < kinds.size() && i < count; ++i) {
    if (kinds[i]) entries.emplace_back(std::to_string(i), KindName(*kinds[i]));
  }
  // A value that names no kind is the user's to mend: it is told on reading and kept.
  return WithSection(std::move(content), kKindsSection, entries, count,
                     [](const ProfileText::Key& key, std::size_t) { return !KindNamed(key.value); });
}

// The value of each position's first line in the section, where it has one.
std::vector<std::optional<std::string_view>> StoredValues(const ProfileText& profile, std::size_t count) {
  std::vector<std::optional<std::string_view>> stored(count);
  ForEachPosition(
      profile, count, [](const ProfileText::Key&, UnusableKey::Reason) {},
      [&stored](const ProfileText::Key& key, std::size_t position) { stored[position] = key.value; });
  return stored;
}

// Whether the file's values read in `encoding` as they were written: ASCII reads the same in both.
bool ReadsAsWritten(std::string_view existing, SideFileEncoding encoding) {
  const bool utf8 = encoding != SideFileEncoding::Windows1251;
  if (existing.starts_with(kUtf8Bom)) return utf8;
  switch (CheckUtf8(existing)) {
    case Utf8Check::Ascii: return true;
    case Utf8Check::MultiByte: return utf8;
    case Utf8Check::Invalid: break;
  }
  return !utf8;
}

// Whether the item's line is to be set: not when it already says the same (a save changes only
// what changed), nor when its value cannot be read and nothing replaces it (the reading told it,
// and the bytes are the user's to mend). A file in another encoding has every line set.
bool NeedsSetting(const std::optional<std::string_view>& stored, const std::u16string& translation,
                  SideFileEncoding storedIn, ValueEscapes declared) {
  if (!stored) return true;
  const std::optional<std::u16string> text = DecodeText(*stored, storedIn);
  if (!text) return !translation.empty();
  return UnescapeValue(*text, declared) != translation;
}

// Untranslated positions whose stored translation was made for another text: their lines stay,
// for the user to see again, until the position is translated anew.
std::vector<bool> KeptMismatches(const StoredUnits& units,
                                 const std::vector<std::optional<std::string_view>>& storedData,
                                 const std::vector<std::optional<std::u16string>>& storedSources) {
  std::vector<bool> kept(units.translations.size(), false);
  if (units.sources.size() != units.translations.size() || storedSources.empty()) return kept;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    kept[i] = units.translations[i].empty() && storedData[i] && !storedData[i]->empty() && storedSources[i] &&
              *storedSources[i] != units.sources[i];
  }
  return kept;
}

std::string WithSources(std::string content, const StoredUnits& units, SideFileEncoding encoding,
                        const std::vector<std::optional<std::u16string>>& stored, const std::vector<bool>& kept) {
  const std::size_t count = units.translations.size();
  if (units.sources.size() != count) return content;
  Entries entries;
  for (std::size_t i = 0; i < count; ++i) {
    const bool same = i < stored.size() && stored[i] == units.sources[i];
    if (!units.translations[i].empty() && !same) {
      entries.emplace_back(std::to_string(i), StoredSource(units.sources[i], encoding));
    }
  }
  return WithSection(std::move(content), kSourcesSection, entries, count, [&](const ProfileText::Key&, std::size_t i) {
    return kept[i] || !units.translations[i].empty();
  });
}

std::string WithReview(std::string content, const StoredUnits& units, const std::vector<bool>& kept) {
  const std::size_t count = units.translations.size();
  std::vector<bool> needed(count, false);
  for (const std::size_t i : units.toReview) {
    if (i < count && !units.translations[i].empty()) needed[i] = true;
  }
  // One pass over the section, where asking it for each position would scan it each time.
  const std::vector<std::optional<std::string_view>> stored = StoredValues(ProfileText(content, kReviewSection), count);
  Entries entries;
  for (std::size_t i = 0; i < count; ++i) {
    if (needed[i] && stored[i] != kNeeded) entries.emplace_back(std::to_string(i), kNeeded);
  }
  // A value that names no state is the user's to mend: it is told on reading and kept.
  return WithSection(std::move(content), kReviewSection, entries, count, [&](const ProfileText::Key& key, std::size_t i) {
    return kept[i] || needed[i] || key.value != kNeeded;
  });
}

std::string UpdatedContent(std::string_view existing, const StoredUnits& units, SideFileEncoding encoding) {
  const std::span<const std::u16string> translations = units.translations;
  // A Windows-1251 file written in UTF-8 keeps every other line, in UTF-8 too.
  std::string converted;
  if (encoding != SideFileEncoding::Windows1251 && DetectEncoding(existing) == SideFileEncoding::Windows1251) {
    if (const std::optional<std::u16string> text = DecodeText(existing, SideFileEncoding::Windows1251)) {
      converted = EncodeText(*text, SideFileEncoding::Utf8);
    }
  }
  const std::string_view body = converted.empty() ? WithoutBom(existing) : std::string_view(converted);
  const ValueEscapes declared = DeclaredEscapes(body);
  const ValueEscapes written = WrittenEscapes(encoding);
  const ProfileText profile(body, kSection);
  const bool readable = ReadsAsWritten(existing, encoding);
  const std::vector<std::optional<std::string_view>> stored =
      readable ? StoredValues(profile, translations.size())
               : std::vector<std::optional<std::string_view>>(translations.size());
  const std::vector<std::optional<std::u16string>> storedSources =
      readable ? ParseSources(body, translations.size(), encoding) : std::vector<std::optional<std::u16string>>();
  const std::vector<bool> kept = KeptMismatches(units, stored, storedSources);
  Entries entries;
  for (std::size_t i = 0; i < translations.size(); ++i) {
    const std::u16string& translation = translations[i];
    if (kept[i] || !NeedsSetting(stored[i], translation, encoding, declared)) continue;
    entries.emplace_back(std::to_string(i), EncodeText(EscapeValue(translation, written), encoding));
  }
  // Values that stay (positions beyond the list, repeats) keep their meaning under the new escapes.
  ProfileText::Rewrite carryOver;
  if (declared != written) {
    carryOver = [&](const ProfileText::Key& key) -> std::optional<std::string> {
      if (!Position(key.name)) return std::nullopt;
      const std::optional<std::u16string> stored = DecodeText(key.value, encoding);
      if (!stored) return std::nullopt;
      return EncodeText(EscapeValue(UnescapeValue(*stored, declared), written), encoding);
    };
  }
  std::string updated = profile.withValues(entries, carryOver);
  if (declared != written) updated = WithEscapesDeclared(updated, written);
  updated = WithKinds(std::move(updated), units.kinds, translations.size());
  updated = WithSources(std::move(updated), units, encoding, storedSources, kept);
  updated = WithReview(std::move(updated), units, kept);
  if (encoding == SideFileEncoding::Utf8WithBom) updated.insert(0, kUtf8Bom);
  return updated;
}

Result<SideFileLoad> Read(const std::string& path, std::vector<std::u16string>& translations,
                          const SourceAt& sourceAt) {
  Result<std::vector<uint8_t>> content = ReadWholeFile(path, kMaxSideFileSize);
  if (!content) return content.error();
  return ParseTranslations(AsText(*content), translations, sourceAt);
}

Result<SideFileText> Content(const std::string& path, const StoredUnits& units, SideFileEncoding encoding) {
  Result<std::vector<uint8_t>> existing = ReadWholeFile(path, kMaxSideFileSize);
  if (!existing && existing.error().code != ENOENT) {
    return WriteError(path, existing.error().detail, existing.error().code);
  }
  const std::string_view before = existing ? AsText(*existing) : std::string_view();
  std::string content = UpdatedContent(before, units, encoding);
  const bool unchanged = existing && content == before;
  return SideFileText{std::move(content), unchanged};
}

Result<SideFileText> KindsContent(const std::string& path, const StoredUnits& units, SideFileEncoding encoding) {
  Result<std::vector<uint8_t>> existing = ReadWholeFile(path, kMaxSideFileSize);
  if (!existing) return Content(path, units, encoding);
  const std::string_view content = AsText(*existing);
  std::string updated = WithKinds(std::string(WithoutBom(content)), units.kinds, units.translations.size());
  if (content.starts_with(kUtf8Bom)) updated.insert(0, kUtf8Bom);
  const bool unchanged = updated == content;
  return SideFileText{std::move(updated), unchanged};
}

Status Save(const std::string& path, const StoredUnits& units, SideFileEncoding encoding) {
  Result<SideFileText> text = Content(path, units, encoding);
  if (!text) return text.error();
  if (text->unchanged) return {};
  const std::string& content = text->content;
  Result<SaveMode> saved = SaveFile(path, {reinterpret_cast<const uint8_t*>(content.data()), content.size()});
  if (!saved) return saved.error();
  return {};
}
// Memory that runs out while writing ends the step with an error. The error is made before the
// step begins, so that telling it needs no memory; where even that fails, a message short enough
// to need none.
template <typename Step>
auto WithinMemory(const std::string& path, const Step& step) -> decltype(step()) {
  try {
    Error outOfMemory = WriteError(path, Reason(path, ENOMEM), ENOMEM);
    try {
      return step();
    } catch (const std::bad_alloc&) {
      return outOfMemory;  // moved: no memory needed
    }
  } catch (const std::bad_alloc&) {
    return Error{kOutOfMemory, {}, ENOMEM};
  }
}
}  // namespace

std::string SideFilePath(std::string_view classPath) {
  const std::size_t nameStart = classPath.rfind('/') + 1;  // npos + 1 is 0
  const std::size_t dot = classPath.rfind('.');
  const std::size_t stemEnd = dot != std::string_view::npos && dot >= nameStart ? dot : classPath.size();
  return std::string(classPath.substr(0, stemEnd)) + ".rus";
}

// Memory that runs out ends the step with an error. The error is made before the step begins, so
// that telling it needs no memory; where even that fails, a message short enough to need none.
Result<SideFileLoad> ReadTranslations(const std::string& sideFilePath, std::vector<std::u16string>& translations,
                                      const SourceAt& sourceAt) {
  try {
    Error outOfMemory{"Not enough memory to read " + sideFilePath, Reason(sideFilePath, ENOMEM), ENOMEM};
    try {
      return Read(sideFilePath, translations, sourceAt);
    } catch (const std::bad_alloc&) {
      return outOfMemory;  // moved: no memory needed
    }
  } catch (const std::bad_alloc&) {
    return Error{kOutOfMemory, {}, ENOMEM};
  }
}

Status SaveTranslations(const std::string& sideFilePath, const StoredUnits& units, SideFileEncoding encoding) {
  return WithinMemory(sideFilePath, [&]() -> Status { return Save(sideFilePath, units, encoding); });
}

Result<SideFileText> SideFileContent(const std::string& sideFilePath, const StoredUnits& units,
                                     SideFileEncoding encoding) {
  return WithinMemory(sideFilePath, [&]() -> Result<SideFileText> { return Content(sideFilePath, units, encoding); });
}

Result<SideFileText> SideFileKindsContent(const std::string& sideFilePath, const StoredUnits& units,
                                          SideFileEncoding encoding) {
  return WithinMemory(sideFilePath, [&]() -> Result<SideFileText> { return KindsContent(sideFilePath, units, encoding); });
}
