// Adding and removing the traffic file (FS2004 edition): the boxes each way
// shows, in order, with the main window busy under every one of them, and
// what is left on disk afterwards.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DiskFiles.h"
#include "Messages.h"
#include "UiTest.h"

namespace ui {
namespace {

enum class Operation { Add, Remove };

const char* Name(Operation operation) { return operation == Operation::Add ? "Add" : "Remove"; }

int ButtonOf(Operation operation) { return operation == Operation::Add ? IdAction3 : IdAction4; }

// One box on the way, and the button the user presses in it.
struct Step {
  const Message* message;
  int answer;
};

// The old target is longer than the new file: an overwrite must not leave its tail.
const std::string kOldTarget = "old traffic file, an earlier and longer edition";
const std::string kSource = std::string("new traffic\0file", 16);

std::string AttributeText(DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES) return "missing";
  char text[16];
  wsprintfA(text, "0x%lx", attributes);
  return text;
}

// ---------------------------------------------------------------------------
// The fixture: the FS2004 edition installed with its simulator folder stored
// with a trailing backslash, run from the sandbox's program folder.

class TrafficFileTest : public UiTest {
 protected:
  std::wstring WorldFolder(const std::wstring& simulator) const {
    return simulator + L"\\Scenery\\World\\scenery";
  }
  std::wstring TargetIn(const std::wstring& simulator) const {
    return WorldFolder(simulator) + L"\\Traffic_Harvo4.bgl";
  }
  std::wstring Source() { return sandbox.ProgramFolder() + L"\\Traffic\\Traffic_Harvo4.bgl"; }

  void PutSource() {
    ASSERT_NO_FATAL_FAILURE(MakeFolders(sandbox.ProgramFolder() + L"\\Traffic"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(Source(), kSource));
  }

  void StartProgram() {
    main = StartCopyToMainWindow(run, Edition::Fs2004);
    ASSERT_TRUE(main);
    idle = EnabledStatesOf(main);
  }

  // Clicks the operation's button and meets the boxes in order: each one
  // ownerless, with its text, caption and buttons, the main window busy
  // beneath it. After the last one the window must be idle again.
  void Walk(Operation operation, const std::vector<Step>& steps, Language language,
            const std::wstring& target) {
    Click(Control(main, ButtonOf(operation)));
    const EnabledStates busy{false, false, false, false, {false, false, false, false}};
    for (const Step& step : steps) {
      const std::wstring text = BoxText(*step.message, language, target);
      SCOPED_TRACE("box \"" + Utf8(text) + "\"");
      const auto box = WaitForMessageBox(run->pid());
      ASSERT_TRUE(box) << "no box";
      EXPECT_TEXT(box->text, text);
      EXPECT_TEXT(box->caption, BoxCaption(*step.message, language));
      EXPECT_EQ(box->buttons, BoxButtons(*step.message));
      EXPECT_EQ(box->owner, nullptr) << "message boxes have no owner window";
      EXPECT_EQ(EnabledStatesOf(main), busy) << "the window must be busy while a box is open";
      Answer(*box, step.answer);
      ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->window) || !IsVisible(box->window); }))
          << "the box did not close";
    }
    const bool backToIdle = WaitUntil([&] { return EnabledStatesOf(main) == idle; });
    const auto extra = FindMessageBox(run->pid());
    EXPECT_FALSE(extra) << "a box more than expected: \"" << Utf8(extra ? extra->text : L"") << "\"";
    EXPECT_TRUE(backToIdle) << "controls after the action: " << EnabledStatesOf(main)
                            << ", before: " << idle;
  }

  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
  EnabledStates idle{};
};

// ---------------------------------------------------------------------------
// Each way through either operation, in both languages.

enum class Target { Absent, Writable, HiddenReadOnly, Folder };

// A handle the test keeps open on the target while the program works.
enum class Lock {
  None,
  AgainstWriting,   // the copy cannot open the target
  AgainstDeleting,  // the deletion cannot remove it
};

