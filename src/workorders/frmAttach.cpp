// The attachment window: its design, the tree filled from the arrays, adding,
// removing and opening attachments, and OK writing the tree back.
#include "workorders/frmAttach.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/frmAttachName.h"

namespace {

// The longest path a row can hold (WOAttach.AttachPath).
constexpr long kMaxPath = 255;
// FillTree takes a code as a picture up to this count, so a new icon needs both an entry in kIcons
// and a higher number here.
constexpr int kIconCodes = 8;

// The image list's pictures, by icon code 1 to 8: icons the driver draws.
constexpr const char* kIcons[kIconCodes] = {"program", "picture", "database", "text",
                                            "file",    "pdf",     "excel",    "word"};

}  // namespace

namespace workorders {

// The arrays must hold the right attachments before this call, because FillTree copies them into
// the tree before the window is shown. The modal Show returns once the window is closed, so a
// caller can read the arrays straight afterwards.
void ShowAttach(core::Program& p, const AttachOpening& opening) {
  frmAttach& f = p.Form<frmAttach>();
  f.saveOrder = opening.saveOrder;
  f.FillTree();
  core::Guard(p, [&] {
    for (ui::CommandButton* b : {&f.Command10, &f.Command8, &f.Command1}) {
      // Hidden buttons are also disabled by the next line, since Enabled is the one value that
      // enables them. Close is left out of the list and stays usable in every mode.
      if (opening.editing == AttachEditing::Hidden) b->SetVisible(false);
      b->SetEnabled(opening.editing == AttachEditing::Enabled);
    }
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture1); });
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

bool ShowAttachmentsOf(core::Program& p, const std::string& key, int mode,
                       const AttachOpening& opening) {
  // The load is the left operand, so it runs whatever the editing mode. When it fails, a window
  // without usable editing buttons still opens with whatever the arrays hold.
  if (!LoadAttachments(p, key, mode) && opening.editing == AttachEditing::Enabled) return false;
  ShowAttach(p, opening);
  return true;
}

}  // namespace workorders

frmAttach::frmAttach(core::Program& p) : Form(p.Driver(), "frmAttach"), p_(p) {
  SetCaption("Attachments");
  SetBorderStyle(ui::vbSizable);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 7800, 6300);
  // clang-format off
  d(Label1).Caption("Associated Attachments:").Bold().Clear().At(240, 720, 3600, 255);
  // White goes on past the fading picture as the window widens.
  d(Picture2).Border(0).Back(ui::kWhite).At(-400, 960, 8600, 4170);
  // Positions inside Picture2 count from its own corner, which lies at -400, 960. The tree
  // therefore starts at 120 across and 1080 down on the form.
  d(TV1).In(Picture2).At(520, 120, 7500, 3875);
  d(Picture3).Border(0).At(5680, 120, 1920, 540);
  d(Picture1).In(Picture3).Border(0).At(0, 0, 1920, 540);
  d(Command10).Caption("&Add").Tip("Add an attachment.").At(240, 5095, 1200, 420);
  d(Command8).Caption("&Delete").Tip("Remove the selected attachment.").At(1560, 5095, 1200, 420);
  d(Command1).Caption("&OK").Tip("Keep these attachments.").At(4500, 5095, 1200, 420);
  d(Command2).Caption("&Close").Tip("Close without changes.").At(5820, 5095, 1200, 420);
  // clang-format on
  TV1.SetLineStyle(ui::tvwRootLines);
  // Keeps the selected row marked when the focus moves to a button, so the user still sees what
  // Delete will remove.
  TV1.SetHideSelection(false);
  TV1.SetImageList(&ImageList1);
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  Command10.Click = [this] { Command10_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  TV1.DblClick = [this] { TV1_DblClick(); };
  TV1.KeyDown = [this](int& key, int shift) { TV1_KeyDown(key, shift); };
}

