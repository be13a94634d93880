// Input a user or a broken installation may hand the programs: folder texts
// far longer than a path may be, folder names that look like format
// directives or relative parts, and a scenery.cfg that is empty, a folder, a
// link or very large. The programs must not crash, must change no file they
// were not asked to change, and must say what stopped them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "CheckListDriver.h"
#include "DiskFiles.h"
#include "SceneryActionTest.h"
#include "UiTest.h"

namespace ui {
namespace {

// ---------------------------------------------------------------------------
// What the tests look at.

// Every file and folder below `folder` with the bytes of each file: equal
// snapshots before and after an action show that it changed nothing.
using Tree = std::map<std::wstring, std::string>;

void Collect(const std::wstring& folder, const std::wstring& relative, Tree& tree) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(ExtendedPath(folder + relative + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = relative + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      tree[path] = "(folder)";
      Collect(folder, path, tree);
    } else {
      tree[path] = ReadBytes(folder + path).value_or("(unreadable)");
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

Tree TreeOf(const std::wstring& folder) {
  Tree tree;
  Collect(folder, L"", tree);
  return tree;
}

// The names in a snapshot, for a readable failure (contents may be megabytes).
std::string NamesOf(const Tree& tree) {
  std::string names;
  for (const auto& entry : tree) names += Utf8(entry.first) + "\n";
  return names;
}

// The add-on's scenery folders, relative to its installation folder, in catalogue order.
std::vector<std::string> RowFolders(Edition edition) {
  std::vector<std::string> folders;
  for (const Row& row : RowsOf(edition)) folders.push_back(row.local);
  return folders;
}

// A scenery.cfg in the form the store writes back (CR LF, one empty line
// after each section), so that what it does not touch must come back as is.
std::string Library(int areas, int paddingSections = 0, int paddingKeys = 0, std::size_t paddingWidth = 0) {
  std::string cfg = "[General]\r\nTitle=FS9 World Scenery\r\nClean_on_Exit=TRUE\r\n\r\n";
  char name[24];
  for (int i = 1; i <= areas; ++i) {
    std::snprintf(name, sizeof name, "[Area.%03d]\r\n", i);
    cfg += name;
    cfg += "Title=Region " + std::to_string(i) + "\r\nLocal=Scenery\\Region" + std::to_string(i) +
           "\r\nActive=TRUE\r\nLayer=" + std::to_string(i) + "\r\n\r\n";
  }
  const std::string filler(paddingWidth, 'p');
  for (int s = 0; s < paddingSections; ++s) {
    std::snprintf(name, sizeof name, "[Padding.%d]\r\n", s);
    cfg += name;
    for (int k = 0; k < paddingKeys; ++k) cfg += "Key" + std::to_string(k) + "=" + filler + "\r\n";
    cfg += "\r\n";
  }
  return cfg;
}

// The Local values of the file's sections, in file order.
std::vector<std::string> LocalsIn(const std::string& cfg) {
  std::vector<std::string> locals;
  for (std::size_t at = cfg.find("\r\nLocal="); at != std::string::npos; at = cfg.find("\r\nLocal=", at + 1)) {
    const std::size_t start = at + 8;
    locals.push_back(cfg.substr(start, cfg.find("\r\n", start) - start));
  }
  return locals;
}

// ---------------------------------------------------------------------------
// The fixture: a sandboxed installation, the program started, its boxes
// answered.

class HostileTest : public UiTest {
 protected:
  void Install(Edition e, Language l) {
    edition = e;
    language = l;
    sandbox.InstallBoth(e, l);
  }
  void StartProgram() {
    main = StartToMainWindow(run, edition);
    ASSERT_TRUE(main) << "the program did not come up";
  }
  std::wstring Config(const std::wstring& folder) const { return folder + L"\\scenery.cfg"; }
  std::wstring Config() const { return Config(sandbox.SimulatorFolder()); }
  std::wstring InSimulator(const wchar_t* name) const { return sandbox.SimulatorFolder() + L"\\" + name; }
  void PutAllRows(const std::wstring& addonFolder) {
    for (const auto& row : RowFolders(edition))
      WriteBytes(addonFolder + L"\\" + Wide(row) + L"\\Scenery\\sample.bgl", "BGL");
  }

  void SetFolderField(const std::wstring& text) {
    HWND field = Control(main, IdEditFolder);
    DWORD_PTR unused;
    ASSERT_TRUE(SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                                    10000, &unused));
  }

  // Waits for the next box, checks it, presses `answer` and waits until it is gone.
  void Expect(const Message& message, int answer, const std::wstring& path = {},
              std::chrono::milliseconds timeout = kDefaultTimeout) {
    const std::wstring text = BoxText(message, language, path);
    const auto box = WaitForMessageBox(run->pid(), timeout);
    ASSERT_TRUE(box) << "no box came; expected \"" << Utf8(text.substr(0, 200)) << "\"";
    EXPECT_TEXT(box->text, text);
    EXPECT_TEXT(box->caption, BoxCaption(message, language));
    Answer(*box, answer);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->window) || !IsVisible(box->window); }))
        << "the box did not close";
  }
  void Expect(const Message& message, int answer, std::chrono::milliseconds timeout) {
    Expect(message, answer, {}, timeout);
  }
  // A path of more than 300 characters shows its first 200 and last 60
  // around an ellipsis; the box would not fit a screen otherwise.
  void ExpectPathTooLong(const std::wstring& path) {
    const std::wstring shown = path.size() <= 300 ? path : path.substr(0, 200) + L"\u2026" + path.substr(path.size() - 60);
    Expect(kPathTooLong, IDOK, shown);
  }
  // The action is over: the window is idle again, no box is left, the program runs.
  void ExpectIdle() {
    ASSERT_TRUE(WaitUntil([&] { return IsEnabled(Control(main, IdButtonEnd)); })) << "the busy state did not end";
    RoundTrip(main);
    EXPECT_FALSE(FindMessageBox(run->pid())) << "a box is left open";
    EXPECT_TRUE(run->IsRunning());
  }

  Edition edition{};
  Language language{};
  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
};

