// The driver's calls as the program makes them.
#include "ui/driver.h"

#include <algorithm>

#include "ui/busy.h"
#include "ui/form.h"
#include "ui/window_commands.h"

namespace ui {

// Wraps the driver's virtual calls with what every driver shares. MsgBox and InputBox fill in an
// empty title and hold a Question while the box stands, which pauses the long work running and
// resumes it afterwards. The remaining methods are default answers a driver may override;
// PlaceOnScreen works its answer out from the model alone.
int EscapeAnswer(int buttons) {
  switch (buttons & 7) {
    case vbOKOnly:
      return vbOK;
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
      return vbCancel;
    case vbYesNo:
      // The Cancel mark is tested first, so it wins when a box carries both marks.
      if (buttons & kMsgBoxEscapeCancel) return vbCancel;
      return (buttons & kMsgBoxEscapeNo) ? vbNo : 0;
    default:
      return 0;
  }
}

// The work is remembered here, so the destructor resumes the very one that was paused; with none
// running both do nothing.
Driver::Question::Question(Driver& driver) : work_(driver.busy_) {
  if (work_) work_->Pause();
}

Driver::Question::~Question() {
  if (work_) work_->Resume();
}

int Driver::MsgBox(std::string_view prompt, int buttons, std::string_view title) {
  Question question(*this);
  return ShowMsgBox(std::string(prompt), buttons, title.empty() ? appTitle_ : std::string(title));
}

bool Driver::PrintHtml(const std::string& file, bool promptUser, std::string_view documentName) {
  return PrintHtmlPage(file, promptUser, std::string(documentName));
}

std::string Driver::InputBox(std::string_view prompt, std::string_view title,
                             std::string_view defaultText, int x, int y) {
  Form::WatchOpener(*this, nullptr);
  Question question(*this);
  return ShowInputBox(std::string(prompt), title.empty() ? appTitle_ : std::string(title),
                      std::string(defaultText), x, y);
}

std::vector<std::string> Driver::ValueAxisLabels(const Control&, int) const {
  return {};
}

double Driver::CaptionTop(const Control&) const {
  return 0;
}

// The model's own answer: the form's place with its frame, and each
// holder cutting off what reaches past its inside.
std::optional<ScreenPlace> Driver::PlaceOnScreen(const Control& control) const {
  const Form* form = control.Parent();
  if (!form || form->IsUnloaded() || !form->Visible() || !control.EffectivelyVisible())
    return std::nullopt;
  const int px = std::max(1, TwipsPerPixelX());
  const Extent frame = FormFrameSize(*form);
  // Half the frame's width is taken as the border on one side. A frame of 120 by 500 gives 60, and
  // the client area then starts 500 - 60 = 440 below the form's top.
  const int side = frame.Width / 2;
  int left = control.Left(), top = control.Top();
  int right = left + control.Width(), bottom = top + control.Height();
  int seenLeft = left, seenTop = top, seenRight = right, seenBottom = bottom;
  // Walks outwards, with a null holder standing for the form. The coordinates are relative to the
  // current holder's inside, so clipping must come before the shift to the next one. A control at
  // 900 to 1300 in a holder 1000 wide at 200, with no inner offset, is seen to 1000, then becomes
  // 1100 to 1500, seen to 1200.
  for (const Control* h = control.Container();; h = h->Container()) {
    const int inner = h ? InnerOffset(*h) : 0;
    const int width = h ? h->Width() - 2 * inner : form->Width() - frame.Width;
    const int height = h ? h->Height() - 2 * inner : form->Height() - frame.Height;
    seenLeft = std::max(seenLeft, 0);
    seenTop = std::max(seenTop, 0);
    seenRight = std::min(seenRight, width);
    seenBottom = std::min(seenBottom, height);
    const int x = h ? h->Left() + inner : form->Left() + side;
    const int y = h ? h->Top() + inner : form->Top() + frame.Height - side;
    for (int* v : {&left, &right, &seenLeft, &seenRight}) *v += x;
    for (int* v : {&top, &bottom, &seenTop, &seenBottom}) *v += y;
    if (!h) break;
  }
  const auto pixels = [px](int l, int t, int r, int b) {
    // Right and bottom round up so a partly covered pixel counts: at 15 twips a pixel, 100 to 200
    // becomes 6 to 14.
    return PixelBox{l / px, t / px, (r + px - 1) / px, (b + px - 1) / px};
  };
  ScreenPlace place;
  place.whole = pixels(left, top, right, bottom);
  place.seen = seenRight > seenLeft && seenBottom > seenTop
                   ? pixels(seenLeft, seenTop, seenRight, seenBottom)
                   : PixelBox{place.whole.left, place.whole.top, place.whole.left, place.whole.top};
  return place;
}

}  // namespace ui
