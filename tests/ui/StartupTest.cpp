// Start-up: language choice, the add-on check, the single-instance guard and
// the last-resort error report.
#include <optional>

#include "Messages.h"
#include "UiTest.h"

namespace ui {
namespace {

// How long a started copy must stay without any message box before the tests take its silence to
// mean it was not refused.
constexpr std::chrono::milliseconds kQuietPeriod = 500ms;

// Looks up the edition's main-window layout and lets TextIn pick its Japanese or English caption,
// so each test compares against the caption for the language it expects.
std::wstring CaptionIn(Edition edition, Language language) {
  const auto& layout = MainWindowLayout(edition);
  return TextIn(language, layout.japaneseCaption, layout.englishCaption);
}

// ---------------------------------------------------------------------------
// Only the exact text "00000411" means Japanese.

struct LocaleCase {
  const char* name;
  std::optional<std::wstring> locale;  // nullopt: no "Locale" value at all
  Edition edition;
  // The language the main window's caption and first control must be shown in.
  Language expected;
};

std::ostream& operator<<(std::ostream& out, const LocaleCase& c) { return out << c.name; }

class LocaleChoice : public UiTest, public ::testing::WithParamInterface<LocaleCase> {};

// Installs in English, then overwrites or removes the locale value before the start, so the
// window's language comes from that value alone.
TEST_P(LocaleChoice, ChoosesTheLanguageOfTheMainWindow) {
  const LocaleCase& c = GetParam();
  sandbox.InstallBoth(c.edition, Language::English);
  if (c.locale)
    sandbox.SetLocale(*c.locale);
  else
    sandbox.RemoveLocale();

  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, c.edition);
  ASSERT_TRUE(main) << "no main window";
  EXPECT_TEXT(TextOf(main), CaptionIn(c.edition, c.expected));
  // The layout's first control stands as a sample label: together with the caption it shows which
  // language the whole window took.
  const auto& end = MainWindowLayout(c.edition).controls.front();
  EXPECT_TEXT(TextOf(Control(main, end.id)), TextIn(c.expected, end.japanese, end.english));
  // Even malformed locale texts such as " 00000411" must fall back to English silently, not raise
  // a box.
  EXPECT_FALSE(FindMessageBox(run->pid())) << "no message is due for any locale text";
}

// Only the exact eight-digit "00000411" gives Japanese: the short "0411", a leading or trailing
// space, the United States locale and a missing value all give English, across both editions.
INSTANTIATE_TEST_SUITE_P(
    Values, LocaleChoice,
    ::testing::Values(
        LocaleCase{"Japanese", L"00000411", Edition::Fs2002, Language::Japanese},
        LocaleCase{"JapaneseFs2004", L"00000411", Edition::Fs2004, Language::Japanese},
        LocaleCase{"UnitedStates", L"00000409", Edition::Fs2004, Language::English},
        LocaleCase{"ShortForm", L"0411", Edition::Fs2002, Language::English},
        LocaleCase{"TrailingSpace", L"00000411 ", Edition::Fs2004, Language::English},
        LocaleCase{"LeadingSpace", L" 00000411", Edition::Fs2002, Language::English},
        LocaleCase{"NoValue", std::nullopt, Edition::Fs2004, Language::English}),
    [](const auto& info) { return std::string(info.param.name); });

// An error box as the programs show them: no owner, the given caption and
// text, and OK as its only button.
void ExpectErrorBox(const std::optional<MessageBoxView>& box, const Message& message, Language language) {
  // An ASSERT failure here returns from this helper only, so each caller asserts the box again
  // before it dereferences it.
  ASSERT_TRUE(box) << "no message box appeared";
  EXPECT_TEXT(box->caption, BoxCaption(message, language));
  EXPECT_TEXT(box->text, BoxText(message, language));
  // The whole button list is compared, so a second button besides OK fails the check.
  EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
  EXPECT_EQ(box->owner, nullptr) << "message boxes have no owner window";
}

// ---------------------------------------------------------------------------
// Without the add-on's registry key the program says so and ends.

class AddonMissing : public UiTest, public ::testing::WithParamInterface<EditionLanguage> {};

// Only the language and the simulator key are set, never the add-on key, so the start-up check
// finds it missing.
TEST_P(AddonMissing, ReportsItAndEndsAfterOk) {
  const auto [edition, language] = GetParam();
  sandbox.UseLanguage(language);
  sandbox.SetSimulatorKey(edition, sandbox.SimulatorFolder() + L"\\");

  ProgramUnderTest& run = Start(edition);
  const auto box = WaitForMessageBox(run.pid());
  ExpectErrorBox(box, kAddonMissing, language);
  ASSERT_TRUE(box);
  // Checked while the error box is still open: the program must not show a usable main window
  // before the user answers.
  EXPECT_FALSE(run.MainWindow()) << "the main window must not be usable while the error is up";

  Answer(*box, IDOK);
  // Exit code 0: ending after the missing add-on is a normal end of the program.
  EXPECT_EQ(run.WaitForExit(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, AddonMissing, UI_ALL_EDITIONS_AND_LANGUAGES,
                         EditionLanguageName);

// ---------------------------------------------------------------------------
// One copy per edition.

class SingleInstance : public UiTest, public ::testing::WithParamInterface<EditionLanguage> {};

TEST_P(SingleInstance, SecondCopyOfTheSameEditionIsRefusedAndTheFirstGoesOn) {
  const auto [edition, language] = GetParam();
  sandbox.InstallBoth(edition, language);
  ProgramUnderTest* first;
  HWND firstMain = StartToMainWindow(first, edition);
  ASSERT_TRUE(firstMain);
  // Polled, because the guard can appear a moment after the main window does.
  ASSERT_TRUE(WaitUntil([&] { return GuardExists(edition); }))
      << "the running copy holds no single-instance guard";
  // Each edition uses its own guard, so the first copy must not have taken the other edition's.
  EXPECT_FALSE(GuardExists(Other(edition))) << "each edition has a guard of its own";

  ProgramUnderTest& second = Start(edition);
  const auto box = WaitForMessageBox(second.pid());
  ExpectErrorBox(box, kSecondInstance, language);
  ASSERT_TRUE(box);
  Answer(*box, IDOK);
  EXPECT_EQ(second.WaitForExit(), std::optional<DWORD>(0));

  // The refusal must leave the first copy untouched: still running, still answering messages, same
  // main window and no box.
  EXPECT_TRUE(first->IsRunning());
  EXPECT_TRUE(RoundTrip(firstMain)) << "the first copy must still answer";
  EXPECT_EQ(first->MainWindow(), firstMain);
  EXPECT_FALSE(FindMessageBox(first->pid())) << "the first copy is not told anything";
}

TEST_P(SingleInstance, SecondCopyWithoutAddonReportsBothAndEnds) {
  const auto [edition, language] = GetParam();
  sandbox.InstallBoth(edition, language);
  ProgramUnderTest* first;
  ASSERT_TRUE(StartToMainWindow(first, edition));
  ASSERT_TRUE(WaitUntil([&] { return GuardExists(edition); }));
  // Removing the add-on key after the first copy is up affects only the second copy's start-up.
  sandbox.RemoveAddonKey();

  // The second copy finishes its own start-up first, so the add-on error
  // comes before the refusal.
  ProgramUnderTest& second = Start(edition);
  const auto addonBox = WaitForMessageBox(second.pid());
  ExpectErrorBox(addonBox, kAddonMissing, language);
  ASSERT_TRUE(addonBox);
  Answer(*addonBox, IDOK);

  std::optional<MessageBoxView> refusal;
  // Polls until a box other than the add-on error is found with its text filled in; the closing
  // add-on box, or a new box before its text is set, must not pass for the refusal.
  ASSERT_TRUE(WaitUntil([&] {
    refusal = FindMessageBox(second.pid());
    return refusal && refusal->window != addonBox->window && !refusal->text.empty();
  })) << "the refusal did not follow the add-on error";
  ExpectErrorBox(refusal, kSecondInstance, language);
  Answer(*refusal, IDOK);
  EXPECT_EQ(second.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_TRUE(first->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, SingleInstance, UI_ALL_EDITIONS_AND_LANGUAGES,
                         EditionLanguageName);

class SingleInstancePerEdition : public UiTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(SingleInstancePerEdition, OtherEditionRunsAlongside) {
  const Edition edition = GetParam();
  sandbox.InstallBoth(edition, Language::English);
  // The other edition gets its own simulator key on the same folder, so it can start in this
  // sandbox next to the first.
  sandbox.SetSimulatorKey(Other(edition), sandbox.SimulatorFolder() + L"\\");
  ProgramUnderTest* first;
  ASSERT_TRUE(StartToMainWindow(first, edition));
  ASSERT_TRUE(WaitUntil([&] { return GuardExists(edition); }));

  ProgramUnderTest* other;
  HWND otherMain = StartToMainWindow(other, Other(edition));
  ASSERT_TRUE(otherMain) << "the other edition did not start";
  // A refusal would come as a box soon after start; none during the quiet period means the guards
  // are kept apart.
  EXPECT_TRUE(NeverWithin([&] { return FindMessageBox(other->pid()).has_value(); }, kQuietPeriod))
      << "the other edition must not be refused";
  EXPECT_TRUE(other->IsRunning());
  EXPECT_TRUE(first->IsRunning());
}

TEST_P(SingleInstancePerEdition, NewCopyStartsOnceTheFirstHasEnded) {
  const Edition edition = GetParam();
  sandbox.InstallBoth(edition, Language::English);
  ProgramUnderTest* first;
  HWND firstMain = StartToMainWindow(first, edition);
  ASSERT_TRUE(firstMain);
  ASSERT_TRUE(WaitUntil([&] { return GuardExists(edition); }));
  // Ends the first copy through its own End button, so it exits normally and must give up its
  // guard.
  Click(Control(firstMain, IdButtonEnd));
  ASSERT_EQ(first->WaitForExit(), std::optional<DWORD>(0));
  EXPECT_FALSE(GuardExists(edition)) << "the guard must end with the process that held it";

  ProgramUnderTest* next;
  HWND nextMain = StartToMainWindow(next, edition);
  ASSERT_TRUE(nextMain);
  EXPECT_TRUE(NeverWithin([&] { return FindMessageBox(next->pid()).has_value(); }, kQuietPeriod))
      << "the guard must end with the process that held it";
  EXPECT_TRUE(next->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Edition, SingleInstancePerEdition, UI_ALL_EDITIONS, EditionName);

// ---------------------------------------------------------------------------
// A registry value the programs read as text but find stored as a number
// cannot be read: the application's error report, captioned with its title
// and naming the value, and no window.

struct WrongValue {
  const char* name;
  const wchar_t* valueName;
  // Writes the value as a number where the program expects text; the edition is passed for the
  // keys that depend on it.
  void (*store)(Sandbox& sandbox, Edition edition);
};

// One case per text value the programs read at start: the locale, the simulator's EXE Path and the
// add-on's Path.
const WrongValue kWrongValues[] = {
    {"Locale", L"Locale", [](Sandbox& s, Edition) { s.SetLocaleDword(0x411); }},
    {"ExePath", L"EXE Path",
     [](Sandbox& s, Edition e) { s.SetSimulatorKey(e, s.SimulatorFolder(), REG_DWORD); }},
    {"AddonPath", L"Path", [](Sandbox& s, Edition) { s.SetAddonKey(s.AddonFolder(), REG_DWORD); }},
    // Read once the language is chosen: the message is the same in Japanese.
    {"ExePathInJapanese", L"EXE Path",
     [](Sandbox& s, Edition e) {
       // Japanese is chosen first, so the locale is readable and the bad value is met after the
       // language choice.
       s.UseLanguage(Language::Japanese);
       s.SetSimulatorKey(e, s.SimulatorFolder(), REG_DWORD);
     }},
};

std::ostream& operator<<(std::ostream& out, const WrongValue& wrong) { return out << wrong.name; }

class ValueOfWrongType : public UiTest,
                         public ::testing::WithParamInterface<std::tuple<Edition, WrongValue>> {};

TEST_P(ValueOfWrongType, IsReportedBeforeAnyWindowAndEndsTheProgram) {
  const auto& [edition, wrong] = GetParam();
  sandbox.InstallBoth(edition, Language::English);
  wrong.store(sandbox, edition);

  ProgramUnderTest& run = Start(edition);
  // Latched: once any poll sees a main window it stays true, through both waits below.
  bool mainWindowSeen = false;
  std::optional<MessageBoxView> box;
  // The wait's result is not checked here; the ASSERT on the box that follows reports a timeout.
  WaitUntil([&] {
    mainWindowSeen = mainWindowSeen || run.MainWindow();
    box = FindMessageBox(run.pid());
    return box && !box->text.empty();
  });
  ASSERT_TRUE(box) << "no error report";
  EXPECT_TEXT(box->caption, kApplicationTitle);
  // The tool's own error, shown as it is in both languages: never the
  // report's text for exceptions of other kinds.
  EXPECT_TEXT(box->text, std::wstring(L"Invalid data type for '") + wrong.valueName + L"'.");
  EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
  // The error comes before any window, so no single-instance guard may have been taken.
  EXPECT_FALSE(GuardExists(edition)) << "no window was shown, so no guard was taken";

  Answer(*box, IDOK);
  std::optional<DWORD> exitCode;
  // WaitForExit with zero wait only polls, so the main window keeps being sampled until the
  // process has ended.
  WaitUntil([&] {
    mainWindowSeen = mainWindowSeen || run.MainWindow();
    return (exitCode = run.WaitForExit(0ms)).has_value();
  });
  // Exit code 0 after OK: the error report ends the program normally.
  EXPECT_EQ(exitCode, std::optional<DWORD>(0));
  EXPECT_FALSE(mainWindowSeen) << "the main window must never be shown";
}

INSTANTIATE_TEST_SUITE_P(EditionValue, ValueOfWrongType,
                         ::testing::Combine(UI_ALL_EDITIONS, ::testing::ValuesIn(kWrongValues)),
                         [](const auto& info) {
                           // Each test's name joins the edition's name and the case name with an
                           // underscore, giving one distinct name per edition and value.
                           return std::string(Name(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace ui