enum class After {
  AsBefore,            // content, attributes, or the folder, as arranged
  Copied,              // the source's bytes, archive flag only
  Deleted,             // nothing at the target path
  OldBytesArchiveOnly  // the old content, all attributes but archive cleared
};

struct TrafficCase {
  const char* name;
  Operation operation;
  bool trafficProduct;  // the traffic product's registry key
  bool source;          // Traffic\Traffic_Harvo4.bgl beside the program
  bool worldFolder;     // Scenery\World\scenery in the simulator folder
  Target target;
  Lock lock;
  std::vector<Step> steps;
  After after;
};

std::ostream& operator<<(std::ostream& out, const TrafficCase& c) { return out << c.name; }

const TrafficCase kTrafficCases[] = {
    // Adding.
    {"AddDeclined", Operation::Add, true, true, true, Target::Writable, Lock::None,
     {{&kTrafficAddQuestion, IDNO}}, After::AsBefore},
    // The product is asked for after the question, never before.
    {"AddWithoutTrafficProduct", Operation::Add, false, true, true, Target::Writable, Lock::None,
     {{&kTrafficAddQuestion, IDYES}, {&kNoTrafficProduct, IDOK}}, After::AsBefore},
    {"AddIntoEmptyFolder", Operation::Add, true, true, true, Target::Absent, Lock::None,
     {{&kTrafficAddQuestion, IDYES}, {&kTrafficAdded, IDOK}}, After::Copied},
    {"AddOverWritableTarget", Operation::Add, true, true, true, Target::Writable, Lock::None,
     {{&kTrafficAddQuestion, IDYES}, {&kTrafficAdded, IDOK}}, After::Copied},
    // A copy over a file keeps that file's attributes: archive alone shows
    // they were replaced before the copy.
    {"AddOverReadOnlyYes", Operation::Add, true, true, true, Target::HiddenReadOnly, Lock::None,
     {{&kTrafficAddQuestion, IDYES}, {&kTrafficOverwriteReadOnly, IDYES}, {&kTrafficAdded, IDOK}}, After::Copied},
    {"AddOverReadOnlyNo", Operation::Add, true, true, true, Target::HiddenReadOnly, Lock::None,
     {{&kTrafficAddQuestion, IDYES}, {&kTrafficOverwriteReadOnly, IDNO}, {&kTrafficAddDeclined, IDOK}}, After::AsBefore},
    // The attributes are replaced on Yes even when the copy then fails.
    {"AddOverReadOnlyYesWithoutSource", Operation::Add, true, false, true, Target::HiddenReadOnly,
     Lock::None, {{&kTrafficAddQuestion, IDYES}, {&kTrafficOverwriteReadOnly, IDYES}, {&kTrafficCopyFailed, IDOK}},
     After::OldBytesArchiveOnly},
    {"AddWithoutSource", Operation::Add, true, false, true, Target::Absent, Lock::None,
     {{&kTrafficAddQuestion, IDYES}, {&kTrafficCopyFailed, IDOK}}, After::AsBefore},
    {"AddWithoutWorldSceneryFolder", Operation::Add, true, true, false, Target::Absent, Lock::None,
     {{&kTrafficAddQuestion, IDYES}, {&kTrafficCopyFailed, IDOK}}, After::AsBefore},
    {"AddOntoFolder", Operation::Add, true, true, true, Target::Folder, Lock::None,
     {{&kTrafficAddQuestion, IDYES}, {&kTrafficCopyFailed, IDOK}}, After::AsBefore},
    {"AddOverTargetInUse", Operation::Add, true, true, true, Target::Writable, Lock::AgainstWriting,
     {{&kTrafficAddQuestion, IDYES}, {&kTrafficCopyFailed, IDOK}}, After::AsBefore},

    // Removing; the traffic product plays no part.
    {"RemoveDeclined", Operation::Remove, false, true, true, Target::Writable, Lock::None,
     {{&kTrafficRemoveQuestion, IDNO}}, After::AsBefore},
    {"RemoveWritable", Operation::Remove, false, true, true, Target::Writable, Lock::None,
     {{&kTrafficRemoveQuestion, IDYES}, {&kTrafficRemoved, IDOK}}, After::Deleted},
    {"RemoveReadOnlyYes", Operation::Remove, false, true, true, Target::HiddenReadOnly, Lock::None,
     {{&kTrafficRemoveQuestion, IDYES}, {&kTrafficDeleteReadOnly, IDYES}, {&kTrafficRemoved, IDOK}}, After::Deleted},
    {"RemoveReadOnlyNo", Operation::Remove, false, true, true, Target::HiddenReadOnly, Lock::None,
     {{&kTrafficRemoveQuestion, IDYES}, {&kTrafficDeleteReadOnly, IDNO}, {&kTrafficRemoveDeclined, IDOK}},
     After::AsBefore},
    {"RemoveWithNoFile", Operation::Remove, false, true, true, Target::Absent, Lock::None,
     {{&kTrafficRemoveQuestion, IDYES}, {&kTrafficRemoved, IDOK}}, After::AsBefore},
    {"RemoveFolder", Operation::Remove, false, true, true, Target::Folder, Lock::None,
     {{&kTrafficRemoveQuestion, IDYES}, {&kTrafficRemoved, IDOK}}, After::AsBefore},
    {"RemoveFileInUse", Operation::Remove, false, true, true, Target::Writable,
     Lock::AgainstDeleting, {{&kTrafficRemoveQuestion, IDYES}, {&kTrafficDeleteFailed, IDOK}}, After::AsBefore},
    {"RemoveReadOnlyFileInUseYes", Operation::Remove, false, true, true, Target::HiddenReadOnly,
     Lock::AgainstDeleting,
     {{&kTrafficRemoveQuestion, IDYES}, {&kTrafficDeleteReadOnly, IDYES}, {&kTrafficDeleteFailed, IDOK}},
     After::OldBytesArchiveOnly},
};

