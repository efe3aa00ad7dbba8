/*
 * Surveys every entry of what is open: its role for a translator, how many units and translatable
 * texts it has, and why it cannot be written. For a jar, JarEntries walks the entries in the jar's
 * order. An entry that gave a document part is described from that part through OfPart. Any other
 * entry is classified by OfEntry, which reads its bytes again. Without a jar, the document's parts
 * are listed as they are. SurveyGame then totals the texts, and RoleName and EvidenceName give the
 * words shown to the user.
 */
#include "document/game_contents.h"

#include <algorithm>
#include <map>

#include "document/resource_part.h"
#include "resource/entry_content.h"

namespace {
// Counts only the units whose kind ForTranslation accepts, so technical and debug literals are
// left out of the texts.
std::size_t TextsOf(const DocumentPart& part) {
  return static_cast<std::size_t>(std::count_if(part.units.begin(), part.units.end(),
                                                [](const TextUnit& unit) { return ForTranslation(unit.kind()); }));
}

EntrySurvey OfPart(const DocumentPart& part) {
  // Every part starts as Classes, and a class part returns with just its counts.
  EntrySurvey entry{part.name, EntryRole::Classes, part.units.size(), TextsOf(part), std::nullopt, {}};
  if (part.isClass()) return entry;
  entry.role = part.readOnly() ? EntryRole::ReadOnlyText : EntryRole::Text;
  // The descriptor part carries no resource evidence, so its evidence stays empty.
  if (part.kind != PartKind::Descriptor) entry.evidence = part.resource.evidence;
  if (part.readOnly()) {
    // A read-only part always gets a reason, with a general one when the resource gave none.
    entry.reason = part.resource.readOnlyReason.empty() ? "its name cannot be a side file's" : part.resource.readOnlyReason;
  } else if (!part.resource.inPlaceReason.empty()) {
    // A writable part edited in place also gets a reason, naming why its texts must stay within
    // its bytes.
    entry.reason = "edited in place, each text within its bytes: " + part.resource.inPlaceReason;
  }
  return entry;
}

// Other and any unlisted value fall through to NoText, the same as content that could not be read.
EntryRole RoleOfContent(EntryContent content) {
  switch (content) {
    case EntryContent::Image: return EntryRole::Image;
    case EntryContent::Sound: return EntryRole::Sound;
    case EntryContent::Font: return EntryRole::Font;
    case EntryContent::Other: break;
  }
  return EntryRole::NoText;
}

// An entry that gave no part: a class without literals, or what its bytes are.
EntrySurvey OfEntry(const Jar& jar, std::size_t index, const std::map<std::string, std::string>& problems) {
  const JarEntry& entry = jar.entries()[index];
  EntrySurvey survey{entry.name, EntryRole::Other, 0, 0, std::nullopt, {}};
  // Folders and META-INF entries stay Other without being read; other non-class entries have their
  // bytes read to tell what they hold.
  if (entry.isClass) {
    survey.role = EntryRole::Classes;
  } else if (!entry.name.ends_with('/') && !entry.name.starts_with("META-INF/")) {
    const Result<std::vector<uint8_t>> bytes = jar.read(index);
    survey.role = bytes ? RoleOfContent(ContentOf(*bytes)) : EntryRole::NoText;
  }
  if (const auto problem = problems.find(entry.name); problem != problems.end()) survey.reason = problem->second;
  return survey;
}

std::vector<EntrySurvey> JarEntries(const Document& document, const Jar& jar) {
  std::map<std::string, const DocumentPart*> byName;
  // Emplace keeps the first part of a name, so a later part with the same name is never surveyed.
  for (const DocumentPart& part : document.parts()) byName.emplace(part.name, &part);
  std::map<std::string, std::string> problems;
  // Problems are keyed by class name, and emplace keeps only the first problem for each class.
  for (const OpenProblem& problem : document.problems()) problems.emplace(problem.className, problem.error.describe());
  std::vector<EntrySurvey> entries;
  for (std::size_t i = 0; i < jar.entries().size(); ++i) {
    const auto part = byName.find(jar.entries()[i].name);
    entries.push_back(part != byName.end() ? OfPart(*part->second) : OfEntry(jar, i, problems));
  }
  // The game's name, from its manifest and its JAD, is one part that no single entry holds.
  if (const auto descriptor = byName.find(std::string(kDescriptorPartName)); descriptor != byName.end()) {
    const auto manifest = std::find_if(entries.begin(), entries.end(),
                                       [](const EntrySurvey& entry) { return entry.name == kDescriptorPartName; });
    if (manifest == entries.end()) entries.push_back(OfPart(*descriptor->second));
  }
  return entries;
}
}  // namespace

std::string_view RoleName(EntryRole role) {
  switch (role) {
    case EntryRole::Classes: return "classes";
    case EntryRole::Text: return "text";
    case EntryRole::ReadOnlyText: return "read-only text";
    case EntryRole::NoText: return "binary without text";
    case EntryRole::Image: return "image";
    case EntryRole::Sound: return "sound";
    case EntryRole::Font: return "font";
    case EntryRole::Other: break;
  }
  return "other";
}

std::string_view EvidenceName(Evidence evidence) {
  switch (evidence) {
    case Evidence::Code: return "code";
    case Evidence::DataName: return "data name";
    case Evidence::Shape: break;
  }
  return "shape";
}

GameSurvey SurveyGame(const Document& document) {
  GameSurvey survey;
  if (const Jar* jar = document.game()) {
    survey.entries = JarEntries(document, *jar);
  } else {
    for (const DocumentPart& part : document.parts()) survey.entries.push_back(OfPart(part));
  }
  for (const EntrySurvey& entry : survey.entries) {
    survey.texts += entry.texts;
    // Every text counts as editable except those of read-only text entries.
    if (entry.role != EntryRole::ReadOnlyText) survey.editable += entry.texts;
  }
  return survey;
}