// ---------------------------------------------------------------------------
// Folder texts of 259 characters and more, from the registry or the folder
// field, through every action that builds paths from them.

enum class Source { Field, SimulatorValue, AddonValue };
enum class Action { ScnAdd, ScnDel, AfdRegister, AfdRestore, TrfAdd, TrfDel };

struct LongCase {
  const char* name;
  Edition edition;
  Language language;
  Source source;
  std::size_t length;
  Action action;
  // The path refused, as the folder text followed by this; nullptr where the
  // text is a real folder followed by backslashes up to the length: they are
  // trimmed, so the paths fit and the action runs its course.
  const wchar_t* refusedAfterText;
};

// The first path each action composes from the folder text.
constexpr wchar_t kCfg[] = L"\\scenery.cfg";
constexpr wchar_t kOrgBackup[] = L"\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_ORG";
constexpr wchar_t kTraffic[] = L"\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl";
// From the add-on folder: the search of the first catalogue row's scenery folder.
constexpr wchar_t kFs2002FirstRow[] = L"\\Addon Scenery\\Mirtaval\\Dv3_Coast2\\Scenery\\*.bgl";
constexpr wchar_t kFs2004FirstRow[] = L"\\Addon Scenery\\Mirtaval\\AFCAD2\\Scenery\\*.bgl";

const LongCase kLongCases[] = {
    {"Fs2002FieldOf259Register", Edition::Fs2002, Language::English, Source::Field, 259, Action::ScnAdd, kCfg},
    {"Fs2004FieldOf260Remove", Edition::Fs2004, Language::English, Source::Field, 260, Action::ScnDel, kCfg},
    {"Fs2004FieldOf261Register", Edition::Fs2004, Language::Japanese, Source::Field, 261, Action::ScnAdd, kCfg},
    {"Fs2002FieldOf100000Remove", Edition::Fs2002, Language::English, Source::Field, 100000, Action::ScnDel, kCfg},
    {"Fs2002ValueOf261Register", Edition::Fs2002, Language::English, Source::SimulatorValue, 261, Action::ScnAdd,
     kCfg},
    {"Fs2004ValueOf100000Register", Edition::Fs2004, Language::English, Source::SimulatorValue, 100000,
     Action::ScnAdd, kCfg},
    {"Fs2004AddonOf259Register", Edition::Fs2004, Language::English, Source::AddonValue, 259, Action::ScnAdd,
     kFs2004FirstRow},
    {"Fs2002AddonOf1000Remove", Edition::Fs2002, Language::Japanese, Source::AddonValue, 1000, Action::ScnDel,
     kFs2002FirstRow},
    {"Fs2004AddonOf100000Remove", Edition::Fs2004, Language::English, Source::AddonValue, 100000, Action::ScnDel,
     kFs2004FirstRow},
    {"Fs2002FieldOf260FacilityRegister", Edition::Fs2002, Language::English, Source::Field, 260,
     Action::AfdRegister, kOrgBackup},
    {"Fs2002ValueOf1000FacilityRestore", Edition::Fs2002, Language::Japanese, Source::SimulatorValue, 1000,
     Action::AfdRestore, kOrgBackup},
    {"Fs2002FieldOf100000FacilityRestore", Edition::Fs2002, Language::English, Source::Field, 100000,
     Action::AfdRestore, kOrgBackup},
    {"Fs2004FieldOf259TrafficAdd", Edition::Fs2004, Language::English, Source::Field, 259, Action::TrfAdd,
     kTraffic},
    {"Fs2004ValueOf261TrafficRemove", Edition::Fs2004, Language::Japanese, Source::SimulatorValue, 261,
     Action::TrfDel, kTraffic},
    {"Fs2004FieldOf100000TrafficAdd", Edition::Fs2004, Language::English, Source::Field, 100000, Action::TrfAdd,
     kTraffic},
    // Long only by its trailing backslashes: trimmed first, then it fits.
    {"Fs2002BackslashesTo261Register", Edition::Fs2002, Language::English, Source::Field, 261, Action::ScnAdd,
     nullptr},
    {"Fs2004BackslashesTo1000TrafficRemove", Edition::Fs2004, Language::English, Source::SimulatorValue, 1000,
     Action::TrfDel, nullptr},
    {"Fs2002BackslashesTo100000FacilityRegister", Edition::Fs2002, Language::English, Source::Field, 100000,
     Action::AfdRegister, nullptr},
};

