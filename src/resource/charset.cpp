/*
 * Maps Java charset names to iconv names and converts between bytes and UTF-16 through iconv.
 * Names are normalised by AliasKey and looked up in a table that Aliases builds once. DecodeText
 * and EncodeText open a converter to or from little-endian UTF-16, run Convert over the whole
 * input and pack or unpack the 16-bit units by hand. When encoding fails, CharactersMissingFrom
 * converts each character alone to name those that fail. DetectCharset takes UTF-8 when the bytes
 * are valid in it, else asks uchardet and maps its answer through the same table, falling back to
 * ISO-8859-1.
 */
#include "resource/charset.h"

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unordered_map>

#include "text/utf8.h"

namespace {

// Aliases with case, '-' and '_' dropped, so "ISO8859_1", "iso-8859-1" and "ISO_8859-1" meet.
// Detectors name charsets by the same registered names, so their answers go through here too.
const std::unordered_map<std::string, std::string>& Aliases() {
  // Built on the first call and shared by every later one.
  static const std::unordered_map<std::string, std::string> aliases = [] {
    std::unordered_map<std::string, std::string> table = {
        {"iso88591", "ISO-8859-1"}, {"88591", "ISO-8859-1"},  {"latin1", "ISO-8859-1"},
        {"l1", "ISO-8859-1"},       {"cp819", "ISO-8859-1"},  {"isolatin1", "ISO-8859-1"},
        {"utf8", "UTF-8"},          {"usascii", "ASCII"},     {"ascii", "ASCII"},
        {"646", "ASCII"},           {"iso646us", "ASCII"},    {"gbk", "GBK"},
        {"cp936", "GBK"},           {"ms936", "GBK"},         {"gb2312", "GB2312"},
        {"euccn", "GB2312"},        {"gb18030", "GB18030"},   {"big5", "BIG5"},
        {"big5hkscs", "BIG5-HKSCS"}, {"sjis", "SHIFT_JIS"},   {"shiftjis", "SHIFT_JIS"},
        {"ms932", "CP932"},         {"cp932", "CP932"},       {"windows31j", "CP932"},
        {"eucjp", "EUC-JP"},        {"euckr", "EUC-KR"},      {"ms949", "CP949"},
        {"cp949", "CP949"},         {"euctw", "EUC-TW"},      {"koi8r", "KOI8-R"},
        {"koi8u", "KOI8-U"},        {"cp866", "CP866"},       {"ibm866", "CP866"},
        {"cp855", "CP855"},         {"ibm855", "CP855"},      {"cp437", "CP437"},
        {"ibm437", "CP437"},        {"cp850", "CP850"},       {"ibm850", "CP850"},
        {"tis620", "TIS-620"},      {"cp874", "CP874"},       {"ms874", "CP874"},
        {"windows874", "CP874"},    {"maccyrillic", "MAC-CYRILLIC"}, {"xmaccyrillic", "MAC-CYRILLIC"},
    };
    // Adds Windows pages 1250 to 1258 under "cp", "windows" and "ms": "Cp1252" keys as "cp1252"
    // and maps to "CP1252".
    for (int page = 1250; page <= 1258; ++page) {
      const std::string number = std::to_string(page);
      table["cp" + number] = table["windows" + number] = table["ms" + number] = "CP" + number;
    }
    // ISO-8859 parts under both "iso8859" and "8859"; part 1 is in the list above, and "8859-5"
    // keys as "88595".
    for (int part : {2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16}) {
      const std::string number = std::to_string(part);
      table["iso8859" + number] = table["8859" + number] = "ISO-8859-" + number;
    }
    return table;
  }();
  return aliases;
}

// Lower-cases ASCII letters only and drops '-' and '_': "ISO_8859-1" gives "iso88591"; other bytes
// pass as they are.
std::string AliasKey(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return key;
}

struct IconvCloser {
  void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

// UTF-16 in the byte order iconv is told, so that the units can be assembled by hand.
constexpr const char* kUnits = "UTF-16LE";

Converter OpenConverter(const std::string& to, const std::string& from) {
  const iconv_t handle = iconv_open(to.c_str(), from.c_str());
  // iconv_open signals failure with (iconv_t)-1, not null; this becomes an empty Converter so
  // callers can test it as a pointer.
  if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return Converter(handle);
}

// The whole input converted, or nothing when a byte sequence has no counterpart or is cut short.
std::optional<std::string> Convert(const Converter& converter, std::string_view input) {
  // Four bytes per input byte plus slack as a first size; the loop grows it when iconv runs out of
  // room.
  std::string output(input.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const auto handle = static_cast<iconv_t>(converter.get());
  // Resets the converter's shift state, since CharactersMissingFrom reuses one converter across
  // many calls.
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    // A call that does not fail has consumed all the input, which ends the loop.
    if (iconv(handle, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) continue;
    // Any error but a full output buffer, such as an invalid or cut-short sequence, fails the
    // whole conversion.
    if (errno != E2BIG) return std::nullopt;
    // The buffer is doubled and `out` re-pointed past what is already written, since resizing may
    // move the data.
    const std::size_t used = output.size() - outLeft;
    output.resize(output.size() * 2);
    out = output.data() + used;
    outLeft = output.size() - used;
  }
  output.resize(output.size() - outLeft);
  return output;
}

std::string AsUnitBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::u16string FromUnitBytes(std::string_view bytes) {
  // An odd final byte is dropped.
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return text;
}

// The character that begins at `i`: a surrogate pair, else one unit.
std::u16string_view CharacterAt(std::u16string_view text, std::size_t i) {
  // A high surrogate (D800–DBFF) followed by a low one (DC00–DFFF) forms one character; a lone
  // half is taken as a single unit.
  const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00 && text[i + 1] >= 0xDC00 &&
                    text[i + 1] < 0xE000;
  return text.substr(i, pair ? 2 : 1);
}

Error UnknownCharset(const std::string& charset) { return Error{"The charset " + charset + " is not known", {}}; }

std::string ListCharacters(std::u16string_view characters) {
  std::string list;
  for (std::size_t i = 0; i < characters.size();) {
    const std::u16string_view character = CharacterAt(characters, i);
    i += character.size();
    if (!list.empty()) list += ", ";
    const std::string utf8 = Utf16ToUtf8(character);
    // A lone surrogate has no UTF-8 form, so it is named in words.
    list += CheckUtf8(utf8) == Utf8Check::Invalid ? "a lone surrogate" : utf8;
  }
  return list;
}

}  // namespace

std::optional<std::string> CharsetFromJavaName(std::string_view javaName) {
  const auto found = Aliases().find(AliasKey(javaName));
  if (found == Aliases().end()) return std::nullopt;
  return found->second;
}

Result<std::u16string> DecodeText(std::string_view bytes, const std::string& charset) {
  const Converter converter = OpenConverter(kUnits, charset);
  if (!converter) return UnknownCharset(charset);
  const std::optional<std::string> units = Convert(converter, bytes);
  if (!units) return Error{"The text is not valid " + charset, {}};
  return FromUnitBytes(*units);
}

Result<std::string> EncodeText(std::u16string_view text, const std::string& charset) {
  const Converter converter = OpenConverter(charset, kUnits);
  if (!converter) return UnknownCharset(charset);
  std::optional<std::string> bytes = Convert(converter, AsUnitBytes(text));
  // iconv's failure gives no position, so each character is tried again alone to name those the
  // charset lacks.
  if (!bytes) return Error{charset + " has no " + ListCharacters(CharactersMissingFrom(text, charset)), {}};
  return std::move(*bytes);
}

std::u16string CharactersMissingFrom(std::u16string_view text, const std::string& charset) {
  const Converter converter = OpenConverter(charset, kUnits);
  std::u16string missing;
  for (std::size_t i = 0; i < text.size();) {
    const std::u16string_view character = CharacterAt(text, i);
    i += character.size();
    // A character already listed is skipped so each appears once.
    if (std::u16string_view(missing).find(character) != std::u16string_view::npos) continue;
    // When iconv cannot open the charset, every character counts as missing.
    if (!converter || !Convert(converter, AsUnitBytes(character))) missing += character;
  }
  return missing;
}

CharsetGuess DetectCharset(std::string_view bytes) {
  // Any bytes that are not invalid UTF-8, ASCII included, are taken as UTF-8 for certain.
  if (CheckUtf8(bytes) != Utf8Check::Invalid) return {"UTF-8", true};
  const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
  // uchardet_handle_data returns 0 on success; otherwise its answer is not used.
  const bool fed = uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) == 0;
  uchardet_data_end(detector.get());
  // uchardet's name goes through the alias table; a name the table lacks leaves no guess.
  const std::optional<std::string> named = fed ? CharsetFromJavaName(uchardet_get_charset(detector.get()))
                                               : std::nullopt;
  // A guess the bytes do not decode in could not even be shown; Latin-1 always can.
  if (!named || !DecodeText(bytes, *named)) return {"ISO-8859-1", false};
  return {*named, true};
}
