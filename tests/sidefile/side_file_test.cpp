/*
 * Tests the side file that holds a class's translations beside it. SideFilePath names the file.
 * ReadTranslations fills a vector of one translation per literal position from the [data] section
 * and reports the encoding found, the keys it could not use, kinds, review states and translations
 * whose recorded source no longer matches. SaveTranslations and SideFileContent write translations
 * back while keeping foreign lines byte for byte. Encoding detection, the classic and backslash
 * escapes, the [format] marker, error reports, memory bounds and failing allocations are checked
 * against exact file bytes, and tests that touch files work in a fresh folder from SideFileFolder.
 */
#include "sidefile/side_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <tuple>
#include <vector>
#include <string>

#include "allocation_meter.h"
#include "classfile/class_bytes.h"
#include "support/temp_dir.h"
#include "text/utf8.h"

namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;

using Encoding = SideFileEncoding;
using Reason = UnusableKey::Reason;

// Encodings are compared through these names so a failing EXPECT_EQ prints a readable value; the
// final return serves only values outside the enumerators.
std::string EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::Windows1251: return "Windows1251";
    case Encoding::Utf8: return "Utf8";
    case Encoding::Utf8WithBom: return "Utf8WithBom";
  }
  return "?";
}

struct PathRow {
  const char* name;
  std::string classPath;
  std::string sidePath;
};

void PrintTo(const PathRow& row, std::ostream* os) { *os << row.name; }

class SideFilePathTest : public testing::TestWithParam<PathRow> {};

TEST_P(SideFilePathTest, ReplacesTheExtension) {
  EXPECT_EQ(SideFilePath(GetParam().classPath), GetParam().sidePath);
}

// The part after the last dot of the last '/'-separated component becomes ".rus", or ".rus" is
// appended when that component has no dot. In "/g/x.y\\Main" the backslash is no separator, so the
// dot after x starts the extension and "y\\Main" goes with it. "/g/.class" and "/g/a." follow the
// same rule.
INSTANTIATE_TEST_SUITE_P(
    Rows, SideFilePathTest,
    testing::Values(PathRow{"Class", "/games/a/Main.class", "/games/a/Main.rus"},
                    PathRow{"Relative", "Main.class", "Main.rus"},
                    PathRow{"NoExtension", "/games/a/Main", "/games/a/Main.rus"},
                    PathRow{"DotInFolderOnly", "/games/v1.2/Main", "/games/v1.2/Main.rus"},
                    PathRow{"DotsInFolderAndName", "/games/v1.2/Main.class", "/games/v1.2/Main.rus"},
                    PathRow{"SeveralDots", "/g/a.b.class", "/g/a.b.rus"},
                    PathRow{"TrailingDot", "/g/a.", "/g/a.rus"},
                    PathRow{"DotFile", "/g/.class", "/g/.rus"},
                    PathRow{"BackslashIsPartOfTheName", "/g/x.y\\Main", "/g/x.rus"},
                    PathRow{"ColonIsPartOfTheName", "/g/c:Main", "/g/c:Main.rus"}),
    [](const auto& info) { return info.param.name; });

// Turns UTF-16 test texts into the UTF-8 bytes written into files.
std::string Utf8(std::u16string_view text) { return Utf16ToUtf8(text); }

// One translation per literal of a class, by position.
using Texts = std::vector<std::u16string>;

// A fresh folder per test with the side file's path in it; tests that are parameterised share the
// fixture, so the folder is named after the test's full name.
class SideFileFolder {
public:
  SideFileFolder() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised suite and test names contain '/', which would make nested paths, so each '/'
    // becomes '_'.
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // The process id keeps test processes running at once apart, and remove_all clears whatever an
    // earlier run left under the same name.
    dir = fs::temp_directory_path() / ("verdalune-sidefile-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    sidePath = (dir / "Main.rus").string();
  }
  ~SideFileFolder() { fs::remove_all(dir); }

  void writeSide(const std::string& content) const { WriteText(sidePath, content); }
  std::string readSide() const { return ReadText(sidePath); }
  // Counts the folder's entries, so a test can see that a save left nothing beside the side file.
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  fs::path dir;
  std::string sidePath;
};

// The side file read for a class of `count` untranslated literals.
struct Loaded {
  Result<SideFileLoad> result;
  Texts translations;
};

// ReadTranslations fills the vector it is given, so count fixes the positions: keys at or past it
// are beyond the list, and positions without a key stay empty.
Loaded Load(const std::string& path, std::size_t count) {
  Texts translations(count);
  Result<SideFileLoad> result = ReadTranslations(path, translations);
  return {std::move(result), std::move(translations)};
}

class SideFileTest : public testing::Test, protected SideFileFolder {
protected:
  Loaded load(std::size_t count) const { return Load(sidePath, count); }
  // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after a
  // failed save.
  void save(const std::vector<std::u16string>& translations, Encoding encoding = Encoding::Windows1251) const {
    const Status saved = SaveTranslations(sidePath, {.translations = Texts(translations)}, encoding);
    ASSERT_TRUE(saved.ok()) << saved.error().describe();
  }
};

TEST_F(SideFileTest, WritesOneEntryPerItemInWindows1251) {
  // Item 1's leading space is written as '_', its CR as '~' and its LF as a classic escape byte.
  // The empty items 0 and 2 still get "0=" and "2=" lines.
  save({u"", u" \u041F\u0440\u0438\r\n", u""});
  EXPECT_EQ(readSide(), "[data]\r\n0=\r\n1=_\xCF\xF0\xE8~\xB9\r\n2=\r\n");
}

TEST_F(SideFileTest, ManyItemsRoundTrip) {
  std::vector<std::u16string> saved;
  // Two of every three items are "t" plus a character from a 32-wide range that Windows-1251 can
  // encode; the others are empty.
  for (int i = 0; i < 40000; ++i) saved.push_back(i % 3 ? u"t" + std::u16string(1, static_cast<char16_t>(0x410 + i % 32)) : u"");
  save(saved);
  // The second save starts from the file the first one wrote and rewrites its 40000 lines in
  // place.
  save(saved);  // in place this time
  const Loaded loaded = load(saved.size());
  ASSERT_TRUE(loaded.result.ok()) << loaded.result.error().describe();
  EXPECT_EQ(loaded.translations, saved);
  // usedKeys counts the empty keys too, so all 40000 positions had a usable key.
  EXPECT_EQ(loaded.result->usedKeys, saved.size());
}

// Whatever the encoding, what was saved reads back, and the file says which encoding it is in.
class EncodingRoundTripTest : public testing::TestWithParam<Encoding>, protected SideFileFolder {};

