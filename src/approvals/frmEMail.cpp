// The e-mail window: its lists, the defaults of the manual e-mail settings,
// the assignee preset and the send.
#include "approvals/frmEMail.h"

#include <array>
#include <memory>
#include <optional>
#include <tuple>

#include "approvals/hooks.h"
#include "approvals/mail.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "host/addins.h"
#include "host/automation.h"
#include "jet/database.h"
#include "jet/path.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/printout.h"

namespace {

// The middle dot takes two bytes in UTF-8, which is why AfterDot skips two positions past the
// place found.
constexpr const char* kDot = "\xC2\xB7";
constexpr ui::Color kGrey = 14737632;
constexpr ui::Color kWhite = 16777215;

// The text after the first middle dot, "" when there is none.
std::string AfterDot(const std::string& entry) {
  // Only the dot itself is skipped. In the contact list a blank follows it, so the callers trim
  // the result.
  const size_t at = entry.find(kDot);
  return at == std::string::npos ? std::string() : entry.substr(at + 2);
}

// Puts the print flags back when the printout returns, on every path.
class PrintFlagsKept {
 public:
  // Copies the flags at construction and keeps a reference, so the flags must outlive this object.
  explicit PrintFlagsKept(core::PrintFlags& f) : f_(f), saved_(f) {}
  ~PrintFlagsKept() {
    // Restores only the two flags that cmdSend_Click sets; changes the printout makes to other
    // flags remain.
    f_.PrintAttachments = saved_.PrintAttachments;
    f_.PrintForMail = saved_.PrintForMail;
  }
  // Not copyable, since a second object would write the saved values back at another moment.
  PrintFlagsKept(const PrintFlagsKept&) = delete;
  PrintFlagsKept& operator=(const PrintFlagsKept&) = delete;

 private:
  core::PrintFlags& f_;
  core::PrintFlags saved_;
};

}  // namespace

frmEMail::frmEMail(core::Program& p) : Form(p.Driver(), "frmEMail"), p_(p) {
  SetCaption("E-Mail");
  SetBorderStyle(3);
  SetWidth(7200);
  SetHeight(7400);
  // clang-format off
  d(Picture2).Border(0).At(5400, 120, 1560, 600);
  d(Label1).Caption("You have selected to e-mail the following item:").Clear().At(120, 120, 5000, 255);
  d(lblMsg).Bold().Clear().At(120, 420, 5000, 255);
  // Never shown: it carries the order number from ShowEMail to Form_Activate and cmdSend_Click.
  // Empty means a report.
  d(lblWO).Hidden().At(120, 720, 2000, 255);
  d(Frame1).Caption(" Recipient ").At(120, 780, 6840, 2520);
  d(Option3).In(Frame1).Caption("Send to contractor/contact:").At(120, 240, 6000, 255);
  d(Combo1).In(Frame1).At(360, 540, 6300, 315);
  d(Option4).In(Frame1).Caption("Send to Account:").At(120, 960, 6000, 255);
  d(Combo2).In(Frame1).At(360, 1260, 6300, 315);
  d(Option5).In(Frame1).Caption("Send to someone else: (Enter a valid e-mail address):").At(120, 1680, 6000, 255);
  d(Text1).In(Frame1).At(360, 1980, 6300, 315);
  d(Frame2).Caption(" Format ").At(120, 3420, 6840, 1020);
  d(Option1).In(Frame2).Caption("Send as an HTML e-mail.").At(120, 240, 3000, 255);
  d(Option2).In(Frame2).Caption("Send as an attachment.").At(3360, 240, 3000, 255);
  d(chkAttach).In(Frame2).Caption("Include attachments.").At(120, 600, 3000, 255);
  d(Label2).Caption("Comments:").Clear().At(120, 4560, 2000, 255);
  d(txtNotes).At(120, 4860, 6840, 1500);
  d(cmdSend).Caption("&Send").At(4560, 6480, 1155, 375);
  d(cmdClose).Caption("&Close").At(5805, 6480, 1155, 375);
  // clang-format on
  txtNotes.SetMultiLine(true);
  txtNotes.SetScrollBars(ui::vbVertical);

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Option1.Click = [this] { ChooseMessageKind(true); };
  Option2.Click = [this] { ChooseMessageKind(false); };
  Option3.Click = [this] { ChooseRecipientKind(Option3); };
  Option4.Click = [this] { ChooseRecipientKind(Option4); };
  Option5.Click = [this] { ChooseRecipientKind(Option5); };
  cmdSend.Click = [this] { cmdSend_Click(); };
  cmdClose.Click = [this] { cmdClose_Click(); };
}

