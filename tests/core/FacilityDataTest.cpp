/*
 * Checks two things. First, how the dialog's ten airport checkboxes become a facility choice, and
 * how that choice becomes a space-separated list of file names: New\AFCAD1_* names for
 * registering, Org\* names for restoring. Second, how a folder field becomes the facility file's
 * path and its two backup paths. Choice tests go through FacilityChoiceFromItems and then
 * FacilityParameters with the operation's files table, and one test walks all 1024 combinations of
 * the ten items. The eleventh row, RJCJ, has no checkbox of its own and follows the RJCC item.
 * Path tests check the trimming of trailing backslashes and the length limit that Fit judges.
 */
#include "FacilityData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "fs2002/FacilityTables.h"

namespace {

// The dialog's ten items as a row of '0' and '1', item 0 (RJGG) first.
std::array<bool, kAirportItems> Items(const char* pattern) {
  // Value-initialised, so every item starts unchecked; the pattern must hold at least
  // kAirportItems characters, and any character other than '1' reads as unchecked.
  std::array<bool, kAirportItems> items{};
  for (std::size_t i = 0; i < kAirportItems; ++i) items[i] = pattern[i] == '1';
  return items;
}

std::string ParametersFor(const FacilityOperation& operation, const char* pattern) {
  // Zero-initialised here, though the exhaustive test shows FacilityChoiceFromItems writes every
  // row whatever it held before.
  FacilityChoice selected{};
  FacilityChoiceFromItems(Items(pattern), selected);
  return FacilityParameters(operation.files, selected);
}

struct ParameterCase {
  const char* name;
  bool restore;
  const char* items;
  const char* parameters;
};

// Checking the RJCC item (index 2) also brings RJCJ's name, and RJCJ comes after every other
// chosen name: "0110000000" gives RJBE, RJCC, then RJCJ.
const ParameterCase kParameterCases[] = {
    {"NoneRegister", false, "0000000000", ""},
    {"NoneRestore", true, "0000000000", ""},
    {"RjccOnlyRegister", false, "0010000000", "New\\AFCAD1_RJCC.TXT New\\AFCAD1_RJCJ.TXT"},
    {"RjccOnlyRestore", true, "0010000000", "Org\\RJCC.TXT Org\\RJCJ.TXT"},
    {"RjggAndRjfsRegister", false, "1000000001", "New\\AFCAD1_RJGG.TXT New\\AFCAD1_RJFS.TXT"},
    {"RjggAndRjfsRestore", true, "1000000001", "Org\\RJGG.TXT Org\\RJFS.TXT"},
    {"RjbeAndRjccRestore", true, "0110000000", "Org\\RJBE.TXT Org\\RJCC.TXT Org\\RJCJ.TXT"},
    {"RjfsAloneRegister", false, "0000000001", "New\\AFCAD1_RJFS.TXT"},
    {"AllTenRegister", false, "1111111111",
     "New\\AFCAD1_RJGG.TXT New\\AFCAD1_RJBE.TXT New\\AFCAD1_RJCC.TXT New\\AFCAD1_RJCK.TXT "
     "New\\AFCAD1_RJCB.TXT New\\AFCAD1_RJCO.TXT New\\AFCAD1_RJNT.TXT New\\AFCAD1_RJOB.TXT "
     "New\\AFCAD1_RJOS.TXT New\\AFCAD1_RJFS.TXT New\\AFCAD1_RJCJ.TXT"},
    {"AllTenRestore", true, "1111111111",
     "Org\\RJGG.TXT Org\\RJBE.TXT Org\\RJCC.TXT Org\\RJCK.TXT Org\\RJCB.TXT Org\\RJCO.TXT "
     "Org\\RJNT.TXT Org\\RJOB.TXT Org\\RJOS.TXT Org\\RJFS.TXT Org\\RJCJ.TXT"},
};

// Lets GoogleTest print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const ParameterCase& c) { return out << c.name; }

class FacilityParameterText : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(FacilityParameterText, NamesTheChosenRowsInRowOrder) {
  const auto& c = GetParam();
  EXPECT_EQ(ParametersFor(c.restore ? kFacilityRestore : kFacilityRegister, c.items), c.parameters);
}

// Each case's name becomes its test name, so the names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Choices, FacilityParameterText, ::testing::ValuesIn(kParameterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FacilityParameterTextLength, AllElevenRegisterNamesMake219Characters) {
  // Each register name is 19 characters (4 for "New\", 7 for "AFCAD1_", 4 for the code, 4 for
  // ".TXT"), so 11 × 19 + 10 spaces = 219.
  EXPECT_EQ(ParametersFor(kFacilityRegister, "1111111111").size(), 219u);
}

// The eleven rows' names, row by row: the ten items in dialog order, then RJCJ.
const char* const kRegisterNames[kFacilityRows] = {
    "New\\AFCAD1_RJGG.TXT", "New\\AFCAD1_RJBE.TXT", "New\\AFCAD1_RJCC.TXT", "New\\AFCAD1_RJCK.TXT",
    "New\\AFCAD1_RJCB.TXT", "New\\AFCAD1_RJCO.TXT", "New\\AFCAD1_RJNT.TXT", "New\\AFCAD1_RJOB.TXT",
    "New\\AFCAD1_RJOS.TXT", "New\\AFCAD1_RJFS.TXT", "New\\AFCAD1_RJCJ.TXT"};
const char* const kRestoreNames[kFacilityRows] = {
    "Org\\RJGG.TXT", "Org\\RJBE.TXT", "Org\\RJCC.TXT", "Org\\RJCK.TXT", "Org\\RJCB.TXT", "Org\\RJCO.TXT",
    "Org\\RJNT.TXT", "Org\\RJOB.TXT", "Org\\RJOS.TXT", "Org\\RJFS.TXT", "Org\\RJCJ.TXT"};

// The text cut at each single space; an empty piece stands for a doubled
// space or one at either end.
std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> pieces;
  // Empty text yields no pieces rather than one empty piece, so the all-unchecked choice compares
  // equal to an empty expected list.
  if (text.empty()) return pieces;
  std::size_t begin = 0;
  // "a  b" splits to "a", "", "b", so a doubled or trailing space shows up as an extra empty
  // piece.
  for (std::size_t space; (space = text.find(' ', begin)) != std::string::npos; begin = space + 1)
    pieces.push_back(text.substr(begin, space - begin));
  pieces.push_back(text.substr(begin));
  return pieces;
}

// Every one of the 1024 choices: each chosen item's name and no other, in
// row order, RJCJ's exactly with RJCC's and last, single spaces between.
TEST(FacilityChoiceRule, EveryChoiceOfTheTenItems) {
  const struct {
    const FacilityOperation* operation;
    const char* const* names;
  } operations[] = {{&kFacilityRegister, kRegisterNames}, {&kFacilityRestore, kRestoreNames}};
  for (const auto& [operation, names] : operations) {
    // 1u << 10 gives 1024 masks; bit i stands for item i, and mask 5 checks items 0 and 2.
    for (unsigned mask = 0; mask < (1u << kAirportItems); ++mask) {
      std::array<bool, kAirportItems> items{};
      std::vector<std::string> expected;
      for (std::size_t i = 0; i < kAirportItems; ++i) {
        items[i] = (mask >> i) & 1u;
        if (items[i]) expected.push_back(names[i]);
      }
      // RJCJ's name goes last, and only when the RJCC item is checked, matching the row-order rule
      // the parameter text must keep.
      if (items[kRjccItem]) expected.push_back(names[kRjcjRow]);

      FacilityChoice selected;
      // Filling with 7 proves that every compared row, the RJCJ row included, is overwritten with
      // 0 or 1.
      std::fill(std::begin(selected), std::end(selected), 7);  // whatever was there before
      FacilityChoiceFromItems(items, selected);
      SCOPED_TRACE("items mask " + std::to_string(mask));
      for (std::size_t i = 0; i < kAirportItems; ++i) ASSERT_EQ(selected[i], items[i] ? 1 : 0) << "row " << i;
      // The RJCJ row must mirror the RJCC item exactly.
      ASSERT_EQ(selected[kRjcjRow], selected[kRjccItem]);
      // Comparing split pieces rather than whole strings names the first wrong file when the
      // order, a name, or the spacing is off.
      ASSERT_EQ(SplitAtSpaces(FacilityParameters(operation->files, selected)), expected);
    }
  }
}

