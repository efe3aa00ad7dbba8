/*
 * Finds the game's texts kept in several languages, one file each, and writes a translation into
 * them the way the user chose. FindLanguageFiles first reads record resources for a language table
 * that names entries. It then groups resource names that differ only in a locale code, skipping a
 * group whose first file an earlier group starts with. Each group is marked parallel when all its
 * files list as many units. The choice is kept as JSON in the side folder. WriteLanguageFile turns
 * one translated file into the entries a save writes: either over another language's file, or
 * under a new name, with the language table grown by a record when one names the files.
 */
#include "document/language_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QLocale>
#include <QString>
#include <nlohmann/json.hpp>

#include "document/document.h"
#include "resource/language_table.h"
#include "resource/record_file.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {
// A leading slash is dropped before the lookup, so "/t/en.bin" finds "t/en.bin"; empty text and
// folder names name nothing.
std::optional<std::size_t> EntryNamedBy(const Jar& jar, std::u16string_view text) {
  std::string name = Utf16ToUtf8(text);
  if (name.starts_with('/')) name.erase(0, 1);
  if (name.empty() || name.ends_with('/')) return std::nullopt;
  return jar.find(name);
}

bool IsLanguage(const std::string& code) {
  // QLocale gives C for a code it does not know; lowering first lets "EN" count as English.
  const QLocale locale(QString::fromStdString(code).toLower());
  return locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage;
}

std::optional<LanguageFiles> FromTable(const Jar& jar, const DocumentPart& part,
                                       const std::map<std::string, const DocumentPart*>& byName) {
  const std::optional<std::size_t> entry = jar.find(part.name);
  // A missing entry is turned into a failed read, so both cases end in nothing found.
  Result<std::vector<uint8_t>> bytes = entry ? jar.read(*entry) : Result<std::vector<uint8_t>>(Error{});
  if (!bytes) return std::nullopt;
  const RecordFile file = FindRecordStrings(*bytes);
  const std::optional<LanguageTable> table =
      FindLanguageTable(*bytes, file, [&](std::u16string_view text) { return EntryNamedBy(jar, text).has_value(); });
  if (!table) return std::nullopt;
  LanguageFiles files;
  files.table = part.name;
  for (std::size_t record = 0; record < table->records; ++record) {
    const auto text = [&](std::optional<std::size_t> column) {
      // A column the table lacks reads as an empty string.
      return column ? file.strings[table->string(record, *column)].text : std::u16string();
    };
    // The name is taken as the jar stores it, so it matches part names even where the table writes
    // a leading slash.
    const std::string named = jar.entries()[*EntryNamedBy(jar, text(table->fileColumn))].name;
    // A table that names any file not among the document's parts is not used at all.
    if (!byName.count(named)) return std::nullopt;
    files.files.push_back({named, Utf16ToUtf8(text(table->codeColumn)), text(table->nameColumn)});
  }
  return files;
}

// A code edge is the start or end of the name, or one of the separators '.', '/', '_' and '-'.
bool IsCodeEdge(const std::string& name, std::size_t at) {
  return at == 0 || at >= name.size() || std::string_view("./_-").find(name[at]) != std::string_view::npos;
}

// Each way `name` may hold a locale code between separators: (prefix, code, suffix).
struct CodeInName {
  std::string prefix, code, suffix;
};
std::vector<CodeInName> CodesIn(const std::string& name) {
  std::vector<CodeInName> found;
  // Only the part after the last '/' is searched, so folder names never give codes.
  const std::size_t base = name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1;
  for (std::size_t start = base; start < name.size(); ++start) {
    // A code must start right after a separator or at the start of the base name.
    if (!IsCodeEdge(name, start == 0 ? 0 : start - 1) && start != base) continue;
    // For "t/lang_en.bin", the code "en" starts at 7 and ends at the '.' at 9, giving prefix
    // "t/lang_" and suffix ".bin".
    for (std::size_t length : {2, 3, 5}) {
      const std::size_t end = start + length;
      if (end > name.size() || !IsCodeEdge(name, end)) continue;
      const std::string code = name.substr(start, length);
      // "EN" as often as "en" in a file's name.
      std::u16string lower(code.begin(), code.end());
      // A code with no lowercase letters is lowered before the check, while mixed case is checked
      // as written; the code stored keeps its own case.
      const bool upper = std::all_of(lower.begin(), lower.end(), [](char16_t c) { return c < u'a' || c > u'z'; });
      if (upper) std::transform(lower.begin(), lower.end(), lower.begin(), [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; });
      if (!LooksLikeLocaleCode(lower)) continue;
      found.push_back({name.substr(0, start), code, name.substr(end)});
    }
  }
  return found;
}

