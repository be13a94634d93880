// Adding and removing the traffic file: every question, every stop and every
// outcome, against files in memory and scripted answers.
#include "TrafficFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryFiles.h"
#include "Texts.h"
#include "TrafficTexts.h"

namespace {

// Two trailing backslashes, yet TrafficTargetFor(kField) must still equal kTarget, so every
// trailing one is dropped before the fixed tail is appended.
const std::string kField = "C:\\FS9\\\\";  // trailing backslashes are trimmed
// The folder C:\FS9 plus the fixed 41-character tail that the length test below adds to every
// folder.
const std::string kTarget = "C:\\FS9\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl";
// Source and old target hold different bytes, so After::New and After::Old can be told apart by
// content.
const std::string kSourceBytes = "the add-on's traffic";
const std::string kOldBytes = "an older traffic file";

// What lies at the target before the action.
enum class Target { Absent, Writable, ReadOnly, Folder, InUse };
// What lies there afterwards.
enum class After { Absent, Old, New, Folder };

// One scripted run. The last three fields have defaults, and rows set them by position:
// AddWithoutTheSourceFile gives result false, installed true, sourcePresent false.
struct TrafficCase {
  const char* name;
  bool add;
  Target target;
  // Consumed one per question; any answer left over fails the test.
  std::vector<int> answers;  // to the questions, in order
  // Compared by address with what was shown, so each box must use that very constant, in this
  // order.
  std::vector<const Bilingual*> boxes;
  After after;
  bool result;
  bool installed = true;
  bool sourcePresent = true;
};

const int Y = kAnswerYes, N = kAnswerNo;
using namespace texts;

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const TrafficCase& c, std::ostream* out) { *out << c.name; }

const TrafficCase kCases[] = {
    // Adding.
    {"AddDeclined", true, Target::Absent, {N}, {&kTrafficAddQuestion}, After::Absent, false},
    {"AddWithoutTheTrafficProduct", true, Target::Writable, {Y}, {&kTrafficAddQuestion, &kTrafficNotInstalled},
     After::Old, false, false},
    {"AddToAnEmptyFolder", true, Target::Absent, {Y}, {&kTrafficAddQuestion, &kTrafficAdded}, After::New, true},
    {"AddOverAWritableFileAsksNothing", true, Target::Writable, {Y}, {&kTrafficAddQuestion, &kTrafficAdded},
     After::New, true},
    {"AddOverAReadOnlyFileOnYes", true, Target::ReadOnly, {Y, Y},
     {&kTrafficAddQuestion, &kTrafficOverwriteReadOnly, &kTrafficAdded}, After::New, true},
    {"AddOverAReadOnlyFileOnNo", true, Target::ReadOnly, {Y, N},
     {&kTrafficAddQuestion, &kTrafficOverwriteReadOnly, &kTrafficAddDeclined}, After::Old, false},
    {"AddWithoutTheSourceFile", true, Target::Writable, {Y}, {&kTrafficAddQuestion, &kTrafficCopyFailed},
     After::Old, false, true, false},
    {"AddOntoAFolderIsACopyFailure", true, Target::Folder, {Y}, {&kTrafficAddQuestion, &kTrafficCopyFailed},
     After::Folder, false},
    // Removing.
    {"RemoveDeclined", false, Target::Writable, {N}, {&kTrafficRemoveQuestion}, After::Old, false},
    {"RemoveAWritableFile", false, Target::Writable, {Y}, {&kTrafficRemoveQuestion, &kTrafficRemoved},
     After::Absent, true},
    {"RemoveWhatIsNotThere", false, Target::Absent, {Y}, {&kTrafficRemoveQuestion, &kTrafficRemoved},
     After::Absent, true},
    {"RemoveAReadOnlyFileOnYes", false, Target::ReadOnly, {Y, Y},
     {&kTrafficRemoveQuestion, &kTrafficDeleteReadOnly, &kTrafficRemoved}, After::Absent, true},
    {"RemoveAReadOnlyFileOnNo", false, Target::ReadOnly, {Y, N},
     {&kTrafficRemoveQuestion, &kTrafficDeleteReadOnly, &kTrafficRemoveDeclined}, After::Old, false},
    {"RemoveAFileInUse", false, Target::InUse, {Y}, {&kTrafficRemoveQuestion, &kTrafficDeleteFailed}, After::Old,
     false},
    {"RemoveAFolderIsNoFile", false, Target::Folder, {Y}, {&kTrafficRemoveQuestion, &kTrafficRemoved},
     After::Folder, true},
    // Removing needs no traffic product.
    {"RemoveWithoutTheTrafficProduct", false, Target::Writable, {Y}, {&kTrafficRemoveQuestion, &kTrafficRemoved},
     After::Absent, true, false},
};

