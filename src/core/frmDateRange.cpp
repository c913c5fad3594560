// The date-range picker: the two date boxes, typed into or filled by the
// host calendar behind their buttons, the check of the range, OK and Cancel.
#include "core/frmDateRange.h"

#include <optional>
#include <utility>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

// A hidden value ("MM/DD/YYYY") as the workstation reads dates: unchanged
// month first, else the same date written day first.
std::string AsWorkstationReads(core::Program& p, const std::string& hidden) {
  const std::optional<vb::Date> d = core::StoredDate(hidden);
  if (p.MonthFirst || !d) return vb::Trim(hidden);
  return core::WorkstationDate(p, *d);
}

}  // namespace

frmDateRange::frmDateRange(core::Program& p) : Form(p.Driver(), "frmDateRange"), p_(p) {
  core::DesignDialogFrame(*this, "Select a Date Range", 4200, 2280);
  // The captions stand on the window's fading picture.
  for (ui::Label* l : {&Label1, &Label4}) l->SetBackStyle(0);
  Label1.SetCaption("Starting Date:");
  Label1.Move(120, 180, 1500, 255);
  Text2.Move(1680, 120, 1680, 315);
  Command29.Move(3420, 120, 375, 315);
  Label4.SetCaption("Ending Date:");
  Label4.Move(120, 660, 1500, 255);
  Text1.Move(1680, 600, 1680, 315);
  Command1.Move(3420, 600, 375, 315);
  // Tab goes from one date to the other; F2 in a box opens its calendar.
  for (ui::CommandButton* b : {&Command29, &Command1}) {
    core::PictureButton(p_, *b, "calendar");
    b->SetToolTipText("Click to display Calendar.");
    b->SetTabStop(false);
  }
  Label2.SetVisible(false);
  Label3.SetVisible(false);
  Command3.SetCaption("&OK");
  Command3.SetDefault(true);
  Command3.Move(1500, 1260, 1095, 375);
  Command2.SetCaption("&Cancel");
  Command2.SetCancel(true);
  Command2.Move(2700, 1260, 1095, 375);

  Load = [this] { Form_Load(); };
  Command29.Click = [this] { Command29_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Text2.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command29_Click();
  };
  Text1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command1_Click();
  };
  // Entering a box selects its date, so that a typed date replaces it.
  for (ui::TextBox* box : {&Text2, &Text1}) {
    box->GotFocus = [box] {
      box->SetSelStart(0);
      box->SetSelLength(static_cast<int>(box->Text().size()));
    };
  }
}

void frmDateRange::Form_Load() {
  core::Guard(p_, [&] { SetPicture(core::FadePicture(p_)); });
}

void frmDateRange::SetStart(vb::Date date) {
  Text2.SetText(vb::Format(vb::Variant(date), p_.Flags.DateFmt));
  Label2.SetCaption(vb::Format(vb::Variant(date), "mm/dd/yyyy"));
}

void frmDateRange::SetEnd(vb::Date date) {
  Text1.SetText(vb::Format(vb::Variant(date), p_.Flags.DateFmt));
  Label3.SetCaption(vb::Format(vb::Variant(date), "mm/dd/yyyy"));
}

bool frmDateRange::TakeTyped(ui::TextBox& box, ui::Label& value) {
  const std::string typed = vb::Trim(box.Text());
  if (typed.empty()) return true;
  const std::optional<vb::Date> held = core::StoredDate(value.Caption());
  if (held && typed == vb::Format(vb::Variant(*held), p_.Flags.DateFmt)) return true;
  const std::optional<vb::Date> d = core::ShownDateText(p_, typed);
  if (!d) return false;
  value.SetCaption(vb::Format(vb::Variant(*d), "mm/dd/yyyy"));
  return true;
}

void frmDateRange::PickDate(ui::TextBox& box, ui::Label& value, const char* code) {
  // The calendar opens on a date typed before it.
  core::Guard(p_, [&] { TakeTyped(box, value); });
  core::Retry(p_, core::CalendarFailure(code), [&] {
    const std::string shown = core::StoredDate(value.Caption())
                                  ? AsWorkstationReads(p_, value.Caption())
                                  : core::TodayText(p_);
    const std::string picked = core::OpenHostCalendar(p_, shown, true);
    if (picked.empty()) return;
    const vb::Date d = vb::CDate(vb::Variant(picked));
    box.SetText(vb::Format(vb::Variant(d), p_.Flags.DateFmt));
    value.SetCaption(vb::Format(vb::Variant(d), "mm/dd/yyyy"));
  });
}

void frmDateRange::Command29_Click() {
  PickDate(Text2, Label2, "PV229");
}

void frmDateRange::Command1_Click() {
  PickDate(Text1, Label3, "PV228");
}

void frmDateRange::Command3_Click() {
  if (vb::Trim(Text1.Text()).empty()) {
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  if (vb::Trim(Text2.Text()).empty()) {
    core::Guard(p_, [&] { Text2.SetFocus(); });
    return;
  }
  // What was typed is the answer, or nothing is: a text that is no date
  // keeps the window open on it.
  for (auto [box, value] : {std::pair{&Text2, &Label2}, std::pair{&Text1, &Label3}}) {
    if (TakeTyped(*box, *value)) continue;
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Invalid date entered.", ui::vbOKOnly | ui::vbCritical, "Invalid Date");
    });
    core::Guard(p_, [&] { box->SetFocus(); });
    return;
  }
  // The range is checked before anything is answered, so a refused range
  // leaves the caller's previous answers whole.
  const std::optional<vb::Date> from = core::StoredDate(Label2.Caption());
  const std::optional<vb::Date> to = core::StoredDate(Label3.Caption());
  if (!from || !to || *from > *to) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Ending date must exceed Starting date.", ui::vbOKOnly | ui::vbCritical,
                         "Invalid Range");
    });
    return;
  }
  core::Pickers& a = p_.Get<core::Pickers>();
  a.SelToDate = AsWorkstationReads(p_, Label3.Caption());
  a.SelFromDate = AsWorkstationReads(p_, Label2.Caption());
  a.SelOK = "x";
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmDateRange::Command2_Click() {
  p_.Get<core::Pickers>().SelOK = " ";
  core::Guard(p_, [&] { ui::Unload(*this); });
}
