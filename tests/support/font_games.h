#pragma once

// The font games of support/font_games built into jars at test time: each a class, its glyphs
// drawn with QImage (a distinct mark per glyph, opaque black on clear) and, for the forms that
// keep them, the font file or the packed data. Needs FONT_GAMES_CLASSES and ZIP from the build.

#include <numeric>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>

#include "support/game_jar.h"

// The map the games with a map literal share, and the range the packed one spans.
inline const std::u16string kFontGameMap = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?";
inline constexpr char16_t kRangeFirst = 0x20, kRangeLast = 0x5A;

enum class FontForm { Row, Grid, ClassWidths, FontFile, PackedRange };

struct GlyphBox {
  int x, y, width, height;
};

// Glyph i: a bar down its left edge and the bits of i + 1 along its top.
inline void DrawGlyphMark(QImage& image, GlyphBox box, int i) {
  if (box.width == 0) return;
  for (int y = 0; y < box.height; ++y) image.setPixel(box.x, box.y + y, qRgba(0, 0, 0, 255));
  for (int bit = 0; bit + 1 < box.width; ++bit) {
    if ((i + 1) >> bit & 1) image.setPixel(box.x + 1 + bit, box.y, qRgba(0, 0, 0, 255));
  }
}

inline std::vector<uint8_t> GlyphSheet(int width, int height, const std::vector<GlyphBox>& boxes) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (std::size_t i = 0; i < boxes.size(); ++i) DrawGlyphMark(image, boxes[i], static_cast<int>(i));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  return {bytes.begin(), bytes.end()};
}

// Glyphs side by side, each as wide as its width.
inline std::vector<uint8_t> WidthSheet(const std::vector<int>& widths, int height) {
  std::vector<GlyphBox> boxes;
  int x = 0;
  for (const int width : widths) {
    boxes.push_back({x, 0, width, height});
    x += width;
  }
  return GlyphSheet(x, height, boxes);
}

// The widths of class c's array.
inline const std::vector<int> kClassWidths = {5, 5, 5, 5, 4, 4, 5, 5, 2, 4, 5, 4, 6, 5, 5, 5, 5, 5, 5, 4,
                                              5, 5, 6, 5, 4, 4, 5, 3, 5, 5, 5, 5, 5, 5, 5, 5, 2, 2, 2, 5};

inline std::vector<int> FontFileWidths() {
  std::vector<int> widths;
  for (std::size_t i = 0; i < kFontGameMap.size(); ++i) widths.push_back(3 + static_cast<int>(i % 4));
  return widths;
}

// One width per character of the range; '#', '$' and '%' have no glyph.
inline std::vector<int> RangeWidths() {
  std::vector<int> widths;
  for (char16_t c = kRangeFirst; c <= kRangeLast; ++c) widths.push_back(c >= u'#' && c <= u'%' ? 0 : 3 + c % 3);
  return widths;
}

inline void AppendU2(std::vector<uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<uint8_t>(value >> 8));
  bytes.push_back(static_cast<uint8_t>(value));
}

// The jar of the game of `form` in `dir`, with the files its class reads; its path.
inline std::string BuildFontGame(const TempDir& dir, FontForm form) {
  const std::string files = dir.file("font_game"), jar = dir.file("Font.jar");
  const std::string classes = FONT_GAMES_CLASSES;
  const char* cls = "a";
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  switch (form) {
    case FontForm::Row: {
      std::vector<GlyphBox> boxes;
      for (int i = 0; i < 40; ++i) boxes.push_back({i * 6, 0, 6, 8});
      entries.emplace_back("font.png", GlyphSheet(240, 8, boxes));
      break;
    }
    case FontForm::Grid: {
      cls = "b";
      std::vector<GlyphBox> boxes;
      for (int i = 0; i < 40; ++i) boxes.push_back({i % 10 * 8, i / 10 * 8, 8, 8});
      entries.emplace_back("grid.png", GlyphSheet(80, 32, boxes));
      break;
    }
    case FontForm::ClassWidths:
      cls = "c";
      entries.emplace_back("wide.png", WidthSheet(kClassWidths, 9));
      break;
    case FontForm::FontFile: {
      cls = "d";
      const std::vector<int> widths = FontFileWidths();
      std::vector<uint8_t> file{1};
      AppendU2(file, static_cast<int>(kFontGameMap.size()));
      for (const char16_t c : kFontGameMap) file.push_back(static_cast<uint8_t>(c));
      for (const int width : widths) file.push_back(static_cast<uint8_t>(width));
      const std::vector<uint8_t> png = WidthSheet(widths, 10);
      file.insert(file.end(), png.begin(), png.end());
      entries.emplace_back("f.fnt", file);
      break;
    }
    case FontForm::PackedRange: {
      cls = "e";
      const std::vector<int> widths = RangeWidths();
      std::vector<uint8_t> data;
      AppendU2(data, 5);
      data.insert(data.end(), {9, 8, 7, 6, 5});
      AppendU2(data, kRangeFirst);
      AppendU2(data, kRangeLast);
      for (const int width : widths) data.push_back(static_cast<uint8_t>(width));
      data.insert(data.end(), {0x0B, 0xAD, 0xF0, 0x0D, 42, 43});
      entries.emplace_back("data.bin", data);
      entries.emplace_back("glyphs.png", WidthSheet(widths, 7));
      break;
    }
  }
  RunShell("mkdir -p " + Quoted(files) + " && cp " + Quoted(classes + "/" + cls + ".class") + " " + Quoted(files));
  std::string names = std::string(cls) + ".class";
  for (const auto& [name, bytes] : entries) {
    WriteFileBytes(files + "/" + name, bytes);
    names += " " + name;
  }
  RunShell("cd " + Quoted(files) + " && zip -q -X " + Quoted(jar) + " " + names);
  return jar;
}

// What the game's own arithmetic cuts from its image for each of `characters`, one line each
// ("A:#...../#...../", "Д:none"), run on the JVM without a display.
inline std::vector<std::string> CutByGame(const std::string& jar, FontForm form, const std::string& characters) {
  const char* cls = form == FontForm::Row ? "a" : form == FontForm::Grid ? "b" : form == FontForm::ClassWidths ? "c"
                    : form == FontForm::FontFile ? "d" : "e";
  const std::string classes = FONT_GAMES_CLASSES;
  const ShellRun run = RunShell(std::string(JAVA) + " -Djava.awt.headless=true -Dfile.encoding=UTF-8 -Dsun.stdout.encoding=UTF-8 -cp " +
                                Quoted(jar + ":" + classes + "-stubs:" + classes) + " Cut " + cls + " " + Quoted(characters));
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(run.out.substr(start, end - start));
  }
  if (run.code != 0) lines.push_back("failed: " + run.out);
  return lines;
}
