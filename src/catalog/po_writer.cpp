#include "catalog/po_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "catalog/po_header.h"
#include "catalog/po_library.h"
#include "text/utf8.h"

namespace {
bool IsOneLine(std::string_view text) {
  return PoCatalogCanCarry(text) && std::ranges::none_of(text, [](char c) { return c == '\r' || c == '\n'; });
}

// Comments are lines of the file itself, not escaped strings; the parser joins the next line to
// one that ends in a backslash.
bool IsCommentLine(std::string_view text) { return IsOneLine(text) && !text.ends_with('\\'); }

// Whether digits after a reference's last colon read back as the same text: the parser takes
// them for a line number ("a.class:12"), and "012" would come back as "12".
bool HasPlainLineNumber(std::string_view text) {
  const std::string_view digits = text.substr(text.rfind(':') + 1);
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return true;
  return digits.size() <= 9 && (digits.size() == 1 || digits.front() != '0');
}

// The parser splits references at white space, and joins "a :12" and "a: 12" into file "a" with
// line 12: a colon may stand inside a reference only.
bool IsReference(std::string_view text) {
  return !text.empty() && IsCommentLine(text) && text.find_first_of(" \t") == std::string_view::npos &&
         !text.starts_with(':') && !text.ends_with(':') && HasPlainLineNumber(text);
}

bool IsKnownFormat(const std::string& name) {
  for (const char* const* known = po_format_list(); *known != nullptr; ++known)
    if (name == *known) return true;
  return false;
}

// Why `message` cannot be written as it is, or empty when it can.
std::string Unfit(const CatalogMessage& message) {
  if (!PoCatalogCanCarry(message.context)) return "its context is not UTF-8 text without U+0000 and U+0004";
  if (!PoCatalogCanCarry(message.source)) return "its text holds U+0000 or U+0004 or is not well-formed UTF-8";
  if (!PoCatalogCanCarry(message.translation)) return "its translation holds U+0000 or U+0004 or is not well-formed UTF-8";
  if (!std::ranges::all_of(message.extractedComments, IsCommentLine))
    return "a comment is not one line of UTF-8 text, or ends in a backslash";
  if (!std::ranges::all_of(message.references, IsReference))
    return "a reference does not read back as written (white space, a colon or backslash at an end, a line "
           "number with leading zeros)";
  if (!std::ranges::all_of(message.formats, IsKnownFormat)) return "a format is none that gettext knows";
  return {};
}

std::string UnfitHeader(const CatalogHeader& header) {
  for (const std::string* field : {&header.projectIdVersion, &header.creationDate, &header.revisionDate,
                                   &header.lastTranslator, &header.languageTeam, &header.language})
    if (!IsOneLine(*field)) return "a header field is not one line of UTF-8 text";
  if (!std::ranges::all_of(header.comments, IsCommentLine))
    return "a header comment is not one line of UTF-8 text, or ends in a backslash";
  return {};
}

// gettext tells messages apart by context and text together: a context may name many texts.
Status CheckMessages(std::span<const CatalogMessage> messages) {
  std::set<std::pair<std::string_view, std::string_view>> names;
  for (const CatalogMessage& message : messages) {
    if (std::string why = Unfit(message); !why.empty())
      return Error{"Message \"" + message.context + "\" cannot go into a PO catalog", why};
    if (!names.emplace(message.context, message.source).second)
      return Error{"Message \"" + message.context + "\" cannot go into a PO catalog",
                   "another message has the same context and text"};
  }
  return {};
}

po_message_t MakeHeaderMessage(const CatalogHeader& header) {
  const PoHeaderEntry entry = MakePoHeader(header);
  po_message_t message = po_message_create();
  po_message_set_msgid(message, "");
  po_message_set_msgstr(message, entry.text.c_str());
  po_message_set_comments(message, JoinPoLines(header.comments).c_str());
  po_message_set_fuzzy(message, entry.hasPlaceholders);
  return message;
}

po_message_t MakeMessage(const CatalogMessage& source) {
  po_message_t message = po_message_create();
  po_message_set_msgctxt(message, source.context.c_str());
  po_message_set_msgid(message, source.source.c_str());
  po_message_set_msgstr(message, source.translation.c_str());
  po_message_set_extracted_comments(message, JoinPoLines(source.extractedComments).c_str());
  for (const std::string& reference : source.references)
    po_message_add_filepos(message, reference.c_str(), static_cast<std::size_t>(-1));
  po_message_set_fuzzy(message, source.fuzzy);
  for (const std::string& format : source.formats) po_message_set_format(message, format.c_str(), 1);
  return message;
}

PoFile BuildFile(std::span<const CatalogMessage> messages, const CatalogHeader& header) {
  PoFile file(po_file_create());
  const PoIterator at(po_message_iterator(file.get(), nullptr));
  po_message_insert(at.get(), MakeHeaderMessage(header));
  for (const CatalogMessage& message : messages) po_message_insert(at.get(), MakeMessage(message));
  return file;
}

// The library goes on with no output at all when it cannot open the file it was given.
Status CheckWritable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    return Error{"Cannot make room for the catalog in memory", path + ": " + std::strerror(code), code};
  }
  ::close(fd);
  return {};
}
}  // namespace

bool PoCatalogCanCarry(std::string_view text) {
  return std::ranges::none_of(text, [](char c) { return c == '\0' || c == '\4'; }) &&
         FindInvalidUtf8(text) == std::string_view::npos;
}

Result<std::string> WritePoCatalog(std::span<const CatalogMessage> messages, const CatalogHeader& header) {
  if (std::string why = UnfitHeader(header); !why.empty()) return Error{"The catalog's header cannot be written", why};
  if (Status checked = CheckMessages(messages); !checked) return checked.error();

  const PoFile file = BuildFile(messages, header);
  Result<MemoryFile> output = MemoryFile::Create();
  if (!output) return output.error();
  const std::string path = output->path();
  if (Status writable = CheckWritable(path); !writable) return writable.error();
  {
    PoLibraryCall call;
    po_file_write(file.get(), path.c_str(), call.handler());
    if (call.firstError()) return Error{"Cannot write the catalog", call.firstError()->text};
  }
  return output->readAll();
}