void frmEMail::Form_Load() {
  core::Guard(p_, [&] {
    if (p_.Driver().TwipsPerPixelX() == 12) Picture2.Move(Width() - 190 - Picture2.Width(), 360);
  });
  LoadQivoAccounts();
  LoadContactAccounts();
  const core::Settings& s = p_.Get<core::Settings>();
  core::Guard(p_, [&] { (s.MailDefHTML ? Option1 : Option2).SetValue(true); });
  core::Guard(p_, [&] { chkAttach.SetValue(s.MailDefAttach ? 1 : 0); });
  // The account setting wins over the free address; with neither set, the contractor list is the
  // default.
  core::Guard(p_, [&] {
    (s.MailDefAccount ? Option4 : s.MailDefFree ? Option5 : Option3).SetValue(true);
  });
  // Ties each "off" setting to its option and its entry field, so that one loop can disable both
  // together.
  const std::array<std::tuple<bool, ui::OptionButton*, ui::Control*>, 3> kinds{
      {{s.MailSuppOff, &Option3, &Combo1},
       {s.MailAcctOff, &Option4, &Combo2},
       {s.MailFreeOff, &Option5, &Text1}}};
  for (const auto& [off, option, field] : kinds) {
    if (!off) continue;
    core::Guard(p_, [&] {
      option->SetEnabled(false);
      field->SetEnabled(false);
    });
  }
  // Runs after the defaults, which may have picked a kind that is switched off. With
  // MailDefAccount and MailAcctOff both set, Option4 is chosen, disabled and then cleared here,
  // and nothing is selected until the user picks another kind.
  for (const auto& [off, option, field] : kinds) {
    if (!option->Enabled()) core::Guard(p_, [&] { option->SetValue(false); });
  }
}

void frmEMail::Form_Activate() {
  // ShowEMail fills lblWO before showing the window, so the order number is there by now. A
  // disabled account list gets no preset.
  if (Combo2.Enabled()) SetDefault(lblWO.Caption());
}

// The comments become the message body only when the page goes as an attachment. For an HTML
// e-mail the page is the body, so the box is greyed out.
void frmEMail::ChooseMessageKind(bool html) {
  txtNotes.SetEnabled(!html);
  txtNotes.SetBackColor(html ? kGrey : kWhite);
}

void frmEMail::ChooseRecipientKind(ui::OptionButton& chosen) {
  Combo1.SetEnabled(&chosen == &Option3);
  Combo2.SetEnabled(&chosen == &Option4);
  Text1.SetEnabled(&chosen == &Option5);
}

void frmEMail::LoadQivoAccounts() {
  jet::Database db;
  // The database is declared outside the guarded step so that a failed opening can be noticed, and
  // the list simply stays empty.
  core::Guard(p_, [&] { db = p_.OpenFile(p_.Paths.UserDbFolder, core::kUserDb); });
  if (!db.IsOpen()) return;
  jet::Recordset rs;
  core::Guard(p_, [&] {
    // Without a site folder every employee with an address is offered. Otherwise the usites join
    // keeps those of the current site and leaves out role -1.
    if (vb::Trim(p_.Paths.SiteFolder).empty()) {
      rs = db.OpenRecordset("SELECT EmpName, EMail from EMPS where EMail <> ''");
    } else {
      rs = db.OpenRecordset(
          "SELECT emps.EmpName, emps.EMail from EMPS, usites where emps.empno = usites.empno "
          "and usites.siteid = ? and usites.role<>-1 and emps.EMail <> ''",
          {p_.CurSiteID});
    }
  });
  if (!rs.IsOpen()) return;
  // Each row is guarded by itself and MoveNext stands outside the guard, so one unreadable row
  // neither ends nor stalls the loop.
  for (; !rs.Eof(); rs.MoveNext()) {
    core::Guard(p_, [&] {
      Combo2.AddItem(vb::Trim(core::FieldText(rs.Value(0))) + approvals::AccountSeparator() +
                     vb::Trim(core::FieldText(rs.Value(1))));
    });
  }
}

