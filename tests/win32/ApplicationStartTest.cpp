// The application's start-up order, in a program of its own since the
// application object is one per process: the main form is made at once; the
// forms after it, hidden until shown, are made once the main form is on the
// screen and before the first event is handled, in the order asked for and
// from the arguments as they were when asked for.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace {

std::vector<std::string> happened;

class StartMain : public TForm {
 public:
  StartMain() : TForm({L"StartTestMain", 200, 100, TBorderStyle::Single, "main"}) {
    happened.push_back("main made");
  }
};

class StartDialog : public TForm {
 public:
  StartDialog(const std::string& name, HWND main)
      : TForm({L"StartTestDialog", 100, 50, TBorderStyle::Dialog, "dialog"}), name_(name) {
    happened.push_back(name + (IsWindowVisible(main) ? " made, main visible" : " made, main hidden"));
  }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

StartMain* mainForm = nullptr;
StartDialog* first = nullptr;
StartDialog* second = nullptr;

// Posted to the main form when it is shown: its handling is the first event,
// and the dialogs must exist by then.
constexpr UINT kFirstEvent = WM_APP + 7;
WNDPROC formProcedure = nullptr;
bool dialogsAtFirstEvent = false;

LRESULT CALLBACK WatchFirstEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFirstEvent) {
    dialogsAtFirstEvent = first && second;
    PostQuitMessage(0);
    return 0;
  }
  return CallWindowProcW(formProcedure, window, message, wParam, lParam);
}

TEST(ApplicationStart, FormsAfterTheMainOneAreMadeOnceItIsShownBeforeTheFirstEvent) {
  Application.CreateForm(mainForm);
  ASSERT_NE(mainForm, nullptr);
  const HWND main = mainForm->Handle();
  std::string name = "first";
  Application.CreateForm(first, name, main);
  name = "second";
  Application.CreateForm(second, name, main);
  name = "changed";
  EXPECT_EQ(first, nullptr) << "made before the main form was shown";
  EXPECT_EQ(second, nullptr);

  mainForm->OnShow = [main] {
    happened.push_back("main shown");
    PostMessageW(main, kFirstEvent, 0, 0);
  };
  formProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchFirstEvent)));
  Application.Run();

  EXPECT_TRUE(dialogsAtFirstEvent) << "an event was handled before the dialogs existed";
  EXPECT_EQ(happened, (std::vector<std::string>{"main made", "main shown", "first made, main visible",
                                                "second made, main visible"}));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Name(), "first") << "the arguments as they were when the form was asked for";
  EXPECT_EQ(second->Name(), "second");
  EXPECT_FALSE(IsWindowVisible(first->Handle())) << "hidden until shown";
  EXPECT_EQ(GetWindow(first->Handle(), GW_OWNER), main);
}

}  // namespace
