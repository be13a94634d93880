/*
 * Tests MemIniFile, which parses INI text held in memory, reads names and values, changes keys and
 * sections, and gives the text back whole through Text() or in pieces through WriteTo. The
 * round-trip cases pin the exact bytes a rewrite gives for files in many shapes. The name cases
 * run under each code page set by CodePageScope, to check which bytes fold case. Further tests
 * cover writing, erasing, large and garbage input, and agreement with previous::MemIniFile on
 * generated files.
 */
#include "MemIniFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CodePageScope.h"
#include "PreviousMemIniFile.h"

namespace {

using namespace std::string_literals;

// A file read and written back unchanged: the bytes that come out.
struct RoundTripCase {
  const char* name;
  std::string input;
  std::string output;
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

// What the cases show: every line end, CR, LF or CRLF, comes out as CRLF. Each section ends in
// exactly one blank line, so trailing blank or whitespace-only lines collapse to one and a missing
// one is added. Text before the first section keeps its lines. Every other byte, NUL and the byte
// order mark included, is kept. For example, "[A]\rx=1\r[B]\ry=2" gains CRLFs and a blank line
// after each section.
const RoundTripCase kRoundTrips[] = {
    {"CanonicalFileUnchanged", "[General]\r\nTitle=FS9 World Scenery\r\n\r\n[Area.001]\r\nLayer=1\r\n\r\n",
     "[General]\r\nTitle=FS9 World Scenery\r\n\r\n[Area.001]\r\nLayer=1\r\n\r\n"},
    {"LfOnlyBecomesCrLf", "[A]\nx=1\n\n[B]\ny=2\n", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n"},
    {"CrOnlyBecomesCrLf", "[A]\rx=1\r[B]\ry=2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n"},
    {"MixedLineEnds", "[A]\r\nx=1\ny=2\rz=3", "[A]\r\nx=1\r\ny=2\r\nz=3\r\n\r\n"},
    {"LoneLfFirstInASection", "[A]\r\n\nx=1\r\n[B]\ny=2\n", "[A]\r\n\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n"},
    {"LoneCrLastInASection", "[A]\r\nx=1\ry=2\r\n\r\n[B]\r\n", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n\r\n"},
    {"TextBeforeFirstSectionKept", "; written by hand\r\n\r\nstray line\r\n[A]\r\nx=1\r\n",
     "; written by hand\r\n\r\nstray line\r\n[A]\r\nx=1\r\n\r\n"},
    {"CommentsAndBlankLinesInsideASectionKept", "[A]\r\n; note\r\nx=1\r\n\r\n\r\ny=2\r\n",
     "[A]\r\n; note\r\nx=1\r\n\r\n\r\ny=2\r\n\r\n"},
    {"TrailingBlankLinesBecomeOne", "[A]\r\nx=1\r\n\r\n  \r\n\t\r\n\r\n[B]\r\n",
     "[A]\r\nx=1\r\n\r\n[B]\r\n\r\n"},
    {"SpacingKeptAsWritten", "[ Area.001 ]\r\n Title = My Field \r\n", "[ Area.001 ]\r\n Title = My Field \r\n\r\n"},
    {"UnknownKeysKept", "[Area.001]\r\nTexture_ID=1\r\nExclude=x\r\nRemote=\r\n",
     "[Area.001]\r\nTexture_ID=1\r\nExclude=x\r\nRemote=\r\n\r\n"},
    {"ByteOrderMarkKept", "\xEF\xBB\xBF[General]\r\nx=1\r\n", "\xEF\xBB\xBF[General]\r\nx=1\r\n\r\n"},
    {"ShiftJisBytesUntouched", "[Area.001]\r\nTitle=\x93\xFA\x96\x7B\x5C\r\n",
     "[Area.001]\r\nTitle=\x93\xFA\x96\x7B\x5C\r\n\r\n"},
    {"NulBytesKept", "[A]\r\nx=a\0b\r\n\0\r\n"s, "[A]\r\nx=a\0b\r\n\0\r\n\r\n"s},
    {"EmptyFile", "", ""},
    {"NoSectionsAtAll", "just text", "just text\r\n"},
};

class IniRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(IniRoundTrip, WritesBackWhatItRead) {
  // Text() is the whole rewrite as one string.
  const std::string first = MemIniFile(GetParam().input).Text();
  EXPECT_EQ(first, GetParam().output);
  // Handed out in pieces: the same bytes.
  std::string pieces;
  // WriteTo hands the same bytes to the callback in pieces. Returning true asks for the next
  // piece.
  EXPECT_TRUE(MemIniFile(GetParam().input).WriteTo([&pieces](std::string_view piece) {
    pieces.append(piece);
    return true;
  }));
  EXPECT_EQ(pieces, first);
  // Written once more: the very same bytes.
  EXPECT_EQ(MemIniFile(first).Text(), first);
}

INSTANTIATE_TEST_SUITE_P(Files, IniRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Contains two section names that differ only in case, and a key with blanks around both its name
// and its value.
const char kLibrary[] =
    "[General]\r\nTitle=FS9\r\n\r\n"
    "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nLayer=1\r\n\r\n"
    "[AREA.002]\r\n  local  =  Addon Scenery  \r\nLayer=2\r\n\r\n"
    "[area.001]\r\nLocal=second of the name\r\n";

// Blanks around a key name or value do not count, so "  local  =  Addon Scenery  " reads as "Addon
// Scenery". A missing key, or a missing section, gives the default.
TEST(IniReading, NamesAndKeysIgnoreAsciiCaseAndBlanks) {
  const MemIniFile ini(kLibrary);
  EXPECT_EQ(ini.ReadString("area.001", "LOCAL", "-"), "Scenery\\World");
  EXPECT_EQ(ini.ReadString("Area.002", "Local", "-"), "Addon Scenery");
  EXPECT_EQ(ini.ReadString("Area.002", "Title", "none"), "none");
  EXPECT_EQ(ini.ReadString("Area.003", "Local", "none"), "none");
}

TEST(IniReading, FirstOfTwoEqualNamesIsRead) {
  // X=2 is the same key as x and comes later in the section, and [a] is the same section as [A]
  // and comes later in the file, so both are ignored.
  EXPECT_EQ(MemIniFile("[A]\r\nx=1\r\nX=2\r\n[a]\r\nx=3\r\n").ReadString("A", "x", ""), "1");
  EXPECT_EQ(MemIniFile(kLibrary).ReadString("Area.001", "Local", ""), "Scenery\\World");
}

TEST(IniReading, ValueIsEverythingAfterTheFirstEquals) {
  EXPECT_EQ(MemIniFile("[A]\r\nx=a=b\r\ny=\r\n").ReadString("A", "x", ""), "a=b");
  // An empty value is returned as "", not replaced by the default.
  EXPECT_EQ(MemIniFile("[A]\r\ny=\r\n").ReadString("A", "y", "default"), "");
}

// Names that differ only in a double-byte character whose second byte looks
// like a letter: in Shift-JIS ア is 0x83 0x41 and ヂ 0x83 0x61, which a
// single-byte code page reads as "\x83A" and "\x83a", one name in two cases.
struct NameCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* inShiftJis;  // what is read; "none" for the default
  const char* inSingleByte;
};

// A trailing letter such as the leading x or X folds under both pages. A byte that follows a
// Shift-JIS lead byte folds only when the page is single-byte, because under Shift-JIS the pair is
// read as one character.
const NameCase kNameCases[] = {
    {"FullWidthLetter", "[\x82\x60]\r\nk=1\r\n", "\x82\x60", "k", "1", "1"},
    {"OtherFullWidthLetter", "[\x82\x60]\r\nk=1\r\n", "\x82\x81", "k", "none", "none"},
    {"SecondByteLetterSameCase", "[x\x83\x41]\r\nk=2\r\n", "X\x83\x41", "k", "2", "2"},
    {"SecondByteLetterOtherCase", "[x\x83\x41]\r\nk=2\r\n", "X\x83\x61", "k", "none", "2"},
    {"KeyNameSecondByte", "[s]\r\n\x83\x41=1\r\n", "S", "\x83\x61", "none", "1"},
    // Both in the file: the index finds each one apart, or the first of the one name.
    {"BothInTheFile", "[\x83\x41]\r\nk=1\r\n[\x83\x61]\r\nk=2\r\n", "\x83\x61", "k", "2", "1"},
    // A letter after a double-byte character folds in both.
    {"LetterAfterDoubleByte", "[\x95\x5C" "A]\r\nk=3\r\n", "\x95\x5C" "a", "k", "3", "3"},
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class IniNames : public ::testing::TestWithParam<std::tuple<CodePage, NameCase>> {
 protected:
  const char* Expected() const {
    const auto& [page, c] = GetParam();
    return page == CodePage::ShiftJis ? c.inShiftJis : c.inSingleByte;
  }
  // Set from the parameter as a member, so the code page is in place before the test body parses
  // anything.
  CodePageScope codePage_{std::get<0>(GetParam())};
};

TEST_P(IniNames, FoldOnlySingleByteLetters) {
  const NameCase& c = std::get<1>(GetParam());
  EXPECT_EQ(MemIniFile(c.file).ReadString(c.section, c.key, "none"), Expected());
}

INSTANTIATE_TEST_SUITE_P(Examples, IniNames, ::testing::Combine(BothCodePages(), ::testing::ValuesIn(kNameCases)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
                         });

// Writing and erasing go by the same comparison.
class IniNamesChanged : public ::testing::TestWithParam<CodePage> {
 protected:
  CodePageScope codePage_{GetParam()};
  bool shiftJis() const { return GetParam() == CodePage::ShiftJis; }
};

// Under Shift-JIS the two names differ: the write appends a new section and the erase removes the
// second one. Under a single-byte page they are one name: the write changes the first section's k
// and the erase removes the first section.
TEST_P(IniNamesChanged, WriteAndEraseFindTheSameSectionAsARead) {
  MemIniFile written("[\x83\x41]\r\nk=1\r\n");
  written.WriteString("\x83\x61", "k", "2");
  EXPECT_EQ(written.Text(), shiftJis() ? "[\x83\x41]\r\nk=1\r\n\r\n[\x83\x61]\r\nk=2\r\n\r\n"
                                       : "[\x83\x41]\r\nk=2\r\n\r\n");

  MemIniFile erased("[\x83\x41]\r\nk=1\r\n[\x83\x61]\r\nk=2\r\n");
  erased.EraseSection("\x83\x61");
  EXPECT_EQ(erased.Text(), shiftJis() ? "[\x83\x41]\r\nk=1\r\n\r\n" : "[\x83\x61]\r\nk=2\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(CodePages, IniNamesChanged, BothCodePages(),
                         [](const auto& info) { return std::string(Name(info.param)); });

TEST(IniReading, SectionsListedInFileOrderIncludingAddedOnes) {
  MemIniFile ini(kLibrary);
  ini.WriteString("Area.003", "Layer", "3");
  std::vector<std::string> names{"stale"};
  // The vector's old content is replaced. Names come in file order as spelled, duplicates
  // included, with sections added later at the end.
  ini.ReadSections(names);
  EXPECT_EQ(names, (std::vector<std::string>{"General", "Area.001", "AREA.002", "area.001", "Area.003"}));
}

struct WriteCase {
  const char* name;
  const char* input;
  const char* section;
  const char* key;
  const char* value;
  const char* output;
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

// A replaced line takes the key's spelling from the call ("x=1" becomes "X=9"). A missing key goes
// after the section's last non-blank line, before its trailing blank. A missing section goes at
// the end after a blank line. Only the first of two sections with the same name is written.
const WriteCase kWrites[] = {
    {"ReplacesTheKeyLineInPlace", "[A]\r\nx=1\r\n; c\r\ny=2\r\n", "a", "X", "9", "[A]\r\nX=9\r\n; c\r\ny=2\r\n\r\n"},
    {"ReplacesOnlyTheFirstOfTwo", "[A]\r\nx=1\r\nx=2\r\n", "A", "x", "9", "[A]\r\nx=9\r\nx=2\r\n\r\n"},
    {"AppendsAMissingKeyAfterTheLastLine", "[A]\r\nx=1\r\n\r\n\r\n[B]\r\n", "A", "y", "2",
     "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n\r\n"},
    {"KeepsBlankLinesInsideWhenAppending", "[A]\r\nx=1\r\n\r\nz=3\r\n", "A", "y", "2",
     "[A]\r\nx=1\r\n\r\nz=3\r\ny=2\r\n\r\n"},
    {"AppendsAMissingSectionAtTheEnd", "pre\r\n[A]\r\nx=1", "Area.046", "Remote", "",
     "pre\r\n[A]\r\nx=1\r\n\r\n[Area.046]\r\nRemote=\r\n\r\n"},
    {"WritesIntoTheFirstOfTwoSections", "[A]\r\nx=1\r\n[a]\r\nx=2\r\n", "A", "x", "9",
     "[A]\r\nx=9\r\n\r\n[a]\r\nx=2\r\n\r\n"},
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyThatLine) {
  MemIniFile ini(GetParam().input);
  ini.WriteString(GetParam().section, GetParam().key, GetParam().value);
  EXPECT_EQ(ini.Text(), GetParam().output);
  EXPECT_EQ(ini.ReadString(GetParam().section, GetParam().key, "-"), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniErase, RemovesTheFirstSectionOfTheNameWithItsLines) {
  // The erase removes the whole section, blank line included, so [AREA.001] becomes the first of
  // the name.
  MemIniFile ini("[General]\r\nx=1\r\n[Area.001]\r\nLocal=a\r\n\r\n[AREA.001]\r\nLocal=b\r\n[Z]\r\n");
  ini.EraseSection("area.001");
  EXPECT_EQ(ini.Text(), "[General]\r\nx=1\r\n\r\n[AREA.001]\r\nLocal=b\r\n\r\n[Z]\r\n\r\n");
  // The second of the name is now the first.
  EXPECT_EQ(ini.ReadString("Area.001", "Local", ""), "b");
  ini.EraseSection("Area.001");
  ini.EraseSection("Area.001");  // nothing left of that name: no change
  EXPECT_EQ(ini.Text(), "[General]\r\nx=1\r\n\r\n[Z]\r\n\r\n");
}

TEST(IniErase, ManyErasuresKeepEveryOtherNameFindable) {
  // Enough names to crowd the index (duplicates among them), erased in a
  // scattered order, each step checked against a plain list.
  constexpr int kNames = 1500;
  // Each index gives a fixed name, and the loop below runs 200 past kNames, so indices 0 to 199
  // give a name twice.
  auto nameOf = [](int i) { return "Sec" + std::to_string((i * 2654435761u) % 1000003u); };
  std::string text;
  // Mirrors the file: sections in order, where an erase drops the first entry with the name and a
  // read finds the first entry left.
  std::vector<std::pair<std::string, int>> model;  // name, value of its first live section
  for (int i = 0; i < kNames + 200; ++i) {
    const std::string name = nameOf(i % kNames);
    text += "[" + name + "]\r\nv=" + std::to_string(i) + "\r\n";
    model.emplace_back(name, i);
  }
  MemIniFile ini(text);
  auto expected = [&](const std::string& name) {
    for (const auto& [n, v] : model)
      if (n == name) return std::to_string(v);
    return std::string("none");
  };
  // Every 40th step rereads all kNames names to check that erasures have not hidden other names.
  for (int step = 0; step < 400; ++step) {
    const std::string name = nameOf((step * 7919) % kNames);
    ini.EraseSection(name);
    for (auto it = model.begin(); it != model.end(); ++it)
      if (it->first == name) {
        model.erase(it);
        break;
      }
    if (step % 40 != 39) continue;
    for (int probe = 0; probe < kNames; ++probe)
      ASSERT_EQ(ini.ReadString(nameOf(probe), "v", "none"), expected(nameOf(probe))) << "after erasing " << name;
  }
  std::vector<std::string> names;
  ini.ReadSections(names);
  EXPECT_EQ(names.size(), model.size());
}

TEST(IniWriteTo, StopsAtTheFirstRefusedPiece) {
  MemIniFile ini("[A]\nx=1\n[B]\r\ny=2\r\n");
  ini.WriteString("B", "z", "3");
  int pieces = 0;
  // The callback accepts the first piece and refuses the second. WriteTo then returns false and
  // asks for no further piece.
  EXPECT_FALSE(ini.WriteTo([&pieces](std::string_view) { return ++pieces < 2; }));
  EXPECT_EQ(pieces, 2) << "nothing is handed out after a refusal";
}

TEST(IniHostileInput, LongLinesManySectionsAndGarbageSurvive) {
  std::string big = "[General]\r\nTitle=" + std::string(100000, 'x') + "\r\n\r\n";
  for (int i = 0; i < 5000; ++i) big += "[Area." + std::to_string(i) + "]\r\nLayer=" + std::to_string(i) + "\r\n\r\n";
  const MemIniFile ini(big);
  // Compared with == inside EXPECT_TRUE so that a failure does not print strings this large.
  EXPECT_TRUE(ini.Text() == big) << "a canonical file of 5,000 sections did not come back as it was";
  EXPECT_EQ(ini.ReadString("Area.4999", "Layer", ""), "4999");

  std::string garbage;
  // 131 is odd, so each run of 256 values of i covers every byte value once: 16 times each over
  // 4096.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
  const std::string once = MemIniFile(garbage).Text();
  // Garbage need not come back as it went in, but its first rewrite must then stay fixed.
  EXPECT_TRUE(MemIniFile(once).Text() == once) << "garbage rewritten twice differs";
}

// Files made of the pieces a load decides on (brackets, blanks, "=", every
// kind of line end, a byte order mark, a NUL), read and changed by today's
// class and by the one it replaced: the same names, values and bytes. The
// load finds headers by their brackets and reads keys without splitting
// lines; the replaced class split every line.
TEST(IniAgainstPrevious, GeneratedFilesReadAndWriteTheSame) {
  // "\r\n" appears twice, so it is drawn more often than the other pieces.
  const std::vector<std::string> pieces = {
      "[", "]", "[A]", "[ a ]", "[Area.001]", "[area.001]\r\n", " ", "\t", "\r", "\n", "\r\n", "\r\n", "=",
      "Local", "local", " LOCAL ", "x", "a b", "Layer=1", ";", std::string(1, '\0'), "\r\n\r\n"};
  const std::vector<std::string> keys = {"Local", "local", " Local ", "x", "a b", "", "=", "Layer", "\r"};
  // A fixed seed makes every run generate the same 3,000 files. next(below) gives a value from 0
  // to below - 1.
  std::uint32_t state = 13;
  auto next = [&state](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  for (int round = 0; round < 3000; ++round) {
    // One file in eight, on average, starts with a byte order mark.
    std::string file = next(8) == 0 ? "\xEF\xBB\xBF" : "";
    for (std::uint32_t n = next(40); n > 0; --n) file += pieces[next(static_cast<std::uint32_t>(pieces.size()))];
    SCOPED_TRACE(::testing::PrintToString(file));
    MemIniFile today(file);
    previous::MemIniFile before(file);
    auto expectSame = [&] {
      std::vector<std::string> names, previousNames;
      today.ReadSections(names);
      before.ReadSections(previousNames);
      ASSERT_EQ(names, previousNames);
      // Visited in the same order, each with the section its name reaches.
      std::size_t visited = 0;
      // The id handed to each visit must be the one SectionId gives for that name, which for
      // duplicates is the first section of the name.
      today.ForEachSection([&](std::string_view name, std::size_t id) {
        ASSERT_LT(visited, names.size());
        EXPECT_EQ(name, names[visited++]);
        EXPECT_EQ(id, today.SectionId(name));
      });
      EXPECT_EQ(visited, names.size());
      // Names that may be absent, the empty name included, also check that both classes give the
      // default in the same cases.
      names.insert(names.end(), {"A", "Area.001", ""});
      for (const auto& name : names)
        for (const auto& key : keys)
          ASSERT_EQ(today.ReadString(name, key, "-"), before.ReadString(name, key, "-")) << name << " / " << key;
      ASSERT_EQ(today.Text(), before.Text());
    };
    expectSame();
    std::vector<std::string> names;
    today.ReadSections(names);
    // A file without sections has nothing to write into or erase.
    if (names.empty()) continue;
    const std::string& changed = names[next(static_cast<std::uint32_t>(names.size()))];
    today.WriteString(changed, "Local", "new");
    before.WriteString(changed, "Local", "new");
    // Drawn separately from the written name, so it may be the same section.
    const std::string& erased = names[next(static_cast<std::uint32_t>(names.size()))];
    today.EraseSection(erased);
    before.EraseSection(erased);
    expectSame();
  }
}

}  // namespace
