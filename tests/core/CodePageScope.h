#pragma once
// The ANSI code page a test reads its texts in, put back to single-byte when
// the test ends (the lead bytes are process-wide).
#include <gtest/gtest.h>

#include <ostream>

#include "AnsiCodePage.h"

enum class CodePage { SingleByte, ShiftJis };

inline const char* Name(CodePage page) { return page == CodePage::ShiftJis ? "ShiftJis" : "SingleByte"; }
inline std::ostream& operator<<(std::ostream& out, CodePage page) { return out << Name(page); }

// For suites whose cases run in either code page.
inline auto BothCodePages() { return ::testing::Values(CodePage::SingleByte, CodePage::ShiftJis); }

class CodePageScope {
 public:
  explicit CodePageScope(CodePage page) {
    if (page == CodePage::ShiftJis)
      SetAnsiLeadBytes({{0x81, 0x9F}, {0xE0, 0xFC}});  // what GetCPInfo gives for 932
    else
      SetAnsiLeadBytes({});
  }
  ~CodePageScope() { SetAnsiLeadBytes({}); }
  CodePageScope(const CodePageScope&) = delete;
  CodePageScope& operator=(const CodePageScope&) = delete;
};
