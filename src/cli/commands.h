#pragma once

#include <span>
#include <string>

#include "base/result.h"
#include "document/document.h"

// For commands that show no kinds, or that work out each class's uses, which give its kinds too.
inline const OpenOptions kWithoutAnalysis{.sideFiles = {}, .progress = {}, .analyse = false, .visit = {}};

// Each command takes its own arguments and yields the process's exit code:
// 0 success, 1 a class or file that failed, 2 arguments that make no sense.
int RunCheck(std::span<const std::string> args);
int RunStrings(std::span<const std::string> args);
int RunApply(std::span<const std::string> args);
int RunCheckTranslations(std::span<const std::string> args);
int RunExport(std::span<const std::string> args);
int RunImport(std::span<const std::string> args);
int RunCarry(std::span<const std::string> args);
int RunMemory(std::span<const std::string> args);
int RunPretranslate(std::span<const std::string> args);
int RunSurvey(std::span<const std::string> args);
int RunLanguages(std::span<const std::string> args);
int RunFonts(std::span<const std::string> args);
int RunPreview(std::span<const std::string> args);
int RunFont(std::span<const std::string> args);
// Writes the class or jar at `sourcePath`, translated by the catalog alone, to `outPath`.
int ApplyCatalog(const std::string& sourcePath, const std::string& catalogPath, const std::string& outPath);

// Writes the translated class or game to `outPath` and nothing else: no side file, no other name.
Result<SaveReport> WriteTranslated(Document& document, const std::string& outPath);
// Why a key of a side file gives no translation, for a class of `literals` literals.
std::string WhyUnusable(const UnusableKey& key, std::size_t literals);

int UsageError(const std::string& problem);
// Tells why a class or file failed, the detail on a line of its own; yields the exit code 1.
int Failure(const Error& error);
// The texts the game keeps in several languages, a line each, then how their translation is written.
void PrintLanguageFiles(const Document& document);
// Tells on stderr what opening the document completed of saves cut short.
void TellRecovered(const Document& document);
// The same, and each class that could not be opened.
void TellOpenProblems(const Document& document);
