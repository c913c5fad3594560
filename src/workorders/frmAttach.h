// The attachment window, "Attachments": the attachment arrays of one task or
// order as a tree, one node per attachment ("TITLE · · PATH", the icon of
// its code; the window keeps each node's title and path apart). Files are added through the file
// dialog and a description, removed, and opened with the desktop's handler by a double click. OK
// writes the tree back into the arrays; only an opener that asks for it also
// stores them as the order's rows, and the window stays open when they could
// not be stored.
#pragma once

#include <map>
#include <string>

#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/imagelist.h"
#include "ui/treeview.h"
#include "workorders/attachments.h"

namespace core {
class Program;
}

namespace workorders {

// What the opener allows: the editing buttons (add, delete, OK) hidden,
// shown but disabled, or usable.
enum class AttachEditing { Hidden, Disabled, Enabled };

struct AttachOpening {
  AttachEditing editing = AttachEditing::Enabled;
  // OK also stores the arrays as the rows of the order being edited
  // (SaveWOAttachments); the task and request windows store them with their
  // own record instead.
  bool saveOrder = false;
};

// Shows the window modally over the arrays as they stand; afterwards they
// hold the edited list when OK was used.
void ShowAttach(core::Program& p, const AttachOpening& opening);

// Loads the arrays (LoadAttachments with `key` and `mode`) and shows them.
// After a failed load a window that could change the attachments is not
// opened, so that its OK cannot store a partial list; answers whether the
// window was shown.
bool ShowAttachmentsOf(core::Program& p, const std::string& key, int mode,
                       const AttachOpening& opening);

}  // namespace workorders

class frmAttach : public ui::Form {
 public:
  explicit frmAttach(core::Program& p);

  ui::Label Label1{this, "Label1"};           // "Associated Attachments:"
  ui::PictureBox Picture2{this, "Picture2"};  // the tree's panel
  ui::TreeView TV1{this, "TV1"};
  ui::ImageList ImageList1{this, "ImageList1"};
  ui::CommonDialog cd1{this, "cd1"};
  ui::PictureBox Picture3{this, "Picture3"};       // the logo's box
  ui::PictureBox Picture1{this, "Picture1"};       // the main window's logo
  ui::CommandButton Command10{this, "Command10"};  // add
  ui::CommandButton Command8{this, "Command8"};    // delete
  ui::CommandButton Command1{this, "Command1"};    // OK
  ui::CommandButton Command2{this, "Command2"};    // close

  void Form_Load();
  void Form_Resize();
  void Command10_Click();
  void Command8_Click();
  void Command1_Click();
  void Command2_Click();
  void TV1_DblClick();
  void TV1_KeyDown(int& keyCode, int shift);

  // The tree from the arrays, in array order.
  void FillTree();
  // Whether OK also stores the arrays (the opener's choice).
  bool saveOrder = false;
  // The title and path of a node of the tree.
  workorders::AttachNodeParts PartsOf(const ui::NodePtr& node) const;

 private:
  // Adds a node for the attachment at the end of the tree.
  ui::NodePtr AddNode(const workorders::AttachNodeParts& parts, const ui::ImageArg& image,
                      const std::string& code);

  core::Program& p_;
  std::map<ui::NodePtr, workorders::AttachNodeParts> parts_;
};
