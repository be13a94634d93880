// The browse button: the system's folder chooser over the main window, and
// what its answer does to the folder field.
#include <shlobj.h>
#include <commctrl.h>

#include <algorithm>

#include "Messages.h"
#include "RemoteBuffer.h"
#include "UiTest.h"

namespace ui {
namespace {

// Clicks the browse button and waits for a top-level window of the dialog class "#32770" in the
// program's process; callers treat a null result as the chooser not having opened.
HWND OpenChooser(const ProgramUnderTest& run, HWND main) {
  Click(Control(main, IdButtonBrowse));
  return WaitForTopLevel(run.pid(), L"#32770");
}

// Puts each text on its own indented, quoted line, so a failure lists every child text the chooser
// showed.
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

  // Cancelling must leave the field's text and every control's enabled state as they were before
  // browsing, with no box shown.
  HWND chooser = OpenChooser(*run, main);
  ASSERT_TRUE(chooser) << "the folder chooser did not open";
  const auto texts = ChildTexts(chooser);
  // The edition's title is looked for among the chooser's child window texts, not in its caption.
  EXPECT_NE(std::find(texts.begin(), texts.end(), BrowseTitle(edition, language)), texts.end())
      << "title \"" << Utf8(BrowseTitle(edition, language)) << "\" not among" << Joined(texts);
  EXPECT_EQ(GetWindow(chooser, GW_OWNER), main) << "the chooser belongs to the main window";
  EXPECT_FALSE(IsEnabled(main)) << "the chooser is modal";

  Click(Control(chooser, IDCANCEL));
  // Either way of going away counts: the window destroyed, or still there but hidden.
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(chooser) || !IsVisible(chooser); }));
  EXPECT_TRUE(WaitUntil([&] { return IsEnabled(main); }));
  EXPECT_TEXT(TextOf(Control(main, IdEditFolder)), fieldBefore);
  EXPECT_EQ(EnabledStatesOf(main), before);
  EXPECT_FALSE(FindMessageBox(run->pid())) << "browsing shows no message";
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, FolderChooser, UI_ALL_EDITIONS_AND_LANGUAGES,
                         EditionLanguageName);

// An English run with no simulator folder, its chooser open at the desktop.
class FolderChooserAnswer : public UiTest, public ::testing::WithParamInterface<Edition> {
 protected:
  // The add-on key is set but no simulator key, so the field starts empty and the chooser opens
  // without a preset folder.
  void StartAndOpenChooser() {
    sandbox.UseLanguage(Language::English);
    sandbox.SetAddonKey(sandbox.AddonFolder());
    main = StartToMainWindow(run, GetParam());
    ASSERT_TRUE(main);
    chooser = OpenChooser(*run, main);
    ASSERT_TRUE(chooser) << "the folder chooser did not open";
    tree = ChildOfClass(chooser, WC_TREEVIEWW);
    ASSERT_TRUE(tree);
    // TVGN_ROOT gives the handle of the tree's first top item; it is only meaningful inside the
    // program's process and is kept as an LPARAM.
    root = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    ASSERT_TRUE(root);
  }
  void Choose(LPARAM item) {
    // The item becomes the caret selection before OK, so OK answers with that item's folder.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, item);
    Click(Control(chooser, IDOK));
  }

  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
  HWND chooser = nullptr;
  HWND tree = nullptr;
  LPARAM root = 0;
};

// The chooser's tree starts at the desktop; its root is a folder any prefix
// has, so the test knows the path the chooser must give back.
TEST_P(FolderChooserAnswer, ChosenFolderFillsTheEmptyFieldAndEnablesTheActions) {
  wchar_t desktop[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop), S_OK);
  ASSERT_NO_FATAL_FAILURE(StartAndOpenChooser());
  // With the field empty, none of the four action buttons may be enabled yet.
  ASSERT_EQ(EnabledActionCount(main), 0);
  Choose(root);

  EXPECT_TRUE(WaitUntil([&] { return TextOf(Control(main, IdEditFolder)) == desktop; }))
      << "field: \"" << Utf8(TextOf(Control(main, IdEditFolder))) << "\", chosen: \""
      << Utf8(desktop) << "\"";
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; }))
      << EnabledActionCount(main) << " of 4 action buttons enabled";
  EXPECT_TRUE(IsEnabled(main));
}

