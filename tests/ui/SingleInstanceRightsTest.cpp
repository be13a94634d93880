// The single-instance guard when the running copy has other rights: a copy
// started elevated makes its mutex with the administrators' default security,
// which an ordinary copy may only wait on, not open with full access.
#include <windows.h>

#include <sddl.h>

#include "Messages.h"
#include "UiTest.h"

namespace ui {
namespace {

const wchar_t* MutexName(Edition edition) {
  return edition == Edition::Fs2002 ? L"Harvo4-FS2002" : L"Harvo4-FS2004";
}

// A mutex of the given name that everyone may wait on (SYNCHRONIZE) and
// nobody may open with MUTEX_ALL_ACCESS, as an elevated copy's looks to an
// ordinary one. Held by this test process for its life.
class DeniedMutex {
 public:
  explicit DeniedMutex(const wchar_t* name) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;0x00100000;;;WD)", SDDL_REVISION_1,
                                                              &descriptor, nullptr))
      return;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    handle_ = CreateMutexW(&attributes, FALSE, name);
    LocalFree(descriptor);
  }
  ~DeniedMutex() {
    if (handle_) CloseHandle(handle_);
  }
  DeniedMutex(const DeniedMutex&) = delete;
  DeniedMutex& operator=(const DeniedMutex&) = delete;
  bool made() const { return handle_ != nullptr; }

 private:
  HANDLE handle_ = nullptr;
};

struct DeniedGuardCase {
  const char* name;
  Edition started;
  Edition guarded;  // the edition whose mutex exists but may not be opened
  Language language;
};

std::ostream& operator<<(std::ostream& out, const DeniedGuardCase& c) { return out << c.name; }

class SingleInstanceAcrossRights : public UiTest, public ::testing::WithParamInterface<DeniedGuardCase> {};

TEST_P(SingleInstanceAcrossRights, AMutexThatCannotBeOpenedStillCountsAsARunningCopy) {
  const DeniedGuardCase& c = GetParam();
  sandbox.InstallBoth(c.started, c.language);
  DeniedMutex guard(MutexName(c.guarded));
  ASSERT_TRUE(guard.made()) << "could not make the mutex, error " << GetLastError();
  // The fixture must really deny full access, or the test shows nothing.
  SetLastError(ERROR_SUCCESS);
  HANDLE probe = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, MutexName(c.guarded));
  const DWORD probeError = GetLastError();
  if (probe) CloseHandle(probe);
  ASSERT_FALSE(probe) << "full access to the mutex was granted";
  ASSERT_EQ(probeError, static_cast<DWORD>(ERROR_ACCESS_DENIED));

  ProgramUnderTest& run = Start(c.started);
  if (c.started == c.guarded) {
    const auto box = WaitForMessageBox(run.pid());
    ASSERT_TRUE(box) << "the program did not say that a copy runs already";
    EXPECT_TEXT(box->caption, BoxCaption(kSecondInstance, c.language));
    EXPECT_TEXT(box->text, BoxText(kSecondInstance, c.language));
    Answer(*box, IDOK);
    EXPECT_EQ(run.WaitForExit(), std::optional<DWORD>(0));
  } else {
    HWND main = run.WaitForMainWindow();
    ASSERT_TRUE(main) << "the other edition's guard must not stop this one";
    RoundTrip(main);
    EXPECT_TRUE(NeverWithin([&] { return FindMessageBox(run.pid()).has_value(); }, 500ms));
    EXPECT_TRUE(run.IsRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleInstanceAcrossRights,
    ::testing::Values(DeniedGuardCase{"Fs2002English", Edition::Fs2002, Edition::Fs2002, Language::English},
                      DeniedGuardCase{"Fs2004Japanese", Edition::Fs2004, Edition::Fs2004, Language::Japanese},
                      DeniedGuardCase{"OtherEditionGuarded", Edition::Fs2004, Edition::Fs2002,
                                      Language::English}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui
