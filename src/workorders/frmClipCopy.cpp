// The clipboard copy of a work order: one table of the twenty-six fields
// (box, caption, title and the control of each source window) drives the
// window's design and the copied text.
#include "workorders/frmClipCopy.h"

#include <functional>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"
#include "workorders/zoom_window.h"

namespace {

using core::Step;

// ClipCopyText tests for Memo alone. Line and Contract share one layout, title and value on the
// same line, and the "YES" or "NO" of a Contract field comes from its two readers in the table.
enum class Kind {
  Line,      // title and value on one line
  Memo,      // title, then the text on its own lines
  Contract,  // "CONTRACTED: YES" or "NO"
};

using PaneValue = std::function<std::string(const frmMain&)>;
using ZoomValue = std::function<std::string(const frmMax&)>;

// The zoom window holds hours and minutes in separate boxes, while the detail pane shows one
// caption, so the two texts are joined here. "2" and "30" give "2 HOURS 30 MINUTES". A blank box
// is not filled in: "" and "30" give " HOURS 30 MINUTES".
std::string HoursMinutes(const ui::TextBox& hours, const ui::TextBox& minutes) {
  return hours.Text() + " HOURS " + minutes.Text() + " MINUTES";
}

// The box is a pointer to member, so the one static table serves whichever window instance is
// passed in, through this->*f.box or f.*field.box. The two readers take the source window by const
// reference and return plain text.
struct Field {
  ui::CheckBox frmClipCopy::*box;
  const char* caption;
  const char* title;
  Kind kind;
  PaneValue pane;
  ZoomValue zoom;
  // The zoom's blank list gives "N/A"; its titled line, when it differs
  // from title + "N/A".
  bool naWhenBlank = false;
  // Used only together with naWhenBlank and when titles are wanted. Null means the line is built
  // as title + "N/A".
  const char* naTitled = nullptr;
};

// The row order is both the order of the copied text and the order of the boxes on the window. It
// does not follow the control numbers: Check26 stands seventh and Check24 fourteenth. InCopyOrder
// returns a fixed array of 26, so adding or removing a row means changing that size too, or the
// array is overrun or left with null pointers.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {&frmClipCopy::Check1, "Work Order Number", "WORK ORDER #: ", Kind::Line,
       [](const frmMain& m) { return m.Label9.Caption(); },
       [](const frmMax& z) { return z.Label9.Caption(); }},
      {&frmClipCopy::Check2, "Due Date", "DUE ON: ", Kind::Line,
       [](const frmMain& m) { return m.Label28.Caption(); },
       [](const frmMax& z) { return z.Label28.Caption(); }},
      {&frmClipCopy::Check3, "Date Generated", "GENERATED ON: ", Kind::Line,
       [](const frmMain& m) { return m.Label23.Caption(); },
       [](const frmMax& z) { return z.Label23.Caption(); }},
      {&frmClipCopy::Check4, "Requestor", "REQUESTED BY: ", Kind::Line,
       [](const frmMain& m) { return m.Label41.Caption(); },
       [](const frmMax& z) { return z.Label41.Caption(); }},
      {&frmClipCopy::Check5, "Requestor's Extension", "EXTENSION: ", Kind::Line,
       [](const frmMain& m) { return m.Label43.Caption(); },
       [](const frmMax& z) { return z.Label43.Caption(); }},
      {&frmClipCopy::Check6, "Date Last Performed", "LAST PERFORMED ON: ", Kind::Line,
       [](const frmMain& m) { return m.Label45.Caption(); },
       [](const frmMax& z) { return z.Label45.Caption(); }},
      {&frmClipCopy::Check26, "Schedule Date", "SCHEDULE DATE: ", Kind::Line,
       [](const frmMain& m) { return m.Label66.Caption(); },
       [](const frmMax& z) { return z.Label50.Caption(); }},
      {&frmClipCopy::Check7, "Description", "DESCRIPTION: ", Kind::Line,
       [](const frmMain& m) { return m.Label22.Caption(); },
       [](const frmMax& z) { return z.Label22.Caption(); }},
      {&frmClipCopy::Check8, "Priority", "PRIORITY: ", Kind::Line,
       [](const frmMain& m) { return vb::Trim(m.Label46.Caption()); },
       [](const frmMax& z) { return z.Combo2.Text(); }},
      {&frmClipCopy::Check9, "Completion Percentage", "COMPLETION %: ", Kind::Line,
       [](const frmMain& m) { return m.Label30.Caption(); },
       [](const frmMax& z) { return z.Label30.Caption(); }},
      {&frmClipCopy::Check10, "Routine Number", "ROUTINE #: ", Kind::Line,
       [](const frmMain& m) { return m.Label16.Caption(); },
       [](const frmMax& z) { return z.Label16.Caption(); }},
      {&frmClipCopy::Check11, "Task Number", "TASK #: ", Kind::Line,
       [](const frmMain& m) { return m.Label24.Caption(); },
       [](const frmMax& z) { return z.Label24.Caption(); }},
      {&frmClipCopy::Check12, "Task Type", "TASK TYPE: ", Kind::Line,
       [](const frmMain& m) { return m.Label35.Caption(); },
       [](const frmMax& z) { return z.Label35.Caption(); }},
      {&frmClipCopy::Check24, "Project", "PROJECT: ", Kind::Line,
       [](const frmMain& m) { return m.Label47.Caption(); },
       [](const frmMax& z) { return z.Combo3.Text(); }, true, "PROJECT: N/A "},
      {&frmClipCopy::Check13, "Type", "TYPE: ", Kind::Line,
       [](const frmMain& m) { return m.Label17.Caption(); },
       [](const frmMax& z) { return z.Label17.Caption(); }},
      {&frmClipCopy::Check14, "Item", "ITEM: ", Kind::Line,
       [](const frmMain& m) { return m.Label26.Caption(); },
       [](const frmMax& z) { return z.Label26.Caption(); }},
      {&frmClipCopy::Check15, "Time Estimate", "TIME ESTIMATED: ", Kind::Line,
       [](const frmMain& m) { return m.Label36.Caption(); },
       [](const frmMax& z) { return HoursMinutes(z.Text12, z.Text13); }},
      {&frmClipCopy::Check16, "Timed Worked", "TIME WORKED: ", Kind::Line,
       [](const frmMain& m) { return m.Label48.Caption(); },
       [](const frmMax& z) { return HoursMinutes(z.Text4, z.Text5); }},
      {&frmClipCopy::Check25, "Downtime", "DOWNTIME: ", Kind::Line,
       [](const frmMain& m) { return m.Label52.Caption(); },
       [](const frmMax& z) { return HoursMinutes(z.Text11, z.Text10); }},
      {&frmClipCopy::Check17, "Class", "CLASS: ", Kind::Line,
       [](const frmMain& m) { return m.Label37.Caption(); },
       [](const frmMax& z) { return z.Combo1.Text(); }, true},
      {&frmClipCopy::Check18, "Assigned To", "ASSIGNED TO: ", Kind::Line,
       [](const frmMain& m) { return m.Label39.Caption(); },
       [](const frmMax& z) { return z.Combo4.Text(); }, true},
      {&frmClipCopy::Check19, "Staff Quantity", "STAFF QUANTITY: ", Kind::Line,
       [](const frmMain& m) { return m.Label38.Caption(); },
       [](const frmMax& z) { return z.Text6.Text(); }},
      {&frmClipCopy::Check20, "Contract Indicator", "CONTRACTED: ", Kind::Contract,
       [](const frmMain& m) { return m.Check2.Value() == ui::vbChecked ? "YES" : "NO"; },
       [](const frmMax& z) { return z.Check2.Value() == ui::vbChecked ? "YES" : "NO"; }},
      {&frmClipCopy::Check21, "Work Instructions", "WORK INSTRUCTIONS: ", Kind::Memo,
       [](const frmMain& m) { return m.Text1.Text(); },
       [](const frmMax& z) { return z.Text1.Text(); }},
      {&frmClipCopy::Check22, "Activity Log History", "ACTIVITY LOG HISTORY:", Kind::Memo,
       [](const frmMain& m) { return m.Text3.Text(); },
       [](const frmMax& z) { return z.Text3.Text(); }},
      {&frmClipCopy::Check23, "Safety Instructions", "SAFETY INSTRUCTIONS: ", Kind::Memo,
       [](const frmMain& m) { return m.Text2.Text(); },
       [](const frmMax& z) { return z.Text2.Text(); }},
  };
  return fields;
}