std::vector<LanguageFiles> FromNames(std::span<const DocumentPart> parts) {
  std::map<std::pair<std::string, std::string>, LanguageFiles> groups;
  for (const DocumentPart& part : parts) {
    if (part.kind != PartKind::Resource) continue;
    for (const CodeInName& each : CodesIn(part.name)) {
      groups[{each.prefix, each.suffix}].files.push_back({part.name, each.code, {}});
    }
  }
  std::vector<LanguageFiles> found;
  // Groups are keyed by prefix and suffix, so "lang.en" and "lang.de" fall together under
  // ("lang.", "").
  for (auto& [form, files] : groups) {
    const bool languages = std::all_of(files.files.begin(), files.files.end(),
                                       [](const LanguageFile& file) { return IsLanguage(file.code); });
    // A group needs at least two files, and each code must be a language QLocale knows.
    if (files.files.size() >= 2 && languages) found.push_back(std::move(files));
  }
  return found;
}

std::string CodeLike(const std::string& like, const std::string& language) {
  // QLocale names a language with its territory, as "ru_RU" for "ru".
  std::string code = QLocale(QString::fromStdString(language)).name().toStdString();  // "ru_RU"
  const std::size_t separator = like.find_first_of("-_");
  // A code written without a separator stays bare: "en" with "pt-BR" gives "pt".
  if (separator == std::string::npos) {
    code = language.substr(0, language.find('-'));
  } else {
    // Otherwise the separator is written as `like` writes its own: "en-US" with "ru" gives
    // "ru-RU".
    code[code.find('_')] = like[separator];
  }
  // A code with no lowercase letters is matched in capitals: "EN_US" with "ru" gives "RU_RU".
  const bool upper = std::all_of(like.begin(), like.end(), [](char c) { return !std::islower(static_cast<unsigned char>(c)); });
  if (upper) std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  return code;
}

// `to` in the case `like` is written in: "russian", "Russian", "RUSSIAN".
QString InCaseOf(const QString& like, QString to) {
  if (like.isUpper()) return to.toUpper();
  to = to.toLower();
  if (!like.isEmpty() && like.front().isUpper() && !to.isEmpty()) to.front() = to.front().toUpper();
  return to;
}

}  // namespace

std::vector<LanguageFiles> FindLanguageFiles(const Jar& jar, std::span<const DocumentPart> parts) {
  std::map<std::string, const DocumentPart*> byName;
  for (const DocumentPart& part : parts) byName.emplace(part.name, &part);
  std::vector<LanguageFiles> found;
  for (const DocumentPart& part : parts) {
    if (part.kind != PartKind::Resource || part.resource.layout != LayoutName::Records) continue;
    if (std::optional<LanguageFiles> files = FromTable(jar, part, byName)) found.push_back(std::move(*files));
  }
  for (LanguageFiles& files : FromNames(parts)) {
    // A name group is dropped when an earlier group starts with the same entry, so a table's group
    // wins over the name group of the same files.
    const bool named = std::any_of(found.begin(), found.end(), [&](const LanguageFiles& other) {
      return other.files.front().entry == files.files.front().entry;
    });
    if (!named) found.push_back(std::move(files));
  }
  for (LanguageFiles& files : found) {
    // Each file of a group is a part: FromTable checks this for table groups, and name groups are
    // built from parts.
    const std::size_t units = byName.at(files.files.front().entry)->units.size();
    files.parallel = files.files.size() > 1 && std::all_of(files.files.begin(), files.files.end(),
                                 [&](const LanguageFile& file) { return byName.at(file.entry)->units.size() == units; });
  }
  return found;
}

