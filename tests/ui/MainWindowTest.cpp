// The main window: its layout and texts, the folder field and the rule that
// the action buttons are usable exactly when it holds a folder, and the ways
// out of the program.
#include <functional>

#include "LayoutCheck.h"
#include "UiTest.h"

namespace ui {
namespace {

// Parameterized over an edition and a language pair; the fixture adds no state, so each test
// instance starts its own program in its own sandbox.
class MainWindowLayoutTest : public UiTest,
                             public ::testing::WithParamInterface<EditionLanguage> {};

TEST_P(MainWindowLayoutTest, MatchesTheLayoutTable) {
  const auto [edition, language] = GetParam();
  sandbox.InstallBoth(edition, language);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  // The dpi argument is left at 96, so every layout table value is compared unscaled.
  ExpectLayout(main, MainWindowLayout(edition), language);

  // A fixed frame with the close box only.
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  // WS_SYSMENU is what gives the frame its close box; the three checks after it rule out a
  // resizable border and the minimize and maximize buttons.
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME) << "the window must not be resizable";
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(IsEnabled(main));

  // Exit has the focus; Tab goes through the group box's controls in their
  // order, then to the support button and round. The group box is no stop.
  const std::vector<int> order{IdButtonEnd, IdEditFolder, IdButtonBrowse, IdAction1, IdAction2,
                               IdAction3,   IdAction4,    IdButtonSupport, IdButtonEnd};
  // Nine entries are the focused control plus eight Tab steps. The last entry repeats the first,
  // which proves the walk wraps round to Exit. If nothing has the focus, the list comes back empty
  // and the comparison fails.
  EXPECT_EQ(TabOrderFromFocus(main, 9), order);
  // The Tab key itself moves the focus the same way.
  PressKey(FocusedControl(main), VK_TAB);
  // The key goes to the window's message loop, so the focus change is polled rather than checked
  // at once.
  EXPECT_TRUE(WaitUntil([&] { return FocusedControl(main) == Control(main, IdEditFolder); }))
      << "Tab did not move the focus to the folder field";
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, MainWindowLayoutTest, UI_ALL_EDITIONS_AND_LANGUAGES,
                         EditionLanguageName);

// ---------------------------------------------------------------------------
// What the registry says about the simulator, as the window shows it.

struct FolderCase {
  // Used as the first half of the instance name.
  const char* name;
  // Sets up the simulator's registry entries; returns what the field must show.
  std::function<std::wstring(Sandbox&, Edition)> arrange;
};

class SimulatorFolder : public UiTest,
                        public ::testing::WithParamInterface<std::tuple<FolderCase, Edition>> {};

TEST_P(SimulatorFolder, FieldAndActionButtonsFollowTheRegistry) {
  const auto& [c, edition] = GetParam();
  sandbox.UseLanguage(Language::English);
  sandbox.SetAddonKey(sandbox.AddonFolder());
  // Only the language and the add-on key are set beforehand, so the case's arrange function alone
  // decides what the simulator's registry entries hold.
  const std::wstring expectedField = c.arrange(sandbox, edition);

  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  EXPECT_TEXT(TextOf(Control(main, IdEditFolder)), expectedField);
  // An empty expected field means all four action buttons must be disabled; any text at all, even
  // one that is not a real folder, enables them.
  const bool filled = !expectedField.empty();
  for (int id : kActionButtons)
    EXPECT_EQ(IsEnabled(Control(main, id)), filled) << "action button " << id;
  // The way to supply a folder by hand stays open either way.
  for (int id : {IdEditFolder, IdButtonBrowse, IdButtonSupport, IdButtonEnd})
    EXPECT_TRUE(IsEnabled(Control(main, id))) << "control " << id;
  // FindMessageBox only looks, unlike WaitForMessageBox, so this also passes when no box ever
  // shows.
  EXPECT_FALSE(FindMessageBox(run->pid())) << "a missing simulator is not an error";
}

// The field shows the stored value as it is: a trailing backslash is kept, REG_EXPAND_SZ text is
// not expanded, and a missing key, a missing value and an empty value all leave the field empty.
const FolderCase kFolderCases[] = {
    {"StoredWithTrailingBackslash",
     [](Sandbox& s, Edition e) {
       s.SetSimulatorKey(e, s.SimulatorFolder() + L"\\");
       return s.SimulatorFolder() + L"\\";
     }},
    {"StoredWithoutBackslash",
     [](Sandbox& s, Edition e) {
       s.SetSimulatorKey(e, s.SimulatorFolder());
       return s.SimulatorFolder();
     }},
    {"ExpandableTextNotExpanded",
     [](Sandbox& s, Edition e) {
       s.SetSimulatorKey(e, L"%SystemDrive%\\FS\\", REG_EXPAND_SZ);
       return std::wstring(L"%SystemDrive%\\FS\\");
     }},
    {"NoKey", [](Sandbox&, Edition) { return std::wstring(); }},
    {"KeyWithoutValue",
     [](Sandbox& s, Edition e) {
       s.SetSimulatorKey(e, std::nullopt);
       return std::wstring();
     }},
    {"EmptyValue",
     [](Sandbox& s, Edition e) {
       s.SetSimulatorKey(e, L"");
       return std::wstring();
     }},
    {"OnlyTheOtherSimulator",
     [](Sandbox& s, Edition e) {
       // A folder registered only for the other edition must not fill this edition's field.
       s.SetSimulatorKey(Other(e), s.SimulatorFolder() + L"\\");
       return std::wstring();
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SimulatorFolder,
                         ::testing::Combine(::testing::ValuesIn(kFolderCases), UI_ALL_EDITIONS),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  Name(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Typing in the folder field.

class FolderField : public UiTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(FolderField, TypingEnablesTheActionButtonsAndErasingDisablesThem) {
  const Edition edition = GetParam();
  sandbox.UseLanguage(Language::English);
  sandbox.SetAddonKey(sandbox.AddonFolder());
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  HWND field = Control(main, IdEditFolder);
  // No simulator key is set here, so the field starts empty and all buttons are disabled.
  ASSERT_EQ(EnabledActionCount(main), 0);

  TypeChar(field, L'D');
  EXPECT_TEXT(TextOf(field), L"D");
  // The buttons follow the field's change notification, so the count is polled until it reaches 4.
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; }))
      << EnabledActionCount(main) << " of 4 action buttons enabled after typing";

  TypeChar(field, L':');
  EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"D:"; }));
  EXPECT_EQ(EnabledActionCount(main), 4);

  // Two erasures take "D:" back to an empty field, which must disable all four buttons again.
  EraseLastChar(field);
  EraseLastChar(field);
  EXPECT_TEXT(TextOf(field), L"");
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 0; }))
      << EnabledActionCount(main) << " of 4 action buttons still enabled with an empty field";
  EXPECT_TRUE(IsEnabled(field));
  EXPECT_TRUE(IsEnabled(Control(main, IdButtonBrowse)));
}

