/*
 * Checks IsSafeEntryPath against a table of entry names, each paired with whether it must be
 * accepted. Relative names of plain segments pass, and dots inside a segment are allowed. Names
 * are refused when they are empty, have "." or ".." segments, a leading slash, backslashes, a
 * letter-and-colon prefix, an empty segment, a trailing slash or an embedded NUL.
 */
#include <gtest/gtest.h>

#include <string>

#include "jar/entry_path.h"

namespace {

struct PathCase {
  std::string name;
  bool safe;
};

// Prints the name through PrintToString so a failure shows it quoted and escaped, NUL bytes and
// backslashes included.
void PrintTo(const PathCase& c, std::ostream* os) { *os << testing::PrintToString(c.name); }

class EntryPath : public testing::TestWithParam<PathCase> {};

TEST_P(EntryPath, IsSafeOnlyWhenItStaysUnderTheFolder) { EXPECT_EQ(IsSafeEntryPath(GetParam().name), GetParam().safe); }

// The two NUL cases pass explicit lengths, since a plain literal would end at the NUL and test a
// different name.
INSTANTIATE_TEST_SUITE_P(Names, EntryPath,
                         testing::Values(PathCase{"a.class", true}, PathCase{"com/x/B.class", true},
                                         PathCase{"t0.png", true}, PathCase{"..a/b..c/...", true},
                                         PathCase{"ab:c.class", true}, PathCase{"", false},
                                         PathCase{"../a.class", false}, PathCase{"com/../../a.class", false},
                                         PathCase{"com/..", false}, PathCase{"..", false},
                                         PathCase{"./a.class", false}, PathCase{"com/./a.class", false},
                                         PathCase{"/etc/passwd", false}, PathCase{"com\\x\\B.class", false},
                                         PathCase{"com/x\\..\\..\\B.class", false}, PathCase{"C:/a.class", false},
                                         PathCase{"c:a.class", false}, PathCase{"com//B.class", false},
                                         PathCase{"com/x/", false}, PathCase{std::string("a\0.class", 8), false},
                                         PathCase{std::string("com/\0/a", 7), false}));

}  // namespace