void frmAttach::Form_Load() {
  core::Guard(p_, [&] { Picture2.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  core::Guard(p_, [&] {
    // An icon's code is its position in the list, so the list is emptied first: a second load
    // would otherwise append the icons again after the first eight. Code 6, for example, is the
    // sixth name, "pdf".
    ImageList1.ListImages.Clear();
    for (const char* icon : kIcons) ImageList1.ListImages.AddBuiltIn("", icon);
  });
}

// Each step reads sizes set by the one before: panel, then tree, then buttons, so the order
// matters. The constants reproduce the design at its own size: 7800 wide and 6300 high give a
// panel of 8600 by 4170, a tree of 7500 by 3875 and buttons at 120 + 3875 + 1100 = 5095.
void frmAttach::Form_Resize() {
  core::Guard(p_, [&] {
    Picture2.SetWidth(Width() + 800);
    Picture2.SetHeight(Height() - 2130);
  });
  core::Guard(p_, [&] {
    TV1.SetWidth(Picture2.Width() - 1100);
    TV1.SetHeight(Picture2.Height() - 295);
  });
  core::Guard(p_, [&] {
    const int top = TV1.Top() + TV1.Height() + 1100;
    for (ui::CommandButton* b : {&Command10, &Command8, &Command1, &Command2}) b->SetTop(top);
    // Close is placed from the right edge and OK from Close, so Close must move first. At 7800
    // wide they land at 5820 and 4500, as designed.
    Command2.SetLeft(Width() - 780 - Command2.Width());
    Command1.SetLeft(Command2.Left() - 120 - Command1.Width());
  });
  core::Guard(p_, [&] {
    const int fromRight = p_.Driver().TwipsPerPixelX() == 12 ? 200 : 2350;
    Picture3.Move(Width() - fromRight - Picture3.Width(), 360);
  });
}

void frmAttach::FillTree() {
  const workorders::AttachArrays& a = p_.Get<workorders::AttachArrays>();
  core::Guard(p_, [&] {
    // The map is keyed by the tree's nodes, so both are emptied together; entries left behind
    // would belong to nodes no longer shown.
    TV1.Nodes.Clear();
    parts_.clear();
  });
  // The arrays count from 1; element 0 is not an attachment.
  for (int i = 1; i <= a.AttachCount; ++i) {
    core::Guard(p_, [&] {
      // A code without a picture keeps its text on the node, so that OK
      // writes it back unchanged.
      const long code = static_cast<long>(vb::Val(a.AttachPics[i]));
      // "6" gives picture 6. "12" or an empty code, which Val reads as 0, falls outside 1 to 8 and
      // gives a node without a picture.
      const bool pictured = code >= 1 && code <= kIconCodes;
      AddNode({a.AttachTitles[i], a.AttachPaths[i]}, pictured ? ui::ImageArg(code) : ui::ImageArg(),
              a.AttachPics[i]);
    });
  }
}

// Add: a file, then its description; nothing is stored until OK and the
// opener's own save.
void frmAttach::Command10_Click() {
  std::string chosen;
  core::Guard(p_, [&] {
    cd1.SetFileName("*.*");
    cd1.SetDialogTitle("Select File to Attach:");
    cd1.ShowOpen();
    chosen = vb::Trim(cd1.FileName());
  });
  // A dialog left without a choice shows up as an empty name or as the "*.*" preset above; both
  // end the command.
  if (chosen.empty() || chosen == "*.*") return;

  // A mapped drive's letter becomes its network path, which every
  // workstation can reach.
  std::string path = vb::UCase(chosen);
  core::Guard(p_, [&] {
    // With F: mapped to \\SERVER\DOCS, "F:\PLANS\A.PDF" becomes "\\SERVER\DOCS" plus the text from
    // character 3, "\PLANS\A.PDF". The answer "~" leaves the path as it was chosen.
    const std::string unc = core::GetUNCPath(vb::Left(path, 2));
    if (unc != "~") path = unc + vb::Mid(path, 3);
  });
  path = vb::Trim(path);
  // Measured after the drive letter has been replaced, because the network name can be longer than
  // the two characters it stands for.
  if (vb::Len(path) > kMaxPath) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox(
          "The path of this file is longer than 255 characters, so it cannot be "
          "attached.\r\nMove or rename the file and attach it again.",
          ui::vbOKOnly | ui::vbCritical, "Invalid Path");
    });
    return;
  }

  // This is the shared answer that frmAttachName fills. Clearing it first means that a dialog
  // closed without OK leaves it empty, and no node is added.
  std::string& name = p_.Get<workorders::AttachNameAnswer>().AttachName;
  name.clear();
  core::Guard(p_, [&] { p_.Form<frmAttachName>().Show(ui::vbModal); });
  if (name.empty()) return;

  core::Guard(p_, [&] {
    const std::string code = workorders::AttachIconCode(path);
    AddNode({vb::UCase(vb::Trim(name)), path}, ui::ImageArg(static_cast<long>(vb::Val(code))),
            code);
  });
}

