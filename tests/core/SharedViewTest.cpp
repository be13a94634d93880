// Whether the tool and the simulator see the same file: the decision for
// every way the two can run, the paths the warning names, and the warning in
// each of the six actions, after the simulator guard and before any file.
#include "SharedView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FacilityAction.h"
#include "MemoryFiles.h"
#include "SceneryActions.h"
#include "SceneryTexts.h"
#include "TrafficFile.h"
#include "TrafficTexts.h"
#include "fs2002/FacilityTables.h"
#include "fs2002/SceneryCatalog.h"
#include "fs2004/SceneryCatalog.h"

namespace {

// A user's VirtualStore folder. Copies of files under a virtualized root live below it, with the
// drive letter dropped.
const std::string kStore = "C:\\Users\\Aki\\AppData\\Local\\VirtualStore";
const std::string kGames = "C:\\Program Files (x86)\\Microsoft Games\\FS9";
// Where Windows would keep the copy of a file in kGames.
const std::string kGamesCopy = kStore + "\\Program Files (x86)\\Microsoft Games\\FS9";

// The roots whose files get a copy, and the store those copies live under.
VirtualizedFolders Folders() {
  return {{"C:\\Program Files", "C:\\Program Files (x86)", "C:\\Windows", "C:\\ProgramData"}, kStore};
}

// The probes, answering as a test sets them, counting what was asked.
struct Probes {
  TokenState token;
  VirtualizedFolders folders = Folders();
  std::vector<std::string> layers;  // the simulator's, for `program`
  std::string program;
  int tokenLooks = 0, folderLooks = 0, layerLooks = 0;

