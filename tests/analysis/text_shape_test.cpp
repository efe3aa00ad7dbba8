/*
 * Table-driven check of ShapeOf, which sorts a UTF-16 literal into one text shape.
 */
#include <gtest/gtest.h>

#include "analysis/text_shape.h"
#include "text/utf8.h"

namespace {
// One input text and the shape it must be given.
struct ShapeCase {
  std::u16string text;
  TextShape shape;
};

// Lets gtest print a failing parameter as quoted UTF-8 instead of raw 16-bit units.
void PrintTo(const ShapeCase& row, std::ostream* out) { *out << '"' << Utf16ToUtf8(row.text) << '"'; }

class Shapes : public testing::TestWithParam<ShapeCase> {};

// Compares shape names rather than enum values, so a mismatch prints readable names.
TEST_P(Shapes, TextHasItsShape) { EXPECT_EQ(ShapeName(ShapeOf(GetParam().text)), ShapeName(GetParam().shape)); }

// The rows mark borders between shapes. A lone "sms:" is Plain, while "sms:+123456" is a Url. The
// escaped text joined by an underscore is Plain, while the same kind of script split by a space is
// Words. "abcdefg" is Plain, while a longer run of letters and punctuation is a CharacterMap.
// "$ref" is Plain, while "playerName" is an Identifier. "1.0.3" is Symbols, while "v1.0" is Plain.
INSTANTIATE_TEST_SUITE_P(
    Table, Shapes,
    testing::Values(
        // A word, in any script and with any punctuation, is plain.
        ShapeCase{u"English", TextShape::Plain}, ShapeCase{u"Menu", TextShape::Plain},
        ShapeCase{u"OK", TextShape::Plain},
        ShapeCase{u"Loading...", TextShape::Plain}, ShapeCase{u"Hello.", TextShape::Plain},
        ShapeCase{u"Level 1", TextShape::Plain}, ShapeCase{u"e-mail", TextShape::Plain},
        ShapeCase{u"Quit? (y/n)", TextShape::Plain}, ShapeCase{u"%d pts", TextShape::Plain},
        // Several words, or any Chinese, Japanese or Korean, are written for a reader.
        ShapeCase{u"HIGH SCORES", TextShape::Words}, ShapeCase{u"Press 5 to go on", TextShape::Words},
        ShapeCase{u"获得金钱 ", TextShape::Words}, ShapeCase{u"ゲーム", TextShape::Words},
        ShapeCase{u"Новая игра", TextShape::Words},
        ShapeCase{u"\u041d\u043e\u0432\u0430\u044f_\u0438\u0433\u0440\u0430", TextShape::Plain},
        ShapeCase{u"v1.0", TextShape::Plain}, ShapeCase{u"MIDlet-Name", TextShape::Plain},
        ShapeCase{u"Score:", TextShape::Plain},
        // Paths and file names.
        ShapeCase{u"/t0.png", TextShape::Path}, ShapeCase{u"/lang/en", TextShape::Path},
        ShapeCase{u"img\\a", TextShape::Path}, ShapeCase{u"theme.MID", TextShape::Path},
        ShapeCase{u"level3.dat", TextShape::Path},
        // Locators and media types.
        ShapeCase{u"http://example.com/a?b=c", TextShape::Url}, ShapeCase{u"socket://host:80", TextShape::Url},
        ShapeCase{u"sms:+123456", TextShape::Url}, ShapeCase{u"sms:", TextShape::Plain},
        ShapeCase{u"audio/x-wav", TextShape::MimeType}, ShapeCase{u"audio/midi", TextShape::MimeType},
        ShapeCase{u"text/plain;charset=UTF-8", TextShape::MimeType},
        // Names the game looks things up by.
        ShapeCase{u"javax.microedition.lcdui.Graphics", TextShape::DottedName},
        ShapeCase{u"frase.d1", TextShape::DottedName}, ShapeCase{u"microedition.platform", TextShape::DottedName},
        ShapeCase{u"hi_score", TextShape::Identifier}, ShapeCase{u"lvl2", TextShape::Identifier},
        ShapeCase{u"playerName", TextShape::Identifier}, ShapeCase{u"$ref", TextShape::Plain},
        // No letters, or a font's character order.
        ShapeCase{u"25", TextShape::Symbols}, ShapeCase{u" / ", TextShape::Symbols},
        ShapeCase{u"1.0.3", TextShape::Symbols},
        ShapeCase{u"ABCDEFGHIJKLMNOPQRSTUVWXYZ.,!?", TextShape::CharacterMap},
        ShapeCase{u" !\"#$%&'()*+", TextShape::CharacterMap},
        ShapeCase{u"\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437", TextShape::CharacterMap},
        ShapeCase{u"abcdefg", TextShape::Plain}));
}  // namespace