void frmEMail::LoadContactAccounts() {
  if (vb::Trim(p_.ContactDLOC).empty()) return;
  jet::Database db;
  core::Guard(p_, [&] { db = p_.OpenFile(p_.ContactDLOC, core::kContactDb); });
  if (!db.IsOpen()) return;
  // The entries read as company, dot, address, then a bracketed note. cmdSend_Click relies on that
  // form: it takes what follows the dot up to the next blank.
  const std::string dot = std::string(" ") + kDot + " ";
  core::Guard(p_, [&] {
    jet::Recordset rs =
        db.OpenRecordset("Select Company_Name, EMail from Listing where EMail <> ''");
    for (; !rs.Eof(); rs.MoveNext()) {
      Combo1.AddItem(vb::Trim(core::FieldText(rs.Value(0))) + dot +
                     vb::Trim(core::FieldText(rs.Value(1))) + " (*)");
    }
  });
  // Guarded apart from the first query, so the companies stay listed when the contact persons
  // cannot be read.
  core::Guard(p_, [&] {
    jet::Recordset rs = db.OpenRecordset(
        "select v.company_name, m.[e-mail], m.Name, m.Title from listing v inner join matrix_q m "
        "on m.vnum = v.vendor_number where m.[e-mail] <> ''");
    for (; !rs.Eof(); rs.MoveNext()) {
      Combo1.AddItem(vb::Trim(core::FieldText(rs.Value(0))) + dot +
                     vb::Trim(core::FieldText(rs.Value(1))) + " (" +
                     vb::Trim(core::FieldText(rs.Value(2))) + " - " +
                     vb::Trim(core::FieldText(rs.Value(3))) + ")");
    }
  });
}

// Presets the account list with the order's assignee in two lookups: the name from the order, then
// the address from the employees. An unknown order or a blank assignee leaves the list alone.
void frmEMail::SetDefault(const std::string& woNum) {
  if (woNum.empty()) return;
  std::string assignee;
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select AssignTo from OpenWO where WONum = ?", {woNum});
    if (!rs.Eof()) assignee = vb::UCase(vb::Trim(core::FieldText(rs.Value(0))));
  });
  if (assignee.empty()) return;
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenFile(p_.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = db.OpenRecordset("SELECT eMail from EMPS where EmpName = ?", {assignee});
    // The assignee need not be in the employee table; then nothing is preset.
    if (rs.Eof()) return;
    Combo2.SetText(assignee + approvals::AccountSeparator() +
                   vb::Trim(core::FieldText(rs.Value(0))));
  });
}