// GoogleTest builds a fresh fixture for every case, so files, messages and productLookups start
// empty each time.
class TrafficAction : public ::testing::TestWithParam<TrafficCase> {
 protected:
  bool Run() {
    const TrafficCase& c = GetParam();
    // Left out only by AddWithoutTheSourceFile, whose copy then fails with kTrafficCopyFailed.
    if (c.sourcePresent) files.Put(kTrafficSource, kSourceBytes);
    switch (c.target) {
      case Target::Absent: break;
      case Target::Writable: files.Put(kTarget, kOldBytes); break;
      // The third argument marks the file read-only; the checks after the run read that flag back.
      case Target::ReadOnly: files.Put(kTarget, kOldBytes, true); break;
      // A folder at the target path: Has reports no file there afterwards, and adding onto it
      // fails as a copy failure.
      case Target::Folder: files.MakeFolder(kTarget); break;
      case Target::InUse:
        files.Put(kTarget, kOldBytes);
        // The file stays in place but its removal fails, which the case expects as
        // kTrafficDeleteFailed with the old bytes kept.
        files.failRemove = true;
        break;
    }
    messages.answers.assign(c.answers.begin(), c.answers.end());
    messages.defaultAnswer = kAnswerNo;  // a question the case did not expect goes no further
    return c.add ? AddTrafficFile(machine, kField) : RemoveTrafficFile(machine, kField);
  }

  MemoryFiles files;
  ScriptedMessages messages;
  int productLookups = 0;
  // Declared after files and messages, so both are constructed before the machine. The lambda
  // counts each product lookup and answers with the case's installed flag.
  TTrafficMachine machine{files, messages, [this] {
                            ++productLookups;
                            return GetParam().installed;
                          }};
};

TEST_P(TrafficAction, AsksStopsAndEndsAsTheCaseSays) {
  const TrafficCase& c = GetParam();
  EXPECT_EQ(Run(), c.result);
  // Pointer equality: the shown texts, in order, must be exactly the case's constants.
  EXPECT_EQ(messages.Texts(), c.boxes);
  EXPECT_TRUE(messages.answers.empty()) << "every answer given was asked for";

  switch (c.after) {
    case After::Absent: EXPECT_FALSE(files.Has(kTarget)); break;
    case After::Old:
      ASSERT_TRUE(files.Has(kTarget));
      EXPECT_EQ(files.Bytes(kTarget), kOldBytes);
      EXPECT_EQ(files.At(kTarget).readOnly, c.target == Target::ReadOnly) << "a declined file keeps its flag";
      break;
    case After::New:
      ASSERT_TRUE(files.Has(kTarget));
      EXPECT_EQ(files.Bytes(kTarget), kSourceBytes);
      EXPECT_FALSE(files.At(kTarget).readOnly);
      break;
    // A folder is not a file, so Has stays false whether or not the action touched it.
    case After::Folder: EXPECT_FALSE(files.Has(kTarget)); break;
  }
  // The read-only prompts name the file; nothing else carries a path here
  // but the failed deletion.
  for (const auto& box : messages.boxes) {
    // Only these three boxes carry the target path as their argument; every other box must carry
    // an empty one.
    const bool namesTarget = box.text == &kTrafficOverwriteReadOnly || box.text == &kTrafficDeleteReadOnly ||
                             box.text == &kTrafficDeleteFailed;
    EXPECT_EQ(box.argument, namesTarget ? kTarget : "") << box.text->english;
  }
  // The product is looked up only by an add the user agreed to.
  EXPECT_EQ(productLookups, c.add && c.answers.front() == kAnswerYes ? 1 : 0);
  // Kinds and captions follow the boxes: questions ask, stops warn or err.
  for (const auto& box : messages.boxes) EXPECT_EQ(box.caption, &StandardCaption(box.kind));
  // A successful run ends on a Completion box, such as kTrafficAdded after AddToAnEmptyFolder;
  // failures end on whichever stop the case lists.
  if (c.result) {
    EXPECT_EQ(messages.boxes.back().kind, BoxKind::Completion);
  }
}

