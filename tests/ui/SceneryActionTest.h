#pragma once
// What the scenery library tests share: the add-on's scenery rows, the
// messages (Messages.h), and a fixture that runs a program on a
// sandboxed simulator folder and answers its boxes.
#include <string>
#include <vector>

#include "DiskFiles.h"
#include "Messages.h"
#include "UiTest.h"

namespace ui {

struct Row {
  const char* title;
  const char* local;
};

// The edition's scenery rows in catalogue order.
const std::vector<Row>& RowsOf(Edition edition);

class SceneryActionTest : public UiTest {
 protected:
  void Install(Edition e, Language l) {
    edition = e;
    language = l;
    sandbox.InstallBoth(e, l);
  }
  std::wstring InSimulator(const wchar_t* name) const { return sandbox.SimulatorFolder() + L"\\" + name; }
  std::wstring Config() const { return InSimulator(L"scenery.cfg"); }
  std::wstring Backup() const { return InSimulator(L"scenery.MV_BAK"); }
  // Where a rewrite of scenery.cfg is written before it takes the file's place.
  std::wstring Temporary() const { return InSimulator(L"scenery.~~~"); }
  std::wstring NewSceneryCfg() const { return InSimulator(L"NewScenery.CFG"); }
  std::wstring FirstBackup() const { return InSimulator(L"scenery.MV_ORG"); }
  // What else the simulator folder holds besides the library, its two backups
  // and NewScenery.CFG: files a run began and did not finish, whatever their names.
  std::vector<std::wstring> Leftovers() const {
    std::vector<std::wstring> left;
    for (const auto& name : NamesIn(sandbox.SimulatorFolder()))
      if (name != L"scenery.cfg" && name != L"scenery.MV_BAK" && name != L"scenery.MV_ORG" &&
          name != L"NewScenery.CFG")
        left.push_back(name);
    return left;
  }
  std::string ConfigBytes() const { return ReadBytes(Config()).value_or("(missing)"); }

  const std::vector<Row>& Rows() const { return RowsOf(edition); }
  std::wstring SceneryFolderOf(int row) const {
    return sandbox.AddonFolder() + L"\\" + Wide(Rows()[row].local) + L"\\Scenery";
  }
  void PutRow(int row) { WriteBytes(SceneryFolderOf(row) + L"\\" + L"sample.bgl", "BGL"); }
  void PutAllRows() {
    for (int row = 0; row < static_cast<int>(Rows().size()); ++row) PutRow(row);
  }
  void RemoveRow(int row) { DeleteFileW((SceneryFolderOf(row) + L"\\sample.bgl").c_str()); }
  // The sandbox's add-on folder lies beside the simulator folder on one drive.
  std::string LocalOf(int row) const { return std::string("..\\Harvolen4\\") + Rows()[row].local; }

  void StartProgram() {
    main = StartToMainWindow(run, edition);
    ASSERT_TRUE(main);
  }
  // Waits for a box, checks its text (the path after it where the message
  // takes one) and caption, presses the button and waits until it is gone.
  void Expect(const Message& message, int button, const std::wstring& path = {}) {
    const auto box = WaitForMessageBox(run->pid());
    ASSERT_TRUE(box) << "no box with \"" << Utf8(message.english) << "\"";
    EXPECT_TEXT(box->text, BoxText(message, language, path));
    EXPECT_TEXT(box->caption, BoxCaption(message, language));
    EXPECT_FALSE(IsEnabled(Control(main, IdAction1))) << "the window must be busy while a box is open";
    Answer(*box, button);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->window) || !IsVisible(box->window); }));
  }
  // The action has ended: busy state off and no further box.
  void ExpectIdle() {
    ASSERT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; })) << "the busy state did not end";
    RoundTrip(main);
    EXPECT_FALSE(FindMessageBox(run->pid())) << "an unexpected box is open";
  }
  void Register(int answer = IDYES) {
    Click(Control(main, IdAction1));
    Expect(kRegisterQuestion, answer);
  }
  void Delete(int answer = IDYES) {
    Click(Control(main, IdAction2));
    Expect(kDeleteQuestion, answer);
  }

  Edition edition{};
  Language language{};
  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
};

}  // namespace ui
