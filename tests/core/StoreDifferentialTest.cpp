// Today's area store against the one it replaced (tests/core/Previous*): over
// the fuzzer's seed files and a library of a thousand areas, with many ways
// of marking entries, both must leave the same bytes in scenery.cfg and its
// backup, return the same, stop for the same reasons and mark the same
// entries registered. Once the way an operation drives the store (one
// session, one write at the end, against the old staged writes), once call
// by call without a session, as the fuzzer drives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "FuzzEntries.h"
#include "Inifile.h"
#include "MemoryFiles.h"
#include "PreviousInifile.h"
#include "PreviousMemIniFile.h"
#include "PreviousStagedFiles.h"

namespace {

const std::string kConfig = "C:\\FS9\\scenery.cfg";
const std::string kBackup = "C:\\FS9\\scenery.MV_BAK";

// The fuzzer's input layout: one byte of what to do, one per entry, the file.
constexpr std::size_t kEntries = 4;
enum Ops : std::uint8_t { kRemove = 1, kAdd = 2, kReadOnly = 4, kRefuse = 8, kCopyFails = 16, kWriteFails = 32 };

struct Input {
  std::string name;
  std::uint8_t header[1 + kEntries];
  std::string file;
};

std::vector<A_DATA> EntriesFor(const Input& input) {
  const previous::MemIniFile ini(input.file);
  std::vector<std::string> names, folders;
  ini.ReadSections(names);
  for (const auto& name : names)
    if (name.size() == 8 && EqualIgnoringAsciiCase(std::string_view(name).substr(0, 5), "Area."))
      folders.push_back(ini.ReadString(name, "Local", ""));
  return FuzzEntries(input.header + 1, kEntries, folders);
}

// What a run left behind.
struct Outcome {
  std::vector<bool> results;
  std::vector<StoreFailure::Kind> kinds;
  std::vector<std::string> sections;
  std::vector<int> registered;
  std::string config;
  bool hasBackup = false;
  std::string backup;
  int boxes = 0;
};

void Note(Outcome& outcome, bool result, const TStoreAccess& access) {
  outcome.results.push_back(result);
  outcome.kinds.push_back(access.failure.kind);
  outcome.sections.push_back(access.failure.section);
}

MemoryFiles FilesFor(const Input& input) {
  MemoryFiles files;
  files.Put(kConfig, input.file, (input.header[0] & kReadOnly) != 0);
  files.failCopy = (input.header[0] & kCopyFails) != 0;
  return files;
}

void Finish(Outcome& outcome, const MemoryFiles& files, const std::vector<A_DATA>& entries,
            const ScriptedMessages& messages) {
  for (const auto& entry : entries) outcome.registered.push_back(entry.Registered);
  outcome.config = files.Bytes(kConfig);
  outcome.hasBackup = files.Has(kBackup);
  if (outcome.hasBackup) outcome.backup = files.Bytes(kBackup);
  outcome.boxes = static_cast<int>(messages.boxes.size());
}

// The entries the input asks for, and a batch over them.
struct Batch {
  explicit Batch(const Input& input) : entries(EntriesFor(input)) {
    data.ConfigFile = kConfig;
    data.Count = static_cast<std::int32_t>(entries.size());
    data.Entries = entries.data();
  }
  std::vector<A_DATA> entries;
  S_DATA data;
};

// Drives the store as an operation does: check, remove behind a backup, add,
// then put the result in place once. Run(Previous) and Run(Today) differ only
// in the store and in how its writes are held back.
template <typename Store>
Outcome AsAnOperation(const Input& input) {
  MemoryFiles files = FilesFor(input);
  ScriptedMessages messages;
  messages.defaultAnswer = (input.header[0] & kRefuse) ? kAnswerNo : kAnswerYes;
  Batch batch(input);
  Outcome outcome;
  Store::Run(input, files, messages, batch.data, outcome);
  Finish(outcome, files, batch.entries, messages);
  return outcome;
}

struct Previous {
  static void Run(const Input& input, MemoryFiles& files, ScriptedMessages& messages, S_DATA& batch,
                  Outcome& outcome) {
    previous::StagedFiles staged(files);
    TStoreAccess access{staged, messages};
    bool ok = previous::CheckRegistered(&batch, access);
    Note(outcome, ok, access);
    if (ok && (input.header[0] & kRemove)) Note(outcome, ok = previous::DeleteAreas(&batch, true, access), access);
    if (ok && (input.header[0] & kAdd)) Note(outcome, ok = previous::AddAreas(&batch, access), access);
    files.failReplace = (input.header[0] & kWriteFails) != 0;
    if (ok) outcome.results.push_back(staged.Commit());
  }
};

struct Today {
  static void Run(const Input& input, MemoryFiles& files, ScriptedMessages& messages, S_DATA& batch,
                  Outcome& outcome) {
    StoreSession session;
    TStoreAccess access{files, messages, {}, &session};
    bool ok = CheckRegistered(&batch, access);
    Note(outcome, ok, access);
    if (ok && (input.header[0] & kRemove)) Note(outcome, ok = DeleteAreas(&batch, true, access), access);
    if (ok && (input.header[0] & kAdd)) Note(outcome, ok = AddAreas(&batch, access), access);
    files.failReplace = (input.header[0] & kWriteFails) != 0;
    if (ok) outcome.results.push_back(CommitStore(kConfig, access));
  }
};

// Call by call, each call writing what it changed.
template <bool kToday>
Outcome CallByCall(const Input& input) {
  MemoryFiles files = FilesFor(input);
  files.failReplace = (input.header[0] & kWriteFails) != 0;
  ScriptedMessages messages;
  messages.defaultAnswer = (input.header[0] & kRefuse) ? kAnswerNo : kAnswerYes;
  Batch batch(input);
  TStoreAccess access{files, messages};
  Outcome outcome;
  auto check = kToday ? CheckRegistered : previous::CheckRegistered;
  auto remove = kToday ? DeleteAreas : previous::DeleteAreas;
  auto add = kToday ? AddAreas : previous::AddAreas;
  Note(outcome, check(&batch.data, access), access);
  bool ok = true;
  if (input.header[0] & kRemove) Note(outcome, ok = remove(&batch.data, true, access), access);
  if (ok && (input.header[0] & kAdd)) Note(outcome, add(&batch.data, access), access);
  Finish(outcome, files, batch.entries, messages);
  return outcome;
}

void ExpectSame(const Outcome& before, const Outcome& now) {
  EXPECT_EQ(before.results, now.results);
  EXPECT_EQ(before.kinds, now.kinds);
  EXPECT_EQ(before.sections, now.sections);
  EXPECT_EQ(before.registered, now.registered);
  EXPECT_TRUE(before.config == now.config) << "scenery.cfg differs";
  EXPECT_EQ(before.hasBackup, now.hasBackup);
  EXPECT_TRUE(before.backup == now.backup) << "the backup differs";
  EXPECT_EQ(before.boxes, now.boxes);
}

// A library of a thousand areas and more, with sections that are no areas
// between them, names twice and in other case, and the areas of the catalogue
// kind at its end.
std::string Library() {
  std::string text = "\xEF\xBB\xBF[General]\r\nTitle=FS9 World Scenery\r\n\r\n";
  for (int i = 1; i <= 1010; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, i % 97 == 0 ? "AREA.%03d" : "Area.%03d", i);
    text += "[" + std::string(name) + "]\r\nTitle=Area " + std::to_string(i) + "\r\nLocal=Addon Scenery\\Area" +
            std::to_string(i % 600) + "\r\nLayer=" + std::to_string(i % 700 + 1) + "\r\nActive=TRUE\r\n\r\n";
    if (i % 10 == 0) text += "[Package." + std::to_string(i) + "]\nFiles=a.bgl,b.bgl\n\n\n";
    if (i % 250 == 0) text += "[Area.005]\r\nLocal=Addon Scenery\\Twin\r\nLayer=3\r\n";
  }
  return text;
}