std::ostream& operator<<(std::ostream& out, const LongCase& c) { return out << c.name; }

// A folder text of exactly `length` characters that begins with `folder`:
// with backslashes after it, or a name of x's that ends the text.
std::wstring TextOfLength(const std::wstring& folder, std::size_t length, bool backslashes) {
  if (backslashes) return folder + std::wstring(length - folder.size(), L'\\');
  std::wstring text = folder + L"\\";
  return text + std::wstring(length - text.size(), L'x');
}

class LongFolderText : public HostileTest, public ::testing::WithParamInterface<LongCase> {
 protected:
  void ChooseRjcc(Action action) {
    Click(Control(main, action == Action::AfdRegister ? IdAction3 : IdAction4));
    HWND dialog = WaitForTopLevel(run->pid(), L"TForm2");
    ASSERT_TRUE(dialog) << "the airport dialog did not open";
    ASSERT_TRUE(ClickItemCheckBox(Control(dialog, IdAirportList), 2));
    Click(Control(dialog, IdAirportOk));
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(dialog); })) << "the dialog did not close";
    const FacilityAction facility =
        action == Action::AfdRegister ? FacilityAction::Register : FacilityAction::Restore;
    Expect(FacilityBox(facility, FacilityMessage::Question), IDYES);
  }

  // Starts the action and answers its question (and dialog) with Yes.
  void Begin(Action action) {
    switch (action) {
      case Action::ScnAdd: Click(Control(main, IdAction1)); return Expect(kRegisterQuestion, IDYES);
      case Action::ScnDel: Click(Control(main, IdAction2)); return Expect(kDeleteQuestion, IDYES);
      case Action::AfdRegister:
      case Action::AfdRestore: return ChooseRjcc(action);
      case Action::TrfAdd: Click(Control(main, IdAction3)); return Expect(kTrafficAddQuestion, IDYES);
      case Action::TrfDel: Click(Control(main, IdAction4)); return Expect(kTrafficRemoveQuestion, IDYES);
    }
  }

  // What an action whose paths fit says here: no scenery files, no facility
  // file, no traffic file are in the sandbox.
  void ExpectOwnOutcome(Action action) {
    switch (action) {
      case Action::ScnAdd:
        Expect(kNothingToRegister, IDOK);
        return Expect(kRegisterDone, IDOK);
      case Action::AfdRegister:
      case Action::AfdRestore: {
        const FacilityAction facility =
            action == Action::AfdRegister ? FacilityAction::Register : FacilityAction::Restore;
        return Expect(FacilityBox(facility, FacilityMessage::NotFound), IDOK);
      }
      case Action::TrfDel: return Expect(kTrafficRemoved, IDOK);
      case Action::ScnDel:
      case Action::TrfAdd: FAIL() << "no case expects this action to run";
    }
  }
};

