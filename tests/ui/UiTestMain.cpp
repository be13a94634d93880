// Test program entry: GoogleTest's own options, plus where the two programs
// under test are (--fs2002=PATH --fs2004=PATH; Unix paths are taken as Wine's
// drive Z:), the stand-in for the facility-data installer (--installer=PATH),
// the stand-in for a running simulator (--simulator=PATH), a scenery.cfg of 10,000 areas (--large-library=PATH)
// and a DLL that records who loads it (--planted-dll=PATH).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Editions.h"
#include "Text.h"
#include "WindowDriver.h"


int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ui::BecomeDpiAware();
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strncmp(arg, "--fs2002=", 9) == 0)
      ui::SetProgramPath(ui::Edition::Fs2002, ui::ToWindowsPath(arg + 9));
    else if (std::strncmp(arg, "--fs2004=", 9) == 0)
      ui::SetProgramPath(ui::Edition::Fs2004, ui::ToWindowsPath(arg + 9));
    else if (std::strncmp(arg, "--installer=", 12) == 0)
      ui::SetStubInstallerPath(ui::ToWindowsPath(arg + 12));
    else if (std::strncmp(arg, "--simulator=", 12) == 0)
      ui::SetStubSimulatorPath(ui::ToWindowsPath(arg + 12));
    else if (std::strncmp(arg, "--large-library=", 16) == 0)
      ui::SetLargeLibraryPath(ui::ToWindowsPath(arg + 16));
    else if (std::strncmp(arg, "--planted-dll=", 14) == 0)
      ui::SetPlantedDllPath(ui::ToWindowsPath(arg + 14));
    else {
      std::fprintf(stderr, "unknown argument %s\n", arg);
      return 2;
    }
  }
  if (ui::ProgramPath(ui::Edition::Fs2002).empty() || ui::ProgramPath(ui::Edition::Fs2004).empty()) {
    std::fprintf(stderr, "usage: %s --fs2002=PATH --fs2004=PATH [--installer=PATH] [--simulator=PATH] [--large-library=PATH] [--planted-dll=PATH] [gtest options]\n", argv[0]);
    return 2;
  }
  const int result = RUN_ALL_TESTS();
  // A filter that matches nothing (a renamed suite) must not pass silently.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "no test matched the filter\n");
    return 1;
  }
  return result;
}
