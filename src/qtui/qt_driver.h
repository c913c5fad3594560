// The Qt driver: puts the window layer's forms on a real screen.
//
// Each form becomes a top-level Qt window and each control a widget at its
// twip position; the widgets follow the controls (every property change
// shows at once, or at the next pass of the event loop for lists, grids,
// trees and charts, which are redrawn once per batch of changes), and what
// the user does reaches the controls through the same entry points the
// headless driver's test helpers use, so the events fire in the same order.
//
// The driver needs a QApplication (see app.h); it is the only code that
// includes Qt, and it knows no window of the program by name.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/driver.h"
#include "ui/whole_file.h"

class QEventLoop;
class QObject;
class QPageLayout;
class QPrinter;
class QProgressDialog;
class QString;
class QTimer;
class QTemporaryDir;

namespace qtui {

namespace detail {
class FormWindow;
class ControlView;
class PageJob;
class PageJobs;
class PdfFile;
}  // namespace detail

class QtDriver : public ui::Driver {
 public:
  // Draws at the screen's resolution, or at `twipsPerPixel` when it is not
  // 0 (12 gives the large fonts of a 120-dpi screen on any screen).
  explicit QtDriver(int twipsPerPixel = 0);
  ~QtDriver() override;
  QtDriver(const QtDriver&) = delete;
  QtDriver& operator=(const QtDriver&) = delete;

  // Runs the event loop until End, or until no form is visible any more.
  // Returns the exit code.
  int Run();
  // Applies the widget updates still waiting for the event loop (lists,
  // grids, trees, charts), so that what the program set is on screen now.
  void FlushPending();
  // An exception that reached the event loop from the program's code; by
  // default it is written to the Qt log.
  void SetErrorHandler(std::function<void(const std::string&)> handler) {
    errorHandler_ = std::move(handler);
  }
  void ReportError(const std::string& message);
  // Where documents go when no printer is installed, as PDF files (the
  // system's temporary folder when not set); the user is told each time,
  // or at the end of a print run.
  void SetPdfFolder(std::string folder) { pdfFolder_ = std::move(folder); }
  // A run that nobody watches (palveron --screenshot): nothing may wait for
  // a person. A message box with only an OK button is written to standard
  // error with its title and text, on one line, and answered OK. Any other
  // message box, an input box, a common dialog or a modal form is written
  // the same way, and the program ends at once with status 1.
  void SetUnattended(bool on) {
    unattended_ = on;
    answerQuestions_ = false;
  }
  // A run that nobody watches and that goes on past questions (palveron
  // --gallery): a notice is written out and answered OK as above; any other
  // message box, an input box or a common dialog is written out and
  // answered at once with the answer that changes nothing (a box's Esc
  // answer, else No, or Abort; Cancel for the others), which is written out
  // too. A modal form is written out and shows: whoever runs such a run
  // closes it (QuestionCloser).
  void SetUnattendedAnswering() {
    unattended_ = true;
    answerQuestions_ = true;
  }
  // A sizable window that would open larger than the screen's free area is
  // made to fit it when it first shows, so that no part of it lies beyond the
  // screen where, without a window manager, nothing can bring it back; a
  // fixed one keeps its layout and scrolls its inside, with its row of
  // commands kept in view below. Off for pictures of windows at their
  // design size.
  void SetFitWindowsToScreen(bool on) { fitToScreen_ = on; }
  bool FitsWindowsToScreen() const { return fitToScreen_; }
  const std::vector<std::string>& PdfFiles() const { return pdfFiles_; }