// Ends each piece of the copied text, the last one included, so a copy with anything in it
// finishes with a line break.
constexpr const char* kCrLf = "\r\n";

}  // namespace

// Builds the layout and connects the buttons. What depends on the program's state, such as the
// pictures and the hidden time estimate, waits for Form_Load.
frmClipCopy::frmClipCopy(core::Program& p) : Form(p.Driver(), "frmClipCopy"), p_(p) {
  core::DesignDialogFrame(*this, "Copy to Clipboard", 6600, 6300);
  // clang-format off
  ui::Design(Picture5).Border(0).At(0, 0, 6600, 900);
  // The outer logo box is a child of the band Picture5 and itself holds Picture3, which is why
  // Form_Load moves Picture2 alone.
  ui::Design(Picture2).In(Picture5).Border(0).At(4400, 90, 1920, 700);
  ui::Design(Picture3).In(Picture2).Border(0).At(0, 0, 1920, 700);
  ui::Design(Label1).In(Picture5).Caption("Select the fields you want to copy:").Clear().Bold()
      .At(180, 540, 4000, 255);
  // clang-format on
  int i = 0;
  // The boxes fill two columns of thirteen, going down first. Row 14 of the table, counted from 0,
  // has column 1 and row 1 and so lands at left 3340, top 1350. The last one, 25, is at top 4980
  // and ends at 5265, just above the buttons at 5460; a 27th field would start a third column
  // beyond the window's width.
  for (const Field& f : Fields()) {
    ui::CheckBox& box = this->*f.box;
    const int column = i / 13, row = i % 13;
    ui::Design(box).Caption(f.caption).At(240 + column * 3100, 1020 + row * 330, 3000, 285);
    ++i;
  }
  // clang-format off
  ui::Design(Command4).Caption("Select All").Tip("Tick all boxes.").At(240, 5460, 1200, 390);
  ui::Design(Command3).Caption("Clear All").Tip("Clear all boxes.").At(1560, 5460, 1200, 390);
  ui::Design(Command1).Caption("Copy").Tip("Copy the selected fields to the clipboard.")
      .At(3960, 5460, 1140, 390);
  ui::Design(Command2).Caption("Close").Tip("Close without copying.").At(5220, 5460, 1140, 390);
  // clang-format on
  Load = [this] { Form_Load(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
}

// Turns the table's member pointers into the addresses of this window's own boxes. They are valid
// as long as the window exists.
std::array<ui::CheckBox*, 26> frmClipCopy::InCopyOrder() {
  std::array<ui::CheckBox*, 26> boxes{};
  for (size_t i = 0; i < Fields().size(); ++i) boxes[i] = &(this->*Fields()[i].box);
  return boxes;
}

void frmClipCopy::Form_Load() {
  Step(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
  // Twelve twips per pixel is a 120 dpi screen (1440 twips to the inch), where the logo box gets a
  // different place.
  if (p_.Driver().TwipsPerPixelX() == 12) Step(p_, [&] { Picture2.Move(4580, 360); });
  Step(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  Step(p_, [&] {
    // A hidden time estimate must not reach the clipboard. Disabling the box stops the user from
    // ticking it, and clearing it matters as well, because ClipCopyText looks at the value and not
    // at whether the box is enabled.
    Check15.SetEnabled(!p_.EstTimeHidden);
    if (p_.EstTimeHidden) Check15.SetValue(ui::vbUnchecked);
  });
}

void frmClipCopy::Command1_Click() {
  ui::Driver& d = p_.Driver();
  // The clipboard is emptied before the question and before any text is built, so its earlier
  // content is lost even if no box is ticked or the new text is refused.
  Step(p_, [&] { d.ClipboardClear(); });
  bool titled = false;
  Step(p_, [&] {
    titled = d.MsgBox("Do you want field titles to accompany the data?",
                      ui::vbYesNo | ui::vbInformation, "Copy to Clipboard") == ui::vbYes;
  });
  // Has to run before the window is unloaded, since it reads the ticks from this window's boxes.
  // If the question above failed, titled is still false and the bare values are copied.
  const std::string text = workorders::ClipCopyText(p_, *this, titled);
  // A clipboard that refuses the text copies nothing: no success to tell.
  bool copied = false;
  Step(p_, [&] {
    d.ClipboardSetText(text);
    copied = true;
  });
  if (copied) {
    Step(p_, [&] {
      d.MsgBox("Information has been copied.", ui::vbOKOnly | ui::vbInformation, "Success");
    });
  }
  // Closes the window whether or not the copy succeeded.
  Step(p_, [&] { ui::Unload(*this); });
}

void frmClipCopy::Command2_Click() {
  Step(p_, [&] { ui::Unload(*this); });
}

void frmClipCopy::Command3_Click() {
  for (ui::CheckBox* box : InCopyOrder()) Step(p_, [&] { box->SetValue(ui::vbUnchecked); });
}

void frmClipCopy::Command4_Click() {
  for (ui::CheckBox* box : InCopyOrder()) {
    // Leaves out the disabled time estimate, which Form_Load cleared. Ticking it from code would
    // put the hidden value into the copy.
    if (box == &Check15 && !Check15.Enabled()) continue;
    Step(p_, [&] { box->SetValue(ui::vbChecked); });
  }
}

namespace workorders {

// Walks the table once and appends a piece for each ticked box. With no box ticked the result is
// an empty string.
std::string ClipCopyText(core::Program& p, frmClipCopy& f, bool titled) {
  // Visibility decides, not loading: a zoom window that is loaded but hidden gives null here, and
  // the detail pane is read instead.
  const frmMax* zoom = p.Visible<frmMax>() ? p.IfLoaded<frmMax>() : nullptr;
  const frmMain& pane = p.Form<frmMain>();
  std::string text;
  for (const Field& field : Fields()) {
    if ((f.*field.box).Value() != ui::vbChecked) continue;
    // A value that cannot be read adds nothing for its field.
    Step(p, [&] {
      // The value is read completely before anything is appended, so a failing reader leaves no
      // lone title in the text.
      std::string value = zoom ? field.zoom(*zoom) : field.pane(pane);
      // "N/A" stands in only for the zoom's blank Project, Class and Assigned To; a blank value
      // from the detail pane is copied as it is. With titles, a blank Class gives "CLASS: N/A".
      if (zoom && field.naWhenBlank && vb::Trim(value).empty()) {
        if (!titled) {
          text += std::string("N/A") + kCrLf;
        } else {
          text +=
              (field.naTitled ? std::string(field.naTitled) : std::string(field.title) + "N/A") +
              kCrLf;
        }
        // Leaves the lambda, not the function: the loop goes on with the next field.
        return;
      }
      if (!titled) {
        text += value + kCrLf;
      } else if (field.kind == Kind::Memo) {
        // The title gets its own line because the text may run over several, so "SAFETY
        // INSTRUCTIONS: " is followed by a line break and then the text.
        text += std::string(field.title) + kCrLf + value + kCrLf;
      } else {
        text += std::string(field.title) + value + kCrLf;
      }
    });
  }
  return text;
}

void ShowClipCopy(core::Program& p) {
  frmClipCopy& f = p.Form<frmClipCopy>();
  Step(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace workorders
