// Files far larger than the tool works with, and copies of large files: a
// clear error with nothing changed, memory that stays bounded, and copies that
// carry what the system's copy carries (last-write time and attributes).
#include <cstdio>
#include <string>
#include <tuple>

#include "FacilityFixture.h"
#include "SceneryActionTest.h"

namespace ui {
namespace {

// 1.5 × 2^30 bytes. It is too large for the tool, yet its size still fits in 32 bits.
constexpr ULONGLONG kOneAndAHalfGigabytes = 1610612736;
constexpr ULONGLONG kFourGigabytesAndAFew = 4294967299;  // its low 32 bits: 3 bytes
// 300 × 2^20 = 314,572,800 bytes.
constexpr ULONGLONG kThreeHundredMegabytes = 300ull << 20;
// What a copy may add to the program's peak memory, whatever the file's size.
constexpr SIZE_T kCopyMemory = 16u << 20;
// A copy of 300 MB under a loaded Wine takes seconds, not the usual box deadline.
constexpr auto kLongCopy = std::chrono::seconds(180);

// A fixed last-write time. A test can tell that a file was not rewritten, or that a copy kept its
// source's time, by comparing against it.
const FILETIME kShipped{0x2A5C8000, 0x01C4B5E8};  // autumn 2004

// Groups digits in threes from the right, as the error box shows sizes. Inserting from the end
// keeps the earlier positions valid: "4294967299" becomes "4294967,299", then "4294,967,299", then
// "4,294,967,299", and the loop stops at 1.
std::wstring Shown(ULONGLONG size) {
  std::wstring digits = std::to_wstring(size);
  for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, L",");
  return digits;
}

// CompareFileTime gives 0 only when both times are equal to the 100-nanosecond unit.
bool SameTime(const FILETIME& a, const FILETIME& b) { return CompareFileTime(&a, &b) == 0; }

// ---------------------------------------------------------------------------
// scenery.cfg of gigabytes, through registration and removal in both editions.

class HugeSceneryCfg : public SceneryActionTest,
                       public ::testing::WithParamInterface<std::tuple<Edition, ULONGLONG, bool>> {};

TEST_P(HugeSceneryCfg, StopsWithItsOwnErrorAndChangesNothing) {
  const auto [e, size, removal] = GetParam();
  // Both languages, each edition in each.
  Install(e, (e == Edition::Fs2002) == removal ? Language::Japanese : Language::English);
  // A real header comes first, so the program has a library to begin on, and the file reaches the
  // full `size`.
  ASSERT_NO_FATAL_FAILURE(WriteSparse(Config(), "[General]\r\nTitle=FS9 World Scenery\r\n\r\n", size));
  // The known time and the known backup bytes make any write to scenery.cfg, or any new backup,
  // show up in the checks below.
  SetLastWrite(Config(), kShipped);
  WriteBytes(Backup(), "an older backup");
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  if (removal) {
    Delete();
  } else {
    Register();
  }
  // The box must name the file and its whole 64-bit size, e.g. "(4,294,967,299)", not its low 32
  // bits.
  Expect(kConfigTooLarge, IDOK, Config() + L" (" + Shown(size) + L")");
  ExpectIdle();
  // The error ends the action but not the program.
  EXPECT_TRUE(run->IsRunning());
  EXPECT_EQ(SizeOf(Config()), size);
  EXPECT_TRUE(SameTime(LastWriteOf(Config()), kShipped)) << "scenery.cfg was written";
  EXPECT_EQ(ReadBytes(Backup()), std::optional<std::string>("an older backup"));
  EXPECT_FALSE(IsFile(NewSceneryCfg()));
  // gtest builds the failure message only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(Leftovers().empty()) << "a temporary file was left: " << Utf8(Leftovers().front());
}

// 2 editions × 2 sizes × 2 actions make 8 cases, named like "Fs2004FourGigabytesAndAFewRemoval".
INSTANTIATE_TEST_SUITE_P(Sizes, HugeSceneryCfg,
                         ::testing::Combine(::testing::Values(Edition::Fs2002, Edition::Fs2004),
                                            ::testing::Values(kOneAndAHalfGigabytes, kFourGigabytesAndAFew),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) == kOneAndAHalfGigabytes ? "OneAndAHalfGigabytes"
                                                                                      : "FourGigabytesAndAFew") +
                                  (std::get<2>(info.param) ? "Removal" : "Registration");
                         });

// ---------------------------------------------------------------------------
// Copies of 300 MB: they succeed, and the program's memory does not grow with them.