class TrafficFile : public TrafficFileTest,
                    public ::testing::WithParamInterface<std::tuple<TrafficCase, Language>> {
 protected:
  void Arrange(const TrafficCase& c) {
    const std::wstring target = TargetIn(sandbox.SimulatorFolder());
    if (c.source) {
      ASSERT_NO_FATAL_FAILURE(PutSource());
    }
    if (c.worldFolder) {
      ASSERT_NO_FATAL_FAILURE(MakeFolders(WorldFolder(sandbox.SimulatorFolder())));
    }
    switch (c.target) {
      case Target::Absent: break;
      case Target::Writable: ASSERT_NO_FATAL_FAILURE(WriteBytes(target, kOldTarget)); break;
      case Target::HiddenReadOnly:
        ASSERT_NO_FATAL_FAILURE(WriteBytes(target, kOldTarget));
        // Hidden first: Wine keeps that flag in an extended attribute, which
        // an ordinary user may no longer write once the file is read-only.
        ASSERT_TRUE(SetFileAttributesW(ExtendedPath(target).c_str(), FILE_ATTRIBUTE_HIDDEN));
        ASSERT_TRUE(SetFileAttributesW(ExtendedPath(target).c_str(),
                                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
        ASSERT_EQ(AttributesOf(target) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
                  DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY})
            << "this file system keeps no hidden or read-only flag";
        break;
      case Target::Folder: ASSERT_NO_FATAL_FAILURE(MakeFolders(target)); break;
    }
    attributesBefore = AttributesOf(target);
    if (c.lock != Lock::None) {
      held = std::make_unique<HeldOpen>(
          target, c.lock == Lock::AgainstWriting ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE);
      ASSERT_TRUE(held->IsOpen());
    }
  }

  void ExpectAfter(const TrafficCase& c) {
    const std::wstring target = TargetIn(sandbox.SimulatorFolder());
    const DWORD attributes = AttributesOf(target);
    switch (c.after) {
      case After::AsBefore:
        EXPECT_EQ(AttributeText(attributes), AttributeText(attributesBefore));
        if (c.target == Target::Writable || c.target == Target::HiddenReadOnly) {
          EXPECT_EQ(ReadBytes(target), kOldTarget);
        }
        EXPECT_EQ(IsFolder(WorldFolder(sandbox.SimulatorFolder())), c.worldFolder);
        break;
      case After::Copied:
        EXPECT_EQ(ReadBytes(target), kSource);
        EXPECT_EQ(AttributeText(attributes), AttributeText(FILE_ATTRIBUTE_ARCHIVE));
        break;
      case After::Deleted: EXPECT_EQ(AttributeText(attributes), "missing"); break;
      case After::OldBytesArchiveOnly:
        EXPECT_EQ(ReadBytes(target), kOldTarget);
        EXPECT_EQ(AttributeText(attributes), AttributeText(FILE_ATTRIBUTE_ARCHIVE));
        break;
    }
    if (c.source) {
      EXPECT_EQ(ReadBytes(Source()), kSource) << "the source is only read";
    }
  }

  DWORD attributesBefore = INVALID_FILE_ATTRIBUTES;
  std::unique_ptr<HeldOpen> held;
};

TEST_P(TrafficFile, ShowsItsBoxesInOrderAndLeavesTheTargetAsExpected) {
  const auto& [c, language] = GetParam();
  sandbox.InstallBoth(Edition::Fs2004, language);
  if (c.trafficProduct) sandbox.SetTrafficKey();
  ASSERT_NO_FATAL_FAILURE(Arrange(c));
  ASSERT_NO_FATAL_FAILURE(StartProgram());

  // The field shows the folder with its trailing backslash; the paths in the
  // boxes must not double it.
  EXPECT_TEXT(TextOf(Control(main, IdEditFolder)), sandbox.SimulatorFolder() + L"\\");
  Walk(c.operation, c.steps, language, TargetIn(sandbox.SimulatorFolder()));
  held.reset();
  ExpectAfter(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrafficFile,
                         ::testing::Combine(::testing::ValuesIn(kTrafficCases),
                                            ::testing::Values(Language::English, Language::Japanese)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  Name(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// While a question is open the window refuses to close, and the action goes on.

class TrafficFileBusyClose : public TrafficFileTest,
                             public ::testing::WithParamInterface<std::tuple<Operation, Language>> {};

TEST_P(TrafficFileBusyClose, IsRefusedWithTheBusyWarningWhileTheQuestionIsOpen) {
  const auto [operation, language] = GetParam();
  sandbox.InstallBoth(Edition::Fs2004, language);
  sandbox.SetTrafficKey();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const Message& question = operation == Operation::Add ? kTrafficAddQuestion : kTrafficRemoveQuestion;

  Click(Control(main, ButtonOf(operation)));
  const auto asked = WaitForMessageBox(run->pid());
  ASSERT_TRUE(asked);
  EXPECT_TEXT(asked->text, BoxText(question, language));

  PostClose(main);
  std::optional<MessageBoxView> warning;
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& box : FindMessageBoxes(run->pid()))
      if (box.window != asked->window && !box.text.empty()) warning = box;
    return warning.has_value();
  })) << "no busy warning";
  EXPECT_TEXT(warning->caption, BoxCaption(kBusyNoExit, language));
  EXPECT_TEXT(warning->text, BoxText(kBusyNoExit, language));
  Answer(*warning, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(warning->window) || !IsVisible(warning->window); }));

  EXPECT_TRUE(IsVisible(asked->window)) << "the question must stay open";
  EXPECT_TRUE(run->IsRunning() && IsVisible(main));
  Answer(*asked, IDNO);
  EXPECT_TRUE(WaitUntil([&] { return EnabledStatesOf(main) == idle; }));

  // Idle again: the same request now ends the program.
  PostClose(main);
  EXPECT_EQ(run->WaitForExit(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, TrafficFileBusyClose,
                         ::testing::Combine(::testing::Values(Operation::Add, Operation::Remove),
                                            ::testing::Values(Language::English, Language::Japanese)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" +
                                  Name(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Folder texts typed into the field whose target path would not fit the ANSI
// file functions (259 characters) are refused before anything is touched.
// The fixed part after the folder has 41 characters, so 218 is the longest
// folder that fits once its trailing backslash is trimmed.

struct LengthCase {
  const char* name;
  Operation operation;
  size_t folderLength;     // after trimming
  bool trailingBackslash;  // typed as well, and trimmed by the program
  bool refused;
};

std::ostream& operator<<(std::ostream& out, const LengthCase& c) { return out << c.name; }

const LengthCase kLengthCases[] = {
    {"Add218", Operation::Add, 218, false, false},
    {"Add218WithBackslash", Operation::Add, 218, true, false},
    {"Add219", Operation::Add, 219, false, true},
    {"Remove218", Operation::Remove, 218, false, false},
    {"Remove219", Operation::Remove, 219, false, true},
};

class TrafficFolderLength
    : public TrafficFileTest,
      public ::testing::WithParamInterface<std::tuple<LengthCase, Language>> {};

TEST_P(TrafficFolderLength, TooLongIsRefusedBeforeAnythingIsTouched) {
  const auto& [c, language] = GetParam();
  sandbox.UseLanguage(language);
  sandbox.SetAddonKey(sandbox.AddonFolder());
  sandbox.SetTrafficKey();
  ASSERT_NO_FATAL_FAILURE(PutSource());
  const std::wstring& base = sandbox.SimulatorFolder();
  ASSERT_LT(base.size() + 2, c.folderLength);
  const std::wstring folder = base + L"\\" + std::wstring(c.folderLength - base.size() - 1, L'f');
  const std::wstring target = TargetIn(folder);
  ASSERT_EQ(target.size(), c.folderLength + 41);
  // The whole tree exists with a file in place, so a refusal is told from a failure.
  ASSERT_NO_FATAL_FAILURE(MakeFolders(WorldFolder(folder)));
  ASSERT_NO_FATAL_FAILURE(WriteBytes(target, kOldTarget));

  ASSERT_NO_FATAL_FAILURE(StartProgram());
  HWND field = Control(main, IdEditFolder);
  const std::wstring typed = folder + (c.trailingBackslash ? L"\\" : L"");
  for (wchar_t ch : typed) TypeChar(field, ch);
  ASSERT_TRUE(WaitUntil([&] { return TextOf(field) == typed && EnabledActionCount(main) == 4; }));
  idle = EnabledStatesOf(main);

  std::vector<Step> steps{{c.operation == Operation::Add ? &kTrafficAddQuestion : &kTrafficRemoveQuestion, IDYES}};
  if (c.refused)
    steps.push_back({&kPathTooLong, IDOK});
  else
    steps.push_back({c.operation == Operation::Add ? &kTrafficAdded : &kTrafficRemoved, IDOK});
  Walk(c.operation, steps, language, target);

  if (c.refused)
    EXPECT_EQ(ReadBytes(target), kOldTarget) << "a refused path must be left alone";
  else if (c.operation == Operation::Add)
    EXPECT_EQ(ReadBytes(target), kSource);
  else
    EXPECT_EQ(AttributeText(AttributesOf(target)), "missing");
}

INSTANTIATE_TEST_SUITE_P(Cases, TrafficFolderLength,
                         ::testing::Combine(::testing::ValuesIn(kLengthCases),
                                            ::testing::Values(Language::English, Language::Japanese)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  Name(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace ui