  // --- Driver ---
  void ShowForm(ui::Form& form, bool modal, ui::Form* owner) override;
  void HideForm(ui::Form& form) override;
  void ActivateForm(ui::Form& form) override;
  void FormUnloaded(ui::Form& form) override;
  void FormDestroyed(ui::Form& form) override;
  void FormChanged(ui::Form& form, ui::Prop what) override;
  void ControlCreated(ui::Control& control) override;
  void ControlDestroyed(ui::Control& control) override;
  ui::Menu* ShowPopupMenu(ui::Form& form, ui::Menu& menu, int flags, float x, float y,
                          ui::Menu* boldItem) override;
  void BeginFormMove(ui::Form& form) override;
  void ControlDrag(ui::Control& control, int action) override;
  ui::Extent FormFrameSize(const ui::Form& form) const override;
  ui::Form* ActiveForm() const override { return active_; }
  bool ShowCommonDialog(ui::CommonDialog& dialog, ui::DialogKind kind) override;
  void ClipboardClear() override;
  void ClipboardSetText(const std::string& text) override;
  std::string ClipboardGetText() override;
  void ClipboardSetPicture(const ui::Picture& picture) override;
  ui::Picture ClipboardGetPicture() override;
  bool ClipboardHasFormat(int format) override;
  void PrintDocument(const ui::PrintJob& job) override;
  ui::Extent PrinterPageSize(int orientation) const override;
  bool HasPrinter() const override;
  void BeginPrintRun() override;
  std::vector<std::string> EndPrintRun() override;
  bool ShellOpen(const std::string& target, const std::string& verb) override;
  bool SavePicture(const ui::Picture& picture, const std::string& path) override;
  bool BusyEvents(const ui::BusyProgress* progress) override;
  void CloseBusyWindow() override;
  void HoldTimers(bool hold) override;
  void DoEvents() override;
  void TimerChanged(ui::Timer& timer) override;
  void TimerDestroyed(ui::Timer& timer) override;
  void End() override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  int TwipsPerPixelX() const override { return tpp_; }
  int TwipsPerPixelY() const override { return tpp_; }
  int ScreenMousePointer() const override { return mousePointer_; }
  void SetScreenMousePointer(int pointer) override;
  double TextWidth(const ui::Font& font, std::string_view text) const override;
  double TextHeight(const ui::Font& font) const override;
  std::optional<ui::ScreenPlace> PlaceOnScreen(const ui::Control& control) const override;
  std::vector<std::string> ValueAxisLabels(const ui::Control& chart, int axisId) const override;
  double CaptionTop(const ui::Control& label) const override;

  // --- For the driver's own windows and widgets ---
  detail::FormWindow* WindowOf(const ui::Form& form) const;
  // The window a message box or dialog stands over, centred on it: the
  // active form's, or when that one does not show on the screen (a print
  // window kept out of sight while it prints, a sliver at the screen's
  // edge) the frontmost other one that does; nullptr when there is none.
  detail::FormWindow* DialogOwner() const;
  detail::FormWindow* EnsureWindow(ui::Form& form);
  detail::ControlView* ViewOf(const ui::Control* control) const;
  void AddView(ui::Control& control, detail::ControlView* view);
  void RemoveView(ui::Control& control, const detail::ControlView* view);
  // The window system activated a form's window.
  void WindowActivated(ui::Form& form);
  // Program code runs from a Qt callback (see Guarded). While any does,
  // nothing the driver let go of is deleted: a handler's DoEvents or modal
  // show may unload the very control whose event is on the stack.
  void EnterProgram() { ++programDepth_; }
  void LeaveProgram();
  // Hides a window, widget, view or timer and deletes it once no program
  // code runs.
  void Discard(QObject* object);
  // A file in the driver's scratch folder for a picture made from an image.
  std::string ScratchFile(const std::string& suffix);
  ui::Control* DragSource() const { return dragSource_; }
  // A drag begun in a control's MouseDown waits until the mouse has moved
  // the start distance with the button down, so that clicks and double
  // clicks stay what they are.
  bool DragPendingFrom(const ui::Control* control) const {
    return dragPending_ && dragSource_ == control;
  }
  void StartPendingDrag();
  // The button came up first: no drag.
  void CancelPendingDrag();
  // The printer documents go to: the one chosen in the printer dialog, or
  // the desktop's default.
  QPrinter& Printer() const;
  // The page file `path` on its way to sheets of `paper`: the preview's and
  // the printer's of one page are one.
  std::shared_ptr<detail::PageJob> PageJobFor(const QString& path, const QPageLayout& paper);
  bool Ended() const { return ended_; }