void frmEMail::cmdSend_Click() {
  ui::Driver& d = p_.Driver();
  const core::Settings& s = p_.Get<core::Settings>();
  // The switch may have been turned off since the window opened.
  if (s.MailOff) {
    d.MsgBox(
        "Your administrator has disabled e-mail capabilities. Please contact your administrator "
        "for assistance.",
        ui::vbOKOnly | ui::vbExclamation, "Disabled Feature");
    return;
  }
  ui::OptionButton* chosen = nullptr;
  for (ui::OptionButton* o : {&Option3, &Option4, &Option5}) {
    // An option counts only when it is both enabled and selected, so a kind that was switched off
    // cannot be used.
    if (o->Enabled() && o->Value()) chosen = o;
  }
  if (!chosen) {
    d.MsgBox("No available selections for sending e-mail(s). Please contact your administrator.",
             ui::vbOKOnly | ui::vbCritical, "Invalid Configuration");
    return;
  }
  ui::Control& field = chosen == &Option3   ? static_cast<ui::Control&>(Combo1)
                       : chosen == &Option4 ? static_cast<ui::Control&>(Combo2)
                                            : static_cast<ui::Control&>(Text1);
  const std::string text = vb::Trim(chosen == &Option3   ? Combo1.Text()
                                    : chosen == &Option4 ? Combo2.Text()
                                                         : Text1.Text());
  if (text.empty()) {
    core::Guard(p_, [&] { field.SetFocus(); });
    return;
  }
  // Only a typed address is tested, and only for an "@".
  if (chosen == &Option5 && text.find('@') == std::string::npos) {
    d.MsgBox(
        "System cannot send e-mail because it doesn't appear a valid e-mail address has been "
        "entered.",
        ui::vbOKOnly | ui::vbCritical, "Invalid Address");
    core::Guard(p_, [&] {
      Text1.SetFocus();
      Text1.SetSelStart(0);
      Text1.SetSelLength(static_cast<int>(Text1.Text().size()));
    });
    return;
  }
  // "No" is the default button, so pressing Enter by habit sends nothing.
  if (d.MsgBox("Are you sure you want to send this item via e-mail?",
               ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, "Confirmation") != ui::vbYes) {
    return;
  }

  const std::string woNum = vb::UCase(vb::Trim(lblWO.Caption()));
  std::array<std::string, 5> attachments{};
  if (chkAttach.Value() == 1) {
    core::Guard(p_, [&] {
      jet::Database db = p_.OpenData(core::kQTasks);
      jet::Recordset rs =
          db.OpenRecordset("Select attachPath from WOAttach where WONum = ?", {woNum});
      // The first five rows decide; a file that is gone leaves its slot
      // empty rather than stop the whole message.
      for (size_t i = 0; i < attachments.size() && !rs.Eof(); ++i, rs.MoveNext()) {
        const std::string stored = vb::Trim(core::FieldText(rs.Value(0)));
        // An empty path uses up its slot as well, because the loop still raises the index.
        if (stored.empty()) continue;
        if (std::optional<std::string> file = jet::FindPath(stored)) {
          attachments[i] = *file;
        } else {
          core::WriteHostLog(p_, "ERROR: PV413 : File Error - attachment not found: " + stored);
        }
      }
    });
  }

  // Shared by the early exit after a failed printout and by the normal end, so the pointer is
  // reset on both.
  const auto pointersBack = [&] {
    core::Guard(p_, [&] {
      if (frmMain* main = p_.IfLoaded<frmMain>()) main->SetMousePointer(ui::vbDefault);
      d.SetScreenMousePointer(ui::vbDefault);
    });
  };
  core::PrintFlags& flags = p_.Get<core::PrintFlags>();
  // When the mail comes from a print, the page file is already there. Otherwise the order is
  // printed now, with the flags changed only for the length of this block.
  if (!flags.MailFromPrint) {
    PrintFlagsKept kept(flags);
    flags.PrintAttachments = true;
    flags.PrintForMail = true;
    // Stays false when PrintWO throws inside the guard, so an exception counts as a failed
    // printout.
    bool written = false;
    core::Guard(p_, [&] { written = workorders::PrintWO(p_, vb::Trim(lblWO.Caption()), 0); });
    // The user has been told why; the page file still holds whatever was
    // printed before, which must not go out as this order.
    if (!written) {
      pointersBack();
      return;
    }
  }
  d.DoEvents();

  const std::string page = core::JoinPath(p_.AppFolder, "tbltmp.htm");
  approvals::MailItem m;
  const bool report = woNum.empty() || p_.Get<approvals::EMailHooks>().reportsVisible();
  m.subject = report ? "Palveron Report" : "Work Order #" + woNum;
  m.itemRef = m.subject;
  if (chosen == &Option5) {
    m.recipientAddr = text;
  } else if (chosen == &Option4) {
    m.recipientAddr = vb::Trim(AfterDot(Combo2.Text()));
  } else {
    // Cuts the bracketed note off: the address ends at the first blank. If there is no blank, the
    // whole text is kept.
    const std::string after = vb::Trim(AfterDot(Combo1.Text()));
    m.recipientAddr = vb::LCase(after.substr(0, after.find(' ')));
  }
  m.recipientName = m.recipientAddr;
  if (Option1.Value()) {
    m.body = page;
    m.bodyKind = 1;
    m.attachments = attachments;
  } else {
    m.body = txtNotes.Text();
    m.bodyKind = 0;
    // The page takes the first of the five places, which leaves room for the first four
    // attachments.
    m.attachments = {page, attachments[0], attachments[1], attachments[2], attachments[3]};
  }

  std::string answer;
  try {
    std::unique_ptr<host::MailAddin> addin =
        p_.Automation().CreateObjectAs<host::MailAddin>(host::kMailProgId);
    answer = approvals::SendLongMail(p_, *addin, m);
  } catch (...) {
    p_.RecordError();
    answer = p_.LastErrText;
  }
  core::Guard(p_, [&] {
    if (approvals::MailWentOut(answer)) {
      d.MsgBox("E-Mail has been sent successfully.", ui::vbOKOnly | ui::vbInformation, "Success");
    } else {
      approvals::ShowNotSent(p_, answer);
    }
  });

  pointersBack();
  d.DoEvents();
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmEMail::cmdClose_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace approvals {

std::string AccountSeparator() {
  // Filling the account list and presetting it both use this, so the two texts agree; the dot
  // marks where AfterDot finds the address.
  return vb::Space(183) + kDot;
}

void ShowEMail(core::Program& p, const std::string& woNum) {
  frmEMail& f = p.Form<frmEMail>();
  // A report has no order to take attachments from, so the box is cleared and locked. lblWO is not
  // set, which makes cmdSend_Click use the report subject and Form_Activate preset no assignee.
  if (p.Get<core::PrintFlags>().MailFromPrint) {
    f.lblMsg.SetCaption("REPORT");
    f.chkAttach.SetValue(0);
    f.chkAttach.SetEnabled(false);
  } else {
    f.lblMsg.SetCaption("Work Order # " + woNum);
    f.lblWO.SetCaption(vb::UCase(vb::Trim(woNum)));
  }
  f.Show(ui::vbModal);
}

}  // namespace approvals
