// The headless driver: scripted answers, modal handlers, a virtual clock and
// in-memory clipboard, printer and desktop.
#include "ui/headless_driver.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "ui/canvas.h"
#include "ui/dialogs.h"
#include "ui/export_file.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "ui/utf8.h"
#include "ui/whole_file.h"
#include "vb/error.h"

namespace ui {

namespace {

// The array holds nine chars with its terminating NUL, so the code that writes or compares it
// gives the length 8 itself.
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// The text of a page's title element as a browser shows it: its markup
// dropped, the usual entities read, runs of blanks one; "" when it has
// none.
std::string PageTitle(std::string_view html) {
  // Only the first 256 KiB are searched, so a title that starts or ends beyond them yields "".
  // Lowering byte by byte keeps the length, so an offset found in this copy is valid in html, from
  // which the text is then taken in its own case.
  std::string lower(html.substr(0, 256 * 1024));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t open = lower.find("<title");
  // A failed search hands npos on to the next step, so one test of end covers a missing tag at
  // each stage. Looking for ">" from the tag's name skips its attributes.
  const size_t start = open == std::string::npos ? open : lower.find('>', open);
  const size_t end = start == std::string::npos ? start : lower.find("</title", start);
  if (end == std::string::npos) return {};
  static const std::pair<std::string_view, std::string_view> kEntities[] = {
      {"amp", "&"},  {"lt", "<"},  {"gt", ">"},   {"quot", "\""},
      {"apos", "'"}, {"#39", "'"}, {"nbsp", " "}, {"middot", "\xC2\xB7"}};
  std::string text;
  for (size_t i = start + 1; i < end; ++i) {
    const char c = html[i];
    if (c == '<') {
      const size_t close = html.find('>', i);
      // The loop's own ++i steps past the ">". A tag that is not closed before the title ends
      // moves i to end, which finishes the loop.
      i = close == std::string_view::npos || close > end ? end : close;
      continue;
    }
    // By default the byte stands for itself. A known entity replaces it and moves i to the
    // semicolon, so the result is not read again: "&amp;lt;" gives "&lt;". An unknown entity keeps
    // its "&", and its other characters follow in later rounds.
    std::string_view put(&html[i], 1);
    if (c == '&') {
      const size_t semi = html.find(';', i);
      if (semi != std::string_view::npos && semi < end) {
        const std::string_view name = html.substr(i + 1, semi - i - 1);
        for (const auto& [entity, shown] : kEntities) {
          if (name != entity) continue;
          put = shown;
          i = semi;
          break;
        }
      }
    }
    // A blank is added only after a non-blank, which drops leading blanks and joins runs: "  A \n
    // B " becomes "A B " here, and the loop after this one removes the last space.
    for (char p : put) {
      const bool blank = std::isspace(static_cast<unsigned char>(p)) != 0;
      if (!blank) {
        text += p;
      } else if (!text.empty() && text.back() != ' ') {
        text += ' ';
      }
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Writes the lowest byte first, as the bitmap format wants: 54 in four bytes is 36 00 00 00 in
// hex.
void PutLittleEndian(std::ostream& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A white 24-bit bitmap.
void WriteWhiteBmp(std::ostream& out, int w, int h) {
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
  // a width of 1 needs 3 and takes 4.
  const uint32_t row = static_cast<uint32_t>((w * 3 + 3) & ~3);
  const uint32_t data = row * static_cast<uint32_t>(h);
  out.put('B');
  out.put('M');
  // The pixels start at byte 54, after a 14-byte file header and a 40-byte information header, so
  // the file's size is 54 + data.
  for (uint32_t v : {54 + data, 0u, 54u, 40u, static_cast<uint32_t>(w), static_cast<uint32_t>(h)})
    PutLittleEndian(out, v, 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 24, 2);
  for (uint32_t v : {0u, data, 2835u, 2835u, 0u, 0u}) PutLittleEndian(out, v, 4);
  // The row padding is filled with 0xFF too; readers skip it, so one loop over all of data is
  // enough.
  for (uint32_t i = 0; i < data; ++i) out.put(static_cast<char>(0xFF));
}

// The CRC that PNG uses, worked out bit by bit without a table. A first call passes 0; because the
// value is inverted on entry and on return, an earlier result could be passed in to continue over
// more bytes.
uint32_t Crc32(uint32_t crc, std::string_view bytes) {
  crc = ~crc;
  for (unsigned char b : bytes) {
    crc ^= b;
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data; substr(4) therefore
// leaves out the four length bytes. Empty data is valid and still gets a checksum, that of the
// type.
void WriteChunk(std::ostream& out, std::string_view type, std::string_view data) {
  std::string chunk;
  PutBigEndian(chunk, static_cast<uint32_t>(data.size()));
  chunk.append(type);
  chunk.append(data);
  PutBigEndian(chunk, Crc32(0, std::string_view(chunk).substr(4)));
  out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
}

// A white 8-bit RGB PNG, its pixels in uncompressed deflate blocks.
void WriteWhitePng(std::ostream& out, int w, int h) {
  out.write(kPngSignature, 8);
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(w));
  PutBigEndian(header, static_cast<uint32_t>(h));
  // The explicit length is needed because the literal contains NULs; without it the string would
  // stop after two bytes.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  WriteChunk(out, "IHDR", header);
  // Each row is one filter byte and three bytes a pixel, so a width of 2 gives 7 bytes. All start
  // as 0xFF, and the first is then set to 0.
  std::string row(static_cast<size_t>(w) * 3 + 1, static_cast<char>(0xFF));
  row[0] = 0;  // filter: none
  std::string raw;
  raw.reserve(row.size() * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) raw += row;
  std::string z = "\x78\x01";
  // The Adler-32 checksum that closes a zlib stream, taken over the raw rows and not over the
  // block headers. The first sum starts at 1, the second at 0.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block has a 16-bit length, so it holds at most 65535 bytes: 100000 bytes go out as
  // 65535 and 34465. The leading byte is 1 on the last block only, which tells the reader to stop
  // there.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n >= raw.size() ? 1 : 0);
    // The length is followed by its complement, both low byte first: 7 is written as 07 00 F8 FF.
    for (uint32_t v : {static_cast<uint32_t>(n), static_cast<uint32_t>(~n & 0xFFFF)}) {
      z.push_back(static_cast<char>(v & 0xFF));
      z.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    z.append(raw, at, n);
  }
  // Unlike the block lengths, this checksum goes high byte first.
  PutBigEndian(z, (b << 16) | a);
  WriteChunk(out, "IDAT", z);
  WriteChunk(out, "IEND", {});
}

// The title must be equal as a whole, while a part of the prompt is enough. Case counts, and an
// empty match fits every box, as it is found in any prompt.
bool Matches(std::string_view match, std::string_view title, std::string_view prompt) {
  return title == match || prompt.find(match) != std::string_view::npos;
}

// The answers a message box's button set offers, and Esc's where it is
// none of them.
bool AnswerOffered(int buttons, int answer) {
  // EscapeAnswer gives 0 for a box that Esc does not answer, so 0 is ruled out first; otherwise an
  // answer of 0 would pass for such a box.
  if (answer != 0 && answer == EscapeAnswer(buttons)) return true;
  // The button set is in the low three bits; the icon and default button flags lie above them. For
  // vbYesNo + vbQuestion, 36 & 7 is 4, which is vbYesNo.
  switch (buttons & 7) {
    case vbOKOnly:
      return answer == vbOK;
    case vbOKCancel:
      return answer == vbOK || answer == vbCancel;
    case vbAbortRetryIgnore:
      return answer == vbAbort || answer == vbRetry || answer == vbIgnore;
    case vbYesNoCancel:
      return answer == vbYes || answer == vbNo || answer == vbCancel;
    case vbYesNo:
      return answer == vbYes || answer == vbNo;
    case vbRetryCancel:
      return answer == vbRetry || answer == vbCancel;
    default:
      return false;
  }
}

std::string Describe(const std::string& title, const std::string& prompt) {
  return "title \"" + title + "\", prompt \"" + prompt + "\"";
}

}  // namespace

HeadlessDriver::HeadlessDriver() = default;
HeadlessDriver::~HeadlessDriver() = default;

// The message is stored before the handler runs, so it stays in Failures() even if the handler
// throws.
void HeadlessDriver::Report(const std::string& message) {
  failures_.push_back(message);
  if (failureHandler_) failureHandler_(message);
}

// Callers rely on this not returning: they use an answer, handler or menu item straight after the
// check that calls it.
void HeadlessDriver::Fail(const std::string& message) {
  Report(message);
  throw HeadlessFailure(message);
}

// The result covers only the failures this call adds, not earlier ones. Persistent modal handlers
// may go unused and are kept; the other expectations are cleared, so a second call does not report
// them again.
bool HeadlessDriver::VerifyAllExpectationsUsed() {
  const size_t before = failures_.size();
  for (const auto& e : msgBoxExpect_) Report("Expected message box never shown: " + e.match);
  for (const auto& e : inputExpect_) Report("Expected input box never shown: " + e.match);
  if (!dialogExpect_.empty()) {
    Report(std::to_string(dialogExpect_.size()) + " expected dialog(s) never shown");
  }
  for (const auto& p : popupExpect_) Report("Expected pop-up menu never shown: " + p);
  for (const auto& m : modalHandlers_) {
    if (m.once) Report("Expected modal form never shown: " + m.what);
  }
  msgBoxExpect_.clear();
  inputExpect_.clear();
  dialogExpect_.clear();
  popupExpect_.clear();
  std::erase_if(modalHandlers_, [](const ModalHandler& m) { return m.once; });
  return failures_.size() == before;
}

// --- Message and input boxes ---

void HeadlessDriver::ExpectMsgBox(std::string match, int answer) {
  msgBoxExpect_.push_back({std::move(match), answer, {}});
}

// The first expectation that matches is used up, even if older ones that do not match are still
// waiting; the callback is asked only when none does. The call is recorded before each failure, so
// MsgBoxes() shows the box that went wrong, too.
int HeadlessDriver::ShowMsgBox(const std::string& prompt, int buttons, const std::string& title) {
  MsgBoxCall call{prompt, buttons, title, 0};
  std::optional<int> answer;
  auto it = std::find_if(msgBoxExpect_.begin(), msgBoxExpect_.end(),
                         [&](const TextExpectation& e) { return Matches(e.match, title, prompt); });
  if (it != msgBoxExpect_.end()) {
    answer = it->answer;
    msgBoxExpect_.erase(it);
  } else if (msgBoxHandler_) {
    answer = msgBoxHandler_(call);
  }
  if (!answer) {
    msgBoxes_.push_back(call);
    Fail("Unexpected message box: " + Describe(title, prompt));
  }
  if (*answer == kEscapeKey) {
    answer = EscapeAnswer(buttons);
    if (*answer == 0) {
      msgBoxes_.push_back(call);
      Fail("Esc does not answer the message box: " + Describe(title, prompt));
    }
  }
  call.Answer = *answer;
  msgBoxes_.push_back(call);
  // The check comes after recording, so a refused answer can be read in the box's record.
  if (!AnswerOffered(buttons, *answer)) {
    Fail("Answer " + std::to_string(*answer) +
         " is not a button of the message box: " + Describe(title, prompt));
  }
  return *answer;
}

void HeadlessDriver::ExpectInputBox(std::string match, std::string answer) {
  inputExpect_.push_back({std::move(match), 0, std::move(answer)});
}

// Works like ShowMsgBox, but "" is a valid answer (Cancel), so only a missing optional counts as
// unanswered. The position is ignored.
std::string HeadlessDriver::ShowInputBox(const std::string& prompt, const std::string& title,
                                         const std::string& defaultText, int, int) {
  InputBoxCall call{prompt, title, defaultText, {}};
  std::optional<std::string> answer;
  auto it = std::find_if(inputExpect_.begin(), inputExpect_.end(),
                         [&](const TextExpectation& e) { return Matches(e.match, title, prompt); });
  if (it != inputExpect_.end()) {
    answer = it->text;
    inputExpect_.erase(it);
  } else if (inputBoxHandler_) {
    answer = inputBoxHandler_(call);
  }
  if (!answer) {
    inputBoxes_.push_back(call);
    Fail("Unexpected input box: " + Describe(title, prompt));
  }
  call.Answer = *answer;
  inputBoxes_.push_back(call);
  return *answer;
}

// --- Dialogs ---

void HeadlessDriver::ExpectDialog(DialogKind kind, std::function<bool(CommonDialog&)> answer) {
  dialogExpect_.push_back({{kind}, std::move(answer)});
}

void HeadlessDriver::ExpectFileDialog(std::optional<std::string> fileName) {
  // The file name is captured by value, as the function runs only when the dialog is shown, long
  // after this call has returned.
  dialogExpect_.push_back({{DialogKind::Open, DialogKind::Save}, [fileName](CommonDialog& d) {
                             if (!fileName) return false;
                             d.SetFileName(*fileName);
                             return true;
                           }});
}

void HeadlessDriver::ExpectColorDialog(std::optional<Color> color) {
  dialogExpect_.push_back({{DialogKind::Color}, [color](CommonDialog& d) {
                             if (!color) return false;
                             d.SetColor(*color);
                             return true;
                           }});
}

bool HeadlessDriver::ShowCommonDialog(CommonDialog& dialog, DialogKind kind) {
  // The dialog's properties are copied before the answer runs, because the answer may change them.
  DialogCall call{kind, dialog.DialogTitle(), dialog.FileName(), dialog.Filter(), dialog.InitDir(),
                  false};
  // An expectation of another kind is passed over and stays for later, so order matters only among
  // expectations that fit the same kind.
  auto it = std::find_if(dialogExpect_.begin(), dialogExpect_.end(), [kind](const auto& e) {
    return std::find(e.kinds.begin(), e.kinds.end(), kind) != e.kinds.end();
  });
  if (it == dialogExpect_.end()) {
    dialogs_.push_back(call);
    Fail("Unexpected dialog \"" + dialog.DialogTitle() + "\" of " + dialog.Name());
  }
  // The answer is moved out and its entry erased before it runs: it may itself show a dialog or
  // add expectations, which would make the iterator invalid.
  auto answer = std::move(it->answer);
  dialogExpect_.erase(it);
  const bool chosen = answer(dialog);
  call.Cancelled = !chosen;
  dialogs_.push_back(call);
  return chosen;
}

// --- Forms ---

void HeadlessDriver::AddModal(std::function<bool(Form&)> matches, std::function<void(Form&)> run,
                              bool once, std::string what) {
  modalHandlers_.push_back({std::move(matches), std::move(run), once, std::move(what)});
}

void HeadlessDriver::OnModal(std::string formName, std::function<void(Form&)> handler) {
  // The lambda takes its own copy of the name, so formName is still whole when it is passed as the
  // description.
  AddModal([name = formName](Form& f) { return utf8::EqualNoCase(f.Name(), name); },
           std::move(handler), false, formName);
}

void HeadlessDriver::OnModalOnce(std::string formName, std::function<void(Form&)> handler) {
  AddModal([name = formName](Form& f) { return utf8::EqualNoCase(f.Name(), name); },
           std::move(handler), true, formName);
}

// Keeps each form in the stack at most once, the active one last. active_ changes before the
// notifications, so the handlers already see the new active form. Activating the active form again
// notifies nobody.
void HeadlessDriver::Activate(Form& form) {
  std::erase(stack_, &form);
  stack_.push_back(&form);
  if (active_ == &form) return;
  Form* previous = active_;
  active_ = &form;
  if (previous) previous->NotifyDeactivated();
  // The previous form's handler may have activated another form; this one is then no longer active
  // and must not be told that it is.
  if (active_ == &form) form.NotifyActivated();
}

// Sends no deactivation notice itself; HideForm does so before calling. With activateNext the next
// form is chosen only if none is active, so one that a handler has activated meanwhile keeps its
// place.
void HeadlessDriver::RemoveFromStack(Form& form, bool activateNext) {
  std::erase(stack_, &form);
  if (active_ == &form) active_ = nullptr;
  if (!activateNext || active_) return;
  // The form below becomes active, unless it is itself unloading.
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    // Activate reorders the stack and so invalidates the iterator, which is why the loop returns
    // right after it.
    if (!(*it)->IsUnloading()) {
      Activate(**it);
      return;
    }
  }
}

void HeadlessDriver::ShowForm(Form& form, bool modal, Form*) {
  shown_.push_back({form.Name(), modal});
  Activate(form);
  // Visibility is tested here and again below because the activation and paint handlers may hide
  // the form. A modal form that is hidden by then needs no handler.
  if (form.Visible()) form.NotifyPaint();
  if (!modal || !form.Visible()) return;

  // Once handlers first, in the order given; then the latest persistent one.
  std::function<void(Form&)> run;
  auto once = std::find_if(modalHandlers_.begin(), modalHandlers_.end(),
                           [&](ModalHandler& h) { return h.once && h.matches(form); });
  if (once != modalHandlers_.end()) {
    // The handler is taken out before it runs, so the same form shown again from inside it gets
    // the next handler, and changes to the list cannot disturb the one running.
    run = std::move(once->run);
    modalHandlers_.erase(once);
  } else {
    for (auto it = modalHandlers_.rbegin(); it != modalHandlers_.rend(); ++it) {
      if (!it->once && it->matches(form)) {
        // Copied, not moved, so that the handler serves later shows as well.
        run = it->run;
        break;
      }
    }
  }
  if (!run) Fail("Form " + form.Name() + " was shown modally and the test gave no handler for it");
  run(form);
  if (!form.IsUnloaded() && form.Visible()) {
    Fail("Modal form " + form.Name() + " is still open after its handler returned");
  }
  // The form under the modal one becomes active once the modal show ends.
  RemoveFromStack(form, true);
}

void HeadlessDriver::HideForm(Form& form) {
  if (active_ == &form) {
    // Cleared before the notice, so ActiveForm() is null while the form's deactivation handler
    // runs.
    active_ = nullptr;
    form.NotifyDeactivated();
  }
  // Under a modal show the form below is activated when the show ends.
  RemoveFromStack(form, !form.IsModal());
}

void HeadlessDriver::ActivateForm(Form& form) {
  if (form.Visible()) Activate(form);
}

void HeadlessDriver::FormUnloaded(Form& form) {
  RemoveFromStack(form, !form.IsModal());
}

// Only drops the pointers, so that none is left to a dead form. No other form is activated and no
// notice is sent.
void HeadlessDriver::FormDestroyed(Form& form) {
  std::erase(stack_, &form);
  if (active_ == &form) active_ = nullptr;
}

void HeadlessDriver::FormChanged(Form& form, Prop what) {
  // Refresh repaints at once.
  if (what == Prop::Picture && form.Visible()) form.NotifyPaint();
}

void HeadlessDriver::ControlDestroyed(Control& control) {
  if (dragSource_ == &control) dragSource_ = nullptr;
}

// Any action other than vbBeginDrag, a drop or a cancel alike, ends the drag.
void HeadlessDriver::ControlDrag(Control& control, int action) {
  dragSource_ = action == vbBeginDrag ? &control : nullptr;
}

// The sizes are in pixels and converted to twips at the end. At 15 twips a pixel, a sizable form
// with a visible menu adds 8 * 15 = 120 in width and (8 + 19 + 20) * 15 = 705 in height. One
// visible menu is enough for the bar.
Extent HeadlessDriver::FormFrameSize(const Form& form) const {
  const int style = form.BorderStyle();
  if (style == vbBSNone) return {0, 0};
  const int caption = (style == vbFixedToolWindow || style == vbSizableToolWindow) ? 15 : 19;
  int menuBar = 0;
  for (Menu* m : form.MenuBar()) {
    if (m->Visible()) {
      menuBar = 20;
      break;
    }
  }
  return {8 * tppX_, (8 + caption + menuBar) * tppY_};
}

// Expectations are used strictly in order, whatever menu pops up. Returning null means that
// nothing was chosen.
Menu* HeadlessDriver::ShowPopupMenu(Form&, Menu& menu, int, float, float, Menu*) {
  popups_.push_back(menu.Name());
  if (popupExpect_.empty()) return nullptr;
  const std::string path = popupExpect_.front();
  popupExpect_.erase(popupExpect_.begin());
  if (path.empty()) return nullptr;
  Menu* item = &menu;
  size_t start = 0;
  // Each round looks up one part among the current item's children: "Recent/One" finds Recent in
  // the menu, then One in Recent. With <=, a path that ends in "/" still has its empty last part
  // looked up.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Menu* next = item->FindItem(part);
    if (!next) Fail("Pop-up menu " + menu.Name() + " has no visible item \"" + path + "\"");
    if (!next->Enabled())
      Fail("Item \"" + path + "\" of pop-up menu " + menu.Name() + " is disabled");
    item = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (!item->Items().empty()) Fail("\"" + path + "\" is a sub-menu, not an item");
  return item;
}

void HeadlessDriver::ExpectPopup(std::string path) {
  popupExpect_.push_back(std::move(path));
}

// --- Timers ---

void HeadlessDriver::TimerChanged(Timer& timer) {
  // Taking the entry out and adding it anew restarts the period from the current time. The new
  // sequence number puts the timer behind others due at the same moment.
  std::erase_if(timers_, [&](const TimerEntry& e) { return e.timer == &timer; });
  if (timer.Running()) timers_.push_back({&timer, now_ + timer.Interval(), ++timerSeq_});
}

// Both lists hold plain pointers, so the timer must leave both or AdvanceTime could call a
// destroyed one.
void HeadlessDriver::TimerDestroyed(Timer& timer) {
  std::erase_if(timers_, [&](const TimerEntry& e) { return e.timer == &timer; });
  std::erase(heldDue_, &timer);
}

void HeadlessDriver::AdvanceTime(long ms) {
  // A negative time counts as 0, which still fires held timers and those due now.
  const long target = now_ + std::max(0L, ms);
  // The timers that came due while long work held them, once each, if they
  // still run (a tick may stop or destroy the others).
  while (timersHeld_ == 0 && !heldDue_.empty()) {
    Timer* timer = heldDue_.front();
    // Removed before the tick, since the tick may destroy timers and so change this list. The hold
    // is tested again each round, as a tick may start long work.
    heldDue_.erase(heldDue_.begin());
    const bool running = std::any_of(timers_.begin(), timers_.end(),
                                     [&](const TimerEntry& e) { return e.timer == timer; });
    if (running) timer->NotifyElapsed();
  }
  for (;;) {
    // The earliest timer is searched afresh each round because a tick may start, stop or destroy
    // timers. With intervals of 100 and 250 started at 0, advancing by 300 ticks at 100, 200, 250
    // and 300.
    auto next = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    if (next == timers_.end() || next->due > target) break;
    Timer* timer = next->timer;
    // The clock stands at the due time during the tick, so a timer started by the handler counts
    // from there and not from target.
    now_ = next->due;
    // Rescheduled before the tick, which may invalidate next. Adding to the old due time keeps the
    // period even, and the loop needs an interval above zero to end.
    next->due += timer->Interval();
    if (timersHeld_ > 0 && !timer->TicksThroughLongWork()) {
      // A timer is noted once however many periods pass: with an interval of 100 held for 350, it
      // is listed once while its due time moves on to 400.
      if (std::find(heldDue_.begin(), heldDue_.end(), timer) == heldDue_.end())
        heldDue_.push_back(timer);
      continue;
    }
    timer->NotifyElapsed();
  }
  now_ = target;
}

Driver::BusyPace HeadlessDriver::PaceOfBusyWork() const {
  return busyHandler_ ? BusyPace{0, 0} : BusyPace{};
}

// Steps are counted even without a handler, and then nothing is cancelled.
bool HeadlessDriver::BusyEvents(const BusyProgress* progress) {
  ++busyEvents_;
  return busyHandler_ && busyHandler_(progress);
}

void HeadlessDriver::DoEvents() {
  ++doEvents_;
  if (doEventsHandler_) doEventsHandler_();
}

// --- Clipboard, printing, desktop ---

void HeadlessDriver::ClipboardSetText(const std::string& text) {
  // Thrown before the assignment, so the old text stays.
  if (clipboardRefuses_) throw vb::Error(521, "Can't open Clipboard");
  clipText_ = text;
}

void HeadlessDriver::ClipboardClear() {
  clipText_.clear();
  clipPicture_ = Picture();
}

void HeadlessDriver::ClipboardSetPicture(const Picture& picture) {
  clipPicture_ = picture;
}

Picture HeadlessDriver::ClipboardGetPicture() {
  return clipPicture_;
}

// Text and picture are stored apart and setting one leaves the other, so both formats can be
// present at once.
bool HeadlessDriver::ClipboardHasFormat(int format) {
  if (format == vbCFText) return !clipText_.empty();
  if (format == vbCFBitmap || format == vbCFDIB) return static_cast<bool>(clipPicture_);
  return false;
}

Extent HeadlessDriver::PrinterPageSize(int orientation) const {
  if (orientation == vbPRORLandscape) return {printerPage_.Height, printerPage_.Width};
  return printerPage_;
}

void HeadlessDriver::PrintDocument(const PrintJob& job) {
  printed_.push_back(job);
  if (pdfFolder_) AddPdfFile(job.DocumentName);
}

bool HeadlessDriver::PrintHtmlPage(const std::string& file, bool promptUser,
                                   const std::string& documentName) {
  std::ifstream in(file, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The content is moved into the record, so the title below is read from there.
  htmlPrints_.push_back({file, promptUser, std::move(content), documentName});
  // A PDF file is named only when the print succeeds, no printer is installed and the user is not
  // prompted.
  if (htmlPrintResult_ && pdfFolder_ && !promptUser)
    AddPdfFile(documentName.empty() ? PageTitle(htmlPrints_.back().Content) : documentName);
  return htmlPrintResult_;
}

void HeadlessDriver::AddPdfFile(std::string_view documentName) {
  const WholeFile::Names names = PdfFileNames(*pdfFolder_, documentName, *this);
  std::string name = names(1);
  // Tries the numbered names from 2 on until one is not yet in the list, so the names in pdfFiles_
  // stay distinct. pdfFolder_ must be set, as both callers check.
  for (int n = 2; std::find(pdfFiles_.begin(), pdfFiles_.end(), name) != pdfFiles_.end(); ++n)
    name = names(n);
  pdfFiles_.push_back(std::move(name));
}

std::vector<std::string> HeadlessDriver::EndPrintRun() {
  std::vector<std::string> run(pdfFiles_.begin() + static_cast<std::ptrdiff_t>(runFrom_),
                               pdfFiles_.end());
  // Moves the start to the end of the list, so a second call without new files returns none.
  runFrom_ = pdfFiles_.size();
  return run;
}

bool HeadlessDriver::ShellOpen(const std::string& target, const std::string& verb) {
  shellCalls_.push_back({target, verb});
  // Long work that shows a file (a workbook at an export's end) has its
  // events while the desktop's opener runs, as under the Qt driver; a
  // cancel then comes too late to take anything back.
  if (BusyWork* work = RunningWork(); work && verb != "print") {
    try {
      // Only vb::Cancelled is swallowed; other exceptions reach the caller.
      work->Step();
    } catch (const vb::Cancelled&) {
    }
  }
  return shellResult_;
}

bool HeadlessDriver::SavePicture(const Picture& picture, const std::string& path) {
  if (!picture) return false;
  const bool png = PicturePathIsPng(path);
  WholeFileStream out(WholeFile::Replacing(path));
  if (!out) throw out.Error("SavePicture");
  // The picture's own file when it is already in the format asked for;
  // otherwise (the headless driver decodes no image) a white image of its
  // size.
  std::ifstream in;
  if (!picture.Path().empty()) in.open(picture.Path(), std::ios::binary);
  char head[8] = {};
  // A source shorter than eight bytes makes the read fail, so it counts as unusable and the white
  // image is written.
  if (in) in.read(head, sizeof head);
  const bool sourcePng = in && std::string_view(head, 8) == std::string_view(kPngSignature, 8);
  const bool sourceBmp = in && head[0] == 'B' && head[1] == 'M';
  if (in && (png ? sourcePng : sourceBmp)) {
    // These eight bytes have already been read from the source, so they are written first and the
    // rest is copied after them.
    out.write(head, sizeof head);
    out << in.rdbuf();
  } else {
    // At least one pixel each way, so that the image written is never empty.
    const int w = std::max(1, picture.WidthPixels()), h = std::max(1, picture.HeightPixels());
    if (png) {
      WriteWhitePng(out, w, h);
    } else {
      WriteWhiteBmp(out, w, h);
    }
  }
  // The path is recorded only after the commit succeeds, so SavedPictures() lists no failed save.
  if (!out.Commit()) throw out.Error("SavePicture");
  savedPictures_.push_back(path);
  return true;
}

// --- Screen ---

void HeadlessDriver::SetScreenSize(int widthTwips, int heightTwips) {
  screenWidth_ = widthTwips;
  screenHeight_ = heightTwips;
}

void HeadlessDriver::SetTwipsPerPixel(int x, int y) {
  // Changes the frame sizes worked out from now on; the screen size is kept in twips and is not
  // rescaled.
  tppX_ = x;
  tppY_ = y;
}

double HeadlessDriver::TextWidth(const Font& font, std::string_view text) const {
  return DefaultTextWidth(font, text);
}

double HeadlessDriver::TextHeight(const Font& font) const {
  return DefaultTextHeight(font);
}

}  // namespace ui