std::vector<Input> Inputs() {
  std::vector<Input> inputs;
  for (const auto& file : std::filesystem::directory_iterator(TESSMO_FUZZ_CORPUS_DIR)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 1 + kEntries) continue;
    Input input{file.path().filename().string(), {}, bytes.substr(1 + kEntries)};
    std::copy(bytes.begin(), bytes.begin() + 1 + kEntries, input.header);
    inputs.push_back(input);
  }
  inputs.push_back(Input{"library", {kRemove | kAdd, 0x40 | 3, 0x40 | 5, 0x80 | 7, 0x80 | 0x20 | 30}, Library()});
  return inputs;
}

// The input as given, then variations of what to do and which entries are
// marked, from a fixed generator.
std::vector<Input> Variations(const Input& input) {
  std::vector<Input> variations{input};
  std::uint32_t state = 2004;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(state >> 16);
  };
  for (int i = 0; i < 64; ++i) {
    Input variation = input;
    variation.header[0] = static_cast<std::uint8_t>(next() & 0x3F);
    for (std::size_t e = 1; e <= kEntries; ++e) variation.header[e] = next();
    variations.push_back(variation);
  }
  return variations;
}

TEST(StoreDifferential, SameBytesAndResultsAsThePreviousStore) {
  const std::vector<Input> inputs = Inputs();
  ASSERT_GE(inputs.size(), 10u) << "the fuzzer's seed files were not found in " << TESSMO_FUZZ_CORPUS_DIR;
  for (const Input& input : inputs) {
    for (const Input& variation : Variations(input)) {
      SCOPED_TRACE(input.name + ", header " + std::to_string(variation.header[0]) + " " +
                   std::to_string(variation.header[1]) + " " + std::to_string(variation.header[2]) + " " +
                   std::to_string(variation.header[3]) + " " + std::to_string(variation.header[4]));
      ExpectSame(AsAnOperation<Previous>(variation), AsAnOperation<Today>(variation));
      ExpectSame(CallByCall<false>(variation), CallByCall<true>(variation));
      if (::testing::Test::HasFailure()) return;  // one input's report is enough to work from
    }
  }
}

}  // namespace
