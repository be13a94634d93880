// The scenery buttons' actions around the operations: the question first,
// the completion only after an operation that ran to its end, and in the
// FS2004 edition NewScenery.CFG refreshed before that completion.
#include "SceneryActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryFiles.h"
#include "SceneryTexts.h"
#include "fs2002/SceneryCatalog.h"
#include "fs2004/SceneryCatalog.h"

namespace {

// scenery.cfg and its copy sit in the first folder given to TSceneryFolders below.
const std::string kConfig = "C:\\FS\\scenery.cfg";
const std::string kNewConfig = "C:\\FS\\NewScenery.CFG";
// A library with one section and no area, ending in the empty line that write-back gives each
// section.
const std::string kLibrary = "[General]\r\nTitle=World\r\n\r\n";

enum class Library { Present, Missing };

// One row per button and edition: the answer to the question, whether the library exists, the
// boxes expected in order, and whether the copy must exist afterwards.
struct ActionCase {
  const char* name;
  bool fs2004;
  bool removal;
  int answer;
  Library library;
  std::vector<const Bilingual*> boxes;
  bool newConfig;  // NewScenery.CFG holds scenery.cfg afterwards
};

using namespace texts;
const int Y = kAnswerYes, N = kAnswerNo;

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

// With no area to register, an action still completes after the box saying so. A missing library
// ends the action after its box, with no completion.
const ActionCase kCases[] = {
    {"Fs2002RegisterDeclined", false, false, N, Library::Present, {&kRegisterQuestion}, false},
    {"Fs2002Register", false, false, Y, Library::Present,
     {&kRegisterQuestion, &kNoSceneryToRegister, &kRegisterCompleted}, false},
    {"Fs2002RegisterWithoutLibrary", false, false, Y, Library::Missing, {&kRegisterQuestion, &kSceneryCfgMissing},
     false},
    {"Fs2002DeleteDeclined", false, true, N, Library::Present, {&kDeleteQuestion}, false},
    {"Fs2002Delete", false, true, Y, Library::Present, {&kDeleteQuestion, &kDeleteCompleted}, false},
    {"Fs2004RegisterDeclined", true, false, N, Library::Present, {&kRegisterQuestion}, false},
    // With no area present the library is left alone, yet its copy is refreshed.
    {"Fs2004Register", true, false, Y, Library::Present,
     {&kRegisterQuestion, &kNoSceneryToRegister, &kRegisterCompleted}, true},
    {"Fs2004RegisterWithoutLibrary", true, false, Y, Library::Missing, {&kRegisterQuestion, &kSceneryCfgMissing},
     false},
    {"Fs2004DeleteDeclined", true, true, N, Library::Present, {&kDeleteQuestion}, false},
    {"Fs2004Delete", true, true, Y, Library::Present, {&kDeleteQuestion, &kDeleteCompleted}, true},
    {"Fs2004DeleteWithoutLibrary", true, true, Y, Library::Missing, {&kDeleteQuestion, &kSceneryCfgMissing},
     false},
};

class SceneryAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(SceneryAction, AsksRunsAndReportsAsTheCaseSays) {
  const ActionCase& c = GetParam();
  // The area tables are global and shared by every case, so they are cleared before each run.
  for (auto& entry : fs2002::AData) entry = A_DATA{};
  for (auto& entry : fs2004::AData) entry = A_DATA{};
  MemoryFiles files;
  if (c.library == Library::Present) files.Put(kConfig, kLibrary);
  ScriptedMessages messages;
  messages.answers = {c.answer};
  TSceneryMachine machine{files, messages, nullptr, [] { return false; }};
  const TSceneryEdition& edition = c.fs2004 ? fs2004::SceneryEdition : fs2002::SceneryEdition;
  const TSceneryFolders folders{"C:\\FS\\", "D:\\Addon"};

  const bool done = c.removal ? DeleteSceneryAction(edition, machine, folders)
                              : RegisterSceneryAction(edition, machine, folders);
  // An action reports done exactly when its last expected box is a completion.
  EXPECT_EQ(done, c.boxes.back() == &kRegisterCompleted || c.boxes.back() == &kDeleteCompleted);
  EXPECT_EQ(messages.Texts(), c.boxes);
  if (done) {
    EXPECT_EQ(messages.boxes.back().kind, BoxKind::Completion);
  }
  // files.calls records file operations, so a declined question must leave it empty.
  if (c.answer != Y) {
    EXPECT_TRUE(files.calls.empty()) << "a declined action touches nothing";
  }
  // ASSERT stops the case before Bytes is read from a copy that is absent.
  ASSERT_EQ(files.Has(kNewConfig), c.newConfig);
  if (c.newConfig) {
    EXPECT_EQ(files.Bytes(kNewConfig), files.Bytes(kConfig));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneryAction, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// NewScenery.CFG is the library as the action left it: refreshed after the
// change, never before. Each case changes scenery.cfg.
struct ChangeCase {
  const char* name;
  bool removal;
  const char* library;
  const char* changedTo;  // a text the library holds afterwards, or "" when it must be gone
  const char* gone;
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& c) { return out << c.name; }

// The area's Local folder holds the scenery file put in place below, so the delete case starts
// with a registered area.
const std::string kRjggArea =
    "[Area.002]\r\nTitle=Mirtaval - RJGG\r\nLocal=D:\\Addon\\Addon Scenery\\Mirtaval\\RJGG\r\n"
    "Layer=2\r\nActive=TRUE\r\n\r\n";

// library is tested only for emptiness: empty starts without the area, and any other text starts
// with it.
const ChangeCase kChanges[] = {
    {"Register", false, "", "Title=Mirtaval - RJGG", ""},
    {"Delete", true, "registered", "", "Title=Mirtaval - RJGG"},
};

class NewSceneryCfgAfterAChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(NewSceneryCfgAfterAChange, HoldsTheLibraryAsTheActionLeftIt) {
  const ChangeCase& c = GetParam();
  for (auto& entry : fs2004::AData) entry = A_DATA{};
  MemoryFiles files;
  const std::string before = kLibrary + (std::string(c.library).empty() ? "" : kRjggArea);
  files.Put(kConfig, before);
  // A stale copy, so equal bytes afterwards prove the action wrote the copy.
  files.Put(kNewConfig, "an older copy");
  // A scenery file under the area's folder gives the register case an area to add.
  files.Put("D:\\Addon\\Addon Scenery\\Mirtaval\\RJGG\\Scenery\\rjgg.bgl", "BGL");
  ScriptedMessages messages;
  TSceneryMachine machine{files, messages, nullptr, [] { return false; }};
  const TSceneryFolders folders{"C:\\FS\\", "D:\\Addon"};

  ASSERT_TRUE(c.removal ? DeleteSceneryAction(fs2004::SceneryEdition, machine, folders)
                        : RegisterSceneryAction(fs2004::SceneryEdition, machine, folders));
  // A case that left the library unchanged could not show that the copy is taken after the change.
  ASSERT_NE(files.Bytes(kConfig), before) << "the case must change the library";
  EXPECT_EQ(files.Bytes(kNewConfig), files.Bytes(kConfig));
  // changedTo and gone are empty when not checked, so testing the first character decides whether
  // to check.
  if (*c.changedTo) EXPECT_NE(files.Bytes(kNewConfig).find(c.changedTo), std::string::npos);
  if (*c.gone) EXPECT_EQ(files.Bytes(kNewConfig).find(c.gone), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewSceneryCfgAfterAChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
