// The description editor.
#include "history/frmEditTaskDesc.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "history/frmEditHistory.h"
#include "ui/design.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"

// Lets the user retype one description in a modal window and hands the result back to the caller.
// EditTaskDesc clears the shared TaskDescAnswer, fills the text box and shows the window; Save
// stores the text there and unloads, Exit unloads without touching it. The answer is read once the
// modal Show returns.
frmEditTaskDesc::frmEditTaskDesc(core::Program& p) : Form(p.Driver(), "frmEditTaskDesc"), p_(p) {
  SetCaption("Edit Task Description");
  SetBorderStyle(ui::vbFixedSingle);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 6480, 1860);
  ui::Design(Picture6).Border(0).At(0, 0, 6480, 1860);
  ui::Design(Text1).In(Picture6).At(120, 240, 6120, 315);
  Text1.SetMaxLength(255);
  ui::Design(cmdSaveDef)
      .In(Picture6)
      .Caption("&Save")
      .Tip("Save description.")
      .At(3900, 840, 1140, 375);
  ui::Design(cmdExit)
      .In(Picture6)
      .Caption("E&xit")
      .Tip("Exit without saving.")
      .At(5100, 840, 1140, 375);

  Load = [this] {
    core::Guard(p_, [&] {
      frmMain* m = p_.IfLoaded<frmMain>();
      Picture6.SetPicture(m ? m->picFade.GetPicture() : core::ProgramPicture(p_, core::kPicFade));
    });
  };
  Text1.GotFocus = [this] {
    Text1.SetSelStart(0);
    Text1.SetSelLength(vb::Len(vb::Trim(Text1.Text())));
  };
  Text1.KeyPress = [](int& key) {
    // Typed a to z become capitals by their code, so 'a' (97) turns into 'A' (65); a key set to 0
    // drops the keystroke.
    if (key >= 'a' && key <= 'z') key -= 32;
    if (key == '|') key = 0;
  };
  cmdSaveDef.Click = [this] { cmdSaveDef_Click(); };
  cmdExit.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// A blank text is refused: focus returns to the box and the window stays open. The answer is
// stored before the labels and the unload, so a failure there does not lose it.
void frmEditTaskDesc::cmdSaveDef_Click() {
  if (vb::Trim(Text1.Text()).empty()) {
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  const std::string text = vb::Trim(vb::Replace(Text1.Text(), "'", "`"));
  p_.Get<history::TaskDescAnswer>().saved = text;
  if (frmMax* m = p_.IfLoaded<frmMax>(); m && m->Visible())
    core::Guard(p_, [&] { m->Label22.SetCaption(text); });
  if (frmEditHistory* h = p_.IfLoaded<frmEditHistory>(); h && h->Visible())
    core::Guard(p_, [&] { h->Label22.SetCaption(text); });
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace history {

std::optional<std::string> EditTaskDesc(core::Program& p, const std::string& description) {
  TaskDescAnswer& answer = p.Get<TaskDescAnswer>();
  // The answer outlives the window, so without this reset leaving by Exit would return the text of
  // an earlier save.
  answer.saved.reset();
  core::Guard(p, [&] {
    frmEditTaskDesc& f = p.Form<frmEditTaskDesc>();
    f.Text1.SetText(vb::Trim(description));
    f.Show(ui::vbModal);
  });
  return answer.saved;
}

}  // namespace history