TEST_P(LongFolderText, IsRefusedWithItsPathOrFitsAfterTrimmingAndChangesNothing) {
  const LongCase& c = GetParam();
  Install(c.edition, c.language);
  sandbox.SetTrafficKey();
  WriteBytes(Config(), Library(5));
  const std::wstring base = c.source == Source::AddonValue ? sandbox.AddonFolder() : sandbox.SimulatorFolder();
  const std::wstring text = TextOfLength(base, c.length, c.refusedAfterText == nullptr);
  ASSERT_EQ(text.size(), c.length);
  if (c.source == Source::SimulatorValue) sandbox.SetSimulatorKey(edition, text);
  if (c.source == Source::AddonValue) sandbox.SetAddonKey(text);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  if (c.source == Source::Field) {
    ASSERT_NO_FATAL_FAILURE(SetFolderField(text));
  }
  if (c.source != Source::AddonValue) {
    EXPECT_TEXT(TextOf(Control(main, IdEditFolder)), text);
  }
  const Tree simulatorBefore = TreeOf(sandbox.SimulatorFolder());
  const Tree addonBefore = TreeOf(sandbox.AddonFolder());

  ASSERT_NO_FATAL_FAILURE(Begin(c.action));
  if (c.refusedAfterText)
    ExpectPathTooLong(text + c.refusedAfterText);
  else
    ExpectOwnOutcome(c.action);
  ExpectIdle();

  const Tree simulatorAfter = TreeOf(sandbox.SimulatorFolder());
  EXPECT_TRUE(simulatorAfter == simulatorBefore) << "before:\n" << NamesOf(simulatorBefore) << "after:\n"
                                                 << NamesOf(simulatorAfter);
  EXPECT_TRUE(TreeOf(sandbox.AddonFolder()) == addonBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongFolderText, ::testing::ValuesIn(kLongCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The support window shows an add-on folder of any length whole.
class LongAddonFolderShown : public HostileTest,
                             public ::testing::WithParamInterface<std::tuple<Edition, std::size_t>> {};

TEST_P(LongAddonFolderShown, InTheSupportWindowWhole) {
  const auto [e, length] = GetParam();
  Install(e, Language::English);
  const std::wstring text = TextOfLength(sandbox.AddonFolder(), length, false);
  sandbox.SetAddonKey(text);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Click(Control(main, IdButtonSupport));
  HWND support = WaitForTopLevel(run->pid(), L"TForm3");
  ASSERT_TRUE(support) << "the support window did not open";
  EXPECT_TEXT(TextOf(Control(support, IdSupportEdit)), text);
  Click(Control(support, IdSupportOk));
  EXPECT_TRUE(WaitUntil([&] { return !IsVisible(support); }));
  ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongAddonFolderShown,
                         ::testing::Values(std::make_tuple(Edition::Fs2002, std::size_t{259}),
                                           std::make_tuple(Edition::Fs2004, std::size_t{260}),
                                           std::make_tuple(Edition::Fs2002, std::size_t{261}),
                                           std::make_tuple(Edition::Fs2004, std::size_t{1000}),
                                           std::make_tuple(Edition::Fs2002, std::size_t{100000}),
                                           std::make_tuple(Edition::Fs2004, std::size_t{100000})),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Folder names that look like printf directives or relative parts, with
// spaces, or ending in a dot.

struct NameCase {
  const char* name;
  Edition edition;
  Language language;
  const wchar_t* simulatorOnDisk;  // made below the sandbox's simulator folder; "" for that folder itself
  const wchar_t* simulatorText;    // appended to the sandbox's simulator folder: the registry's text
  const wchar_t* addonOnDisk;      // the same for the add-on folder
  const wchar_t* addonText;
  const char* localPrefix;  // what comes before each row's catalogue folder in the Local written
  // scenery.cfg is read-only, and its prompt shows this path after the
  // sandbox's simulator folder, "%" and all; nullptr: not read-only.
  const wchar_t* readOnlyPrompt;
};

const NameCase kNameCases[] = {
    {"PercentDirectives", Edition::Fs2004, Language::English, L"\\FS%s%n%d", L"\\FS%s%n%d\\", L"\\Add%s%n%x",
     L"\\Add%s%n%x", "..\\..\\Harvolen4\\Add%s%n%x\\", L"\\FS%s%n%d\\scenery.cfg"},
    {"PercentDirectivesJapanese", Edition::Fs2002, Language::Japanese, L"\\%s%s%s%s", L"\\%s%s%s%s", L"\\%n",
     L"\\%n\\\\", "..\\..\\Harvolen4\\%n\\", L"\\%s%s%s%s\\scenery.cfg"},
    {"SpacesAroundNames", Edition::Fs2002, Language::English, L"\\ FS 9 ", L"\\ FS 9 \\", L"\\Add on ",
     L"\\Add on ", "..\\..\\Harvolen4\\Add on \\", nullptr},
    {"TrailingDotsInTheTexts", Edition::Fs2004, Language::English, L"", L".", L"", L".", "..\\Harvolen4\\", nullptr},
    {"DotDotInTheTexts", Edition::Fs2002, Language::English, L"", L"\\sub\\..", L"", L"\\..\\Harvolen4",
     "..\\Harvolen4\\", nullptr},
    {"DotsInsideNames", Edition::Fs2004, Language::English, L"\\FS..9", L"\\FS..9", L"\\..Add..on", L"\\..Add..on",
     "..\\..\\Harvolen4\\..Add..on\\", L"\\FS..9\\scenery.cfg"},
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }

class OddFolderNames : public HostileTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(OddFolderNames, RegisterAndRemoveWriteTheFolderLiterally) {
  const NameCase& c = GetParam();
  Install(c.edition, c.language);
  const std::wstring simulator = sandbox.SimulatorFolder() + c.simulatorOnDisk;
  const std::wstring addon = sandbox.AddonFolder() + c.addonOnDisk;
  MakeFolders(simulator);
  MakeFolders(addon);
  const std::string original = Library(5);
  WriteBytes(Config(simulator), original);
  PutAllRows(addon);
  if (c.readOnlyPrompt) SetFileAttributesW(ExtendedPath(Config(simulator)).c_str(), FILE_ATTRIBUTE_READONLY);
  const std::wstring simulatorText = sandbox.SimulatorFolder() + c.simulatorText;
  sandbox.SetSimulatorKey(edition, simulatorText);
  sandbox.SetAddonKey(sandbox.AddonFolder() + c.addonText);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  EXPECT_TEXT(TextOf(Control(main, IdEditFolder)), simulatorText);

  Click(Control(main, IdAction1));
  Expect(kRegisterQuestion, IDYES);
  // The path as composed from the text, "%" and all.
  if (c.readOnlyPrompt)
    Expect(kReadOnlyUpdate, IDYES, sandbox.SimulatorFolder() + c.readOnlyPrompt);
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  const std::string registered = ReadBytes(Config(simulator)).value_or("(missing)");
  std::vector<std::string> expected = LocalsIn(original);
  for (const auto& row : RowFolders(edition)) expected.push_back(c.localPrefix + row);
  EXPECT_EQ(LocalsIn(registered), expected);
  EXPECT_EQ(registered.compare(0, original.size(), original), 0) << "the areas before must stay as they were";
  EXPECT_EQ(ReadBytes(simulator + L"\\scenery.MV_BAK"), original);

  // Removal composes the same Local values and so finds every area again.
  Click(Control(main, IdAction2));
  Expect(kDeleteQuestion, IDYES);
  if (edition == Edition::Fs2004) Expect(kKeepAfcad2, IDNO);
  Expect(kDeleteDone, IDOK);
  ExpectIdle();
  EXPECT_EQ(ReadBytes(Config(simulator)), original);
  EXPECT_EQ(ReadBytes(simulator + L"\\scenery.MV_BAK"), registered);
}

INSTANTIATE_TEST_SUITE_P(Cases, OddFolderNames, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The traffic file's read-only prompt names its path: shown as it is.
class TrafficPromptPath : public HostileTest {};

TEST_F(TrafficPromptPath, ShowsPercentDirectivesLiterally) {
  Install(Edition::Fs2004, Language::English);
  const std::wstring simulator = sandbox.SimulatorFolder() + L"\\FS%s%n%p";
  const std::wstring target = simulator + L"\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl";
  WriteBytes(target, "traffic");
  SetFileAttributesW(ExtendedPath(target).c_str(), FILE_ATTRIBUTE_READONLY);
  sandbox.SetSimulatorKey(edition, simulator + L"\\");
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Click(Control(main, IdAction4));
  Expect(kTrafficRemoveQuestion, IDYES);
  Expect(kTrafficDeleteReadOnly, IDNO, target);
  Expect(kTrafficRemoveDeclined, IDOK);
  ExpectIdle();
  EXPECT_EQ(ReadBytes(target), "traffic");
  Click(Control(main, IdAction4));
  Expect(kTrafficRemoveQuestion, IDYES);
  Expect(kTrafficDeleteReadOnly, IDYES, target);
  Expect(kTrafficRemoved, IDOK);
  ExpectIdle();
  EXPECT_FALSE(IsFile(target));
}

// A folder whose name really ends in a dot cannot be reached through the
// Windows path functions, which drop the dot: scenery.cfg is not found, and
// the user is told so.
class FolderEndingInADot : public HostileTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(FolderEndingInADot, IsReportedAsHavingNoSceneryCfg) {
  Install(GetParam(), Language::English);
  const std::wstring simulator = sandbox.SimulatorFolder() + L"\\FS9.";
  MakeFolders(simulator);
  WriteBytes(Config(simulator), Library(3));
  PutAllRows(sandbox.AddonFolder());
  sandbox.SetSimulatorKey(edition, simulator);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const Tree before = TreeOf(sandbox.SimulatorFolder());
  Click(Control(main, IdAction1));
  Expect(kRegisterQuestion, IDYES);
  Expect(kConfigMissing, IDOK);
  ExpectIdle();
  Click(Control(main, IdAction2));
  Expect(kDeleteQuestion, IDYES);
  Expect(kConfigMissing, IDOK);
  ExpectIdle();
  EXPECT_TRUE(TreeOf(sandbox.SimulatorFolder()) == before);
}

INSTANTIATE_TEST_SUITE_P(Editions, FolderEndingInADot, UI_ALL_EDITIONS, EditionName);

// ---------------------------------------------------------------------------
// scenery.cfg files of odd kinds.

class OddSceneryCfg : public HostileTest, public ::testing::WithParamInterface<Edition> {
 protected:
  void Register() {
    Click(Control(main, IdAction1));
    Expect(kRegisterQuestion, IDYES);
  }
  // `keepQuestion`: the FS2004 edition asks about its first area when registered.
  void Remove(bool keepQuestion = true) {
    Click(Control(main, IdAction2));
    Expect(kDeleteQuestion, IDYES);
    if (keepQuestion && edition == Edition::Fs2004) Expect(kKeepAfcad2, IDNO);
  }
  std::wstring Backup() const { return InSimulator(L"scenery.MV_BAK"); }
  std::vector<std::string> RegisteredLocals() const {
    std::vector<std::string> locals;
    for (const auto& row : RowFolders(edition)) locals.push_back("..\\Harvolen4\\" + row);
    return locals;
  }
};

TEST_P(OddSceneryCfg, EmptyFileGetsTheAreasAndLosesThemAgain) {
  Install(GetParam(), Language::English);
  WriteBytes(Config(), "");
  PutAllRows(sandbox.AddonFolder());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  const std::string registered = ReadBytes(Config()).value_or("(missing)");
  EXPECT_EQ(registered.rfind("[Area.001]\r\n", 0), 0u) << registered.substr(0, 200);
  EXPECT_EQ(LocalsIn(registered), RegisteredLocals());
  EXPECT_EQ(ReadBytes(Backup()), "");
  Remove();
  Expect(kDeleteDone, IDOK);
  ExpectIdle();
  EXPECT_EQ(ReadBytes(Config()), "");
  EXPECT_EQ(ReadBytes(Backup()), registered);
}

TEST_P(OddSceneryCfg, FolderOfThatNameIsNoLibrary) {
  Install(GetParam(), Language::Japanese);
  MakeFolders(Config());
  WriteBytes(Config() + L"\\inside.txt", "not a library");
  PutAllRows(sandbox.AddonFolder());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const Tree before = TreeOf(sandbox.SimulatorFolder());
  Register();
  Expect(kConfigMissing, IDOK);
  ExpectIdle();
  Remove(false);
  Expect(kConfigMissing, IDOK);
  ExpectIdle();
  EXPECT_TRUE(TreeOf(sandbox.SimulatorFolder()) == before) << NamesOf(TreeOf(sandbox.SimulatorFolder()));
}

// The path a file's handle resolves to: a link's target, else the file itself.
std::wstring ResolvedPathOf(const std::wstring& path) {
  HANDLE file = CreateFileW(ExtendedPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return L"(cannot open)";
  wchar_t buffer[4096] = {};
  const DWORD length = GetFinalPathNameByHandleW(file, buffer, 4096, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(file);
  std::wstring resolved(buffer, length < 4096 ? length : 0);
  if (resolved.rfind(L"\\\\?\\", 0) == 0) resolved.erase(0, 4);
  return resolved;
}

bool SamePath(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// Wine's own file name function: the Unix path of a Windows path; nullptr
// when not running under Wine.
using UnixNameFunction = char*(CDECL*)(const wchar_t*);
UnixNameFunction WineUnixName() {
  return reinterpret_cast<UnixNameFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

std::wstring UnixPathOf(UnixNameFunction unixName, const std::wstring& path) {
  char* name = unixName(path.c_str());
  if (!name) return {};
  const std::wstring unix = Wide(name);
  HeapFree(GetProcessHeap(), 0, name);
  return unix;
}

// Starts a Unix program (Wine runs those too); Wine does not wait for one
// through its handle, so callers wait for its effect.
bool StartUnixProgram(const std::wstring& program, const std::wstring& arguments) {
  std::wstring command = L"Z:" + program + L" " + arguments;
  std::replace(command.begin(), command.begin() + 2 + static_cast<std::ptrdiff_t>(program.size()), L'/', L'\\');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::wstring exe = command.substr(0, 2 + program.size());
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// A symbolic link at `link` to `target`, removed again at the end of the
// test: under Wine a Unix link made with ln, on Windows a file link. Under
// Wine, DeleteFile on a link deletes the file it points to, so the link is
// removed with rm, before the sandbox removes the target.
class SymbolicLink {
 public:
  SymbolicLink(std::wstring link, const std::wstring& target) : link_(std::move(link)), unixName_(WineUnixName()) {
    if (!unixName_) {
      made_ = CreateSymbolicLinkW(link_.c_str(), target.c_str(), 0) != 0;
    } else {
      unixLink_ = UnixPathOf(unixName_, link_.substr(0, link_.find_last_of(L'\\'))) + L"/" +
                  link_.substr(link_.find_last_of(L'\\') + 1);
      made_ = StartUnixProgram(L"/bin/ln", L"-s \"" + UnixPathOf(unixName_, target) + L"\" \"" + unixLink_ + L"\"");
    }
    made_ = made_ && WaitUntil([&] { return SamePath(ResolvedPathOf(link_), target); });
  }
  ~SymbolicLink() {
    if (!made_) return;
    if (!unixName_) {
      DeleteFileW(link_.c_str());
    } else if (StartUnixProgram(L"/bin/rm", L"-f \"" + unixLink_ + L"\"")) {
      WaitUntil([&] { return AttributesOf(link_) == INVALID_FILE_ATTRIBUTES; });
    }
  }
  SymbolicLink(const SymbolicLink&) = delete;
  SymbolicLink& operator=(const SymbolicLink&) = delete;
  bool Made() const { return made_; }

 private:
  std::wstring link_;
  UnixNameFunction unixName_;
  std::wstring unixLink_;
  bool made_ = false;
};

TEST_P(OddSceneryCfg, LinkIsWrittenThroughAndStaysALink) {
  Install(GetParam(), Language::English);
  const std::wstring linked = sandbox.ProgramFolder() + L"\\library.ini";
  const std::string original = Library(5);
  WriteBytes(linked, original);
  const SymbolicLink link(Config(), linked);
  ASSERT_TRUE(link.Made()) << "cannot make a symbolic link here: " << Utf8(ResolvedPathOf(Config()));
  PutAllRows(sandbox.AddonFolder());
  ASSERT_NO_FATAL_FAILURE(StartProgram());

  Register();
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  EXPECT_TRUE(SamePath(ResolvedPathOf(Config()), linked)) << "scenery.cfg is no longer the link";
  const std::string registered = ReadBytes(linked).value_or("(missing)");
  std::vector<std::string> expected = LocalsIn(original);
  for (const auto& local : RegisteredLocals()) expected.push_back(local);
  EXPECT_EQ(LocalsIn(registered), expected) << "the linked-to file did not get the areas";
  EXPECT_TRUE(ReadBytes(Config()) == registered);
  // The backup is a file of its own holding the content, not a second link.
  EXPECT_TRUE(SamePath(ResolvedPathOf(Backup()), Backup()));
  EXPECT_TRUE(ReadBytes(Backup()) == original);
  EXPECT_FALSE(IsFile(sandbox.ProgramFolder() + L"\\scenery.~~~")) << "no temporary file may stay behind";
  EXPECT_FALSE(IsFile(InSimulator(L"scenery.~~~")));
  if (edition == Edition::Fs2004) {
    EXPECT_TRUE(SamePath(ResolvedPathOf(InSimulator(L"NewScenery.CFG")), InSimulator(L"NewScenery.CFG")));
    EXPECT_TRUE(ReadBytes(InSimulator(L"NewScenery.CFG")) == registered);
  }

  Remove();
  Expect(kDeleteDone, IDOK);
  ExpectIdle();
  EXPECT_TRUE(SamePath(ResolvedPathOf(Config()), linked));
  EXPECT_TRUE(ReadBytes(linked) == original);
  EXPECT_TRUE(ReadBytes(Backup()) == registered);
}

// About 50 MB: 983 areas, then large sections of other keys. Registration
// appends 16 areas (984 to 999), removal takes them out again. Each action
// is timed from the Yes to its completion box.
TEST_P(OddSceneryCfg, FiftyMegabytesAreHandledWholeInAFewSeconds) {
  Install(GetParam(), Language::English);
  const std::string original = Library(983, 50, 1000, 1000);
  ASSERT_GT(original.size(), 50'000'000u);
  WriteBytes(Config(), original);
  PutAllRows(sandbox.AddonFolder());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  constexpr auto kBound = std::chrono::seconds(20);

  auto started = std::chrono::steady_clock::now();
  Register();
  Expect(kRegisterDone, IDOK, kBound);
  const auto registering = std::chrono::steady_clock::now() - started;
  ExpectIdle();
  const std::string registered = ReadBytes(Config()).value_or("(missing)");
  EXPECT_EQ(registered.compare(0, original.size(), original), 0) << "the file before must stay as it was";
  std::vector<std::string> added = LocalsIn(registered.substr(original.size()));
  EXPECT_EQ(added, RegisteredLocals());
  const std::string last = "[Area." + std::to_string(983 + RowFolders(edition).size()) + "]\r\n";
  EXPECT_NE(registered.find(last, original.size()), std::string::npos) << last;
  const auto backup = ReadBytes(Backup());
  EXPECT_TRUE(backup == original) << "the backup is not a whole copy: " << (backup ? backup->size() : 0)
                                  << " bytes";

  started = std::chrono::steady_clock::now();
  Remove();
  Expect(kDeleteDone, IDOK, kBound);
  const auto removing = std::chrono::steady_clock::now() - started;
  ExpectIdle();
  EXPECT_TRUE(ReadBytes(Config()) == original);
  EXPECT_TRUE(ReadBytes(Backup()) == registered);

  using std::chrono::milliseconds;
  const auto ms = [](auto d) { return std::chrono::duration_cast<milliseconds>(d).count(); };
  std::cout << "scenery.cfg of " << original.size() << " bytes: registration " << ms(registering)
            << " ms, removal " << ms(removing) << " ms" << std::endl;
  RecordProperty("registration_ms", std::to_string(ms(registering)));
  RecordProperty("removal_ms", std::to_string(ms(removing)));
}

INSTANTIATE_TEST_SUITE_P(Editions, OddSceneryCfg, UI_ALL_EDITIONS, EditionName);

// ---------------------------------------------------------------------------
// The folder field takes a text of any length, as typed or pasted.

class FolderFieldLimit : public HostileTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(FolderFieldLimit, TakesMoreThanTheEditsDefault32767Characters) {
  Install(GetParam(), Language::English);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  HWND field = Control(main, IdEditFolder);
  DWORD_PTR limit = 0;
  ASSERT_TRUE(SendMessageTimeoutW(field, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, 10000, &limit));
  EXPECT_GT(limit, 32767u);
  const std::wstring text(40000, L'x');
  ASSERT_NO_FATAL_FAILURE(SetFolderField(text));
  TypeChar(field, L'y');
  EXPECT_TRUE(WaitUntil([&] { return TextOf(field).size() == text.size() + 1; }))
      << "the field holds " << TextOf(field).size() << " characters after typing one more";
  EXPECT_EQ(TextOf(field).back(), L'y');
}

INSTANTIATE_TEST_SUITE_P(Edition, FolderFieldLimit, UI_ALL_EDITIONS, EditionName);

// ---------------------------------------------------------------------------
// A folder text with a character the system's code page cannot hold. Turned
// into the code page, it would become another folder: "?" in its place, or
// a look-alike ("ą" read as "a" names the sandbox's real simulator folder).
// The action stops before anything is asked, read or written, with an error
// that names the folder as it was given.

struct CodePageCase {
  const char* name;
  Edition edition;
  Language language;
  Source source;
  Action action;
  bool lookAlike;  // "ą" for the "a" of "Simulator", else a folder "中" inside
};

const CodePageCase kCodePageCases[] = {
    {"Fs2004TypedRegister", Edition::Fs2004, Language::English, Source::Field, Action::ScnAdd, true},
    {"Fs2002TypedRemoveJapanese", Edition::Fs2002, Language::Japanese, Source::Field, Action::ScnDel, false},
    {"Fs2002SimulatorValueFacilityRegister", Edition::Fs2002, Language::English, Source::SimulatorValue,
     Action::AfdRegister, true},
    {"Fs2004SimulatorValueTrafficAdd", Edition::Fs2004, Language::Japanese, Source::SimulatorValue, Action::TrfAdd,
     false},
    {"Fs2004AddonValueRemove", Edition::Fs2004, Language::English, Source::AddonValue, Action::ScnDel, false},
    {"Fs2002AddonValueRegister", Edition::Fs2002, Language::Japanese, Source::AddonValue, Action::ScnAdd, true},
};

std::ostream& operator<<(std::ostream& out, const CodePageCase& c) { return out << c.name; }

int ActionButtonOf(Action action) {
  switch (action) {
    case Action::ScnAdd: return IdAction1;
    case Action::ScnDel: return IdAction2;
    case Action::AfdRegister:
    case Action::TrfAdd: return IdAction3;
    case Action::AfdRestore:
    case Action::TrfDel: return IdAction4;
  }
  return 0;
}

class FolderOutsideCodePage : public HostileTest, public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(FolderOutsideCodePage, IsNamedInAnErrorAndNothingIsTouched) {
  const CodePageCase& c = GetParam();
  ASSERT_NE(GetACP(), static_cast<UINT>(CP_UTF8)) << "a UTF-8 code page holds every character";
  Install(c.edition, c.language);
  sandbox.SetTrafficKey();
  WriteBytes(Config(), Library(5));
  PutAllRows(sandbox.AddonFolder());
  const std::wstring& base = c.source == Source::AddonValue ? sandbox.AddonFolder() : sandbox.SimulatorFolder();
  std::wstring text = base + L"\\";
  if (c.lookAlike) {
    text = base;
    const auto a = text.rfind(L'a');
    ASSERT_NE(a, std::wstring::npos);
    text[a] = L'\u0105';
  } else {
    text += L"\u4e2d";
  }
  if (c.source == Source::SimulatorValue) sandbox.SetSimulatorKey(c.edition, text);
  if (c.source == Source::AddonValue) sandbox.SetAddonKey(text);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  if (c.source == Source::Field) ASSERT_NO_FATAL_FAILURE(SetFolderField(text));
  if (c.source != Source::AddonValue) {
    EXPECT_TEXT(TextOf(Control(main, IdEditFolder)), text);
  }
  const Tree simulatorBefore = TreeOf(sandbox.SimulatorFolder());
  const Tree addonBefore = TreeOf(sandbox.AddonFolder());

  Click(Control(main, ActionButtonOf(c.action)));
  Expect(kFolderOutsideCodePage, IDOK, text);
  ExpectIdle();
  EXPECT_FALSE(FindTopLevel(run->pid(), L"TForm2")) << "the airport dialog must not open";
  EXPECT_TRUE(TreeOf(sandbox.SimulatorFolder()) == simulatorBefore);
  EXPECT_TRUE(TreeOf(sandbox.AddonFolder()) == addonBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderOutsideCodePage, ::testing::ValuesIn(kCodePageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui
