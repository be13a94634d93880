// Texts no user should type but some will: folder texts far beyond any path's
// length, made of backslashes, or holding printf directives. The core must
// neither overrun nor cut them on its own, and must hand them to the message
// boxes as plain text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fs2004/SceneryCatalog.h"
#include "Inifile.h"
#include "MemoryFiles.h"
#include "PathText.h"
#include "RegistryText.h"
#include "Scenery.h"
#include "SceneryTexts.h"
#include "Texts.h"

namespace {

// Far beyond any path limit, so any fixed-size buffer or cut would show.
constexpr std::size_t kHuge = 100000;

struct TrimCase {
  const char* name;
  std::string input;
  std::string copyPathTrim;
  std::string trimPathSeparators;
};

// Built once on first call and returned by reference, so ValuesIn reads the long texts without
// rebuilding them.
const std::vector<TrimCase>& TrimCases() {
  static const std::vector<TrimCase> cases = {
      {"OnlyBackslashes", std::string(kHuge, '\\'), "", ""},
      {"DriveThenBackslashes", "C:" + std::string(kHuge, '\\'), "C:", "C:"},
      {"LongFolderThenBackslashes", std::string(kHuge, 'x') + std::string(kHuge, '\\'), std::string(kHuge, 'x'),
       std::string(kHuge, 'x')},
      {"BackslashesThenAName", std::string(kHuge, '\\') + "a", std::string(kHuge, '\\') + "a",
       std::string(kHuge, '\\') + "a"},
      {"PercentDirectives", "C:\\%s%n%d\\%s\\", "C:\\%s%n%d\\%s", "C:\\%s%n%d\\%s"},
  };
  return cases;
}

// Cases print as their names: their texts may be 100,000 characters long.
void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }

class HostileTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(HostileTrim, BothTrimsTakeTheWholeText) {
  const TrimCase& c = GetParam();
  // EXPECT_TRUE on == rather than EXPECT_EQ, so a failure does not print texts of 100,000
  // characters.
  EXPECT_TRUE(CopyPathTrim(c.input) == c.copyPathTrim);
  std::string text = c.input;
  TrimPathSeparators(text);
  EXPECT_TRUE(text == c.trimPathSeparators);
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileTrim, ::testing::ValuesIn(TrimCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileJoin, LengthIsFolderNameAndOneBackslashAndDecidesTheFit) {
  // 247 + 1 + 11 = 259: the longest scenery.cfg path the file functions take.
  EXPECT_TRUE(FitsInPath(JoinPath(std::string(247, 'f'), "scenery.cfg")));
  // 248 + 1 + 11 = 260, one past the limit.
  EXPECT_FALSE(FitsInPath(JoinPath(std::string(248, 'f'), "scenery.cfg")));
  const std::string joined = JoinPath(std::string(kHuge, 'f'), "scenery.cfg");
  // kHuge + 1 backslash + 11 characters of "scenery.cfg".
  EXPECT_EQ(joined.size(), kHuge + 12);
  EXPECT_EQ(joined.compare(kHuge, 12, "\\scenery.cfg"), 0);
  // Percent signs are joined as plain characters, never treated as format directives.
  EXPECT_EQ(JoinPath("C:\\%s", "%n"), "C:\\%s\\%n");
}

// The backup and temporary names cut four characters; a text shorter than
// that must not reach before its start.
TEST(HostileSwap, TextsShorterThanAnExtensionLoseAllOfIt) {
  // "cfg" and ".cfg" have four or fewer characters, so all of each goes and only the new extension
  // remains.
  EXPECT_EQ(BackupPathOf(""), ".MV_BAK");
  EXPECT_EQ(BackupPathOf("cfg"), ".MV_BAK");
  EXPECT_EQ(BackupPathOf(".cfg"), ".MV_BAK");
  EXPECT_EQ(TemporaryPathOf("a"), "a~");
  // A percent directive in the folder passes through unchanged.
  EXPECT_EQ(BackupPathOf("C:\\%s\\scenery.cfg"), "C:\\%s\\scenery.MV_BAK");
}

// ---------------------------------------------------------------------------
// The message text with its argument.

const std::string kTemplate = "The folder path is too long.\n%s";

struct SlotCase {
  const char* name;
  std::string text;
  std::string argument;
  std::string expected;
};

const std::vector<SlotCase>& SlotCases() {
  // FillSlot fills only the first %s and leaves other percent text literal. An argument over 300
  // characters keeps its first 200 and last 60 around the marker. In HugeKeepsItsEnds that is
  // "C:\" plus 197 x's in front, and 48 x's plus "\scenery.cfg" (12) behind.
  static const std::vector<SlotCase> cases = {
      {"PercentsStayText", kTemplate, "C:\\%s%n%d%x%%\\a", "The folder path is too long.\nC:\\%s%n%d%x%%\\a"},
      {"OnlyTheFirstSlotIsFilled", "%s and %s", "%s", "%s and %s"},
      {"NoSlotNoChange", "There are no \"scenery.cfg\".", "C:\\FS9", "There are no \"scenery.cfg\"."},
      {"EmptyArgument", kTemplate, "", "The folder path is too long.\n"},
      {"SlotAtTheStart", "%s: read only", "C:\\a", "C:\\a: read only"},
      {"LongestShownWhole", kTemplate, std::string(300, 'a'), "The folder path is too long.\n" + std::string(300, 'a')},
      {"OneMoreIsShortened", kTemplate, std::string(200, 'h') + "m" + std::string(100, 't'),
       "The folder path is too long.\n" + std::string(200, 'h') + "~" + std::string(60, 't')},
      {"HugeKeepsItsEnds", kTemplate, "C:\\" + std::string(kHuge, 'x') + "\\scenery.cfg",
       "The folder path is too long.\nC:\\" + std::string(197, 'x') + "~" + std::string(48, 'x') + "\\scenery.cfg"},
  };
  return cases;
}

void PrintTo(const SlotCase& c, std::ostream* out) { *out << c.name; }

class MessageSlot : public ::testing::TestWithParam<SlotCase> {};

TEST_P(MessageSlot, TakesTheArgumentAsPlainText) {
  const SlotCase& c = GetParam();
  EXPECT_EQ(FillSlot<char>(c.text, c.argument, "~"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, MessageSlot, ::testing::ValuesIn(SlotCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageSlotWide, CountsCharactersNotBytes) {
  // 400 wide characters become 200 + marker + 60, counted in wchar_t units, so the ellipsis marker
  // is one character.
  const std::wstring shown = FillSlot<wchar_t>(L"%s", std::wstring(400, L'\u30c6'), L"\u2026");
  EXPECT_EQ(shown, std::wstring(200, L'\u30c6') + L"\u2026" + std::wstring(60, L'\u30c6'));
}

// ---------------------------------------------------------------------------
// The scenery operations hand hostile folder texts on as they are.

bool NoRelativePath(const std::string&, const std::string&, std::string&) { return false; }

class HostileSceneryFolders : public ::testing::Test {
 protected:
  HostileSceneryFolders() {
    // The shared fs2004::AData records are cleared so that an earlier test's entries do not carry
    // into this one.
    for (auto& entry : fs2004::AData) entry = A_DATA{};
  }
  void Present(const std::string& addon, int row) {
    // A .bgl file under the row's Scenery folder makes that row count as present.
    files.Put(addon + "\\" + fs2004::SceneryCatalog[row].Local + "\\Scenery\\a.bgl", "bgl");
  }

  MemoryFiles files;
  ScriptedMessages messages;
  // Declared after files and messages, because members are built in declaration order and the
  // machine takes both.
  TSceneryMachine machine{files, messages, NoRelativePath, [] { return false; }};
};

TEST_F(HostileSceneryFolders, PercentDirectivesReachTheFileAndThePromptLiterally) {
  const std::string simulator = "C:\\FS%s%n";
  const std::string addon = "D:\\%n%s%x";
  // The scenery.cfg is empty and read-only, so the only box expected is the read-only prompt.
  files.Put(simulator + "\\scenery.cfg", "", true);
  Present(addon, 3);
  // The add-on text ends in two backslashes, yet the Local checked below joins it with a single
  // one, so trailing backslashes are trimmed first.
  ASSERT_TRUE(RegisterScenery(fs2004::SceneryEdition, machine, {simulator + "\\", addon + "\\\\"}));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, &texts::kReadOnlyUpdate);
  EXPECT_EQ(messages.boxes[0].argument, simulator + "\\scenery.cfg");
  const std::string local = addon + "\\" + fs2004::SceneryCatalog[3].Local;
  // The Local line holds the add-on's %n%s%x exactly as typed.
  EXPECT_NE(files.Bytes(simulator + "\\scenery.cfg").find("\r\nLocal=" + local + "\r\n"), std::string::npos);
}

struct LongFolderCase {
  const char* name;
  std::string simulatorField;
  std::string addonPath;
  std::string refusedPath;  // the path the refusal names; empty: the operation runs
};

const std::vector<LongFolderCase>& LongFolderCases() {
  static const std::string huge(kHuge, 'x');
  // In HugeOnlyByBackslashes, trimming leaves C:\FS9 and D:\Addon, so both operations run.
  static const std::vector<LongFolderCase> cases = {
      {"HugeSimulatorFolder", "C:\\" + huge, "D:\\Addon", "C:\\" + huge + "\\scenery.cfg"},
      {"HugeAddonFolder", "C:\\FS9", "D:\\" + huge,
       "D:\\" + huge + "\\" + fs2004::SceneryCatalog[0].Local + "\\Scenery\\*.bgl"},
      {"HugeOnlyByBackslashes", "C:\\FS9" + std::string(kHuge, '\\'), "D:\\Addon" + std::string(kHuge, '\\'), ""},
  };
  return cases;
}

void PrintTo(const LongFolderCase& c, std::ostream* out) { *out << c.name; }

class HostileLongFolders : public HostileSceneryFolders, public ::testing::WithParamInterface<LongFolderCase> {};

TEST_P(HostileLongFolders, AreRefusedWithTheWholePathOrTrimmedToFit) {
  const LongFolderCase& c = GetParam();
  files.Put("C:\\FS9\\scenery.cfg", "");
  Present("D:\\Addon", 0);
  // Registration and removal run in turn on the same files, with the boxes cleared before each.
  for (const bool removal : {false, true}) {
    messages.boxes.clear();
    const TSceneryFolders folders{c.simulatorField, c.addonPath};
    const bool ran = removal ? DeleteScenery(fs2004::SceneryEdition, machine, folders)
                             : RegisterScenery(fs2004::SceneryEdition, machine, folders);
    EXPECT_EQ(ran, c.refusedPath.empty());
    if (c.refusedPath.empty()) {
      // The kKeepAfcad2 question is the only box allowed when the operation runs.
      EXPECT_TRUE(messages.boxes.empty() || messages.boxes[0].text == &texts::kKeepAfcad2);
    } else {
      ASSERT_EQ(messages.boxes.size(), 1u);
      EXPECT_EQ(messages.boxes[0].text, &texts::kPathTooLong);
      // Whole: only the box shortens what it shows.
      EXPECT_TRUE(messages.boxes[0].argument == c.refusedPath) << messages.boxes[0].argument.size();
    }
  }
  // A refusal must leave the empty scenery.cfg untouched by both operations.
  if (!c.refusedPath.empty()) {
    EXPECT_EQ(files.Bytes("C:\\FS9\\scenery.cfg"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, HostileLongFolders, ::testing::ValuesIn(LongFolderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Registry values of any length.

TEST(HostileRegistryValue, HugeValueComesBackWholeUpToItsFirstNul) {
  const std::string huge(kHuge, 'p');
  EXPECT_TRUE(RegistryValueText(kRegSz, huge, "Path") == huge) << "a value without a terminating NUL";
  // Bytes after the first NUL, here "tail", are dropped.
  EXPECT_TRUE(RegistryValueText(kRegSz, huge + std::string("\0tail", 5), "Path") == huge);
  // An expandable value comes back unexpanded, with its percent signs as plain text.
  EXPECT_EQ(RegistryValueText(kRegExpandSz, "%SystemRoot%\\%s%n", "Path"), "%SystemRoot%\\%s%n");
}

}  // namespace
