#include "memory/tmx.h"

#include <QByteArray>
#include <QString>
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

Variant ReadVariant(QXmlStreamReader& xml) {
  Variant variant{VariantLanguage(xml.attributes()), {}};
  while (xml.readNextStartElement()) {
    if (xml.name() == u"seg") {
      variant.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdU16String();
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
      const std::string value = Utf8(xml.readElementText(QXmlStreamReader::IncludeChildElements));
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
  QXmlStreamReader xml(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                               static_cast<qsizetype>(bytes->size())));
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
