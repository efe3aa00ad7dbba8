#include "memory/tmx.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

#include "io/atomic_save.h"
#include "io/file_error.h"
#include "io/whole_file.h"

namespace {
// A memory of millions of entries stays well below.
constexpr uint64_t kMaxTmxSize = uint64_t{1} << 30;

// BCP 47's tag for a language that is not known: the games' texts are in whatever language their
// makers wrote, and the program is never told which. It is also the header's source language, so
// that any reader knows which variant is the source ("*all*" would leave it to guess).
constexpr const char* kSourceLanguage = "und";

// Far beyond any tool's inline markup or element; past them a file is taken as hostile (reading
// deeper markup by recursion would exhaust the stack, and the XML reader's duplicate check is
// quadratic in the attributes of an element).
constexpr int kMaxMarkupDepth = 1000;
constexpr std::size_t kMaxAttributes = 1000;

const QString kXmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// One <tuv>: its language as given, and its segment's characters.
struct Variant {
  std::string language;
  std::u16string text;
};

struct Unit {
  std::string game, place, id;
  std::vector<Variant> variants;
};

std::string Utf8(QStringView text) { return text.toString().toStdString(); }

// A variant's language: xml:lang from TMX 1.4 on, lang before.
std::string VariantLanguage(const QXmlStreamAttributes& attributes) {
  const QStringView language = attributes.value(kXmlNamespace, QStringLiteral("lang"));
  return Utf8(language.isEmpty() ? attributes.value(QStringLiteral("lang")) : language);
}

// The characters of the current element with its markup unwrapped, read without recursion; markup
// nested too deep stops the reader with an error at its line.
QString ReadUnwrappedText(QXmlStreamReader& xml) {
  QString text;
  int depth = 0;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::Characters:
      case QXmlStreamReader::EntityReference:
        text += xml.text();
        break;
      case QXmlStreamReader::StartElement:
        if (++depth > kMaxMarkupDepth) {
          xml.raiseError(QStringLiteral("inline markup nested deeper than %1 levels").arg(kMaxMarkupDepth));
          return {};
        }
        break;
      case QXmlStreamReader::EndElement:
        if (depth-- == 0) return text;
        break;
      default:
        break;
    }
  }
  return {};
}

Variant ReadVariant(QXmlStreamReader& xml) {
  Variant variant{VariantLanguage(xml.attributes()), {}};
  while (xml.readNextStartElement()) {
    if (xml.name() == u"seg") {
      variant.text = ReadUnwrappedText(xml).toStdU16String();
    } else {
      xml.skipCurrentElement();
    }
  }
  return variant;
}

Unit ReadUnit(QXmlStreamReader& xml) {
  Unit unit;
  unit.id = Utf8(xml.attributes().value(QStringLiteral("tuid")));
  while (xml.readNextStartElement()) {
    if (xml.name() == u"tuv") {
      unit.variants.push_back(ReadVariant(xml));
    } else if (xml.name() == u"prop") {
      const QString type = xml.attributes().value(QStringLiteral("type")).toString();
      const std::string value = Utf8(ReadUnwrappedText(xml));
      if (type == u"x-game") unit.game = value;
      if (type == u"x-place") unit.place = value;
    } else {
      xml.skipCurrentElement();
    }
  }
  return unit;
}

bool SameLanguage(std::string_view a, std::string_view b) { return NormalLanguageTag(a) == NormalLanguageTag(b); }

void AddUnit(const Unit& unit, const std::string& sourceLanguage, TmxContent& content) {
  if (unit.variants.size() < 2) {
    ++content.leftOut["unit without a translation"];
    return;
  }
  const auto source = std::find_if(unit.variants.begin(), unit.variants.end(),
                                   [&](const Variant& v) { return SameLanguage(v.language, sourceLanguage); });
  const Variant& original = source == unit.variants.end() ? unit.variants.front() : *source;
  for (const Variant& variant : unit.variants) {
    if (&variant == &original) continue;
    if (original.text.empty()) {
      ++content.leftOut["empty source text"];
    } else if (variant.text.empty()) {
      ++content.leftOut["empty translation"];
    } else if (variant.language.empty()) {
      ++content.leftOut["translation without a language"];
    } else {
      content.entries.push_back({original.text, variant.text, NormalLanguageTag(variant.language), unit.game,
                                 unit.place.empty() ? unit.id : unit.place});
    }
  }
}

