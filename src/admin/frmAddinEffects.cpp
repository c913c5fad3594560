// The add-in connectivity window: one frame per sibling add-in.
#include "admin/frmAddinEffects.h"

#include <string>

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/startup.h"
#include "ui/design.h"
#include "vb/strings.h"

namespace {

// One add-in's frame: its caption, its folder, its controls and sentences.
struct Link {
  const char* caption;
  // The member of Program that holds this add-in's folder; when it is blank the add-in counts as
  // not detected.
  std::string core::Program::*folder;
  // Member pointers let one constant table serve any instance of the window; they are applied with
  // this->* when the frames are built and filled.
  ui::CheckBox frmAddinEffects::*check;
  ui::Label frmAddinEffects::*status;
  ui::Label frmAddinEffects::*text;
  const char* absent;
  // May be null; ShowLinks then picks the sentence by whether InvResvDLOC is set.
  const char* present;
};

constexpr const char* kInventoryActive =
    "The Tarvence Add-In has been detected and provides information to this add-in. Part "
    "consumption routines are ACTIVE.";
constexpr const char* kInventoryInactive =
    "The Tarvence Add-In has been detected and provides information to this add-in. Part "
    "consumption routines are INACTIVE due to incompatible version.";

// The position in this table picks the frame: the constructor pairs row i with Frame1 to Frame5,
// so rows and frames must stay equal in number. The control numbers follow no such order (the
// first row uses Check8), so take them from the row.
const Link kLinks[] = {
    {" Dastrel Add-In ", &core::Program::ContactDLOC, &frmAddinEffects::Check8,
     &frmAddinEffects::Label4, &frmAddinEffects::Label1,
     "The Dastrel Add-In was not detected. Manufacturer information will not be available.",
     "The Dastrel Add-In has been detected and provides information to this add-in."},
    {" Quenmar Add-In ", &core::Program::EquipDLOC, &frmAddinEffects::Check1,
     &frmAddinEffects::Label3, &frmAddinEffects::Label2,
     "The Quenmar Add-In was not detected. Equipment information will not be available.",
     "The Quenmar Add-In has been detected and provides information to this add-in."},
    {" Olmbery Add-In ", &core::Program::PurchDLOC, &frmAddinEffects::Check3,
     &frmAddinEffects::Label7, &frmAddinEffects::Label8,
     "The Olmbery Add-In was not detected. Purchasing information will not be available.",
     "The Olmbery Add-In has been detected and provides information to this add-in."},
    {" Tarvence Add-In", &core::Program::InvDLOC, &frmAddinEffects::Check2,
     &frmAddinEffects::Label6, &frmAddinEffects::Label5,
     "The Tarvence Add-In was not detected. Inventory information will not be available.", nullptr},
    {" Brisolt Add-In ", &core::Program::MailDLOC, &frmAddinEffects::Check4,
     &frmAddinEffects::Label9, &frmAddinEffects::Label10,
     "The Brisolt Add-In was not detected. E-Mail functionality has been disabled.",
     "The Brisolt Add-In has been detected. E-Mail functionality has been enabled."},
};

}  // namespace

frmAddinEffects::frmAddinEffects(core::Program& p) : Form(p.Driver(), "frmAddinEffects"), p_(p) {
  core::DesignDialogFrame(*this, "Add-In Connectivity", 7800, 7500);
  ui::Frame* frames[] = {&Frame1, &Frame2, &Frame3, &Frame4, &Frame5};
  // Frames are 1140 high and start every 1200, at 840, 2040, 3240, 4440 and 5640, so the last ends
  // at 6780. Another row would need a taller window as well as another frame.
  int top = 840;
  for (int i = 0; i < 5; ++i) {
    const Link& l = kLinks[i];
    // clang-format off
    ui::Design(*frames[i]).Caption(l.caption).At(120, top, 7440, 1140);
    ui::Design(this->*l.check).In(*frames[i]).At(120, 300, 255, 255);
    // This caption stands until ShowLinks replaces it.
    ui::Design(this->*l.status).In(*frames[i]).Caption("UNDETERMINED").Bold().At(480, 300, 6840, 255);
    ui::Design(this->*l.text).In(*frames[i]).Wrap().At(480, 600, 6840, 480);
    // clang-format on
    top += 1200;
  }
  ui::Design(Picture1).Border(0).At(120, 120, 2160, 600);
  ui::Design(Command2).Caption("Close").At(6360, 240, 1200, 390);
  Load = [this] { core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); }); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// Reads only the folders stored in Program and searches for nothing itself, so the detection has
// to run before it.
void frmAddinEffects::ShowLinks() {
  for (const Link& l : kLinks) {
    const bool linked = !vb::Trim(p_.*l.folder).empty();
    (this->*l.check).SetValue(linked ? ui::vbChecked : ui::vbUnchecked);
    (this->*l.status)
        .SetCaption(linked ? "S U C C E S S F U L   L I N K !" : "N O  L I N K  A V A I L A B L E");
    const char* present = l.present;
    // Reached by the Tarvence row alone: an empty InvResvDLOC gives the INACTIVE sentence even
    // though the link itself succeeded. Without a link the absent sentence is used whatever was
    // picked here.
    if (!present) present = p_.InvResvDLOC.empty() ? kInventoryInactive : kInventoryActive;
    (this->*l.text).SetCaption(linked ? present : l.absent);
  }
}

namespace admin {

// The order is needed: detection renews the folders, ShowLinks turns them into captions, and the
// modal Show comes last because it does not return until the window closes.
void ShowAddinEffects(core::Program& p) {
  core::Guard(p, [&] { core::DetectAddIns(p); });
  frmAddinEffects& f = p.Form<frmAddinEffects>();
  f.ShowLinks();
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture1); });
  f.Show(ui::vbModal);
}

}  // namespace admin