  TViewProbes Make() {
    // The comma expressions count the call first and then return the configured value.
    return {[this] { return ++tokenLooks, token; }, [this] { return ++folderLooks, folders; },
            [this](const std::string& asked) {
              ++layerLooks;
              return EqualIgnoringAsciiCase(asked, program) ? layers : std::vector<std::string>{};
            }};
  }
};

// Neither gives a token with both flags false, Elevated sets the first flag and Virtualized the
// second, as the braced TokenState values below are built.
enum Token { Neither, Elevated, Virtualized };
using Cause = SeparateViews::Cause;

struct DecisionCase {
  const char* name;
  Token token;
  bool inVirtualizedFolder;
  bool copyExists;
  bool simulatorAsAdmin;
  Cause cause;
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const DecisionCase& c, std::ostream* out) { *out << c.name; }

// Every combination: only one running elevated while the other is not, in a
// virtualized folder, gives two views; an elevated tool sees them only when a
// copy is there to be read.
const DecisionCase kDecisions[] = {
    {"XpOutsideNoCopyPlain", Neither, false, false, false, Cause::None},
    {"XpOutsideNoCopyAdmin", Neither, false, false, true, Cause::None},
    {"XpOutsideCopyPlain", Neither, false, true, false, Cause::None},
    {"XpOutsideCopyAdmin", Neither, false, true, true, Cause::None},
    {"XpInsideNoCopyPlain", Neither, true, false, false, Cause::None},
    {"XpInsideNoCopyAdmin", Neither, true, false, true, Cause::None},
    {"XpInsideCopyPlain", Neither, true, true, false, Cause::None},
    {"XpInsideCopyAdmin", Neither, true, true, true, Cause::None},
    {"ElevatedOutsideNoCopyPlain", Elevated, false, false, false, Cause::None},
    {"ElevatedOutsideNoCopyAdmin", Elevated, false, false, true, Cause::None},
    {"ElevatedOutsideCopyPlain", Elevated, false, true, false, Cause::None},
    {"ElevatedOutsideCopyAdmin", Elevated, false, true, true, Cause::None},
    {"ElevatedInsideNoCopyPlain", Elevated, true, false, false, Cause::None},
    {"ElevatedInsideNoCopyAdmin", Elevated, true, false, true, Cause::None},
    {"ElevatedInsideCopyPlain", Elevated, true, true, false, Cause::ToolElevated},
    {"ElevatedInsideCopyAdmin", Elevated, true, true, true, Cause::None},  // both elevated
    {"VirtualizedOutsideNoCopyPlain", Virtualized, false, false, false, Cause::None},
    {"VirtualizedOutsideNoCopyAdmin", Virtualized, false, false, true, Cause::None},
    {"VirtualizedOutsideCopyPlain", Virtualized, false, true, false, Cause::None},
    {"VirtualizedOutsideCopyAdmin", Virtualized, false, true, true, Cause::None},
    {"VirtualizedInsideNoCopyPlain", Virtualized, true, false, false, Cause::None},  // both virtualized
    {"VirtualizedInsideNoCopyAdmin", Virtualized, true, false, true, Cause::SimulatorAsAdmin},
    {"VirtualizedInsideCopyPlain", Virtualized, true, true, false, Cause::None},  // both read the copy
    {"VirtualizedInsideCopyAdmin", Virtualized, true, true, true, Cause::SimulatorAsAdmin},
};

class ViewDecision : public ::testing::TestWithParam<DecisionCase> {};

// Inside cases use a folder under Program Files (x86). Outside cases use D:\\Games\\FS9, whose
// store path is written too but must not be found, because D: is no virtualized root.
TEST_P(ViewDecision, NamesBothFilesOnlyWhenTheyDiffer) {
  const DecisionCase& c = GetParam();
  const std::string folder = c.inVirtualizedFolder ? kGames : "D:\\Games\\FS9";
  const std::string file = folder + "\\scenery.cfg";
  const std::string copy = kGamesCopy + "\\scenery.cfg";
  MemoryFiles files;
  files.Put(file, "real");
  if (c.copyExists) files.Put(c.inVirtualizedFolder ? copy : kStore + "\\Games\\FS9\\scenery.cfg", "copy");
  Probes probes;
  // Token flags in the order {elevated, virtualized}.
  probes.token = {c.token == Elevated, c.token == Virtualized};
  probes.program = folder + "\\fs9.exe";
  // A layer string containing RUNASADMIN marks the simulator as run as administrator.
  if (c.simulatorAsAdmin) probes.layers = {"~ RUNASADMIN"};

  const SeparateViews views = FindSeparateViews(probes.Make(), files, file, probes.program);
  EXPECT_EQ(views.cause, c.cause);
  // With ToolElevated, the tool writes the real file and the simulator reads the copy. With
  // SimulatorAsAdmin, the tool is virtualized and so writes the copy, while the simulator reads
  // the real file.
  switch (c.cause) {
    case Cause::None:
      EXPECT_EQ(views.toolChanges, "");
      EXPECT_EQ(views.simulatorReads, "");
      break;
    case Cause::ToolElevated:
      EXPECT_EQ(views.toolChanges, file);
      EXPECT_EQ(views.simulatorReads, copy);
      break;
    case Cause::SimulatorAsAdmin:
      EXPECT_EQ(views.toolChanges, copy);
      EXPECT_EQ(views.simulatorReads, file);
      break;
  }
  // Windows XP has no such token: nothing else is looked up there.
  if (c.token == Neither) {
    EXPECT_EQ(probes.folderLooks, 0);
    EXPECT_EQ(probes.layerLooks, 0);
    EXPECT_TRUE(files.calls.empty());
  }
  // The decision only looks. It never writes, copies or removes a file.
  EXPECT_EQ(files.Count("Replace") + files.Count("Copy") + files.Count("Remove"), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCombination, ViewDecision, ::testing::ValuesIn(kDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

// Default-constructed probes have no callbacks, and the result is None even with a copy present.
TEST(ViewDecision, MachineWithoutProbesHasOneView) {
  MemoryFiles files;
  files.Put(kGamesCopy + "\\scenery.cfg", "copy");
  EXPECT_EQ(FindSeparateViews(TViewProbes{}, files, kGames + "\\scenery.cfg", kGames + "\\fs9.exe").cause,
            Cause::None);
}

TEST(ViewDecision, ElevatedToolLooksNoFurtherThanItMust) {
  MemoryFiles files;
  Probes probes;
  probes.token = {true, false};
  // No copy: the simulator's flags do not matter and are not read.
  FindSeparateViews(probes.Make(), files, kGames + "\\scenery.cfg", kGames + "\\fs9.exe");
  EXPECT_EQ(probes.layerLooks, 0);
  // Outside the virtualized folders no file is looked at either.
  FindSeparateViews(probes.Make(), files, "D:\\FS9\\scenery.cfg", "D:\\FS9\\fs9.exe");
  // The store's calls accumulate over both calls, so a single record means the D: call looked at
  // no file.
  EXPECT_EQ(files.calls, std::vector<std::string>{"Exists " + kGamesCopy + "\\scenery.cfg"});
}

TEST(ViewDecision, UnknownVirtualStoreOrTooLongPathGivesNoWarning) {
  MemoryFiles files;
  files.Put(kGamesCopy + "\\scenery.cfg", "copy");
  Probes unknownStore;
  unknownStore.token = {true, false};
  // An empty virtualStore stands for a store path that could not be told, and the decision gives
  // no warning even though a copy exists.
  unknownStore.folders.virtualStore.clear();  // a folder text that the code page cannot hold
  EXPECT_EQ(FindSeparateViews(unknownStore.Make(), files, kGames + "\\scenery.cfg", kGames + "\\fs9.exe").cause,
            Cause::None);
  Probes tooLong;
  tooLong.token = {true, false};
  // The file path alone is over 260 characters. The decision gives up before even asking for the
  // token.
  const std::string path = kGames + "\\" + std::string(260, 'x') + "\\scenery.cfg";
  EXPECT_EQ(FindSeparateViews(tooLong.Make(), files, path, kGames + "\\fs9.exe").cause, Cause::None);
  EXPECT_EQ(tooLong.tokenLooks, 0) << "the action refuses that path itself";
}

// ---------------------------------------------------------------------------
// Where Windows keeps a file's copy.

struct StoreCase {
  const char* name;
  std::string file;
  std::string copy;  // empty: none
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

// A root matches only up to a separator, so "Program Files Old" and the root itself give none. The
// user's spelling survives below the store after "C:" is dropped. Shares, relative paths and other
// drives never get a copy.
const StoreCase kStoreCases[] = {
    {"ProgramFiles", "C:\\Program Files\\FS9\\scenery.cfg", kStore + "\\Program Files\\FS9\\scenery.cfg"},
    {"ProgramFilesX86", "C:\\Program Files (x86)\\FS9\\scenery.cfg",
     kStore + "\\Program Files (x86)\\FS9\\scenery.cfg"},
    {"Windows", "C:\\Windows\\FS2002\\fs.cfg", kStore + "\\Windows\\FS2002\\fs.cfg"},
    {"ProgramData", "C:\\ProgramData\\FS9\\scenery.cfg", kStore + "\\ProgramData\\FS9\\scenery.cfg"},
    // The user's spelling is kept; the letters' case does not matter to Windows.
    {"OtherCase", "c:\\PROGRAM FILES (X86)\\fs9\\scenery.cfg", kStore + "\\PROGRAM FILES (X86)\\fs9\\scenery.cfg"},
    {"NameThatOnlyBeginsLikeARoot", "C:\\Program Files Old\\FS9\\scenery.cfg", ""},
    {"TheRootItself", "C:\\Program Files", ""},
    {"OtherDrive", "D:\\Games\\FS9\\scenery.cfg", ""},
    {"Share", "\\\\server\\Program Files\\FS9\\scenery.cfg", ""},
    {"Relative", "Program Files\\FS9\\scenery.cfg", ""},
    // Shift-JIS: the second bytes of ア (0x83 0x41) and ヂ (0x83 0x61) differ
    // only as a letter's case would; the two names are different folders.
    {"DoubleByteNotFolded", "C:\\\x83\x61\\FS9\\scenery.cfg", ""},
    {"DoubleByteBelowItsRoot", "C:\\\x83\x41\\FS9\\scenery.cfg", kStore + "\\\x83\x41\\FS9\\scenery.cfg"},
};

class VirtualStorePath : public ::testing::TestWithParam<StoreCase> {
 protected:
  // Lead-byte ranges tell double-byte characters apart, so their trail bytes are never
  // case-folded. TearDown clears the ranges so later tests see none.
  void SetUp() override { SetAnsiLeadBytes({{0x81, 0x9F}, {0xE0, 0xFC}}); }  // Shift-JIS
  void TearDown() override { SetAnsiLeadBytes({}); }
};

TEST_P(VirtualStorePath, DropsTheDriveBelowAVirtualizedFolder) {
  VirtualizedFolders folders = Folders();
  // Adds a double-byte root, so the two DoubleByte cases test folding against it.
  folders.roots.push_back("C:\\\x83\x41");  // C:\ア, as a root here
  EXPECT_EQ(VirtualStorePathOf(GetParam().file, folders), GetParam().copy);
}

INSTANTIATE_TEST_SUITE_P(Cases, VirtualStorePath, ::testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The word must stand alone among space-separated flags, in any case, with or without the leading
// "~" and with extra spaces. A match in any of the strings is enough.
TEST(CompatibilityLayers, RunAsAdministratorIsOneWordAmongOthers) {
  struct Case {
    std::vector<std::string> layers;
    bool asAdmin;
  };
  const Case cases[] = {
      {{}, false},
      {{""}, false},
      {{"~ RUNASADMIN"}, true},
      {{"RUNASADMIN"}, true},
      {{"~ WINXPSP3 RUNASADMIN HIGHDPIAWARE"}, true},
      {{"~  runasadmin"}, true},
      {{"~ RUNASINVOKER"}, false},
      {{"~ RUNASADMINX"}, false},
      {{"~ WINXPSP3"}, false},
      {{"~ WINXPSP3", "~ RUNASADMIN"}, true},  // per user or for the machine
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunsAsAdministrator(c.layers), c.asAdmin) << ::testing::PrintToString(c.layers);
  }
}

// ---------------------------------------------------------------------------
// The warning itself.

TEST(ViewWarning, NamesTheChangedFileFirstThenTheOneTheSimulatorReads) {
  const std::string file = kGames + "\\scenery.cfg", copy = kGamesCopy + "\\scenery.cfg";
  // The same check runs for both causes: the token is elevated, or it is virtualized with the
  // simulator set to run as administrator.
  for (const bool elevated : {true, false}) {
    SCOPED_TRACE(elevated ? "elevated tool" : "simulator as administrator");
    MemoryFiles files;
    files.Put(copy, "copy");
    Probes probes;
    probes.token = {elevated, !elevated};
    probes.program = kGames + "\\fs9.exe";
    if (!elevated) probes.layers = {"~ RUNASADMIN"};
    ScriptedMessages messages;
    // No to the first warning, Yes to the second, so both calls show a box.
    messages.answers = {kAnswerNo, kAnswerYes};

    // The first call passes the simulator folder with a doubled trailing backslash and is refused.
    // The second call, with the plain folder, goes ahead.
    EXPECT_FALSE(SameFileOrGoAhead(probes.Make(), files, messages, file, kGames + "\\\\", kFs2004Program));
    EXPECT_TRUE(SameFileOrGoAhead(probes.Make(), files, messages, file, kGames, kFs2004Program));
    ASSERT_EQ(messages.boxes.size(), 2u);
    const auto& box = messages.boxes[0];
    EXPECT_EQ(box.kind, BoxKind::WarningYesNo);
    EXPECT_EQ(box.text, elevated ? &texts::kSeparateViewToolElevated : &texts::kSeparateViewSimulatorAsAdmin);
    EXPECT_EQ(box.caption, &StandardCaption(BoxKind::WarningYesNo));
    // argument is always the file the tool changes and second the one the simulator reads, so the
    // two swap between causes.
    EXPECT_EQ(box.argument, elevated ? file : copy);
    EXPECT_EQ(box.second, elevated ? copy : file);
  }
  EXPECT_STREQ(StandardCaption(BoxKind::WarningYesNo).Pick(true), u8"警告");
  EXPECT_STREQ(StandardCaption(BoxKind::WarningYesNo).Pick(false), "Warning");
}

TEST(ViewWarning, TextsShowBothPathsInOrderAndAdviceInBothLanguages) {
  const std::string changed = "C:\\Program Files (x86)\\FS9\\scenery.cfg";
  const std::string read = "C:\\Users\\Aki\\AppData\\Local\\VirtualStore\\Program Files (x86)\\FS9\\scenery.cfg";
  struct Case {
    const Bilingual* text;
    bool japanese;
    const char* advice;
  };
  const Case cases[] = {
      {&texts::kSeparateViewToolElevated, true, u8"「管理者として実行」を使わずに"},
      {&texts::kSeparateViewToolElevated, false, "(without \"Run as administrator\")"},
      {&texts::kSeparateViewSimulatorAsAdmin, true, u8"［互換性］タブ"},
      {&texts::kSeparateViewSimulatorAsAdmin, false, "on the Compatibility tab"},
  };
  for (const Case& c : cases) {
    // The ellipsis is the marker used where a path is cut. Both paths here are short enough to
    // appear whole.
    const std::string shown = FillTwoSlots<char>(c.text->Pick(c.japanese).c_str(), changed, read, u8"\u2026");
    const std::string changedLabel =
        c.japanese ? u8"このツールが変更するファイル:\n" : "File this tool would change:\n";
    const std::string readLabel =
        c.japanese ? u8"Flight Simulator が読み込むファイル:\n" : "File Flight Simulator reads:\n";
    // Each label is followed by its path and a blank line, changed file first. No "%s" may be left
    // unfilled.
    EXPECT_NE(shown.find(changedLabel + changed + "\n\n" + readLabel + read + "\n\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.advice), std::string::npos) << shown;
    EXPECT_EQ(shown.find("%s"), std::string::npos) << shown;
  }
}

TEST(FillTwoSlots, SecondSlotIsNotLookedForInsideTheFirstPath) {
  // A "%s" inside the first path is not taken as the second slot. A template with one slot drops
  // the second path.
  EXPECT_EQ(FillTwoSlots<char>("a %s b %s c", "C:\\100%s\\x", "D:\\y", "..."), "a C:\\100%s\\x b D:\\y c");
  EXPECT_EQ(FillTwoSlots<char>("only %s", "one", "two", "..."), "only one");
  // Each path keeps to its own limit: a long first path is cut, the second is whole.
  const std::string longPath(400, 'p');
  const std::string shown = FillTwoSlots<char>("%s|%s", longPath, "D:\\whole", "~");
  // The first path is cut to kArgumentHead characters, the marker and kArgumentTail characters.
  // The second keeps its full length.
  EXPECT_EQ(shown, std::string(kArgumentHead, 'p') + "~" + std::string(kArgumentTail, 'p') + "|D:\\whole");
}

// ---------------------------------------------------------------------------
// The six actions, in a simulator folder below Program Files (x86) with a
// copy of each file the action changes in the user's VirtualStore.

enum class Action { RegisterScenery, DeleteScenery, AddTraffic, RemoveTraffic, RegisterFacility, RestoreFacility };

// before holds the boxes shown before the warning and after the boxes that follow a Yes to it.
// file is relative to the simulator folder.
struct ActionCase {
  const char* name;
  Action action;
  std::string file;  // in the simulator folder, the one the action changes
  std::vector<const Bilingual*> before;  // the boxes before the warning
  std::vector<const Bilingual*> after;   // the boxes after a Yes to it
};

// The add-on folder D:\\Addon holds no rows, so registration shows its no-scenery warning before
// completing.
const ActionCase kActions[] = {
    {"RegisterScenery2002", Action::RegisterScenery, "scenery.cfg", {&texts::kRegisterQuestion},
     {&texts::kNoSceneryToRegister, &texts::kRegisterCompleted}},
    {"DeleteScenery2004", Action::DeleteScenery, "scenery.cfg", {&texts::kDeleteQuestion},
     {&texts::kDeleteCompleted}},
    {"AddTraffic", Action::AddTraffic, "Scenery\\World\\scenery\\Traffic_Harvo4.bgl",
     {&texts::kTrafficAddQuestion}, {&texts::kTrafficAdded}},
    {"RemoveTraffic", Action::RemoveTraffic, "Scenery\\World\\scenery\\Traffic_Harvo4.bgl",
     {&texts::kTrafficRemoveQuestion}, {&texts::kTrafficRemoved}},
    {"RegisterFacility", Action::RegisterFacility, "Scenedb\\AFDFILES\\scenery\\japanafd.bgl",
     {&kFacilityRegister.messages.question}, {&kFacilityRegister.messages.completion}},
    {"RestoreFacility", Action::RestoreFacility, "Scenedb\\AFDFILES\\scenery\\japanafd.bgl",
     {&kFacilityRestore.messages.question}, {&kFacilityRestore.messages.completion}},
};

std::ostream& operator<<(std::ostream& out, const ActionCase& c) { return out << c.name; }

class ActionInVirtualizedFolder : public ::testing::TestWithParam<ActionCase> {
 protected:
  // The same files exist in the simulator folder and in its store copy, so every action finds a
  // copy of the file it changes. The tool starts elevated.
  ActionInVirtualizedFolder() {
    for (auto& entry : fs2002::AData) entry = A_DATA{};
    for (auto& entry : fs2004::AData) entry = A_DATA{};
    for (const std::string& folder : {kGames, kGamesCopy}) {
      files.Put(folder + "\\scenery.cfg", "[General]\r\nTitle=World\r\n\r\n");
      files.Put(folder + "\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl", "traffic in place");
      files.Put(folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl", "facility file");
    }
    files.Put(kTrafficSource, "traffic");
    probes.token = {true, false};
  }

  // The probe callbacks read probes through this, so setting program inside each case still
  // reaches them. The scenery machine gets no folder relativiser, and the installer callback
  // counts its starts.
  bool Run(Action action) {
    const TSimulatorGuard running{&texts::kSimulatorRunningFs2004,
                                  [this](const std::string&) { return simulatorRunning; }};
    TSceneryMachine scenery{files, messages, nullptr, [] { return false; }, running, probes.Make()};
    TTrafficMachine traffic{files, messages, [] { return true; }, running, probes.Make()};
    TFacilityMachine facility{files, messages, [this](const std::string&) { return ++installerStarts, true; },
                              running, probes.Make()};
    const TSceneryFolders folders{kGames, "D:\\Addon"};
    switch (action) {
      case Action::RegisterScenery:
        probes.program = kGames + "\\fs2002.exe";
        return RegisterSceneryAction(fs2002::SceneryEdition, scenery, folders);
      case Action::DeleteScenery:
        probes.program = kGames + "\\fs9.exe";
        return DeleteSceneryAction(fs2004::SceneryEdition, scenery, folders);
      case Action::AddTraffic: probes.program = kGames + "\\fs9.exe"; return AddTrafficFile(traffic, kGames);
      case Action::RemoveTraffic: probes.program = kGames + "\\fs9.exe"; return RemoveTrafficFile(traffic, kGames);
      case Action::RegisterFacility:
      case Action::RestoreFacility: {
        probes.program = kGames + "\\fs2002.exe";
        const FacilityOperation& operation =
            action == Action::RegisterFacility ? kFacilityRegister : kFacilityRestore;
        AFD_DATA data{};
        PrepareAirportChoice(operation, false, data);
        // Marks the first entry selected, so the facility action has a choice to act on.
        data.Selected[0] = 1;
        return RunFacilityAction(operation, facility, kGames, data);
      }
    }
    return false;
  }

  // The boxes in order: the action's own boxes before, the elevated-tool warning, then the given
  // after boxes.
  std::vector<const Bilingual*> Expected(const ActionCase& c, const std::vector<const Bilingual*>& after) const {
    std::vector<const Bilingual*> boxes = c.before;
    boxes.push_back(&texts::kSeparateViewToolElevated);
    boxes.insert(boxes.end(), after.begin(), after.end());
    return boxes;
  }

  MemoryFiles files;
  ScriptedMessages messages;
  Probes probes;
  bool simulatorRunning = false;
  int installerStarts = 0;
};

TEST_P(ActionInVirtualizedFolder, NoToTheWarningTouchesNothing) {
  const ActionCase& c = GetParam();
  // Yes to the action's question, No to the warning.
  messages.answers = {kAnswerYes, kAnswerNo};
  EXPECT_FALSE(Run(c.action));
  EXPECT_EQ(messages.Texts(), Expected(c, {}));
  EXPECT_EQ(messages.boxes.back().argument, kGames + "\\" + c.file);
  EXPECT_EQ(messages.boxes.back().second, kGamesCopy + "\\" + c.file);
  // The one look: whether Windows keeps a copy of the file.
  EXPECT_EQ(files.calls, std::vector<std::string>{"Exists " + kGamesCopy + "\\" + c.file});
  EXPECT_EQ(installerStarts, 0);
}

TEST_P(ActionInVirtualizedFolder, YesGoesOnAsWithoutTheWarning) {
  const ActionCase& c = GetParam();
  messages.answers = {kAnswerYes, kAnswerYes};
  EXPECT_TRUE(Run(c.action));
  EXPECT_EQ(messages.Texts(), Expected(c, c.after));
}

TEST_P(ActionInVirtualizedFolder, SimulatorAsAdministratorWarnsWithTheCopyFirst) {
  const ActionCase& c = GetParam();
  // A virtualized tool with the simulator run as administrator: the warning names the copy as the
  // changed file.
  probes.token = {false, true};
  probes.layers = {"~ RUNASADMIN"};
  messages.answers = {kAnswerYes, kAnswerNo};
  EXPECT_FALSE(Run(c.action));
  ASSERT_FALSE(messages.boxes.empty());
  EXPECT_EQ(messages.boxes.back().text, &texts::kSeparateViewSimulatorAsAdmin);
  EXPECT_EQ(messages.boxes.back().argument, kGamesCopy + "\\" + c.file);
  EXPECT_EQ(messages.boxes.back().second, kGames + "\\" + c.file);
  // The layer probe runs once. No file is looked at, since the cause does not depend on whether
  // the copy exists.
  EXPECT_EQ(probes.layerLooks, 1);
  EXPECT_TRUE(files.calls.empty());
}

TEST_P(ActionInVirtualizedFolder, BothRunningTheSameWayShowsNoWarning) {
  const ActionCase& c = GetParam();
  // Without RUNASADMIN, the simulator also reads the copy, so no warning appears and the boxes are
  // the action's own.
  probes.token = {false, true};  // both virtualized: both read the copy
  EXPECT_TRUE(Run(c.action));
  std::vector<const Bilingual*> expected = c.before;
  expected.insert(expected.end(), c.after.begin(), c.after.end());
  EXPECT_EQ(messages.Texts(), expected);
}

TEST_P(ActionInVirtualizedFolder, NotAskedWhileTheSimulatorRuns) {
  const ActionCase& c = GetParam();
  simulatorRunning = true;
  // Yes to the question, 2 to the guard's warning, so the action stops before any view check.
  messages.answers = {kAnswerYes, 2};  // Cancel to the guard's warning
  EXPECT_FALSE(Run(c.action));
  EXPECT_EQ(probes.tokenLooks, 0) << "the guard comes first";
  EXPECT_EQ(messages.boxes.back().text, &texts::kSimulatorRunningFs2004);
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionInVirtualizedFolder, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