void ReadBody(QXmlStreamReader& xml, const std::string& sourceLanguage, TmxContent& content) {
  while (xml.readNextStartElement()) {
    if (xml.name() == u"tu") {
      AddUnit(ReadUnit(xml), sourceLanguage, content);
    } else {
      xml.skipCurrentElement();
    }
  }
}

bool StartsAt(std::u16string_view text, std::size_t at, std::string_view ascii) {
  if (text.size() - at < ascii.size()) return false;
  return std::equal(ascii.begin(), ascii.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, char16_t b) { return char16_t(a) == b; });
}

bool StartsAt(std::string_view text, std::size_t at, std::string_view ascii) { return text.substr(at).starts_with(ascii); }

// The line where the first start tag with more attributes than allowed begins, or 0. Every '='
// outside quotes in a tag is one attribute; comments, CDATA, processing instructions and
// declarations (a DOCTYPE's internal subset included) are stepped over.
template <typename Text>
std::size_t LineOfCrowdedElement(Text xml) {
  std::size_t line = 1;
  std::size_t at = 0;
  const auto stepTo = [&](std::size_t stop) {
    stop = std::min(stop, xml.size());
    line += static_cast<std::size_t>(std::count(xml.begin() + static_cast<std::ptrdiff_t>(at),
                                                xml.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
    at = stop;
  };
  const auto skipPast = [&](std::string_view end) {
    std::size_t found = at;
    while (found < xml.size() && !StartsAt(xml, found, end)) ++found;
    stepTo(found + end.size());
  };
  while (at < xml.size()) {
    stepTo(std::min(xml.find('<', at), xml.size()));
    if (at == xml.size()) break;
    if (StartsAt(xml, at, "<!--")) {
      skipPast("-->");
    } else if (StartsAt(xml, at, "<![CDATA[")) {
      skipPast("]]>");
    } else if (StartsAt(xml, at, "<?")) {
      skipPast("?>");
    } else {
      const std::size_t tagLine = line;
      const bool declaration = StartsAt(xml, at, "<!");
      std::size_t equals = 0;
      int brackets = 0;
      typename Text::value_type quote = 0;
      std::size_t end = at + 1;
      for (; end < xml.size(); ++end) {
        const auto c = xml[end];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '[') {
          ++brackets;
        } else if (c == ']') {
          --brackets;
        } else if (c == '=') {
          ++equals;
        } else if (c == '>' && (!declaration || brackets <= 0)) {
          break;
        }
      }
      if (!declaration && equals > kMaxAttributes) return tagLine;
      stepTo(end + 1);
    }
  }
  return 0;
}

// Whether XML 1.0 can carry every character of the text.
bool XmlCanHold(std::u16string_view text) {
  return std::none_of(text.begin(), text.end(), [](char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
  });
}

bool XmlCanHold(const MemoryEntry& entry) {
  const auto holds = [](const std::string& text) { return XmlCanHold(QString::fromStdString(text).toStdU16String()); };
  return XmlCanHold(entry.source) && XmlCanHold(entry.translation) && holds(entry.game) && holds(entry.place) &&
         holds(entry.language);
}

// XML turns a carriage return written as it is into a line feed when it is read: it goes out as
// a character reference, which stays.
void WriteText(QXmlStreamWriter& xml, const QString& text) {
  qsizetype start = 0;
  for (qsizetype end; (end = text.indexOf(u'\r', start)) >= 0; start = end + 1) {
    xml.writeCharacters(text.mid(start, end - start));
    xml.writeEntityReference(QStringLiteral("#13"));
  }
  xml.writeCharacters(text.mid(start));
}

void WriteProperty(QXmlStreamWriter& xml, const char* type, const std::string& value) {
  if (value.empty()) return;
  xml.writeStartElement(QStringLiteral("prop"));
  xml.writeAttribute(QStringLiteral("type"), QString::fromLatin1(type));
  WriteText(xml, QString::fromStdString(value));
  xml.writeEndElement();
}

void WriteVariant(QXmlStreamWriter& xml, const std::string& language, const std::u16string& text) {
  xml.writeStartElement(QStringLiteral("tuv"));
  xml.writeAttribute(QStringLiteral("xml:lang"), QString::fromStdString(language));
  xml.writeStartElement(QStringLiteral("seg"));
  WriteText(xml, QString::fromStdU16String(text));
  xml.writeEndElement();
  xml.writeEndElement();
}
}  // namespace

