#pragma once
// The application object: one per process, owner of every form, runner of the
// event loop and the last-resort error report.
#include <windows.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class TForm;

// The face the windows are drawn in, as the system can give it.
struct TFontChoice {
  std::wstring face;
  BYTE charset;
  bool designed;  // the face the layouts were designed in
};
// Whether the system has a font of that face.
bool FontFaceExists(const wchar_t* face);
TFontChoice ChooseFont(bool japanese);

class TApplication {
 public:
  void Initialize();

  // Shown on the error report's caption, and as the application window's
  // caption on the task bar and in Alt+Tab.
  std::string Title;

  // The application window: never seen (no size), it owns the main form and
  // stands for the program on the task bar and in Alt+Tab, with Title and the
  // program's icon, in both languages alike. Made on first use.
  HWND Handle();

  // Creates a form and keeps it until the program ends; the first form
  // created is the main form, and closing it ends the program. The forms
  // after it, hidden until shown, are made in this order once Run has shown
  // the main form and before it handles any event, from the arguments as
  // given here: the user does not wait for windows they cannot see.
  template <class Form, class... Args>
  void CreateForm(Form*& reference, Args&&... args) {
    if (!mainForm_) {
      Keep(reference, std::make_unique<Form>(std::forward<Args>(args)...));
      mainForm_ = reference;
      return;
    }
    formsToMake_.push_back([this, &reference, arguments = std::make_tuple(std::decay_t<Args>(args)...)] {
      Keep(reference, std::apply([](const auto&... given) { return std::make_unique<Form>(given...); }, arguments));
    });
  }

  TForm* MainForm() const { return mainForm_; }

  // The window the user must answer first: a box or folder chooser of this
  // thread (the system's dialog class) or a form shown modally, the topmost
  // if several are open; nullptr when none is.
  HWND OpenModalWindow() const;
  // Brings that window, or else the main form, to the front and activates it,
  // once the system has finished the activation under way.
  void ActivateLater();

  // Shows the main form, makes the forms that wait for it, then handles
  // events until a quit request was seen.
  void Run();
  // Handles every pending event; a quit request among them marks the
  // application as terminating, and the event loop ends at its next turn.
  void ProcessMessages();
  // Handles one event, or waits for one when none is pending.
  void HandleMessage();
  bool Terminated() const { return terminated_; }
  // Asks the event loop to end.
  void Terminate();

  // The error report, an error box captioned Title: the message of one of
  // the tool's own errors (EToolError) as it is; for any other exception,
  // the report's own text in the user's language, which says that the
  // action did not finish and how the files are (out of memory has its own).
  void ShowException(const std::exception& error);
  // Reports the exception being handled; used where no exception may pass,
  // such as a window procedure. It lets none pass itself.
  void HandleException();

  // The one font of every window and control, at a display scale: the
  // designed face where the system has it, else one it has that suits the
  // language (JapaneseMode as it is at the call).
  HFONT Font(int dpi);

  ~TApplication();

 private:
  bool ProcessMessage(MSG& message);
  template <class Form>
  void Keep(Form*& reference, std::unique_ptr<Form> form) {
    reference = form.get();
    forms_.push_back(std::move(form));
  }

  std::vector<std::unique_ptr<TForm>> forms_;
  std::vector<std::function<void()>> formsToMake_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::map<std::pair<int, bool>, HFONT> fonts_;  // by dots per inch and JapaneseMode
  HWND handle_ = nullptr;
};

extern TApplication Application;