// The fourth argument names each instantiated test after its row, so names must stay unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TrafficAction, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For both actions, answering No to the opening question must leave files.calls empty: no
// existence or read-only check happens before consent.
TEST(TrafficActionNoAnswer, TouchesNoFile) {
  for (const bool add : {true, false}) {
    MemoryFiles files;
    files.Put(kTarget, kOldBytes, true);
    ScriptedMessages messages;
    messages.answers = {kAnswerNo};
    TTrafficMachine machine{files, messages, [] { return true; }};
    EXPECT_FALSE(add ? AddTrafficFile(machine, kField) : RemoveTrafficFile(machine, kField));
    EXPECT_TRUE(files.calls.empty()) << (add ? "add" : "remove");
  }
}

TEST(TrafficActionYesToEverything, ClearsEveryAttributeBeforeTheCopy) {
  MemoryFiles files;
  files.Put(kTrafficSource, kSourceBytes);
  files.Put(kTarget, kOldBytes, true);
  ScriptedMessages messages;
  TTrafficMachine machine{files, messages, [] { return true; }};
  ASSERT_TRUE(AddTrafficFile(machine, kField));
  // The exact call sequence: existence and read-only checks on the target, the read-only flag
  // cleared through SetArchiveOnly, a removal at TemporaryPathOf(kTarget), then the copy from
  // kTrafficSource; the target itself is never removed first.
  const std::vector<std::string> fileCalls = {"Exists " + kTarget, "IsReadOnly " + kTarget,
                                              "SetArchiveOnly " + kTarget, "Remove " + TemporaryPathOf(kTarget),
                                              "Copy " + std::string(kTrafficSource) + " -> " + kTarget};
  EXPECT_EQ(files.calls, fileCalls);
}

// The target adds 41 characters to the folder: 218 is the longest that fits.
TEST(TrafficTargetLimit, AFolderTooLongIsRefusedBeforeAnyFileIsTouched) {
  for (const bool add : {true, false}) {
    for (const std::size_t length : {218u, 219u}) {
      const std::string folder = "X:\\" + std::string(length - 3, 'f');
      MemoryFiles files;
      files.Put(kTrafficSource, kSourceBytes);
      ScriptedMessages messages;
      TTrafficMachine machine{files, messages, [] { return true; }};
      const bool done = add ? AddTrafficFile(machine, folder + "\\") : RemoveTrafficFile(machine, folder + "\\");
      SCOPED_TRACE(std::string(add ? "add, " : "remove, ") + std::to_string(length));
      const std::string target = TrafficTargetFor(folder);
      if (length == 218) {
        // 218 + 41 = 259, the longest target the actions accept; at 219 the target is 260.
        EXPECT_EQ(target.size(), 259u);
        EXPECT_TRUE(done);
      } else {
        EXPECT_FALSE(done);
        // The refusal is the second box, after the opening one, and names the over-long target as
        // its argument.
        ASSERT_EQ(messages.boxes.size(), 2u);
        EXPECT_EQ(messages.boxes[1].text, &texts::kPathTooLong);
        EXPECT_EQ(messages.boxes[1].kind, BoxKind::Error);
        EXPECT_EQ(messages.boxes[1].argument, target);
        // No file call at all, not even an existence check: the length is checked before the file
        // system is consulted.
        EXPECT_TRUE(files.calls.empty());
      }
    }
  }
}

// An empty field names the root of the current drive, as a formatted path does.
TEST(TrafficTarget, FromTheFieldAsItReads) {
  EXPECT_EQ(TrafficTargetFor("C:\\FS9"), kTarget);
  EXPECT_EQ(TrafficTargetFor(kField), kTarget);
  // An empty field gives the tail alone, starting with a backslash.
  EXPECT_EQ(TrafficTargetFor(""), "\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl");
}

}  // namespace
