// The headless driver: runs the program's windows in tests, with no screen.
//
// Every message box, input box and common dialog is recorded and answered
// from what the test scripted (expectations consumed in order of matching,
// then a callback); one that nothing answers is a failure. A modal form runs
// the handler the test registered for its class or name, which acts as the
// user (types, clicks, closes); the form must be closed when the handler
// returns. Timers run on a virtual clock that only AdvanceTime moves. The
// clipboard, printed documents, HTML prints, opened files and saved pictures
// are kept in memory.
//
// A failure is reported to the failure handler (see headless_gtest.h for
// one that fails the running test) and then thrown as HeadlessFailure, so
// that the flow that went wrong stops.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/busy.h"
#include "ui/driver.h"
#include "ui/picture.h"
#include "ui/printer.h"

namespace ui {

class HeadlessFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct MsgBoxCall {
  std::string Prompt;
  int Buttons = 0;
  std::string Title;
  int Answer = 0;
};

struct InputBoxCall {
  std::string Prompt;
  std::string Title;
  std::string Default;
  std::string Answer;
};

struct DialogCall {
  DialogKind Kind = DialogKind::Open;
  std::string DialogTitle;
  std::string FileName;  // as the program set it before showing
  std::string Filter;
  std::string InitDir;
  bool Cancelled = false;
};

struct ShownForm {
  std::string Name;
  bool Modal = false;
};

struct ShellCall {
  std::string Target;
  std::string Verb;
};

struct HtmlPrint {
  std::string File;
  bool PromptUser = false;
  std::string Content;  // the file as it was when printed ("" when unreadable)
  std::string DocumentName;  // as the program named it ("": the page's title)
};

class HeadlessDriver : public Driver {
 public:
  HeadlessDriver();
  ~HeadlessDriver() override;

  // --- Failures ---
  void SetFailureHandler(std::function<void(const std::string&)> handler) {
    failureHandler_ = std::move(handler);
  }
  // Records and reports a failure, then throws HeadlessFailure.
  [[noreturn]] void Fail(const std::string& message);
  // Records and reports a failure without throwing.
  void Report(const std::string& message);
  const std::vector<std::string>& Failures() const { return failures_; }
  // Reports every expectation that was never used; returns whether all were.
  bool VerifyAllExpectationsUsed();

  // --- Message boxes ---
  // The next message box whose title equals `match`, or whose prompt equals
  // or contains it, is answered `answer` (which must be one of its buttons,
  // or kEscapeKey).
  void ExpectMsgBox(std::string match, int answer = vbOK);
  // An answer that presses Esc: the box answers as EscapeAnswer says, and
  // the test fails on a box that Esc does not answer.
  static constexpr int kEscapeKey = -27;
  // Asked for boxes no expectation matches; nullopt leaves the box
  // unexpected.
  void OnMsgBox(std::function<std::optional<int>(const MsgBoxCall&)> handler) {
    msgBoxHandler_ = std::move(handler);
  }
  const std::vector<MsgBoxCall>& MsgBoxes() const { return msgBoxes_; }

  // --- Input boxes (an answer of "" is Cancel) ---
  void ExpectInputBox(std::string match, std::string answer);
  void OnInputBox(std::function<std::optional<std::string>(const InputBoxCall&)> handler) {
    inputBoxHandler_ = std::move(handler);
  }
  const std::vector<InputBoxCall>& InputBoxes() const { return inputBoxes_; }

  // --- Common dialogs ---
  // The next dialog of that kind runs `answer`, which sets the dialog's
  // properties and returns false to cancel.
  void ExpectDialog(DialogKind kind, std::function<bool(CommonDialog&)> answer);
  // The next open or save dialog chooses `fileName`, or is cancelled.
  void ExpectFileDialog(std::optional<std::string> fileName);
  // The next colour dialog chooses `color`, or is cancelled.
  void ExpectColorDialog(std::optional<Color> color);
  const std::vector<DialogCall>& Dialogs() const { return dialogs_; }

  // --- Modal forms ---
  // Runs `handler` whenever a form of that name (ignoring case) is shown
  // modally; OnModalOnce handlers are used once, before the others.
  void OnModal(std::string formName, std::function<void(Form&)> handler);
  void OnModalOnce(std::string formName, std::function<void(Form&)> handler);
  // The same, by the form's class.
  template <class T>
  void OnModal(std::function<void(T&)> handler) {
    auto run = [h = std::move(handler)](Form& f) { h(static_cast<T&>(f)); };
    AddModal(&IsA<T>, std::move(run), false, "a form class");
  }
  template <class T>
  void OnModalOnce(std::function<void(T&)> handler) {
    auto run = [h = std::move(handler)](Form& f) { h(static_cast<T&>(f)); };
    AddModal(&IsA<T>, std::move(run), true, "a form class");
  }
  // Every Show, in order.
  const std::vector<ShownForm>& Shown() const { return shown_; }
  // Visible forms, the active one last.
  const std::vector<Form*>& OpenForms() const { return stack_; }