TEST_P(FolderField, ErasingARegistryFolderDisablesTheActionButtons) {
  const Edition edition = GetParam();
  sandbox.InstallBoth(edition, Language::English);
  sandbox.SetSimulatorKey(edition, L"C:");
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  HWND field = Control(main, IdEditFolder);
  // "C:" is a non-empty registry value, so all four buttons start enabled.
  ASSERT_EQ(EnabledActionCount(main), 4);

  EraseLastChar(field);
  // This is checked at once rather than polled, because nothing is expected to change while the
  // field still holds one character.
  EXPECT_EQ(EnabledActionCount(main), 4) << "\"C\" is still a text";
  EraseLastChar(field);
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 0; }));
  // Typing into a field that the registry had filled enables the buttons again, the same as typing
  // into one that started empty.
  TypeChar(field, L'E');
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; }));
}

INSTANTIATE_TEST_SUITE_P(Edition, FolderField, UI_ALL_EDITIONS, EditionName);

// ---------------------------------------------------------------------------
// Leaving the program while idle: no question, no warning, exit code 0.

struct ExitWay {
  const char* name;
  std::function<void(HWND main)> act;
};

// Each way of leaving must end with exit code 0 and no box in between.
const ExitWay kExitWays[] = {
    {"ExitButton", [](HWND main) { Click(Control(main, IdButtonEnd)); }},
    {"CloseBox", [](HWND main) { PressCloseBox(main); }},
    {"WmClose", [](HWND main) { PostClose(main); }},
};

class LeavingWhileIdle : public UiTest,
                         public ::testing::WithParamInterface<std::tuple<ExitWay, Edition>> {};

TEST_P(LeavingWhileIdle, EndsTheProgram) {
  const auto& [way, edition] = GetParam();
  sandbox.InstallBoth(edition, Language::English);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);

  way.act(main);
  std::optional<DWORD> exitCode;
  bool boxSeen = false;
  // boxSeen stays true once set, so a box that appears and closes again before the exit still
  // fails the test. WaitForExit(0ms) only polls, so the program is never blocked on. If the
  // program has not exited when the wait ends, exitCode stays empty and the check against 0 fails.
  WaitUntil([&] {
    boxSeen = boxSeen || FindMessageBox(run->pid());
    return (exitCode = run->WaitForExit(0ms)).has_value();
  });
  EXPECT_EQ(exitCode, std::optional<DWORD>(0));
  EXPECT_FALSE(boxSeen) << "nothing is asked when leaving an idle window";
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingWhileIdle,
                         ::testing::Combine(::testing::ValuesIn(kExitWays), UI_ALL_EDITIONS),
                         [](const auto& info) {
                           // For example "CloseBox_" followed by the edition's Name, which gives
                           // each combination its own test name.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  Name(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace ui
