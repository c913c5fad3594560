// The description dialog of a new attachment.
#include "workorders/frmAttachName.h"

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/frmAttach.h"

frmAttachName::frmAttachName(core::Program& p) : Form(p.Driver(), "frmAttachName"), p_(p) {
  core::DesignDialogFrame(*this, "Attachments", 5400, 1980);
  // clang-format off
  ui::Design(Label1).Caption("Enter a Description for this attachment:").Clear()
      .At(240, 180, 4800, 255);
  ui::Design(Text2).At(240, 480, 4800, 315);
  ui::Design(Command26).Caption("OK").At(2640, 1020, 1140, 390);
  ui::Design(Command2).Caption("Cancel").At(3900, 1020, 1140, 390);
  // clang-format on
  Text2.SetMaxLength(30);
  core::SelectOnFocus(Text2);
  Text2.KeyPress = [](int& key) {
    // Setting the key to 0 discards the character before it reaches the box.
    if (key == '|') key = 0;
  };
  core::OnEnter(Text2, [this] { Command26_Click(); });
  Command26.Click = [this] { Command26_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

// Checks the text step by step and leaves the dialog open, with the focus back in the box, at the
// first refusal. The shared answer is written after the last check, so a refused text never
// reaches the attachment window.
void frmAttachName::Command26_Click() {
  ui::Driver& d = p_.Driver();
  const std::string text = vb::Trim(Text2.Text());
  auto refuse = [&](const char* message, const char* title) {
    core::Guard(p_, [&] { d.MsgBox(message, ui::vbOKOnly | ui::vbCritical, title); });
    core::Guard(p_, [&] { Text2.SetFocus(); });
  };
  if (text.empty()) {
    core::Guard(p_, [&] { Text2.SetFocus(); });
    return;
  }
  // These two bytes are the middle dot in UTF-8.
  if (text.find("\xC2\xB7") != std::string::npos)
    return refuse("Invalid character has been used.", "Invalid Character");
  // The titles in the tree keep the case they were stored with.
  const std::string title = vb::UCase(text);
  // The comparison needs the attachment window; when it is not loaded, the title is accepted
  // without it.
  if (frmAttach* tree = p_.IfLoaded<frmAttach>()) {
    for (const ui::NodePtr& node : tree->TV1.Nodes) {
      if (tree->PartsOf(node).title == title)
        return refuse("This item already exists!", "Duplicate Found");
    }
  }
  // "Pump's plan" is handed over as "PUMP`S PLAN".
  p_.Get<workorders::AttachNameAnswer>().AttachName = vb::Replace(title, "'", "`");
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// The empty answer is what tells the attachment window's Add to stop without adding a node.
void frmAttachName::Command2_Click() {
  p_.Get<workorders::AttachNameAnswer>().AttachName.clear();
  core::Guard(p_, [&] { ui::Unload(*this); });
}