TEST_P(EncodingRoundTripTest, ReadsBackWhatItWroteInTheSameEncoding) {
  const Encoding encoding = GetParam();
  // The values include line breaks, '=', ';', quotes, "[data]" and blanks only, none of which may
  // be read as file structure or be trimmed.
  std::vector<std::u16string> saved{u"\u041F\u0440\u0438", u"", u" two ", u"a\r\nb\rc\nd", std::u16string(5000, u'\u0430'),
                                    u"x=y;z", u"\"q\"", u"[data]", u"  "};
  // PreviewTest shows '~', '№', end '_' and characters outside the code page changing in
  // Windows-1251, so values like these are saved only in the two UTF-8 encodings.
  if (encoding != Encoding::Windows1251) {
    // Everything a user can type: the classic escapes as text, any script, broken surrogates.
    for (const std::u16string& typed : {u"\u2116 5"s, u"a~b"s, u"_x_"s, u"\u65E5\u672C"s, u"\xD83D\xDE00!"s,
                                        u"lone \xD83D"s, u"\xDE00"s, u"\\n \\s \\\\"s, u"\ttab\t"s, u"\uFEFF"s,
                                        u"a\0b"s}) {
      saved.push_back(typed);
    }
  }
  const Status written = SaveTranslations(sidePath, {.translations = Texts(saved)}, encoding);
  ASSERT_TRUE(written.ok()) << written.error().describe();
  const Loaded loaded = Load(sidePath, saved.size());
  ASSERT_TRUE(loaded.result.ok()) << loaded.result.error().describe();
  EXPECT_EQ(loaded.translations, saved);
  EXPECT_EQ(EncodingName(loaded.result->encoding), EncodingName(encoding));
  // Only Utf8WithBom starts the file with kBom.
  EXPECT_EQ(readSide().starts_with("\xEF\xBB\xBF"), encoding == Encoding::Utf8WithBom);
}

TEST_P(EncodingRoundTripTest, PlainAsciiKeepsItsEncoding) {
  const Encoding encoding = GetParam();
  const std::vector<std::u16string> saved{u"Hello", u"a_b"};
  ASSERT_TRUE(SaveTranslations(sidePath, {.translations = Texts(saved)}, encoding).ok());
  const Loaded loaded = Load(sidePath, saved.size());
  ASSERT_TRUE(loaded.result.ok());
  // ASCII values show no encoding in their bytes, yet the encoding comes back. The detection rows
  // show a kBom or a backslash marker doing this, and ASCII without either reading as
  // Windows-1251.
  EXPECT_EQ(EncodingName(loaded.result->encoding), EncodingName(encoding));
  EXPECT_EQ(loaded.translations, saved);
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingRoundTripTest,
                         testing::Values(Encoding::Windows1251, Encoding::Utf8, Encoding::Utf8WithBom),
                         [](const auto& info) { return EncodingName(info.param); });

struct DetectRow {
  const char* name;
  std::string content;
  Encoding encoding;
  std::u16string first;  // the first item's translation
};

void PrintTo(const DetectRow& row, std::ostream* os) { *os << row.name; }

class DetectEncodingTest : public testing::TestWithParam<DetectRow>, protected SideFileFolder {};

TEST_P(DetectEncodingTest, ReadsInTheEncodingOfTheFile) {
  const auto& row = GetParam();
  writeSide(row.content);
  const Loaded loaded = Load(sidePath, 1);
  ASSERT_TRUE(loaded.result.ok()) << loaded.result.error().describe();
  EXPECT_EQ(EncodingName(loaded.result->encoding), EncodingName(row.encoding));
  EXPECT_EQ(loaded.translations[0], row.first);
}

const std::string kBom = "\xEF\xBB\xBF";
const std::string kMarker = "[format]\r\nescapes=backslash\r\n";

// A file with kBom is UTF-8 with BOM even when it is ASCII only; without the marker it keeps the
// classic escapes, so '~' reads as CR and an end '_' as a space. Valid UTF-8 with non-ASCII bytes
// anywhere, a comment included, is UTF-8. ASCII alone is Windows-1251, where a backslash is plain
// text. escapes=backslash turns on backslash escapes wherever it stands, and '_' and '~' then stay
// as typed. One byte that breaks UTF-8, an encoded surrogate included, makes the whole file
// Windows-1251.
INSTANTIATE_TEST_SUITE_P(
    Rows, DetectEncodingTest,
    testing::Values(
        DetectRow{"Windows1251", "[data]\r\n0=\xCF\xF0\xE8\xB9_\r\n", Encoding::Windows1251, u"\u041F\u0440\u0438\n "},
        DetectRow{"Utf8WithBom", kBom + "[data]\r\n0=" + Utf8(u"\u041F\u0440\u0438\u2116_") + "\r\n", Encoding::Utf8WithBom,
                  u"\u041F\u0440\u0438\n "},
        DetectRow{"BomBeforeAsciiOnly", kBom + "[data]\r\n0=a~\r\n", Encoding::Utf8WithBom, u"a\r"},
        DetectRow{"Utf8WithoutBom", "[data]\r\n0=" + Utf8(u"\u65E5\u672C\u2116") + "\r\n", Encoding::Utf8, u"\u65E5\u672C\n"},
        DetectRow{"Utf8OnlyInAComment", "; " + Utf8(u"\u00E9") + "\r\n[data]\r\n0=x\r\n", Encoding::Utf8, u"x"},
        DetectRow{"AsciiOnlyIsWindows1251", "[data]\r\n0=_a\\n\r\n", Encoding::Windows1251, u" a\\n"},
        DetectRow{"AsciiWithMarkerIsUtf8", kMarker + "[data]\r\n0=_a\\n\\s\r\n", Encoding::Utf8, u"_a\n "},
        DetectRow{"MarkerSelectsBackslashEscapes", kBom + "[data]\r\n0=" + Utf8(u"\u2116~") + "\\r\r\n" + kMarker,
                  Encoding::Utf8WithBom, u"\u2116~\r"},
        DetectRow{"OtherMarkerValueIsClassic", "[format]\r\nescapes=tilde\r\n[data]\r\n0=a~\\n\r\n", Encoding::Windows1251,
                  u"a\r\\n"},
        DetectRow{"OneWindows1251ByteAmongUtf8", "[data]\r\n0=" + Utf8(u"\u041F") + "\xCF\r\n", Encoding::Windows1251,
                  u"\u0420\u045F\u041F"},
        DetectRow{"EncodedSurrogateIsNoUtf8", "[data]\r\n0=\xED\xA0\xBD\r\n", Encoding::Windows1251, u"\u043D\u00A0\u0405"},
        DetectRow{"CrOnlyLineEnds", "[data]\r0=a\r1=b\r", Encoding::Windows1251, u"a"},
        DetectRow{"EmptyFile", "", Encoding::Windows1251, u""},
        DetectRow{"BomOnly", kBom, Encoding::Utf8WithBom, u""}),
    [](const auto& info) { return info.param.name; });

struct ByteExactRow {
  const char* name;
  std::string content;
  std::size_t items;
};

void PrintTo(const ByteExactRow& row, std::ostream* os) { *os << row.name; }

class ByteExactTest : public testing::TestWithParam<ByteExactRow>, protected SideFileFolder {};

// A file read and saved again without a change is the same file, byte for byte.
TEST_P(ByteExactTest, SavingWhatWasReadKeepsEveryByte) {
  const auto& row = GetParam();
  writeSide(row.content);
  const Loaded loaded = Load(sidePath, row.items);
  ASSERT_TRUE(loaded.result.ok()) << loaded.result.error().describe();
  // The save reuses the encoding the read reported. The rows hold comments, keys beyond the item
  // count such as "9=kept", the marker before or after [data], a lone LF ending and an unreadable
  // value, none of which the save may alter.
  const Status saved = SaveTranslations(sidePath, {.translations = loaded.translations}, loaded.result->encoding);
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  EXPECT_EQ(readSide(), row.content);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ByteExactTest,
    testing::Values(
        ByteExactRow{"Windows1251", "; notes\r\n[data]\r\n0=\xCF\xF0\xE8~\xB9\r\n1=_a_\r\n2=\r\n9=kept \xB9\r\n", 3},
        ByteExactRow{"Utf8WithBom", kBom + "[data]\r\n0=" + Utf8(u"\u65E5\u2116~_") + "\\r\\n\r\n1=\\sa\\s\r\n" + kMarker, 2},
        ByteExactRow{"Utf8", "[data]\r\n0=" + Utf8(u"\u041F\u0440\u0438") + "\\uD83D\r\n1=\r\n" + kMarker, 2},
        ByteExactRow{"AsciiUtf8", "[data]\r\n0=a\\\\b\r\n" + kMarker, 1},
        ByteExactRow{"MarkerFirst", kBom + kMarker + "[data]\r\n0=" + Utf8(u"\u00E9") + "\r\n", 1},
        // A backslash before no escape is just a backslash: written again it would be doubled.
        ByteExactRow{"StrayBackslash", kBom + "[data]\r\n0=a\\qb" + Utf8(u"\u00E9") + "\n" + kMarker, 1},
        ByteExactRow{"UnreadableValue", kBom + "[data]\r\n0=\xCF\xF0\r\n1=\r\n[kinds]\r\n0=texte\r\n" + kMarker, 2}),
    [](const auto& info) { return info.param.name; });

// A UTF-8 file with the classic escapes (a Windows-1251 file an editor converted) changes to
// backslash escapes on its first save, so that nothing typed from then on changes; every value of
// the section keeps its meaning.
TEST_F(SideFileTest, ClassicUtf8FileTurnsToBackslashEscapes) {
  const std::string numero = Utf8(u"\u2116");
  // The file has kBom but no marker, so its values use the classic escapes: "a№b" reads as "a\nb"
  // and "_x" as " x".
  writeSide(kBom + "; notes\r\n[data]\r\n0=a" + numero + "b\r\n1=_x\r\n5=beyond" + numero + "\r\n0=again~\r\nnote=n" +
            numero + "\r\n[other]\r\n3=o" + numero + "\r\n");
  const Loaded loaded = load(2);
  ASSERT_TRUE(loaded.result.ok());
  EXPECT_EQ(loaded.translations, (std::vector<std::u16string>{u"a\nb", u" x"}));
  ASSERT_EQ(EncodingName(loaded.result->encoding), "Utf8WithBom");

  // The save rewrites each position value of [data] in backslash escapes. "5=beyond№", beyond the
  // list, becomes "beyond\n" escaped; the repeated "0=again~" becomes "again\r" escaped; "note",
  // no position, keeps its bytes; [other] is untouched; the marker is appended at the end. "№ 1"
  // is written as typed, since backslash escapes leave '№' plain.
  save({u"a\nb", u"\u2116 1"}, loaded.result->encoding);
  EXPECT_EQ(readSide(), kBom + "; notes\r\n[data]\r\n0=a\\nb\r\n1=" + numero + " 1\r\n5=beyond\\n\r\n0=again\\r\r\nnote=n" +
                            numero + "\r\n[other]\r\n3=o" + numero + "\r\n[format]\r\nescapes=backslash\r\n");
  // With six positions, key 5 now reads as "beyond\n", and positions 2 to 4, which have no key,
  // stay empty.
  const Loaded again = load(6);
  EXPECT_EQ(again.translations, (std::vector<std::u16string>{u"a\nb", u"\u2116 1", u"", u"", u"", u"beyond\n"}));
}

// Saved as Windows-1251, a file with backslash escapes goes back to the classic ones.
TEST_F(SideFileTest, BackslashFileSavedAsWindows1251TurnsClassic) {
  writeSide("[data]\r\n0=a\\nb\r\n3=c\\rd\r\n" + kMarker);
  // Saved as Windows-1251, "c\\rd" becomes "c~d", and the marker's value is set to classic in
  // place rather than removed.
  save({u"x\ny"}, Encoding::Windows1251);
  EXPECT_EQ(readSide(), "[data]\r\n0=x\xB9y\r\n3=c~d\r\n[format]\r\nescapes=classic\r\n");
  const Loaded loaded = load(4);
  // escapes=classic is no backslash marker, so the ASCII-only file reads as Windows-1251 again.
  EXPECT_EQ(EncodingName(loaded.result->encoding), "Windows1251");
  EXPECT_EQ(loaded.translations, (std::vector<std::u16string>{u"x\ny", u"", u"", u"c\rd"}));
}

struct UnreadableRow {
  const char* name;
  std::string value;  // bytes that are no UTF-8, in a UTF-8 file
};

void PrintTo(const UnreadableRow& row, std::ostream* os) { *os << row.name; }

class UnreadableValueTest : public testing::TestWithParam<UnreadableRow>, protected SideFileFolder {};