std::string DescribeChoice(const LanguageChoice& choice) {
  switch (choice.way) {
    case LanguageWay::InPlace: return "each language's file translated in place";
    case LanguageWay::Added: return "the translation added as a new language";
    case LanguageWay::Over: return "the translation written over the language " + choice.over;
  }
  return {};
}

std::string LanguageChoiceFile(const std::string& sideFolder) { return (fs::path(sideFolder) / "languages.json").string(); }

std::vector<uint8_t> LanguageChoiceContent(const LanguageChoice& choice) {
  nlohmann::json json;
  // ReadLanguageChoice reads back the same three words.
  json["way"] = choice.way == LanguageWay::Added ? "added" : choice.way == LanguageWay::Over ? "over" : "in place";
  if (choice.way == LanguageWay::Over) json["over"] = choice.over;
  const std::string text = json.dump(2) + "\n";
  return {text.begin(), text.end()};
}

Result<LanguageChoice> ReadLanguageChoice(const std::string& sideFolder) {
  const std::string path = LanguageChoiceFile(sideFolder);
  std::ifstream in(path, std::ios::binary);
  // No file kept means the usual in-place way.
  if (!in) return LanguageChoice{};
  // Parsing without exceptions turns bad JSON into a discarded value, which the object check below
  // rejects.
  const nlohmann::json json = nlohmann::json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
  const auto bad = [&] { return Error{path + ": not a choice of how the game's languages are translated.", {}}; };
  if (!json.is_object() || !json.contains("way") || !json["way"].is_string()) return bad();
  const std::string way = json["way"];
  if (way == "in place") return LanguageChoice{};
  if (way == "added") return LanguageChoice{LanguageWay::Added, {}};
  // "over" counts only together with a string naming the language written over.
  if (way == "over" && json.contains("over") && json["over"].is_string()) {
    return LanguageChoice{LanguageWay::Over, json["over"].get<std::string>()};
  }
  return bad();
}

std::string AddedEntryName(const Jar& jar, const LanguageFile& translated, const std::string& language) {
  const std::string& entry = translated.entry;
  const std::size_t base = entry.rfind('/') == std::string::npos ? 0 : entry.rfind('/') + 1;
  std::string name;
  // The last code in the name equal to the file's code is replaced, so "t/en.bin" with code "en"
  // and "ru" gives "t/ru.bin".
  for (const CodeInName& each : CodesIn(entry)) {
    if (each.code == translated.code) name = each.prefix + CodeLike(each.code, language) + each.suffix;
  }
  // With no code in the name, the English name of the file's language is replaced in the same
  // case, so "English.bin" with "ru" gives "Russian.bin".
  if (name.empty() && !translated.code.empty()) {
    const QLocale from(QString::fromStdString(translated.code).toLower());
    const QString english = QLocale::languageToString(from.language());
    const QString file = QString::fromStdString(entry.substr(base));
    const qsizetype at = file.indexOf(english, 0, Qt::CaseInsensitive);
    if (at >= 0) {
      const QString to = QLocale::languageToString(QLocale(QString::fromStdString(language)).language());
      name = entry.substr(0, base) +
             QString(file).replace(at, english.size(), InCaseOf(file.mid(at, english.size()), to)).toStdString();
    }
  }
  if (name.empty()) {
    const std::size_t dot = entry.rfind('.');
    // Otherwise the language goes before the extension: "t/text.bin" gives "t/text_ru.bin". A dot
    // that falls in the folder part is ignored, so "a.b/text" gives "a.b/text_ru".
    const std::size_t stem = dot == std::string::npos || dot < base ? entry.size() : dot;
    name = entry.substr(0, stem) + "_" + language + entry.substr(stem);
  }
  // An empty name means the jar already has that entry; WriteLanguageFile reports this to the
  // user.
  return jar.find(name) ? std::string() : name;
}

