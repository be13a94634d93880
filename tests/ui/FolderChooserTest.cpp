// The browse button: the system's folder chooser over the main window, and
// what its answer does to the folder field.
#include <shlobj.h>
#include <commctrl.h>

#include <algorithm>

#include "UiTest.h"

namespace ui {
namespace {

HWND OpenChooser(const ProgramUnderTest& run, HWND main) {
  Click(Control(main, IdButtonBrowse));
  return WaitForTopLevel(run.pid(), L"#32770");
}

std::string Joined(const std::vector<std::wstring>& texts) {
  std::string out;
  for (const auto& t : texts) out += "\n  \"" + Utf8(t) + "\"";
  return out;
}

class FolderChooser : public UiTest, public ::testing::WithParamInterface<EditionLanguage> {};

TEST_P(FolderChooser, ShowsTheEditionsTitleAndCancelChangesNothing) {
  const auto [edition, language] = GetParam();
  sandbox.InstallBoth(edition, language);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  const std::wstring fieldBefore = TextOf(Control(main, IdEditFolder));
  const EnabledStates before = EnabledStatesOf(main);

  HWND chooser = OpenChooser(*run, main);
  ASSERT_TRUE(chooser) << "the folder chooser did not open";
  const auto texts = ChildTexts(chooser);
  EXPECT_NE(std::find(texts.begin(), texts.end(), BrowseTitle(edition, language)), texts.end())
      << "title \"" << Utf8(BrowseTitle(edition, language)) << "\" not among" << Joined(texts);
  EXPECT_EQ(GetWindow(chooser, GW_OWNER), main) << "the chooser belongs to the main window";
  EXPECT_FALSE(IsEnabled(main)) << "the chooser is modal";

  Click(Control(chooser, IDCANCEL));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(chooser) || !IsVisible(chooser); }));
  EXPECT_TRUE(WaitUntil([&] { return IsEnabled(main); }));
  EXPECT_TEXT(TextOf(Control(main, IdEditFolder)), fieldBefore);
  EXPECT_EQ(EnabledStatesOf(main), before);
  EXPECT_FALSE(FindMessageBox(run->pid())) << "browsing shows no message";
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, FolderChooser, UI_ALL_EDITIONS_AND_LANGUAGES,
                         EditionLanguageName);

class FolderChooserAnswer : public UiTest, public ::testing::WithParamInterface<Edition> {};

// The chooser's tree starts at the desktop; its root is a folder any prefix
// has, so the test knows the path the chooser must give back.
TEST_P(FolderChooserAnswer, ChosenFolderFillsTheEmptyFieldAndEnablesTheActions) {
  const Edition edition = GetParam();
  sandbox.UseLanguage(Language::English);
  sandbox.SetAddonKey(sandbox.AddonFolder());
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  ASSERT_EQ(EnabledActionCount(main), 0);
  wchar_t desktop[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop), S_OK);

  HWND chooser = OpenChooser(*run, main);
  ASSERT_TRUE(chooser) << "the folder chooser did not open";
  HWND tree = ChildOfClass(chooser, WC_TREEVIEWW);
  ASSERT_TRUE(tree);
  const auto root = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
  ASSERT_TRUE(root);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, root);
  Click(Control(chooser, IDOK));

  EXPECT_TRUE(WaitUntil([&] { return TextOf(Control(main, IdEditFolder)) == desktop; }))
      << "field: \"" << Utf8(TextOf(Control(main, IdEditFolder))) << "\", chosen: \""
      << Utf8(desktop) << "\"";
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; }))
      << EnabledActionCount(main) << " of 4 action buttons enabled";
  EXPECT_TRUE(IsEnabled(main));
}

INSTANTIATE_TEST_SUITE_P(Edition, FolderChooserAnswer, UI_ALL_EDITIONS, EditionName);

}  // namespace
}  // namespace ui