Result<TmxContent> ReadTmx(const std::string& path) {
  Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxTmxSize);
  if (!bytes) return bytes.error();
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                                 static_cast<qsizetype>(bytes->size()));
  // A file in UTF-16 or UTF-32 is scanned for crowded elements in its characters, not its bytes.
  const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(data, u'<');
  const bool wide = encoding && *encoding != QStringConverter::Utf8;
  const QString decoded = wide ? QStringDecoder(*encoding).decode(data) : QString();
  const std::size_t crowdedLine = wide ? LineOfCrowdedElement(std::u16string_view(reinterpret_cast<const char16_t*>(decoded.utf16()),
                                                                              static_cast<std::size_t>(decoded.size())))
                                       : LineOfCrowdedElement(std::string_view(data.constData(), bytes->size()));
  if (crowdedLine != 0) {
    return FileError("Unable to read the TMX file " + path, path + ":" + std::to_string(crowdedLine),
                     "an element with more than " + std::to_string(kMaxAttributes) + " attributes");
  }
  QXmlStreamReader xml;
  if (wide) {
    xml.addData(decoded);
  } else {
    xml.addData(data);
  }
  const auto refused = [&](const std::string& reason) {
    return FileError("Unable to read the TMX file " + path, path + ":" + std::to_string(xml.lineNumber()), reason);
  };
  TmxContent content;
  if (!xml.readNextStartElement()) return refused(xml.hasError() ? Utf8(xml.errorString()) : "no XML element in it");
  if (xml.name() != u"tmx") return refused("not a TMX file: its root element is <" + Utf8(xml.name()) + ">");
  std::string sourceLanguage;
  while (xml.readNextStartElement()) {
    if (xml.name() == u"header") {
      sourceLanguage = Utf8(xml.attributes().value(QStringLiteral("srclang")));
      xml.skipCurrentElement();
    } else if (xml.name() == u"body") {
      ReadBody(xml, sourceLanguage, content);
    } else {
      xml.skipCurrentElement();
    }
  }
  // Whatever follows the root must be well-formed too.
  while (!xml.atEnd()) xml.readNext();
  if (xml.hasError()) return refused(Utf8(xml.errorString()));
  return content;
}

Result<TmxWritten> WriteTmx(const std::string& path, std::span<const MemoryEntry> entries) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(1);
  xml.writeStartDocument();
  xml.writeDTD(QStringLiteral("<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">"));
  xml.writeStartElement(QStringLiteral("tmx"));
  xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4"));
  xml.writeEmptyElement(QStringLiteral("header"));
  xml.writeAttribute(QStringLiteral("creationtool"), QStringLiteral("Verdalune"));
  xml.writeAttribute(QStringLiteral("creationtoolversion"), QStringLiteral(VERDALUNE_VERSION));
  xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
  xml.writeAttribute(QStringLiteral("segtype"), QStringLiteral("sentence"));
  xml.writeAttribute(QStringLiteral("adminlang"), QStringLiteral("en"));
  xml.writeAttribute(QStringLiteral("srclang"), QString::fromLatin1(kSourceLanguage));
  xml.writeAttribute(QStringLiteral("o-tmf"), QStringLiteral("Verdalune"));
  xml.writeStartElement(QStringLiteral("body"));
  TmxWritten written;
  for (const MemoryEntry& entry : entries) {
    if (!XmlCanHold(entry)) {
      ++written.leftOut;
      continue;
    }
    xml.writeStartElement(QStringLiteral("tu"));
    WriteProperty(xml, "x-game", entry.game);
    WriteProperty(xml, "x-place", entry.place);
    WriteVariant(xml, kSourceLanguage, entry.source);
    WriteVariant(xml, entry.language, entry.translation);
    xml.writeEndElement();
    ++written.entries;
  }
  xml.writeEndDocument();
  Result<SaveMode> saved =
      SaveFile(path, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
  if (!saved) return saved.error();
  return written;
}
