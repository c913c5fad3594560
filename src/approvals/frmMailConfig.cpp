// The manual e-mail settings: loaded from the shared flags, saved into
// eKeys in one transaction.
#include "approvals/frmMailConfig.h"

#include <vector>

#include "approvals/admin_saves.h"
#include "core/failure.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"

namespace {

// The boxes that mirror one flag each, in the order the save writes them.
struct Box {
  // A pointer to member rather than to a control, so the table can be built at compile time;
  // this->*b.box picks the box of the window at hand.
  ui::CheckBox frmMailConfig::*box;
  const char* key;
  // Bound the same way with s.*b.flag on the shared settings, so one row ties box, stored key and
  // flag together for both load and save.
  bool core::Settings::*flag;
};
// A ticked DISABL box sets its flag to true, so the first four rows switch something off, while
// ALLOWREGML and ALLOWROML switch something on. Besides its control and layout, a further plain
// box needs only a row here to be loaded and saved.
constexpr Box kOptions[] = {
    {&frmMailConfig::Check1, "DISABLML", &core::Settings::MailOff},
    {&frmMailConfig::Check2, "DISABLEMLSUPP", &core::Settings::MailSuppOff},
    {&frmMailConfig::Check3, "DISABLEMLACCT", &core::Settings::MailAcctOff},
    {&frmMailConfig::Check4, "DISABLEMLFREE", &core::Settings::MailFreeOff},
    {&frmMailConfig::Check7, "ALLOWREGML", &core::Settings::MailRegular},
    {&frmMailConfig::Check8, "ALLOWROML", &core::Settings::MailReadOnly},
};
// Kept apart from kOptions because the save writes the two recipient keys between the tables.
constexpr Box kDefaults[] = {
    {&frmMailConfig::Check5, "MLDEFHTML", &core::Settings::MailDefHTML},
    {&frmMailConfig::Check6, "MLDEFATTACH", &core::Settings::MailDefAttach},
};

}  // namespace

frmMailConfig::frmMailConfig(core::Program& p) : Form(p.Driver(), "frmMailConfig"), p_(p) {
  SetCaption("Manual E-Mail Parameters");
  SetBorderStyle(3);
  SetWidth(6600);
  SetHeight(6200);
  // clang-format off
  d(Picture1).Border(0).At(4920, 120, 1500, 600);
  // Picture11 and Picture4 are hidden holders; frmMailNotify::Command1_Click fills them before it
  // shows this window.
  d(Picture11).Border(0).Hidden().At(0, 0, 600, 600);
  d(Picture4).Border(0).Hidden().At(0, 0, 600, 600);
  d(lblNote).Caption("These parameters only apply when sending e-mails manually and do not impact notifications sent automatically.").Clear().Wrap().At(120, 120, 4700, 600);
  d(Frame1).Caption(" Options ").At(120, 780, 6300, 2100);
  d(Check1).In(Frame1).Caption("Disable e-mail capabilities.").At(120, 240, 6000, 255);
  d(Check2).In(Frame1).Caption("Disable supplier/contact dropdown when sending e-mail.").At(120, 540, 6000, 255);
  d(Check3).In(Frame1).Caption("Disable account dropdown when sending e-mail.").At(120, 840, 6000, 255);
  d(Check4).In(Frame1).Caption("Disable free-form address field when sending e-mail.").At(120, 1140, 6000, 255);
  d(Check7).In(Frame1).Caption("Allow regular accounts to use e-mail capabilities.").At(120, 1440, 6000, 255);
  d(Check8).In(Frame1).Caption("Allow read-only accounts to use e-mail capabilities.").At(120, 1740, 6000, 255);
  d(Frame2).Caption(" Defaults ").At(120, 3000, 6300, 1980);
  d(Option1).In(Frame2).Caption("Default to User Account.").At(120, 240, 6000, 255);
  d(Option2).In(Frame2).Caption("Default to free-form address field.").At(120, 540, 6000, 255);
  d(Option3).In(Frame2).Caption("Default to Supplier / Contract.").At(120, 840, 6000, 255);
  d(Check5).In(Frame2).Caption("Default to HTML messages.").At(120, 1260, 6000, 255);
  d(Check6).In(Frame2).Caption("Default to include attachments.").At(120, 1560, 6000, 255);
  d(cmdSave).Caption("&Save").At(4020, 5160, 1155, 375);
  d(cmdClose).Caption("&Close").At(5265, 5160, 1155, 375);
  // clang-format on

  Load = [this] { Form_Load(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdClose.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmMailConfig::Form_Load() {
  core::Guard(p_, [&] {
    // At 12 twips a pixel, 120 dots an inch, the picture is placed anew: with the sizes set above,
    // its left edge is 6600 - 190 - 1500 = 4910. The return leaves only this lambda, so the boxes
    // below are filled at other resolutions too.
    if (p_.Driver().TwipsPerPixelX() != 12) return;
    Picture1.Move(Width() - 190 - Picture1.Width(), 360);
    lblNote.SetFontSize(8);
  });
  const core::Settings& s = p_.Get<core::Settings>();
  for (const Box& b : kOptions) (this->*b.box).SetValue(s.*b.flag ? 1 : 0);
  for (const Box& b : kDefaults) (this->*b.box).SetValue(s.*b.flag ? 1 : 0);
  (s.MailDefAccount ? Option1 : s.MailDefFree ? Option2 : Option3).SetValue(true);
}

void frmMailConfig::cmdSave_Click() {
  static constexpr core::Failure kFail{"PV335", "Update Failed", "Could not update database."};
  // Rights are checked at the click; a refusal ends the save with nothing written and the window
  // still open.
  if (!approvals::AdministratorAtTheAction(p_)) return;
  // Collected before the transaction, so a repeated attempt writes the same ten pairs.
  std::vector<approvals::KeyValue> values;
  for (const Box& b : kOptions)
    values.push_back({b.key, approvals::OnOff((this->*b.box).Value() == 1)});
  // Three choices fit in two keys: Option1 gives on and off, Option2 off and on, Option3 off and
  // off, which Form_Load reads back as the case where neither flag is set.
  values.push_back({"MLDEFACCOUNT", approvals::OnOff(Option1.Value())});
  values.push_back({"MLDEFFREE", approvals::OnOff(Option2.Value())});
  for (const Box& b : kDefaults)
    values.push_back({b.key, approvals::OnOff((this->*b.box).Value() == 1)});
  const bool saved = core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQMParm);
    db.BeginTrans();
    approvals::UpdateKeys(p_, db, values);
    db.CommitTrans();
  });
  // The shared flags below follow only a committed save; after a failure they keep their values
  // and the window stays open for another try.
  if (!saved) return;
  core::Settings& s = p_.Get<core::Settings>();
  for (const Box& b : kOptions) s.*b.flag = (this->*b.box).Value() == 1;
  s.MailDefAccount = Option1.Value();
  s.MailDefFree = Option2.Value();
  for (const Box& b : kDefaults) s.*b.flag = (this->*b.box).Value() == 1;
  p_.Driver().MsgBox("Notification parameters have been updated successfully.",
                     ui::vbOKOnly | ui::vbInformation, "Success");
  core::WriteHostLog(p_, "Updated manual notification parameters.");
  core::Guard(p_, [&] { ui::Unload(*this); });
}