// The text of a tree item of another process.
std::wstring TreeItemText(HWND tree, LPARAM item) {
  constexpr int kChars = 260;
  // TVM_GETITEMW writes through pointers that must be valid in the tree's own process, so the
  // TVITEMW and its text space share one buffer there: the struct at offset 0, the text right
  // after it at sizeof request.
  RemoteBuffer buffer(tree, sizeof(TVITEMW) + kChars * sizeof(wchar_t));
  TVITEMW request{};
  request.mask = TVIF_TEXT;
  request.hItem = reinterpret_cast<HTREEITEM>(item);
  request.cchTextMax = kChars;
  request.pszText = reinterpret_cast<wchar_t*>(buffer.at(sizeof request));
  DWORD_PTR done = 0;
  // A failed allocation, a failed write, a hung or timed-out send (5 s) or a zero result all yield
  // an empty text.
  if (!buffer.ok() || !buffer.Write(&request, sizeof request) ||
      !SendMessageTimeoutW(tree, TVM_GETITEMW, 0, buffer.at(), SMTO_ABORTIFHUNG, 5000, &done) || !done)
    return {};
  wchar_t text[kChars] = {};
  // One character less than the array is read, so its last zero stays and the text is always
  // terminated.
  buffer.Read(text, sizeof text - sizeof(wchar_t), sizeof request);
  return text;
}

// A folder on the desktop for the chooser to offer, removed again.
class DesktopFolder {
 public:
  explicit DesktopFolder(const std::wstring& name) {
    wchar_t desktop[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop);
    path_ = std::wstring(desktop) + L"\\" + name;
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  // RemoveDirectoryW removes only an empty folder; the test puts nothing into this one.
  ~DesktopFolder() { RemoveDirectoryW(path_.c_str()); }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

// A chosen folder whose name the code page cannot hold comes into the field
// as it is, and the action that would use it names it in its error.
TEST_P(FolderChooserAnswer, FolderOutsideTheCodePageIsNamedByTheAction) {
  // Under a UTF-8 code page every character fits, so the case the test checks cannot arise.
  ASSERT_NE(GetACP(), static_cast<UINT>(CP_UTF8)) << "a UTF-8 code page holds every character";
  const std::wstring name = L"FS\u0105\u4e2d";
  DesktopFolder folder(name);
  ASSERT_NO_FATAL_FAILURE(StartAndOpenChooser());
  // The root's children are walked with TVGN_CHILD and then TVGN_NEXT after expanding it; the loop
  // stops at the first item whose text equals the name.
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, root);
  LPARAM found = 0;
  for (auto item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, root); item && !found;
       item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, item))
    if (TreeItemText(tree, item) == name) found = item;
  ASSERT_TRUE(found) << "the chooser does not offer the folder";
  Choose(found);
  // The field must hold the path exactly as chosen, with no code-page conversion.
  ASSERT_TRUE(WaitUntil([&] { return TextOf(Control(main, IdEditFolder)) == folder.path(); }))
      << "field: \"" << Utf8(TextOf(Control(main, IdEditFolder))) << "\"";

  // The first action must refuse the folder with a box that names it; after OK the End button is
  // enabled again.
  Click(Control(main, IdAction1));
  const auto box = WaitForMessageBox(run->pid());
  ASSERT_TRUE(box);
  EXPECT_TEXT(box->text, BoxText(kFolderOutsideCodePage, Language::English, folder.path()));
  EXPECT_TEXT(box->caption, BoxCaption(kFolderOutsideCodePage, Language::English));
  Answer(*box, IDOK);
  EXPECT_TRUE(WaitUntil([&] { return IsEnabled(Control(main, IdButtonEnd)); }));
}

INSTANTIATE_TEST_SUITE_P(Edition, FolderChooserAnswer, UI_ALL_EDITIONS, EditionName);

}  // namespace
}  // namespace ui