// A value that cannot be read is told on reading and kept byte for byte by a save that sets
// another position; only a translation given for its own position replaces it.
TEST_P(UnreadableValueTest, IsKeptUntilItsPositionIsTranslated) {
  // The value of key 1 ends with a lone LF, so the result shows whether its line was rewritten.
  const std::string before = kBom + "[data]\r\n1=" + GetParam().value + "\n2=\r\n" + kMarker;
  writeSide(before);
  Loaded loaded = Load(sidePath, 3);
  ASSERT_TRUE(loaded.result.ok());
  // The value does not decode in this UTF-8 file, so it gives no translation and is listed once
  // with NotUtf8.
  ASSERT_EQ(loaded.result->unusableKeys.size(), 1u);
  EXPECT_EQ(loaded.result->unusableKeys[0].reason, Reason::NotUtf8);

  loaded.translations[2] = u"\u0442";
  ASSERT_TRUE(SaveTranslations(sidePath, {.translations = loaded.translations}, loaded.result->encoding).ok());
  EXPECT_EQ(readSide(), kBom + "[data]\r\n1=" + GetParam().value + "\n2=" + Utf8(u"\u0442") + "\r\n0=\r\n" + kMarker);

  // A translation for position 1 itself replaces the unreadable bytes, and the line then ends with
  // CR LF.
  loaded.translations[1] = u"x";
  ASSERT_TRUE(SaveTranslations(sidePath, {.translations = loaded.translations}, loaded.result->encoding).ok());
  EXPECT_EQ(readSide(), kBom + "[data]\r\n1=x\r\n2=" + Utf8(u"\u0442") + "\r\n0=\r\n" + kMarker);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnreadableValueTest,
                         testing::Values(UnreadableRow{"Windows1251", "\xCF\xF0\xE8"},
                                         UnreadableRow{"Overlong", "a\xC0\xAF"},
                                         UnreadableRow{"LoneSurrogate", "\xED\xA0\x80"},
                                         UnreadableRow{"CutSequence", "\xE2\x84"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SideFileTest, KeepsForeignLinesAndKeysBeyondTheList) {
  writeSide(";notes\n[other]\n0=x\n[data]\n1=old\n0=old\n5=kept\nkey=kept\n");
  save({u"new", u"", u"two"});
  // "1=old" becomes "1=" because an empty translation replaces a readable value, unlike the
  // unreadable one above. "5=kept", "key=kept" and [other]'s "0=x" stay, and position 2 follows
  // the section's last key.
  EXPECT_EQ(readSide(), ";notes\n[other]\n0=x\n[data]\n1=\r\n0=new\r\n5=kept\nkey=kept\n2=two\r\n");
}

// One file, the item count to read it with, and what the read must report: whether [data] was
// found, how many keys gave a translation, the unusable keys as line, key and reason, and the
// translations.
struct KeyRow {
  const char* name;
  std::string content;
  std::size_t items;
  bool dataSection;
  std::size_t usedKeys;
  std::vector<std::tuple<std::size_t, std::u16string, Reason>> unusable;
  std::vector<std::u16string> translations;
};

void PrintTo(const KeyRow& row, std::ostream* os) { *os << row.name; }

class UnusableKeyTest : public testing::TestWithParam<KeyRow>, protected SideFileFolder {};

TEST_P(UnusableKeyTest, NamesEachKeyThatGivesNoTranslation) {
  const auto& row = GetParam();
  writeSide(row.content);
  const Loaded loaded = Load(sidePath, row.items);
  ASSERT_TRUE(loaded.result.ok()) << loaded.result.error().describe();
  const SideFileLoad& load = *loaded.result;
  EXPECT_EQ(load.dataSection, row.dataSection);
  EXPECT_EQ(load.usedKeys, row.usedKeys);
  std::vector<std::tuple<std::size_t, std::u16string, Reason>> unusable;
  // unusableKeyCount must equal the list's size for these rows.
  for (const UnusableKey& key : load.unusableKeys) unusable.emplace_back(key.line, key.key, key.reason);
  EXPECT_EQ(unusable, row.unusable);
  EXPECT_EQ(load.unusableKeyCount, row.unusable.size());
  EXPECT_EQ(loaded.translations, row.translations);
}

// The bytes of a class file, which has "=" and line ends among its bytes but no section.
std::string ClassFileBytes() {
  ClassBytes cls;
  // The built bytes hold "key=value", "0=zero" and a "[date]" header after a line break, but no
  // "[data]" header, so reading them as a side file gives no keys.
  cls.header(6).utf8("Main").utf8("key=value\n0=zero\r\n").string(2).utf8("java/lang/Object").utf8("\n[date]\n1=one");
  cls.classInfo().noMembers().u2(0);
  return {cls.bytes.begin(), cls.bytes.end()};
}

// A position is a plain decimal: "01", "-1", "+1" and "1 2" are no positions, and "1234567890" is
// refused as no position rather than as beyond the one-item list. Lines count from "[data]" as 1.
// In RepeatedKeys " 0 " repeats "0" after trimming, and the first value wins. Keys of the later
// "[DATA]" are neither used nor listed. With kBom the file stays UTF-8 and only the bad value is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnusableKeyTest,
    testing::Values(
        KeyRow{"AllUsable", "[data]\r\n0=a\r\n1=\r\n", 2, true, 2, {}, {u"a", u""}},
        KeyRow{"NoSection", "0=a\r\n1=b\r\n[date]\r\n0=c\r\n", 2, false, 0, {}, {u"", u""}},
        KeyRow{"ClassFileGivenAsSideFile", ClassFileBytes(), 2, false, 0, {}, {u"", u""}},
        KeyRow{"KeysThatAreNoPositions",
               "[data]\r\nx=1\r\n01=2\r\n-1=3\r\n+1=4\r\n0=ok\r\n1 2=5\r\n1234567890=6\r\n" + Utf8(u"\u0422") + "=7\r\n",
               1, true, 1,
               {{2, u"x", Reason::NotAPosition}, {3, u"01", Reason::NotAPosition}, {4, u"-1", Reason::NotAPosition},
                {5, u"+1", Reason::NotAPosition}, {7, u"1 2", Reason::NotAPosition},
                {8, u"1234567890", Reason::NotAPosition}, {9, u"\u0422", Reason::NotAPosition}},
               {u"ok"}},
        KeyRow{"KeysBeyondTheList", "[data]\n0=\n1=\n2=\n\n3=c\n", 2, true, 2,
               {{4, u"2", Reason::BeyondTheList}, {6, u"3", Reason::BeyondTheList}}, {u"", u""}},
        KeyRow{"RepeatedKeys", "[data]\r0=a\r 0 =b\r1=\r1=c\r", 2, true, 2,
               {{3, u"0", Reason::Repeated}, {5, u"1", Reason::Repeated}}, {u"a", u""}},
        KeyRow{"KeysOfALaterDataSectionAreNotRead", "[data]\r\n0=a\r\n[x]\r\n[DATA]\r\n1=b\r\n", 2, true, 1, {}, {u"a", u""}},
        KeyRow{"NoUtf8InAUtf8File", kBom + "[data]\r\n0=\xCF\xF0\r\n1=" + Utf8(u"\u0422") + "\r\n", 2, true, 1,
               {{2, u"0", Reason::NotUtf8}}, {u"", u"\u0422"}},
        KeyRow{"EmptySection", "[data]\r\n; nothing yet\r\n", 2, true, 0, {}, {u"", u""}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SideFileTest, ListsTheFirstUnusableKeysAndCountsAll) {
  std::string content = "[data]\n0=a\n";
  for (int i = 0; i < 1000; ++i) content += "k" + std::to_string(i) + "=\n";
  writeSide(content);
  const Loaded loaded = load(1);
  ASSERT_TRUE(loaded.result.ok());
  EXPECT_EQ(loaded.result->unusableKeyCount, 1000u);
  ASSERT_EQ(loaded.result->unusableKeys.size(), SideFileLoad::kListedUnusableKeys);
  EXPECT_EQ(loaded.result->unusableKeys.back().line, SideFileLoad::kListedUnusableKeys + 2);
  EXPECT_EQ(loaded.result->usedKeys, 1u);
}

using Kinds = std::vector<std::optional<Kind>>;

// Kinds are read apart from translations: a bad key of either section is told with its line and
// leaves the other section's keys as they were.
TEST_F(SideFileTest, ReadsKindsAndTellsKeysThatGiveNone) {
  // [kinds] keys follow the same position rules as [data]: "x" is no position, 5 is past four
  // items and the second 0 repeats. "Text" with a capital names no kind, so kind values match by
  // case. The empty "3=" gives no kind without being listed.
  writeSide("[kinds]\r\n0=technical\r\n1=text\r\nx=text\r\n5=text\r\n0=unknown\r\n2=Text\r\n3=\r\n"
            "[data]\r\n0=a\r\n1=b\r\n");
  const Loaded loaded = load(4);
  ASSERT_TRUE(loaded.result.ok()) << loaded.result.error().describe();
  EXPECT_EQ(loaded.result->kinds, (Kinds{Kind::Technical, Kind::Text, std::nullopt, std::nullopt}));
  std::vector<std::tuple<std::size_t, std::u16string, Reason>> unusable;
  for (const UnusableKey& key : loaded.result->unusableKeys) unusable.emplace_back(key.line, key.key, key.reason);
  EXPECT_EQ(unusable, (std::vector<std::tuple<std::size_t, std::u16string, Reason>>{
                          {4, u"x", Reason::NotAPosition},
                          {5, u"5", Reason::BeyondTheList},
                          {6, u"0", Reason::Repeated},
                          {7, u"2", Reason::NotAKind}}));
  // usedKeys counts only the [data] keys; kind keys add nothing to it.
  EXPECT_EQ(loaded.result->usedKeys, 2u);
  EXPECT_EQ(loaded.translations, (std::vector<std::u16string>{u"a", u"b", u"", u""}));
}

TEST_F(SideFileTest, AFileWithoutKindsGivesNone) {
  writeSide("[data]\r\n0=a\r\n");
  const Loaded loaded = load(1);
  ASSERT_TRUE(loaded.result.ok());
  // Without a [kinds] section the vector stays empty instead of holding one nullopt per item.
  EXPECT_TRUE(loaded.result->kinds.empty());
  EXPECT_EQ(loaded.result->unusableKeyCount, 0u);
}

struct KindsWriteRow {
  const char* name;
  std::string before;
  Kinds kinds;
  std::string after;
};

void PrintTo(const KindsWriteRow& row, std::ostream* os) { *os << row.name; }

class KindsWriteTest : public testing::TestWithParam<KindsWriteRow>, protected SideFileFolder {};

// Two literals, untranslated; only the section "kinds" may change.
TEST_P(KindsWriteTest, WritesTheKindsGivenAndKeepsEveryOtherLine) {
  const auto& row = GetParam();
  // An empty `before` stands for no file, so the save creates one.
  if (!row.before.empty()) writeSide(row.before);
  const Status saved = SaveTranslations(sidePath, {.translations = Texts({u"", u""}), .kinds = row.kinds}, Encoding::Windows1251);
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  EXPECT_EQ(readSide(), row.after);
  const Loaded again = Load(sidePath, 2);
  ASSERT_TRUE(again.result.ok());
  // Both vectors are resized to two before comparing, because a file without kinds reads back as
  // an empty vector.
  Kinds expected = row.kinds, read = again.result->kinds;
  expected.resize(2);
  read.resize(2);
  EXPECT_EQ(read, expected);
}

// No kinds, or only nullopt, add no [kinds] section, and a new one follows [data]. In an existing
// section a kind is set in place and other lines stay, with a new key following the last key line.
// A kind no longer given is cleared to "1=", while "0=bad", which named no kind, keeps its bytes.
INSTANTIATE_TEST_SUITE_P(
    Rows, KindsWriteTest,
    testing::Values(
        KindsWriteRow{"NoneGivenNoSectionAdded", "[data]\r\n0=\r\n1=\r\n", {}, "[data]\r\n0=\r\n1=\r\n"},
        KindsWriteRow{"NoneOfTwoGiven", "[data]\r\n0=\r\n1=\r\n", {std::nullopt, std::nullopt},
                      "[data]\r\n0=\r\n1=\r\n"},
        KindsWriteRow{"NewFile", "", {std::nullopt, Kind::Technical},
                      "[data]\r\n0=\r\n1=\r\n[kinds]\r\n1=technical\r\n"},
        KindsWriteRow{"Debug", "", {Kind::Debug, std::nullopt}, "[data]\r\n0=\r\n1=\r\n[kinds]\r\n0=debug\r\n"},
        KindsWriteRow{"SetInPlaceOthersKept", "[kinds]\n; mine\n0=text\n7=text\nx=y\n[data]\r\n0=\r\n1=\r\n",
                      {Kind::Unknown, Kind::Text},
                      "[kinds]\n; mine\n0=unknown\r\n7=text\nx=y\n1=text\r\n[data]\r\n0=\r\n1=\r\n"},
        // A value that names no kind was told on reading; it stays for the user to mend.
        KindsWriteRow{"BackToTheKindFound", "[data]\r\n0=\r\n1=\r\n[kinds]\r\n1=technical\r\n0=bad\r\n", {},
                      "[data]\r\n0=\r\n1=\r\n[kinds]\r\n1=\r\n0=bad\r\n"}),
    [](const auto& info) { return info.param.name; });

struct PreviewRow {
  const char* name;
  std::u16string typed;
  Encoding encoding;
  std::u16string readBack;
  std::vector<std::pair<std::size_t, CharacterChange::Kind>> changes;
};

void PrintTo(const PreviewRow& row, std::ostream* os) { *os << row.name; }

class PreviewTest : public testing::TestWithParam<PreviewRow>, protected SideFileFolder {};

TEST_P(PreviewTest, SaysWhatReadsBackAndItIsWhatTheFileGivesBack) {
  const auto& row = GetParam();
  // PreviewReadBack tells, without writing, what a typed text reads back as, and which typed
  // characters change, by position and kind of change.
  const ReadBack preview = PreviewReadBack(row.typed, row.encoding);
  EXPECT_EQ(preview.text, row.readBack);
  std::vector<std::pair<std::size_t, CharacterChange::Kind>> changes;
  for (const CharacterChange& change : preview.changes) {
    // Each change's typed character must equal the typed text at its position, so positions count
    // UTF-16 units.
    EXPECT_EQ(change.typed, row.typed[change.position]);
    changes.emplace_back(change.position, change.kind);
  }
  EXPECT_EQ(changes, row.changes);

  // The preview is then checked against an actual save and read of the same text.
  ASSERT_TRUE(SaveTranslations(sidePath, {.translations = Texts({row.typed})}, row.encoding).ok());
  const Loaded loaded = Load(sidePath, 1);
  ASSERT_TRUE(loaded.result.ok());
  EXPECT_EQ(loaded.translations[0], preview.text);
}

using Kind = CharacterChange::Kind;

// In Windows-1251 '№' reads as LF and '~' as CR, and '_' becomes a space only at either end. A
// character outside the code page reads as '?', and a surrogate pair gives two '?' with a change
// each. A typed '?' is no change, and neither UTF-8 encoding changes anything.
INSTANTIATE_TEST_SUITE_P(
    Rows, PreviewTest,
    testing::Values(
        PreviewRow{"PlainWindows1251", u"\u041F\u0440\u0438\r\n \u043C\u0438\u0440 ", Encoding::Windows1251,
                   u"\u041F\u0440\u0438\r\n \u043C\u0438\u0440 ", {}},
        PreviewRow{"NumeroBecomesALineBreak", u"\u2116 5", Encoding::Windows1251, u"\n 5", {{0, Kind::ReadAsLineBreak}}},
        PreviewRow{"TildeBecomesACarriageReturn", u"a~b", Encoding::Windows1251, u"a\rb", {{1, Kind::ReadAsCarriageReturn}}},
        PreviewRow{"UnderscoresAtTheEndsBecomeSpaces", u"_a_b_", Encoding::Windows1251, u" a_b ",
                   {{0, Kind::ReadAsSpace}, {4, Kind::ReadAsSpace}}},
        PreviewRow{"CharactersTheCodePageLacks", u"\u65E5\u672C ok", Encoding::Windows1251, u"?? ok",
                   {{0, Kind::NotInCodePage}, {1, Kind::NotInCodePage}}},
        PreviewRow{"PairTheCodePageLacks", u"\xD83D\xDE00"s, Encoding::Windows1251, u"??",
                   {{0, Kind::NotInCodePage}, {1, Kind::NotInCodePage}}},
        PreviewRow{"TypedQuestionMarkIsNoChange", u"?", Encoding::Windows1251, u"?", {}},
        PreviewRow{"NothingChangesInUtf8", u"_\u2116~\u65E5\xD83D_"s, Encoding::Utf8, u"_\u2116~\u65E5\xD83D_"s, {}},
        PreviewRow{"NothingChangesInUtf8WithBom", u"\u2116\\n", Encoding::Utf8WithBom, u"\u2116\\n", {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SideFileTest, MissingFileIsAnErrorOfItsOwn) {
  const Loaded loaded = load(2);
  ASSERT_FALSE(loaded.result.ok());
  // A missing file is reported with ENOENT, and its description names the path.
  EXPECT_EQ(loaded.result.error().code, ENOENT);
  EXPECT_NE(loaded.result.error().describe().find(sidePath), std::string::npos);
  // The translations passed in stay as they were, and the read creates no file.
  EXPECT_EQ(loaded.translations, (std::vector<std::u16string>{u"", u""}));
  EXPECT_FALSE(fs::exists(sidePath));
}

TEST_F(SideFileTest, DirectoryInPlaceOfTheFile) {
  fs::create_directory(sidePath);
  const Loaded loaded = load(1);
  ASSERT_FALSE(loaded.result.ok());
  // A directory in the file's place gives an error other than ENOENT.
  EXPECT_NE(loaded.result.error().code, ENOENT);
  const Status saved = SaveTranslations(sidePath, {.translations = Texts({u"a"})}, Encoding::Windows1251);
  ASSERT_FALSE(saved.ok());
  // The message names the path, the detail gives the system error for it, and the directory stays
  // in place.
  EXPECT_EQ(saved.error().message, "Unable to write to " + sidePath);
  EXPECT_EQ(saved.error().detail, sidePath + ": Is a directory");
  EXPECT_TRUE(fs::is_directory(sidePath));
}

TEST_F(SideFileTest, MissingFolder) {
  const std::string missing = (dir / "gone" / "Main.rus").string();
  const Status saved = SaveTranslations(missing, {.translations = Texts({u"a"})}, Encoding::Windows1251);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message, "Unable to write to " + missing);
  // The detail names the missing folder rather than the file, and the save creates no folder.
  EXPECT_EQ(saved.error().detail, (dir / "gone").string() + ": No such file or directory");
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

// Limits the size of files this process may write, so that a write fails even for root.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The old limit is kept for the destructor. SIGXFSZ is ignored because its default action ends
    // the process when a write passes the limit; with it ignored, the write fails with EFBIG
    // instead.
    getrlimit(RLIMIT_FSIZE, &saved);
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit is lowered, so the destructor can raise it back.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
  }

private:
  rlimit saved{};
  void (*previousHandler)(int) = nullptr;
};

TEST_F(SideFileTest, FailedWriteLeavesTheOldFile) {
  const std::string old = "; mine\n[data]\n0=old\n";
  writeSide(old);
  std::optional<Status> saved;
  {
    const FileSizeLimit limit(1024);
    // 4096 'x' need more than 1024 bytes in the file, so the write passes the limit; the limit
    // ends at the brace, before the file is read back.
    saved = SaveTranslations(sidePath, {.translations = Texts({std::u16string(4096, u'x')})}, Encoding::Windows1251);
  }
  ASSERT_FALSE(saved->ok());
  EXPECT_EQ(saved->error().message, "Unable to write to " + sidePath);
  EXPECT_EQ(saved->error().detail, sidePath + ": File too large");
  EXPECT_EQ(readSide(), old);
  // One entry, the side file itself, shows that the failed save left no other file behind.
  EXPECT_EQ(entries(), 1u) << "a temporary file was left";
}

struct MemoryRow {
  const char* name;
  std::function<std::string()> content;
  std::size_t items;
};

void PrintTo(const MemoryRow& row, std::ostream* os) { *os << row.name; }

class MemoryTest : public testing::TestWithParam<MemoryRow>, protected SideFileFolder {};

// At most this many bytes of memory per byte of the file, the file's own bytes included; the
// translations the items receive are counted apart.
constexpr std::size_t kBytesPerByte = 3;
constexpr std::size_t kBytesPerItem = 192;

TEST_P(MemoryTest, ReadingAndSavingTakeAFewBytesPerByte) {
#ifdef VERDALUNE_SANITIZED
  GTEST_SKIP() << "memory bounds are measured in the plain build, at its speed";
#endif
  const auto& row = GetParam();
  const std::string content = row.content();
  writeSide(content);
  // For the Newlines row, 4194304 bytes and 3 items give 3 × 4194304 + 192 × 3 = 12583488 bytes.
  const std::size_t bound = kBytesPerByte * content.size() + kBytesPerItem * row.items;
  Texts items(row.items);
  std::size_t readPeak = 0, savePeak = 0;
  {
    // Twice the bound, so that a reader far off the mark fails fast instead of taking the machine.
    const AllocationMeter meter(2 * bound);
    const Result<SideFileLoad> loaded = ReadTranslations(sidePath, items);
    // The peak is taken while the meter lives, before the assert that could leave the block.
    readPeak = meter.peak();
    ASSERT_TRUE(loaded.ok()) << loaded.error().describe();
  }
  // The bound is half the meter's budget, so a peak between the two fails here without an
  // allocation throwing.
  EXPECT_LE(readPeak, bound) << readPeak / content.size() << " bytes per byte";
  {
    const AllocationMeter meter(2 * bound);
    // The save writes the translations the read just gave, into the file it read.
    const Status saved = SaveTranslations(sidePath, {.translations = items}, SideFileEncoding::Windows1251);
    savePeak = meter.peak();
    ASSERT_TRUE(saved.ok()) << saved.error().describe();
  }
  EXPECT_LE(savePeak, bound) << savePeak / content.size() << " bytes per byte";
}

// Enough for a cost per line to show.
constexpr std::size_t kFourMegabytes = 4u << 20;

// Keys(2, "v") gives "[data]\r\n0=v\r\n1=v\r\n": count keys numbered from 0, each with the same
// value and CR LF.
std::string Keys(std::size_t count, const std::string& value) {
  std::string content = "[data]\r\n";
  for (std::size_t i = 0; i < count; ++i) content += std::to_string(i) + "=" + value + "\r\n";
  return content;
}

// The newline rows and "0=\n" repeated, about 1.4 million lines in 4 MiB, give many lines of few
// bytes, so a cost per line above a few bytes would pass the bound.
// HundredThousandKeysBeyondTheList has 99997 keys beyond its three items.
INSTANTIATE_TEST_SUITE_P(
    Rows, MemoryTest,
    testing::Values(MemoryRow{"Newlines", [] { return std::string(kFourMegabytes, '\n'); }, 3},
                    MemoryRow{"NewlinesInTheSection", [] { return "[data]\n" + std::string(kFourMegabytes, '\n'); }, 3},
                    MemoryRow{"CarriageReturns", [] { return "[data]\r" + std::string(kFourMegabytes, '\r'); }, 3},
                    MemoryRow{"HundredThousandKeys", [] { return Keys(100000, "\xCF\xF0\xE8\xE2\xE5\xF2"); }, 100000},
                    MemoryRow{"HundredThousandKeysBeyondTheList", [] { return Keys(100000, ""); }, 3},
                    MemoryRow{"MillionsOfRepeatedKeys",
                              [] {
                                std::string content = "[data]\n";
                                while (content.size() < kFourMegabytes) content += "0=\n";
                                return content;
                              },
                              3}),
    [](const auto& info) { return info.param.name; });

// Memory that runs out at any allocation of a read or a save gives an error, and the items or the
// file stay as they were.
class OutOfMemoryTest : public SideFileTest {
protected:
  // Each test starts from content: 200 keys with Windows-1251 values and a final "x=y" that is no
  // position, so a read also lists an unusable key.
  void SetUp() override { writeSide(content); }

  // How many allocations a step makes when memory does not run out.
  template <class Step>
  static std::size_t Allocations(const Step& step) {
    // With no budget and no failing index the meter only counts.
    const AllocationMeter meter;
    step();
    return meter.allocations();
  }

  // The message names the file, unless memory runs out while the message itself is made, which
  // is before anything else.
  void ExpectMessage(const Error& error, const std::string& message, std::size_t failing) {
    EXPECT_EQ(error.code, ENOMEM);
    // The loop goes upward through failing indices, so a bare "Out of memory" may appear only
    // below index 8 and only before any index has given a message naming the file; namedTheFile
    // records that one has.
    if (error.message == "Out of memory") {
      EXPECT_FALSE(namedTheFile) << "allocation " << failing;
      EXPECT_LT(failing, 8u);
      return;
    }
    namedTheFile = true;
    // Where reading the file itself runs out, the reader of files tells it in its own words.
    EXPECT_TRUE(error.message == message || error.message == "Unable to read " + sidePath) << error.message;
    // rfind at 0 tests that the detail starts with the path and ": ".
    EXPECT_EQ(error.detail.rfind(sidePath + ": ", 0), 0u) << error.detail;
  }

  bool namedTheFile = false;

  const std::string content = Keys(200, "\xCF\xF0\xE8_") + "x=y\r\n";
};

TEST_F(OutOfMemoryTest, Reading) {
  Texts items(200);
  // The counting run reads into its own items, and its count sets how many failing indices are
  // tried.
  const std::size_t allocations = Allocations([&] { ASSERT_TRUE(ReadTranslations(sidePath, items).ok()); });
  ASSERT_GT(allocations, 3u);
  for (std::size_t failing = 0; failing < allocations; ++failing) {
    // A fresh vector per index shows that a failed read leaves all 200 items empty, not half
    // filled.
    Texts untouched(200);
    std::optional<Result<SideFileLoad>> loaded;
    {
      const AllocationMeter meter(AllocationMeter::kNone, failing);
      loaded = ReadTranslations(sidePath, untouched);
    }
    ASSERT_FALSE(loaded->ok()) << "allocation " << failing;
    ExpectMessage(loaded->error(), "Not enough memory to read " + sidePath, failing);
    ASSERT_EQ(untouched, Texts(200)) << "allocation " << failing;
  }
}

TEST_F(OutOfMemoryTest, Saving) {
  const Texts items(300, u"\u65E5");
  const std::size_t allocations =
      Allocations([&] { ASSERT_TRUE(SaveTranslations(sidePath, {.translations = items}, Encoding::Utf8WithBom).ok()); });
  const std::string saved = readSide();
  // The first save must change the file, so that the failing runs exercise a real write. The file
  // is then set back to content, so each failing run starts where the counting run did.
  ASSERT_NE(saved, content);
  writeSide(content);
  for (std::size_t failing = 0; failing < allocations; ++failing) {
    std::optional<Status> status;
    {
      const AllocationMeter meter(AllocationMeter::kNone, failing);
      status = SaveTranslations(sidePath, {.translations = items}, Encoding::Utf8WithBom);
    }
    ASSERT_FALSE(status->ok()) << "allocation " << failing;
    ExpectMessage(status->error(), "Unable to write to " + sidePath, failing);
    // After each failed save the file keeps its old bytes and no other file stays in the folder.
    ASSERT_EQ(readSide(), content) << "allocation " << failing;
    ASSERT_EQ(entries(), 1u) << "a temporary file was left at allocation " << failing;
  }
  // Without a meter the same save must again give the first save's bytes.
  ASSERT_TRUE(SaveTranslations(sidePath, {.translations = items}, Encoding::Utf8WithBom).ok());
  EXPECT_EQ(readSide(), saved);
}
}  // namespace

namespace {
// Each translation's source and its review state, kept beside the translations.
struct SourcesRow {
  const char* name;
  Encoding encoding;
  Texts sources;
  Texts translations;
  // The positions to mark for review.
  std::vector<std::size_t> toReview;
  std::string written;  // the whole file written from nothing
};

void PrintTo(const SourcesRow& row, std::ostream* os) { *os << row.name; }

class SourcesTest : public testing::TestWithParam<SourcesRow>, protected SideFileFolder {};

TEST_P(SourcesTest, RecordsEachTranslationsSourceAndReadsItBack) {
  const auto& row = GetParam();
  // The third member of the options is left empty.
  ASSERT_TRUE(SaveTranslations(sidePath, {row.translations, row.sources, {}, row.toReview}, row.encoding).ok());
  EXPECT_EQ(readSide(), row.written);
  Texts translations(row.sources.size());
  // SourceAt gives a position's current source text; returning what was saved means no translation
  // mismatches.
  const SourceAt sameSources = [&](std::size_t i) -> std::u16string_view { return row.sources[i]; };
  const Result<SideFileLoad> loaded = ReadTranslations(sidePath, translations, sameSources);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(translations, row.translations);
  EXPECT_EQ(loaded->toReview, row.toReview);
  EXPECT_TRUE(loaded->mismatches.empty());
  EXPECT_EQ(loaded->unusableKeyCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SourcesTest,
    testing::Values(
        SourcesRow{"OnlyTranslatedOnes", Encoding::Windows1251, {u"Back", u"Menu"}, {u"", u"Меню"}, {},
                   "[data]\r\n0=\r\n1=\xCC\xE5\xED\xFE\r\n[sources]\r\n1=Menu\r\n"},
        // Windows-1251 cannot hold Chinese; escapes keep it, and a line break and end spaces too.
        SourcesRow{"ChineseInWindows1251", Encoding::Windows1251, {u"取消", u" a\nb "}, {u"Отмена", u"x"}, {1},
                   "[data]\r\n0=\xCE\xF2\xEC\xE5\xED\xE0\r\n1=x\r\n[sources]\r\n0=\\u53D6\\u6D88\r\n1=\\sa\\nb\\s\r\n"
                   "[review]\r\n1=needed\r\n"},
        SourcesRow{"ChineseInUtf8", Encoding::Utf8, {u"取消\t\x01"}, {u"Отмена"}, {0},
                   "[data]\r\n0=Отмена\r\n[format]\r\nescapes=backslash\r\n[sources]\r\n0=取消\\t\\u0001\r\n"
                   "[review]\r\n0=needed\r\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SideFileTest, TranslationMadeForAnotherTextIsToldNotApplied) {
  writeSide("[data]\r\n0=Назад\r\n1=Меню\r\n2=Игра\r\n[sources]\r\n0=Back\r\n1=Menu\r\n");
  const Texts now = {u"Back", u"Options", u"Game"};  // 2 has no source recorded: applied as ever
  Texts translations(3);
  const Result<SideFileLoad> loaded =
      ReadTranslations(sidePath, translations, [&](std::size_t i) -> std::u16string_view { return now[i]; });
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(translations, (Texts{u"Назад", u"", u"Игра"}));
  ASSERT_EQ(loaded->mismatches.size(), 1u);
  const SourceMismatch& mismatch = loaded->mismatches.front();
  EXPECT_EQ(mismatch.line, 3u);
  EXPECT_EQ(mismatch.position, 1u);
  EXPECT_EQ(mismatch.madeFor, u"Menu");
  EXPECT_EQ(mismatch.translation, u"Меню");
  // usedKeys leaves out the key that was held back.
  EXPECT_EQ(loaded->usedKeys, 2u);
}

// The translator has not seen a translation that was not applied: a save keeps it until the
// position is translated anew, and then records the new source.
TEST_F(SideFileTest, SaveKeepsAMismatchUntilTranslatedAnew) {
  const std::string before = "[data]\r\n0=Carte\r\n1=\r\n[sources]\r\n0=Menu\r\n";
  writeSide(before);
  const Texts sources = {u"Options", u"Back"};
  // The empty translation does not overwrite "Carte": its recorded source "Menu" differs from the
  // current "Options", so it was held back rather than removed, and the file keeps its bytes.
  ASSERT_TRUE(SaveTranslations(sidePath, {.translations = Texts{u"", u""}, .sources = sources}, Encoding::Windows1251).ok());
  EXPECT_EQ(readSide(), before);
  // Translating position 1 writes its value and records its current source "Back", while position
  // 0 stays.
  ASSERT_TRUE(SaveTranslations(sidePath, {.translations = Texts{u"", u"Retour"}, .sources = sources}, Encoding::Windows1251).ok());
  EXPECT_EQ(readSide(), "[data]\r\n0=Carte\r\n1=Retour\r\n[sources]\r\n0=Menu\r\n1=Back\r\n");
  // Translating position 0 anew replaces its value and its source with "Options", and position 1,
  // now empty, is cleared in both sections.
  ASSERT_TRUE(SaveTranslations(sidePath, {.translations = Texts{u"Reglages", u""}, .sources = sources}, Encoding::Windows1251).ok());
  EXPECT_EQ(readSide(), "[data]\r\n0=Reglages\r\n1=\r\n[sources]\r\n0=Options\r\n1=\r\n");
}

TEST_F(SideFileTest, FileWithoutTranslationsKeepsItsBytes) {
  const std::string before = "[data]\n0=\n; mine\n";
  writeSide(before);
  const Texts sources = {u"Back"};
  // SideFileContent builds the content without writing it; unchanged is set since "0=" already
  // holds the empty translation and an empty translation records no source.
  const Result<SideFileText> text = SideFileContent(sidePath, {.translations = Texts{u""}, .sources = sources}, Encoding::Windows1251);
  ASSERT_TRUE(text.ok());
  EXPECT_TRUE(text->unchanged);
}

TEST_F(SideFileTest, ConfirmedTranslationLeavesReviewAndAnUnknownStateIsTold) {
  writeSide("[data]\r\n0=a\r\n1=b\r\n[review]\r\n0=needed\r\n1=maybe\r\n");
  const Loaded loaded = load(2);
  ASSERT_TRUE(loaded.result.ok());
  // "0=needed" puts position 0 in toReview, and "1=maybe" names no state and is listed as
  // NotAState.
  EXPECT_EQ(loaded.result->toReview, (std::vector<std::size_t>{0}));
  ASSERT_EQ(loaded.result->unusableKeys.size(), 1u);
  EXPECT_EQ(loaded.result->unusableKeys.front().reason, Reason::NotAState);
  ASSERT_TRUE(SaveTranslations(sidePath, {.translations = Texts{u"a", u"b"}}, Encoding::Windows1251).ok());
  // A save without review positions clears "0=needed" to "0=" but keeps "1=maybe", as a kind value
  // that named no kind is kept.
  EXPECT_EQ(readSide(), "[data]\r\n0=a\r\n1=b\r\n[review]\r\n0=\r\n1=maybe\r\n");
}
}  // namespace
