// The last-resort report of the real program, for an exception that leaves an
// action's handler: memory runs out while a registration reads scenery.cfg.
// The test takes the program's free address space for itself, as memory used
// up elsewhere would, and leaves it only holes of a few megabytes: room
// enough for the boxes, none for the file in one piece. The report is in the
// user's language, the files are as they were, and once the memory is back
// the program does the registration.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "SceneryActionTest.h"

namespace ui {
namespace {

// The holes left, apart from each other: a new heap segment fits into one, a
// block of the file's size does not.
constexpr SIZE_T kHole = 2u << 20;
constexpr int kHoles = 16;
// Well under the tool's limit for scenery.cfg, well over a hole.
constexpr std::size_t kConfigSize = 24u << 20;

// All the address space another process can still have, reserved by the
// test (VirtualAllocEx, where the process's own allocations would go: under
// Wine that is more than the ranges shown as free), in pieces of 64 MB, then
// of kHole, then of 64 KB; then kHoles of the kHole pieces, never two side by
// side, given back. The destructor gives back the rest.
class TakenAddressSpace {
 public:
  explicit TakenAddressSpace(DWORD pid)
      : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_QUERY_INFORMATION, FALSE, pid)) {
    if (!process_) return;
    std::vector<Piece> holeSized;
    for (const SIZE_T size : {SIZE_T(64) << 20, kHole, SIZE_T(64) << 10}) {
      while (void* taken = VirtualAllocEx(process_, nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) {
        (size == kHole ? holeSized : pieces_).push_back({taken, size});
        taken_ += size;
      }
    }
    // Every other one in the order of their addresses: one that lies between
    // keeps any two apart.
    std::sort(holeSized.begin(), holeSized.end(), [](const Piece& a, const Piece& b) { return a.address < b.address; });
    for (std::size_t i = 0; i < holeSized.size(); ++i) {
      if (i % 2 == 0 && holes_ < kHoles && VirtualFreeEx(process_, holeSized[i].address, 0, MEM_RELEASE)) {
        taken_ -= kHole;
        ++holes_;
      } else {
        pieces_.push_back(holeSized[i]);
      }
    }
  }
  ~TakenAddressSpace() { GiveBack(); }
  TakenAddressSpace(const TakenAddressSpace&) = delete;
  TakenAddressSpace& operator=(const TakenAddressSpace&) = delete;

  SIZE_T Taken() const { return taken_; }
  int Holes() const { return holes_; }

  void GiveBack() {
    for (const auto& piece : pieces_) VirtualFreeEx(process_, piece.address, 0, MEM_RELEASE);
    pieces_.clear();
    if (process_) CloseHandle(process_);
    process_ = nullptr;
  }

 private:
  struct Piece {
    void* address;
    SIZE_T size;
  };
  HANDLE process_;
  std::vector<Piece> pieces_;
  SIZE_T taken_ = 0;
  int holes_ = 0;
};

class OutOfMemoryInAnAction : public SceneryActionTest,
                              public ::testing::WithParamInterface<std::tuple<Edition, Language>> {};

TEST_P(OutOfMemoryInAnAction, IsReportedInTheUsersLanguageAndTheProgramGoesOn) {
  const auto [e, l] = GetParam();
  Install(e, l);
  // A library of the usual kind, made large by a comment of the user's.
  std::string config = "[General]\r\nTitle=FS9 World Scenery\r\nCleanOnExit=TRUE\r\n\r\n";
  const std::string comment = "; a note the user keeps in the library, kept by the tool as it is\r\n";
  while (config.size() < kConfigSize) config += comment;
  WriteBytes(Config(), config);
  WriteBytes(Backup(), "an older backup");
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());

  {
    TakenAddressSpace space(run->pid());
    ASSERT_EQ(space.Holes(), kHoles) << "the address space could not be taken";
    std::printf("taken: %.0f MB of the program's address space, %d holes of %.0f MB left\n",
                space.Taken() / 1048576.0, space.Holes(), kHole / 1048576.0);
    Register();
    // Shown once the handler has unwound: the busy state is over by then.
    const auto box = WaitForMessageBox(run->pid());
    ASSERT_TRUE(box) << "no report";
    EXPECT_TEXT(box->text, BoxText(kOutOfMemory, l));
    EXPECT_TEXT(box->caption, BoxCaption(kOutOfMemory, l));
    EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
    Answer(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->window) || !IsVisible(box->window); }));
    ExpectIdle();
    EXPECT_TRUE(run->IsRunning()) << "the report ends the action, not the program";
  }
  // Compared, not printed: 24 MB.
  EXPECT_TRUE(ConfigBytes() == config) << "scenery.cfg was changed";
  const std::string backup = ReadBytes(Backup()).value_or("(missing)");
  EXPECT_TRUE(backup == "an older backup" || backup == config) << "the backup is neither the older one nor a whole copy";
  EXPECT_TRUE(Leftovers().empty()) << "a temporary file was left: " << Utf8(Leftovers().front());

  // With its memory back the program does the same registration.
  Register();
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  const std::string registered = ConfigBytes();
  EXPECT_EQ(registered.compare(0, config.size(), config), 0) << "what was there is kept";
  EXPECT_NE(registered.find(LocalOf(0)), std::string::npos) << "the add-on's first area was not registered";
  EXPECT_TRUE(ReadBytes(Backup()) == std::optional<std::string>(config)) << "the backup is not the library before";
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, OutOfMemoryInAnAction,
                         ::testing::Values(std::make_tuple(Edition::Fs2004, Language::English),
                                           std::make_tuple(Edition::Fs2002, Language::Japanese)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace ui
