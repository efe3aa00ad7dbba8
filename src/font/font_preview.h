#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <QImage>

#include "base/result.h"
#include "font/bitmap_font.h"

class GameEntries;

// The screens a phone game is drawn for when its descriptor names none.
inline constexpr int kCommonScreenWidths[] = {128, 176, 240};

// The font's glyph image, as the game loads it (from its own entry, or from inside a font file).
Result<QImage> LoadGlyphImage(const GameEntries& game, const BitmapFont& font);

// The width of the game's screen as its JAD or manifest gives it (Nokia-MIDlet-Original-Display-Size
// and the like); the common widths when neither does.
std::vector<int> ScreenWidths(const GameEntries& game, const std::string& jarPath);

// `text` drawn glyph by glyph as the game cuts them from `glyphs`, at 1x and under it at 2x, on a
// grey ground; each width of `screens` marked by a blue line, a character the font lacks by a red box.
QImage RenderPreview(const BitmapFont& font, const QImage& glyphs, std::u16string_view text, std::span<const int> screens);