  // --- Pop-up menus ---
  // The next pop-up menu chooses the item at `path` (captions without "&",
  // sub-menus joined by "/"); "" chooses nothing. A pop-up menu with no
  // expectation closes without a choice.
  void ExpectPopup(std::string path);
  // The names of the menus popped up, in order.
  const std::vector<std::string>& Popups() const { return popups_; }

  // --- Time ---
  // Moves the virtual clock on, firing every due timer in time order. While
  // long work holds the timers, a timer that came due (and does not tick
  // through long work) ticks once at the first AdvanceTime after the hold
  // ends, before the clock moves, as the Qt driver ticks it once the code
  // running then has returned.
  void AdvanceTime(long ms);
  long Now() const { return now_; }
  // Runs on each DoEvents.
  void OnDoEvents(std::function<void()> handler) { doEventsHandler_ = std::move(handler); }
  int DoEventsCount() const { return doEvents_; }

  // --- Long work (ui::BusyWork) ---
  // Runs at every step of long work, with the progress window's title and
  // text once it shows (nullptr before); answering true presses its
  // Cancel. While one is set, the work has its events at every step and
  // its progress window shows from its first; otherwise at the usual pace.
  void OnBusyEvents(std::function<bool(const BusyProgress*)> handler) {
    busyHandler_ = std::move(handler);
  }
  int BusyEventsCount() const { return busyEvents_; }
  // Whether the program's timers are held (long work runs).
  bool TimersHeld() const { return timersHeld_ > 0; }
  // How often the progress window closed.
  int BusyWindowsClosed() const { return busyClosed_; }

  // --- What the program did ---
  const std::vector<PrintJob>& PrintedDocuments() const { return printed_; }
  const std::vector<HtmlPrint>& HtmlPrints() const { return htmlPrints_; }
  const std::vector<ShellCall>& ShellCalls() const { return shellCalls_; }
  void SetShellResult(bool ok) { shellResult_ = ok; }
  // The clipboard refuses text (another program holds it open).
  void SetClipboardRefuses(bool refuses) { clipboardRefuses_ = refuses; }
  void SetHtmlPrintResult(bool ok) { htmlPrintResult_ = ok; }
  // No printer is installed: each document and page printed is saved (in
  // name only) as a PDF file in `pdfFolder`, still recorded as printed. The
  // files are named as the Qt driver names them (PdfFileNames): a page by
  // its document name, else by its title; a name this driver gave already
  // takes the next number.
  void SetNoPrinter(std::string pdfFolder) { pdfFolder_ = std::move(pdfFolder); }
  const std::vector<std::string>& PdfFiles() const { return pdfFiles_; }
  const std::vector<std::string>& SavedPictures() const { return savedPictures_; }
  int EndCount() const { return endCount_; }
  Control* DragSource() const { return dragSource_; }

  // --- Screen ---
  void SetScreenSize(int widthTwips, int heightTwips);
  void SetTwipsPerPixel(int x, int y);
  void SetPrinterPageSize(Extent portrait) { printerPage_ = portrait; }

  // --- Driver ---
  void ShowForm(Form& form, bool modal, Form* owner) override;
  void HideForm(Form& form) override;
  void ActivateForm(Form& form) override;
  void FormUnloaded(Form& form) override;
  void FormDestroyed(Form& form) override;
  void FormChanged(Form& form, Prop what) override;
  void ControlCreated(Control&) override {}
  void ControlDestroyed(Control& control) override;
  Menu* ShowPopupMenu(Form& form, Menu& menu, int flags, float x, float y, Menu* boldItem) override;
  void BeginFormMove(Form&) override {}
  void ControlDrag(Control& control, int action) override;
  Extent FormFrameSize(const Form& form) const override;
  Form* ActiveForm() const override { return active_; }
  bool ShowCommonDialog(CommonDialog& dialog, DialogKind kind) override;
  void ClipboardClear() override;
  // Error 521 "Can't open Clipboard" while the clipboard refuses.
  void ClipboardSetText(const std::string& text) override;
  std::string ClipboardGetText() override { return clipText_; }
  void ClipboardSetPicture(const Picture& picture) override;
  Picture ClipboardGetPicture() override;
  bool ClipboardHasFormat(int format) override;
  void PrintDocument(const PrintJob& job) override;
  Extent PrinterPageSize(int orientation) const override;
  bool HasPrinter() const override { return !pdfFolder_.has_value(); }
  void BeginPrintRun() override { runFrom_ = pdfFiles_.size(); }
  std::vector<std::string> EndPrintRun() override;
  bool ShellOpen(const std::string& target, const std::string& verb) override;
  bool SavePicture(const Picture& picture, const std::string& path) override;
  BusyPace PaceOfBusyWork() const override;
  bool BusyEvents(const BusyProgress* progress) override;
  void CloseBusyWindow() override { ++busyClosed_; }
  void HoldTimers(bool hold) override { timersHeld_ += hold ? 1 : -1; }
  void DoEvents() override;
  void TimerChanged(Timer& timer) override;
  void TimerDestroyed(Timer& timer) override;
  void End() override { ++endCount_; }
  int ScreenWidth() const override { return screenWidth_; }
  int ScreenHeight() const override { return screenHeight_; }
  int TwipsPerPixelX() const override { return tppX_; }
  int TwipsPerPixelY() const override { return tppY_; }
  int ScreenMousePointer() const override { return mousePointer_; }
  void SetScreenMousePointer(int pointer) override { mousePointer_ = pointer; }
  double TextWidth(const Font& font, std::string_view text) const override;
  double TextHeight(const Font& font) const override;