class LargeCopies : public FacilityTest {
 protected:
  // Peak memory once the window is up, before the copy.
  SIZE_T Baseline() {
    RoundTrip(main);
    return run->PeakWorkingSet();
  }
  void ExpectBoundedMemory(SIZE_T before) {
    const SIZE_T after = run->PeakWorkingSet();
    // A peak of 0 means it could not be read, and the difference below would then mean nothing.
    ASSERT_GT(before, 0u) << "the working set cannot be read";
    std::printf("peak working set: %.1f MB before the copy, %.1f MB after\n", before / 1048576.0,
                after / 1048576.0);
    // The peak working set only rises, so after ≥ before. A copy that read the whole 300 MB file
    // into memory would raise it by about 300 MB, far past the 16 MB allowed.
    EXPECT_LT(after - before, kCopyMemory) << "a copy holds the file in memory";
  }
};

TEST_F(LargeCopies, TrafficFileOf300Megabytes) {
  sandbox.InstallBoth(Edition::Fs2004, Language::English);
  sandbox.SetTrafficKey();
  const std::wstring source = sandbox.ProgramFolder() + L"\\Traffic\\Traffic_Harvo4.bgl";
  const std::wstring target = sandbox.SimulatorFolder() + L"\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl";
  // Only the source is large, so all of the growth comes from the copy.
  ASSERT_NO_FATAL_FAILURE(WriteSparse(source, "traffic", kThreeHundredMegabytes));
  MakeFolders(sandbox.SimulatorFolder() + L"\\Scenery\\World\\scenery");
  main = StartCopyToMainWindow(run, Edition::Fs2004);
  ASSERT_TRUE(main);
  const SIZE_T before = Baseline();
  Click(Control(main, IdAction3));
  auto box = WaitForMessageBox(run->pid());
  ASSERT_TRUE(box);
  EXPECT_TEXT(box->text, BoxText(kTrafficAddQuestion, Language::English));
  Answer(*box, IDYES);
  // Waiting for the question to close keeps the next wait from finding the same box again.
  ASSERT_TRUE(WaitUntil([&] { return !IsVisible(box->window); }));
  box = WaitForMessageBox(run->pid(), kLongCopy);
  ASSERT_TRUE(box) << "no box after the copy";
  EXPECT_TEXT(box->text, BoxText(kTrafficAdded, Language::English));
  Answer(*box, IDOK);
  EXPECT_EQ(SizeOf(target), kThreeHundredMegabytes);
  // Only the target is there: the copy left no temporary file beside it.
  EXPECT_EQ(NamesIn(sandbox.SimulatorFolder() + L"\\Scenery\\World\\scenery"),
            std::vector<std::wstring>{L"Traffic_Harvo4.bgl"});
  ExpectBoundedMemory(before);
}

TEST_F(LargeCopies, FacilityFileOf300Megabytes) {
  ASSERT_NO_FATAL_FAILURE(Arrange(Language::Japanese));
  ASSERT_NO_FATAL_FAILURE(WriteSparse(AfdFile(), kOriginal, kThreeHundredMegabytes));
  ASSERT_NO_FATAL_FAILURE(Start());
  const SIZE_T before = Baseline();
  ASSERT_NO_FATAL_FAILURE(Choose(FacilityAction::Register, "0010000000"));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(FacilityAction::Register, IDYES));
  // The long wait covers the two 300 MB backups. ExpectBox then checks that the box that came is
  // the completion box.
  ASSERT_TRUE(WaitForMessageBox(run->pid(), kLongCopy)) << "no box after the backups";
  ASSERT_NO_FATAL_FAILURE(ExpectBox(FacilityAction::Register, FacilityMessage::Completion));
  EXPECT_EQ(SizeOf(OrgFile()), kThreeHundredMegabytes);
  EXPECT_EQ(SizeOf(BakFile()), kThreeHundredMegabytes);
  EXPECT_EQ(NamesIn(SceneryFolder()).size(), 3u) << "a temporary file was left";
  ExpectBoundedMemory(before);
}

// ---------------------------------------------------------------------------
// What each copy carries.

class CopiedFiles : public SceneryActionTest {};

