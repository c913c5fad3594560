/*
 * Lays out a small fixed-size window with a caption above a progress bar; the constructor only
 * places them and sets no progress.
 */
#include "workorders/frmSplashAttach.h"

#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"

frmSplashAttach::frmSplashAttach(core::Program& p) : Form(p.Driver(), "frmSplashAttach") {
  core::DesignDialogFrame(*this, "Printing Attachments", 4800, 1320);
  ui::Design(Label1).Caption("Printing Attachments...").Clear().At(240, 180, 4320, 255);
  ui::Design(PB1).At(240, 540, 4320, 315);
}