// The node's text is for display; title and path go into parts_, so nothing has to be split out of
// the text again. The code goes into the tag, where OK finds it when the node has no picture.
// Nodes must be added through here, or PartsOf has nothing to answer for them.
ui::NodePtr frmAttach::AddNode(const workorders::AttachNodeParts& parts, const ui::ImageArg& image,
                               const std::string& code) {
  ui::NodePtr node = TV1.Nodes.Add({}, ui::tvwLast, {},
                                   workorders::AttachNodeText(parts.title, parts.path), image);
  node->SetTag(code);
  parts_[node] = parts;
  return node;
}

// A node that is not in the map gives an empty title and path, and the lookup adds no entry for
// it.
workorders::AttachNodeParts frmAttach::PartsOf(const ui::NodePtr& node) const {
  const auto at = parts_.find(node);
  return at == parts_.end() ? workorders::AttachNodeParts{} : at->second;
}

// Changes the tree and its map but not the arrays, so Close still discards the removal. The return
// without a selection leaves just the first lambda; the second block runs regardless, so the tree
// is made visible again.
void frmAttach::Command8_Click() {
  core::Guard(p_, [&] {
    ui::NodePtr node = TV1.SelectedItem();
    if (!node) return;
    TV1.SetVisible(false);
    TV1.Nodes.Remove(node);
    parts_.erase(node);
  });
  core::Guard(p_, [&] {
    TV1.SetVisible(true);
    TV1.SetFocus();
  });
}

void frmAttach::TV1_KeyDown(int& key, int) {
  // The Delete key obeys the same limits as the button, which ShowAttach hides or disables when
  // editing is not allowed.
  if (key == ui::vbKeyDelete && Command8.Enabled() && Command8.Visible()) Command8_Click();
}

// No button state is checked here, so attachments can be opened from a window that does not allow
// editing.
void frmAttach::TV1_DblClick() {
  ui::NodePtr node = TV1.SelectedItem();
  if (!node) return;
  workorders::OpenAttachment(p_, PartsOf(node).path);
}

namespace {

// Compares title, path and code position by position, so the same attachments in another order
// count as a change. A vector shorter than its count reads as empty strings instead of past its
// end.
bool SameAttachments(const workorders::AttachArrays& x, const workorders::AttachArrays& y) {
  if (x.AttachCount != y.AttachCount) return false;
  // A negative count is raised to 0 before the conversion; as a size_t it would become a huge
  // limit.
  for (size_t i = 1; i <= static_cast<size_t>(std::max<int16_t>(x.AttachCount, 0)); ++i) {
    auto at = [i](const std::vector<std::string>& v) { return i < v.size() ? v[i] : ""; };
    if (at(x.AttachTitles) != at(y.AttachTitles) || at(x.AttachPaths) != at(y.AttachPaths) ||
        at(x.AttachPics) != at(y.AttachPics))
      return false;
  }
  return true;
}

}  // namespace

void frmAttach::Command1_Click() {
  workorders::AttachArrays& a = p_.Get<workorders::AttachArrays>();
  // This has to be a copy, not a reference, since the arrays are cleared and rebuilt from the tree
  // before the comparison.
  const workorders::AttachArrays before = a;
  a.Clear();
  for (const ui::NodePtr& node : TV1.Nodes) {
    const workorders::AttachNodeParts parts = PartsOf(node);
    const ui::ImageArg& image = node->Image();
    // A picture's index is its code and is written back as text, 6 as "6"; a node without a
    // picture returns the code kept in its tag.
    a.Add(parts.title, parts.path, image.index > 0 ? std::to_string(image.index) : node->Tag());
  }
  // The task and request windows keep the attachments for their own save:
  // what changed here is unsaved work of theirs.
  if (!saveOrder && !SameAttachments(before, a)) HandChangeToOpener();
  // Attachments the order could not take stay on screen.
  if (saveOrder && !workorders::SaveWOAttachments(p_)) return;
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// Adding and removing touch the tree alone, so unloading is enough to drop those edits.
void frmAttach::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