// A hidden scenery.cfg stays hidden through a registration and a removal; its
// backup and NewScenery.CFG are copies of it, with its time and attributes.
TEST_F(CopiedFiles, HiddenSceneryCfgAndItsCopies) {
  Install(Edition::Fs2004, Language::English);
  const std::string original = "[General]\r\nTitle=FS9 World Scenery\r\n\r\n";
  WriteBytes(Config(), original);
  SetLastWrite(Config(), kShipped);
  ASSERT_TRUE(SetFileAttributesW(Config().c_str(), FILE_ATTRIBUTE_HIDDEN));
  // Read back after setting, so the checks compare against whatever attributes the system actually
  // stores for the file.
  const DWORD hidden = AttributesOf(Config());
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  EXPECT_NE(ConfigBytes(), original);
  EXPECT_EQ(AttributesOf(Config()), hidden) << "scenery.cfg came back visible";
  EXPECT_EQ(ReadBytes(Backup()), original);
  EXPECT_TRUE(SameTime(LastWriteOf(Backup()), kShipped)) << "the backup lost the time of the file it keeps";
  EXPECT_EQ(AttributesOf(Backup()), hidden);
  EXPECT_EQ(ReadBytes(NewSceneryCfg()), ConfigBytes());
  // NewScenery.CFG takes the time of the new scenery.cfg, not the shipped time the backup keeps.
  EXPECT_TRUE(SameTime(LastWriteOf(NewSceneryCfg()), LastWriteOf(Config())));
  EXPECT_EQ(AttributesOf(NewSceneryCfg()), hidden);

  Delete();
  // Answering No goes on with the removal, which must bring back the original bytes and keep the
  // file hidden.
  Expect(kKeepAfcad2, IDNO);
  Expect(kDeleteDone, IDOK);
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), original);
  EXPECT_EQ(AttributesOf(Config()), hidden) << "scenery.cfg came back visible";
}

// From a plain and from a read-only source: the copy is what the source is,
// and a read-only copy brings the read-only question on the next run.
TEST_F(CopiedFiles, TrafficFileFromAPlainAndAReadOnlySource) {
  // ARCHIVE stands for a plain file. The second pass runs in the same sandbox as the first.
  for (const DWORD sourceAttributes : {FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_READONLY}) {
    SCOPED_TRACE("source attributes " + std::to_string(sourceAttributes));
    sandbox.InstallBoth(Edition::Fs2004, Language::Japanese);
    sandbox.SetTrafficKey();
    language = Language::Japanese;
    const std::wstring source = sandbox.ProgramFolder() + L"\\Traffic\\Traffic_Harvo4.bgl";
    const std::wstring target = sandbox.SimulatorFolder() + L"\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl";
    // Clearing attributes first lets this pass rewrite a source left read-only by the last pass.
    // It also lets it delete the target, since DeleteFileW fails on a read-only file.
    SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(target.c_str());
    WriteBytes(source, "traffic");
    SetLastWrite(source, kShipped);
    ASSERT_TRUE(SetFileAttributesW(source.c_str(), sourceAttributes));
    MakeFolders(sandbox.SimulatorFolder() + L"\\Scenery\\World\\scenery");
    main = StartCopyToMainWindow(run, Edition::Fs2004);
    ASSERT_TRUE(main);
    // The second click copies onto the target the first click made. When that target is read-only,
    // like its source, the program asks before overwriting; answering No declines, and the checks
    // below show the target unchanged.
    for (int time = 0; time < 2; ++time) {
      Click(Control(main, IdAction3));
      Expect(kTrafficAddQuestion, IDYES);
      if (time == 1 && (sourceAttributes & FILE_ATTRIBUTE_READONLY)) {
        Expect(kTrafficOverwriteReadOnly, IDNO, target);
        Expect(kTrafficAddDeclined, IDOK);
      } else {
        Expect(kTrafficAdded, IDOK);
      }
      ExpectIdle();
      EXPECT_EQ(ReadBytes(target), std::optional<std::string>("traffic"));
      EXPECT_TRUE(SameTime(LastWriteOf(target), kShipped));
      EXPECT_EQ(AttributesOf(target), AttributesOf(source));
    }
    // Ends this pass's program so the next pass starts its own.
    run->Kill();
  }
}

class CopiedFacilityFiles : public FacilityTest {};

TEST_F(CopiedFacilityFiles, BothBackupsCarryTheFacilityFilesTimeAndAttributes) {
  ASSERT_NO_FATAL_FAILURE(Arrange(Language::English));
  SetLastWrite(AfdFile(), kShipped);
  ASSERT_TRUE(SetFileAttributesW(AfdFile().c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Choose(FacilityAction::Register, "0010000000"));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(FacilityAction::Register, IDYES));
  ASSERT_NO_FATAL_FAILURE(ExpectBox(FacilityAction::Register, FacilityMessage::Completion));
  // Both backups must hold the original bytes, the shipped time and the facility file's hidden
  // attribute.
  for (const auto& backup : {OrgFile(), BakFile()}) {
    SCOPED_TRACE(Utf8(backup));
    EXPECT_EQ(ReadBytes(backup), std::optional<std::string>(kOriginal));
    EXPECT_TRUE(SameTime(LastWriteOf(backup), kShipped));
    EXPECT_EQ(AttributesOf(backup), AttributesOf(AfdFile()));
  }
}

}  // namespace
}  // namespace ui