 protected:
  int ShowMsgBox(const std::string& prompt, int buttons, const std::string& title) override;
  bool PrintHtmlPage(const std::string& file, bool promptUser,
                     const std::string& documentName) override;
  std::string ShowInputBox(const std::string& prompt, const std::string& title,
                           const std::string& defaultText, int x, int y) override;

 private:
  void Activate(ui::Form& form);
  void RemoveFromStack(ui::Form& form, bool activateNext);
  void DropWindow(ui::Form& form);
  void QuitWhenNoFormIsVisible();
  // A timer's tick, unless it is gone, stopped or still in its own.
  void FireTimer(ui::Timer* key, QTimer* self);
  void Purge();
  void StartDrag();
  // Sends the printer's output to a new PDF file when no printer exists,
  // and answers the names the file may take; none for a printer.
  ui::WholeFile::Names UsePdfWhenNoPrinter(QPrinter& printer, const std::string& documentName);
  std::unique_ptr<detail::PdfFile> PdfOutput(QPrinter& printer, const ui::WholeFile::Names& named);
  // A print into a PDF file that failed: the user is told which file and
  // why (in a print run, of the first only: the others go to the log).
  void TellPdfFailed(const std::string& what, const detail::PdfFile& pdf);
  void TellSavedAsPdf(const QPrinter& printer, bool named);
  // In an unattended run: writes a notice and answers true (OK). False
  // otherwise.
  bool NoticeUnattended(const std::string& title, const std::string& text);
  // In an unattended run: writes what would wait for an answer, then ends
  // the program, or, where questions are answered, writes what it does
  // instead (`answered`: "answered No") and answers true. False when
  // somebody is there to answer.
  bool AnswerUnattended(const char* kind, const std::string& title, const std::string& text,
                        const char* answered);

  int tpp_ = 15;
  std::unordered_map<const ui::Form*, detail::FormWindow*> windows_;
  std::unordered_map<const ui::Control*, detail::ControlView*> views_;
  std::unordered_map<const ui::Timer*, QTimer*> timers_;
  // While long work runs: the timers are held, and those that came due
  // tick once when they are let go.
  int timersHeld_ = 0;
  std::vector<ui::Timer*> timersDue_;
  // The long work's progress window, and whether its Cancel was pressed.
  // It goes with the window it stands over, which may be unloaded while
  // the work runs (a balloon leaving on its time): it is made again then.
  QProgressDialog* busyWindow_ = nullptr;
  bool busyCancelled_ = false;
  // The keys the progress window takes.
  class BusyKeys;
  std::unique_ptr<BusyKeys> busyKeys_;
  std::vector<ui::Form*> stack_;  // visible forms, the active one last
  ui::Form* active_ = nullptr;
  std::vector<QEventLoop*> loops_;  // modal shows, innermost last
  ui::Control* dragSource_ = nullptr;
  bool dragPending_ = false;
  int mousePointer_ = 0;
  bool overrideCursor_ = false;
  bool ended_ = false;
  bool running_ = false;
  int exitCode_ = 0;
  int programDepth_ = 0;
  bool purgeScheduled_ = false;
  std::function<void(const std::string&)> errorHandler_;
  bool unattended_ = false;
  bool answerQuestions_ = false;  // an unattended run goes on past questions
  bool fitToScreen_ = false;
  std::string pdfFolder_;
  bool printing_ = false;  // a print is under way
  std::vector<std::string> pdfFiles_;
  std::optional<size_t> runFrom_;  // in a print run: its first PDF file
  // A print of the run has told that its file failed.
  bool runFailureTold_ = false;
  mutable std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<detail::PageJobs> pageJobs_;
  std::unique_ptr<QTemporaryDir> scratch_;
  int scratchCount_ = 0;
  // What was let go of and waits for deletion, and the driver's own queued
  // calls.
  struct Leftovers;
  std::unique_ptr<Leftovers> leftovers_;
};

}  // namespace qtui
