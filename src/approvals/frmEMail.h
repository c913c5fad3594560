// "E-Mail": one work order, or the page of the print window, sent to a
// contractor or contact, a host account or a typed address, as an HTML
// message or as an attached page with the user's comments, optionally with
// the order's own attachments.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmEMail : public ui::Form {
 public:
  explicit frmEMail(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // logo
  ui::Label Label1{this, "Label1"};
  ui::Label lblMsg{this, "lblMsg"};
  ui::Label lblWO{this, "lblWO"};    // the order's number, "" for a report
  ui::Frame Frame1{this, "Frame1"};  // the recipient kinds
  ui::OptionButton Option3{this, "Option3"};
  ui::ComboBox Combo1{this, "Combo1"};  // contractors and contacts
  ui::OptionButton Option4{this, "Option4"};
  ui::ComboBox Combo2{this, "Combo2"};  // accounts
  ui::OptionButton Option5{this, "Option5"};
  ui::TextBox Text1{this, "Text1"};           // a typed address
  ui::Frame Frame2{this, "Frame2"};           // the message kinds
  ui::OptionButton Option1{this, "Option1"};  // HTML message
  ui::OptionButton Option2{this, "Option2"};  // attached page
  ui::CheckBox chkAttach{this, "chkAttach"};
  ui::Label Label2{this, "Label2"};
  ui::TextBox txtNotes{this, "txtNotes"};
  ui::CommandButton cmdSend{this, "cmdSend"};
  ui::CommandButton cmdClose{this, "cmdClose"};

  void Form_Load();
  void Form_Activate();
  void LoadQivoAccounts();
  void LoadContactAccounts();
  void SetDefault(const std::string& woNum);
  void cmdSend_Click();
  void cmdClose_Click();

 private:
  void ChooseRecipientKind(ui::OptionButton& chosen);
  void ChooseMessageKind(bool html);
  core::Program& p_;
};

namespace approvals {

// The e-mail window of an open work order, shown modally. While the print
// window shows it (MailFromPrint) it sends that window's page instead: no
// work order, no attachments.
void ShowEMail(core::Program& p, const std::string& woNum);

// The separator of an account entry: the address stays out of sight.
std::string AccountSeparator();

}  // namespace approvals
