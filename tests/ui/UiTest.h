#pragma once
// Base fixture of the end-to-end tests: a sandbox, and the runs a test starts,
// which are ended before the sandbox puts the registry back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ControlIds.h"
#include "Deadline.h"
#include "ExpectedWindows.h"
#include "ProgramUnderTest.h"
#include "Sandbox.h"
#include "Text.h"
#include "WindowDriver.h"

namespace ui {

class UiTest : public ::testing::Test {
 protected:
  ProgramUnderTest& Start(Edition edition) {
    runs_.push_back(std::make_unique<ProgramUnderTest>(edition));
    return *runs_.back();
  }

  // Starts the edition and waits until its main window is up and idle.
  HWND StartToMainWindow(ProgramUnderTest*& run, Edition edition) {
    run = &Start(edition);
    HWND main = run->WaitForMainWindow();
    if (main) RoundTrip(main);
    return main;
  }

  // The same with a copy of the program in the sandbox's program folder.
  HWND StartCopyToMainWindow(ProgramUnderTest*& run, Edition edition) {
    runs_.push_back(std::make_unique<ProgramUnderTest>(edition, sandbox.CopyProgram(edition)));
    run = runs_.back().get();
    HWND main = run->WaitForMainWindow();
    if (main) RoundTrip(main);
    return main;
  }

  Sandbox sandbox;

 private:
  std::vector<std::unique_ptr<ProgramUnderTest>> runs_;
};

// Parameters shared by the suites.
using EditionLanguage = std::tuple<Edition, Language>;

inline std::string EditionLanguageName(const ::testing::TestParamInfo<EditionLanguage>& info) {
  return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
}

inline std::string EditionName(const ::testing::TestParamInfo<Edition>& info) {
  return Name(info.param);
}

#define UI_ALL_EDITIONS ::testing::Values(::ui::Edition::Fs2002, ::ui::Edition::Fs2004)
#define UI_ALL_EDITIONS_AND_LANGUAGES                                      \
  ::testing::Combine(UI_ALL_EDITIONS, ::testing::Values(::ui::Language::English, \
                                                        ::ui::Language::Japanese))

// The enabled state of every main-window control, for before/after comparisons.
struct EnabledStates {
  bool end, edit, browse, support;
  bool actions[4];
  bool operator==(const EnabledStates& o) const {
    for (int i = 0; i < 4; ++i)
      if (actions[i] != o.actions[i]) return false;
    return end == o.end && edit == o.edit && browse == o.browse && support == o.support;
  }
};

inline EnabledStates EnabledStatesOf(HWND main) {
  EnabledStates s{IsEnabled(Control(main, IdButtonEnd)), IsEnabled(Control(main, IdEditFolder)),
                  IsEnabled(Control(main, IdButtonBrowse)),
                  IsEnabled(Control(main, IdButtonSupport)), {}};
  for (int i = 0; i < 4; ++i) s.actions[i] = IsEnabled(Control(main, kActionButtons[i]));
  return s;
}

inline std::ostream& operator<<(std::ostream& os, const EnabledStates& s) {
  os << "{end " << s.end << ", edit " << s.edit << ", browse " << s.browse << ", support "
     << s.support << ", actions " << s.actions[0] << s.actions[1] << s.actions[2] << s.actions[3]
     << "}";
  return os;
}

// Count of the four action buttons that are enabled.
inline int EnabledActionCount(HWND main) {
  int n = 0;
  for (int id : kActionButtons) n += IsEnabled(Control(main, id)) ? 1 : 0;
  return n;
}

}  // namespace ui