namespace {
Result<std::vector<uint8_t>> TableWithLanguage(const Jar& jar, std::span<const uint8_t> bytes, const LanguageFile& translated,
                                               const std::string& target, const std::string& language,
                                               const std::u16string& languageName) {
  const RecordFile file = FindRecordStrings(bytes);
  const auto names = [&](std::u16string_view text) { return EntryNamedBy(jar, text).has_value(); };
  // The table is found again in its bytes as they will be written, with its own translations in.
  const std::optional<LanguageTable> table = FindLanguageTable(bytes, file, names);
  if (!table) return Error{"The language table cannot take another language.", {}};
  for (std::size_t record = 0; record < table->records; ++record) {
    const std::u16string& path = file.strings[table->string(record, table->fileColumn)].text;
    // Only the record naming the translated entry is copied to make the new one.
    if (jar.entries()[*EntryNamedBy(jar, path)].name != translated.entry) continue;
    std::vector<std::u16string> strings;
    for (std::size_t column = 0; column < table->columns; ++column) {
      strings.push_back(file.strings[table->string(record, column)].text);
    }
    const std::u16string entry = *Utf8ToUtf16(translated.entry);
    const std::u16string added = *Utf8ToUtf16(target);
    std::u16string& named = strings[table->fileColumn];
    // Only the entry's last occurrence in the path is changed, so any prefix the table writes
    // stays: "/t/en.bin" becomes "/t/ru.bin".
    named.replace(named.rfind(entry), entry.size(), added);
    if (table->codeColumn) {
      const std::u16string& code = strings[*table->codeColumn];
      // The code is written the way the copied record writes its own, through CodeLike.
      strings[*table->codeColumn] = *Utf8ToUtf16(CodeLike(Utf16ToUtf8(code), language));
    }
    if (table->nameColumn) strings[*table->nameColumn] = languageName;
    return AddLanguageRecord(bytes, file, *table, record, strings);
  }
  return Error{"The language table no longer names " + translated.entry + ".", {}};
}
}  // namespace

Result<LanguageWrite> WriteLanguageFile(const Jar& jar, const LanguageFiles& files, const LanguageChoice& choice,
                                        const LanguageFile& translated, std::vector<uint8_t> bytes,
                                        std::span<const uint8_t> table, const std::string& language,
                                        const std::u16string& languageName) {
  LanguageWrite write;
  if (choice.way == LanguageWay::Over) {
    const auto over = std::find_if(files.files.begin(), files.files.end(),
                                   [&](const LanguageFile& file) { return file.code == choice.over; });
    // Writing over needs another file with that code; the translated file itself does not count.
    if (over == files.files.end() || over->entry == translated.entry) {
      return Error{"The translation of " + translated.entry + " cannot go over the language \"" + choice.over +
                       "\": the game has no other file of it.",
                   {}};
    }
    write.target = over->entry;
    // Writing over only replaces the other language's file; the table and the translated file keep
    // their bytes.
    write.replaced.emplace(write.target, std::move(bytes));
    return write;
  }
  write.target = AddedEntryName(jar, translated, language);
  if (write.target.empty()) {
    return Error{"The game has a file for " + language + " already beside " + translated.entry +
                     ": translate that file, or write the translation over it.",
                 {}};
  }
  write.added.emplace(write.target, std::move(bytes));
  // Files grouped by name have no table, so the new entry alone is enough for the game to find it.
  if (files.table.empty()) return write;
  Result<std::vector<uint8_t>> grown = TableWithLanguage(jar, table, translated, write.target, language, languageName);
  // The table's entry name goes first in the error, so the user sees which entry could not take
  // the record.
  if (!grown) return Error{files.table + ": " + grown.error().message, grown.error().detail};
  write.replaced.emplace(files.table, std::move(*grown));
  return write;
}

std::u16string NativeLanguageName(const std::string& language, std::u16string_view like) {
  const QString native = QLocale(QString::fromStdString(language)).nativeLanguageName();
  // The native name follows the case of `like`: "русский" becomes "Русский" after "English".
  return InCaseOf(QString::fromStdU16String(std::u16string(like)), native).toStdU16String();
}