 protected:
  int ShowMsgBox(const std::string& prompt, int buttons, const std::string& title) override;
  bool PrintHtmlPage(const std::string& file, bool promptUser,
                     const std::string& documentName) override;
  std::string ShowInputBox(const std::string& prompt, const std::string& title,
                           const std::string& defaultText, int x, int y) override;

 private:
  struct TextExpectation {
    std::string match;
    int answer = 0;
    std::string text;
  };
  struct DialogExpectation {
    std::vector<DialogKind> kinds;
    std::function<bool(CommonDialog&)> answer;
  };
  struct ModalHandler {
    std::function<bool(Form&)> matches;
    std::function<void(Form&)> run;
    bool once = false;
    std::string what;
  };
  struct TimerEntry {
    Timer* timer;
    long due;
    long seq;
  };
  void AddModal(std::function<bool(Form&)> matches, std::function<void(Form&)> run, bool once,
                std::string what);
  // Whether a form is of class T; every form is a Form.
  template <class T>
  static bool IsA(Form& f) {
    if constexpr (std::is_base_of_v<T, Form>) {
      return true;
    } else {
      return dynamic_cast<T*>(&f) != nullptr;
    }
  }
  void Activate(Form& form);
  void RemoveFromStack(Form& form, bool activateNext);
  // Records the PDF file a document printed without a printer becomes.
  void AddPdfFile(std::string_view documentName);

  std::function<void(const std::string&)> failureHandler_;
  std::vector<std::string> failures_;

  std::vector<TextExpectation> msgBoxExpect_;
  std::function<std::optional<int>(const MsgBoxCall&)> msgBoxHandler_;
  std::vector<MsgBoxCall> msgBoxes_;
  std::vector<TextExpectation> inputExpect_;
  std::function<std::optional<std::string>(const InputBoxCall&)> inputBoxHandler_;
  std::vector<InputBoxCall> inputBoxes_;
  std::vector<DialogExpectation> dialogExpect_;
  std::vector<DialogCall> dialogs_;
  std::vector<ModalHandler> modalHandlers_;
  std::vector<ShownForm> shown_;
  std::vector<Form*> stack_;
  Form* active_ = nullptr;
  std::vector<std::string> popupExpect_;
  std::vector<std::string> popups_;

  long now_ = 0;
  long timerSeq_ = 0;
  std::vector<TimerEntry> timers_;
  std::vector<Timer*> heldDue_;  // came due while the timers were held
  std::function<bool(const BusyProgress*)> busyHandler_;
  int busyEvents_ = 0;
  int busyClosed_ = 0;
  int timersHeld_ = 0;
  std::function<void()> doEventsHandler_;
  int doEvents_ = 0;

  std::string clipText_;
  Picture clipPicture_;
  std::vector<PrintJob> printed_;
  std::vector<HtmlPrint> htmlPrints_;
  std::vector<ShellCall> shellCalls_;
  bool shellResult_ = true;
  bool clipboardRefuses_ = false;
  bool htmlPrintResult_ = true;
  std::optional<std::string> pdfFolder_;  // set: no printer
  std::vector<std::string> pdfFiles_;
  size_t runFrom_ = 0;  // the first PDF file of the print run
  std::vector<std::string> savedPictures_;
  int endCount_ = 0;
  Control* dragSource_ = nullptr;

  int screenWidth_ = 1024 * 15;
  int screenHeight_ = 768 * 15;
  int tppX_ = 15;
  int tppY_ = 15;
  int mousePointer_ = 0;
  Extent printerPage_{11520, 15120};
};

}  // namespace ui
