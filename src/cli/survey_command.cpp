/*
 * Surveys one game and prints, for each entry, its name, role, unit and translatable-text counts,
 * the evidence for its role and any reason, followed by the game's language files and how many of
 * its text strings can be edited. RunSurvey takes the language option first, then an optional
 * --json flag, and then requires exactly one path. It opens the document in the chosen language,
 * reports anything recovered while opening it, and passes the survey to one of two printers.
 * PrintLines writes tab-separated lines and PrintJson writes one indented JSON object.
 */
#include <algorithm>
#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/language_option.h"
#include "document/game_contents.h"
#include "text/utf8.h"

namespace {
// An entry's name stands alone on its line's first column; whatever could break the line is escaped.
std::string Column(std::string_view text) {
  // Tab, newline, carriage return and backslash become two-character escapes, so "a<tab>b" prints
  // as a\tb. The backslash is escaped too, so an escape in the output cannot be confused with a
  // real backslash followed by a letter.
  std::string out;
  for (const char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '\\') {
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// Singular only for exactly one, so 0 gives "0 units" and 2 gives "2 units".
std::string Units(std::size_t count) { return std::to_string(count) + (count == 1 ? " unit" : " units"); }

void PrintLines(const GameSurvey& survey, const Document& document) {
  for (const EntrySurvey& entry : survey.entries) {
    std::cout << Column(entry.name) << '\t' << RoleName(entry.role);
    // Entries with no units get no count field, so a line can have from two to five tab-separated
    // fields.
    if (entry.units > 0) std::cout << '\t' << Units(entry.units) << " (" << entry.texts << " to translate)";
    if (entry.evidence) std::cout << "\tfound by " << EvidenceName(*entry.evidence);
    if (!entry.reason.empty()) std::cout << '\t' << Column(entry.reason);
    std::cout << '\n';
  }
  if (!document.languageFiles().empty()) PrintLanguageFiles(document);
  std::cout << "reach: " << survey.editable << " of " << survey.texts << " text strings editable\n";
}

nlohmann::json LanguagesJson(const Document& document) {
  nlohmann::json sets = nlohmann::json::array();
  for (const LanguageFiles& files : document.languageFiles()) {
    nlohmann::json each = {{"table", files.table}, {"parallel", files.parallel}, {"files", nlohmann::json::array()}};
    for (const LanguageFile& file : files.files) {
      each["files"].push_back({{"entry", file.entry}, {"code", file.code}, {"name", Utf16ToUtf8(file.name)}});
    }
    sets.push_back(std::move(each));
  }
  return sets;
}

void PrintJson(const GameSurvey& survey, const Document& document) {
  nlohmann::json entries = nlohmann::json::array();
  for (const EntrySurvey& entry : survey.entries) {
    nlohmann::json each = {{"name", entry.name}, {"role", RoleName(entry.role)}, {"units", entry.units},
                           {"texts", entry.texts}};
    // A missing evidence is written as JSON null, while an empty reason leaves the key out
    // altogether.
    each["evidence"] = entry.evidence ? nlohmann::json(EvidenceName(*entry.evidence)) : nlohmann::json();
    if (!entry.reason.empty()) each["reason"] = entry.reason;
    entries.push_back(std::move(each));
  }
  const nlohmann::json json = {{"entries", std::move(entries)},
                               {"languages", LanguagesJson(document)},
                               {"translated", DescribeChoice(document.languageChoice())},
                               {"reach", {{"editable", survey.editable}, {"texts", survey.texts}}}};
  // The replace handler substitutes invalid UTF-8 in names or reasons instead of letting dump
  // throw.
  std::cout << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}
}  // namespace

int RunSurvey(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  std::vector<std::string> rest = taken->rest;
  const bool asJson = TakeFlag(rest, "--json");
  // A lone argument that starts with "--" is an unrecognised flag, not a path.
  if (rest.size() != 1 || rest[0].starts_with("--")) return UsageError("survey needs exactly one jar, folder or class file");
  const Result<std::unique_ptr<Document>> opened = Document::Open(rest[0], {.language = taken->language});
  if (!opened) return Failure(opened.error());
  TellRecovered(**opened);
  const GameSurvey survey = SurveyGame(**opened);
  asJson ? PrintJson(survey, **opened) : PrintLines(survey, **opened);
  return 0;
}