// ---------------------------------------------------------------------------
// The facility file and its backups.

struct PathCase {
  const char* name;
  const char* field;
  const char* folder;  // what the three paths start with
};

// Trailing backslashes are trimmed; a share's two leading backslashes stay. For "C:\" nothing is
// trimmed, so the expected paths carry two backslashes after the drive.
const PathCase kPathCases[] = {
    {"Plain", "C:\\FS2002", "C:\\FS2002"},
    {"OneTrailingBackslash", "C:\\FS2002\\", "C:\\FS2002"},
    {"TwoTrailingBackslashes", "C:\\FS2002\\\\", "C:\\FS2002"},
    {"Spaces", "C:\\Program Files\\Microsoft Games\\FS2002\\", "C:\\Program Files\\Microsoft Games\\FS2002"},
    {"Share", "\\\\server\\fs\\\\", "\\\\server\\fs"},
    // Texts of three characters or fewer keep their backslash.
    {"DriveRoot", "C:\\", "C:\\"},
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) { return out << c.name; }

class FacilityPathsFromField : public ::testing::TestWithParam<PathCase> {};

TEST_P(FacilityPathsFromField, AppendTheSceneryFolderAndTheFileNames) {
  const auto& c = GetParam();
  const FacilityPaths paths = FacilityPathsFor(c.field);
  const std::string folder = c.folder;
  // The suffix "\Scenedb\AFDFILES\scenery\japanafd.bgl" is 38 characters; the two backup suffixes
  // are 41 each.
  EXPECT_EQ(paths.afdFile, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl");
  EXPECT_EQ(paths.orgFile, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_ORG");
  EXPECT_EQ(paths.bakFile, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_BAK");
  EXPECT_TRUE(paths.Fit());
}

INSTANTIATE_TEST_SUITE_P(Fields, FacilityPathsFromField, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "X:\" and then letters: a folder text of exactly `length` characters.
std::string FolderOfLength(std::size_t length) { return "X:\\" + std::string(length - 3, 'f'); }

TEST(FacilityPathsLimit, TheBackupsFitUpToAFolderOf218Characters) {
  const FacilityPaths longest = FacilityPathsFor(FolderOfLength(218));
  // 218 + 41 = 259 characters, the longest backup path Fit accepts.
  EXPECT_EQ(longest.orgFile.size(), 259u);
  EXPECT_EQ(longest.bakFile.size(), 259u);
  EXPECT_TRUE(longest.Fit());
  // Trailing backslashes are trimmed before the limit is judged.
  EXPECT_TRUE(FacilityPathsFor(FolderOfLength(218) + "\\\\\\").Fit());

  const FacilityPaths tooLong = FacilityPathsFor(FolderOfLength(219));
  // 219 + 38 = 257, while each backup needs 219 + 41 = 260, so Fit refuses the set because of the
  // backups alone.
  EXPECT_EQ(tooLong.afdFile.size(), 257u) << "the facility file itself would still fit";
  EXPECT_EQ(tooLong.orgFile.size(), 260u);
  EXPECT_FALSE(tooLong.Fit());
}

TEST(FacilityPathsLimit, AFieldFarBeyondMaxPathIsComposedWholeAndRefused) {
  // The folder field has no length limit; nothing may be cut or overrun.
  const FacilityPaths paths = FacilityPathsFor(FolderOfLength(5000) + "\\");
  // The one trailing backslash is trimmed, leaving 5000 + 38 characters, composed whole without
  // cutting.
  EXPECT_EQ(paths.afdFile.size(), 5000u + 38u);
  EXPECT_FALSE(paths.Fit());
}

}  // namespace
