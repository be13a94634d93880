// The application's last-resort report of an exception that leaves a
// handler: the tool's own errors keep their message; anything else, such as a
// library's exception or running out of memory, is reported in the user's
// language, never with the library's text. Each case clicks a button whose
// handler fails the way the real code fails, through the same window
// procedure and event loop as the programs, and reads the box that comes up
// from a second thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MessageBoxes.h"
#include "RegistryText.h"
#include "Texts.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Utf.h"

namespace {

constexpr int kButton = 10;

class FailingForm : public TForm {
 public:
  explicit FailingForm(std::function<void()> fail)
      : TForm({L"ErrorReportTestForm", 200, 100, TBorderStyle::Single, "form"}), fail_(std::move(fail)) {
    static const TControlRow<FailingForm> rows[] = {
        {FORM_CONTROL(FailingForm, Button), kButton, 0, {10, 10, 80, 24}, 0, "button", &FailingForm::ButtonClick,
         coNone},
    };
    CreateControls(*this, rows);
  }
  void ButtonClick(TControl*) {
    ++clicks;
    fail_();
  }
  TButton Button;
  int clicks = 0;

 private:
  std::function<void()> fail_;
};

struct BoxSeen {
  std::wstring caption;
  std::wstring text;
};

// This process's message boxes, read and closed with OK from a thread of
// its own while each box holds the thread that showed it.
class BoxReader {
 public:
  BoxReader() : thread_([this] { Read(); }) {}
  ~BoxReader() { Stop(); }
  BoxReader(const BoxReader&) = delete;
  BoxReader& operator=(const BoxReader&) = delete;

  // Ends the reading; the boxes seen until then.
  const std::vector<BoxSeen>& Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_;
  }

 private:
  void Read() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      if (HWND box = FindBox()) {
        seen_.push_back({TextOf(box), TextOf(GetDlgItem(box, 0xFFFF))});
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        while (IsWindow(box) && IsWindowVisible(box) && std::chrono::steady_clock::now() < deadline) Sleep(10);
      }
      Sleep(10);
    }
  }

  static std::wstring TextOf(HWND window) {
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return text;
  }

  static BOOL CALLBACK IsBox(HWND window, LPARAM found) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (pid != GetCurrentProcessId() || std::wstring(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }

  static HWND FindBox() {
    HWND found = nullptr;
    EnumWindows(&IsBox, reinterpret_cast<LPARAM>(&found));
    return found;
  }

  std::atomic<bool> stop_{false};
  std::vector<BoxSeen> seen_;
  std::thread thread_;
};

enum class Report { OutOfMemory, Unexpected, OwnMessage };

struct ReportCase {
  const char* name;
  void (*fail)();
  Report report;
  const char* ownMessage;  // the box's text for Report::OwnMessage
};

std::ostream& operator<<(std::ostream& out, const ReportCase& c) { return out << c.name; }

const ReportCase kReportCases[] = {
    // The library's own failures, caused for real.
    {"OutOfMemory", [] { std::vector<char>().reserve(std::vector<char>().max_size()); }, Report::OutOfMemory, nullptr},
    // What a string too long to hold gives: "basic_string::_M_replace_aux".
    {"StringTooLong", [] { std::string().append(std::string().max_size() + 1, 'x'); }, Report::Unexpected, nullptr},
    {"LibraryError", [] { static_cast<void>(std::stoi("not a number")); }, Report::Unexpected, nullptr},
    {"NotAStandardException", [] { throw 42; }, Report::Unexpected, nullptr},
    // The tool's own error keeps its message, in both languages alike.
    {"RegistryValueOfWrongType",
     [] { static_cast<void>(RegistryValueText(4 /* REG_DWORD */, std::string_view("\x11\x04\0\0", 4), "Locale")); },
     Report::OwnMessage, "Invalid data type for 'Locale'."},
};

class ErrorReport : public ::testing::TestWithParam<std::tuple<ReportCase, bool>> {
 protected:
  void SetUp() override {
    previousLanguage_ = JapaneseMode;
    Application.Title = "Setup Tool";
  }
  void TearDown() override { JapaneseMode = previousLanguage_; }

 private:
  bool previousLanguage_ = false;
};

TEST_P(ErrorReport, OfAnExceptionFromAHandler) {
  const auto& [c, japanese] = GetParam();
  JapaneseMode = japanese;
  FailingForm form(c.fail);
  ShowWindow(form.Handle(), SW_SHOWNA);

  BoxReader reader;
  // A click as the button sends it to its form.
  PostMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(kButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(form.Button.Handle()));
  while (form.clicks == 0) Application.HandleMessage();
  const auto& boxes = reader.Stop();

  ASSERT_EQ(boxes.size(), 1u) << "one report for one failed click";
  EXPECT_EQ(boxes[0].caption, L"Setup Tool");
  switch (c.report) {
    case Report::OutOfMemory: EXPECT_EQ(boxes[0].text, WidenUtf8(texts::kOutOfMemory.Pick(japanese))); break;
    case Report::Unexpected: EXPECT_EQ(boxes[0].text, WidenUtf8(texts::kUnexpectedError.Pick(japanese))); break;
    case Report::OwnMessage: EXPECT_EQ(boxes[0].text, WidenUtf8(Utf8Text::Of(c.ownMessage))); break;
  }

  // The event loop goes on: the next click is handled, and reported again.
  BoxReader again;
  PostMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(kButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(form.Button.Handle()));
  while (form.clicks == 1) Application.HandleMessage();
  EXPECT_EQ(again.Stop().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorReport,
                         ::testing::Combine(::testing::ValuesIn(kReportCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Japanese" : "_English");
                         });

}  // namespace
