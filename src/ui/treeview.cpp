// TreeView: node links, the Nodes collection, selection and expansion.
#include "ui/treeview.h"

#include <algorithm>

#include "ui/input.h"
#include "vb/error.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace ui {

namespace {

// Keeps nodes linked by raw parent, child and sibling pointers, beside a vector that owns them in
// index order and a map from key to node. Adding checks its arguments, links the node and enters
// it in both tables; removal undoes all three, so links, vector and map must change together. A
// node reaches its tree through tree_, which is null once it is detached. Input methods first ask
// AcceptsInput, then change the selection or state and fire events, whose handlers may alter the
// tree in turn.
[[noreturn]] void RaiseTreeView(long number, const char* description) {
  throw vb::Error(number, description, "TreeView");
}

// Needs a node already owned by a shared_ptr, which holds for linked nodes because Add makes them
// with make_shared. A null link becomes an empty handle.
NodePtr Handle(Node* n) {
  return n ? n->shared_from_this() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Node

void Node::Touch() {
  if (tree_) tree_->NodeChanged(Prop::List);
}

void Node::SetKey(std::string_view key) {
  if (key == key_) return;
  if (tree_) {
    // Checked before anything is erased, so a refused key leaves the old one in both the node and
    // the map.
    tree_->CheckKey(key, this);
    // Empty keys are kept out of the map, so many nodes can go without one.
    if (!key_.empty()) tree_->byKey_.erase(key_);
    if (!key.empty()) tree_->byKey_[std::string(key)] = this;
  }
  key_.assign(key);
}

void Node::SetText(std::string_view text) {
  text_.assign(text);
  // The parent's flag governs the node's list, or the tree's flag at the top level. A new text can
  // move the node: among A, B, C, renaming B to D gives A, C, D.
  if (tree_ && (parent_ ? parent_->sorted_ : tree_->sorted_)) tree_->SortChildren(parent_);
  Touch();
}

void Node::SetImage(const ImageArg& image) {
  if (tree_) tree_->CheckImage(image);
  image_ = image;
  Touch();
}

void Node::SetSelectedImage(const ImageArg& image) {
  if (tree_) tree_->CheckImage(image);
  selectedImage_ = image;
  Touch();
}

void Node::SetExpandedImage(const ImageArg& image) {
  if (tree_) tree_->CheckImage(image);
  expandedImage_ = image;
  Touch();
}

NodePtr Node::Parent() const {
  return Handle(parent_);
}
NodePtr Node::Child() const {
  return Handle(firstChild_);
}
NodePtr Node::Next() const {
  return Handle(next_);
}
NodePtr Node::Previous() const {
  return Handle(prev_);
}

NodePtr Node::FirstSibling() const {
  if (!tree_) return nullptr;
  return Handle(parent_ ? parent_->firstChild_ : tree_->firstRoot_);
}

NodePtr Node::LastSibling() const {
  if (!tree_) return nullptr;
  return Handle(parent_ ? parent_->lastChild_ : tree_->lastRoot_);
}

NodePtr Node::Root() const {
  if (!tree_) return nullptr;
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return Handle(const_cast<Node*>(n));
}

void Node::SetExpanded(bool v) {
  if (v == expanded_) return;
  // Set before the event, because FireExpandChange picks Expand or Collapse from the new value.
  expanded_ = v;
  if (tree_) {
    tree_->NodeChanged(Prop::List);
    tree_->FireExpandChange(this);
  }
}

bool Node::Selected() const {
  return tree_ && tree_->selected_ == this;
}

void Node::SetSelected(bool v) {
  if (!tree_) return;
  if (v) {
    tree_->SetSelectedItem(shared_from_this());
  } else if (Selected()) {
    tree_->SetSelectedItem(nullptr);
  }
}

std::string Node::FullPath() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
  std::string path;
  // Both branches yield a temporary string, which the reference keeps alive until the method
  // returns. A detached node has no tree to ask and uses a backslash.
  const std::string& sep = tree_ ? tree_->pathSeparator_ : std::string("\\");
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // The second test keeps the separator when the top-level text is empty: an empty text above
    // "A" gives "\A" with the default separator.
    if (!path.empty() || it != chain.rbegin()) path += sep;
    path += (*it)->text_;
  }
  return path;
}

bool Node::Visible() const {
  if (!tree_) return false;
  for (const Node* n = parent_; n; n = n->parent_)
    if (!n->expanded_) return false;
  return true;
}

bool Node::EnsureVisible() {
  if (!tree_) return false;
  std::vector<Node*> closed;
  for (Node* n = parent_; n; n = n->parent_)
    if (!n->expanded_) closed.push_back(n);
  // Gathered from the nearest parent upwards, but opened from the top down: with A above B above
  // this node and both closed, Expand fires for A, then for B.
  for (auto it = closed.rbegin(); it != closed.rend(); ++it) (*it)->SetExpanded(true);
  return !closed.empty();
}

void Node::SetSorted(bool v) {
  // Turning the flag off leaves the children in their present order.
  sorted_ = v;
  if (v && tree_) tree_->SortChildren(this);
}

void Node::SetBold(bool v) {
  bold_ = v;
  Touch();
}

void Node::SetForeColor(Color c) {
  foreColor_ = c;
  Touch();
}

void Node::SetBackColor(Color c) {
  backColor_ = c;
  Touch();
}

// ---------------------------------------------------------------------------
// TreeView

TreeView::TreeView(Form* form, std::string name, int index)
    : Control(form, std::move(name), index) {
  SetBackColor(0x80000005);  // vbWindowBackground
  SetForeColor(0x80000008);  // vbWindowText
  SetWidth(2400);
  SetHeight(1800);
}

// Handles held by the program can outlive the tree, and their tree_ would otherwise point to a
// destroyed object.
TreeView::~TreeView() {
  DetachAll();
}

// Copies settings and event handlers but no nodes and no selection. The image list is shared by
// pointer.
void TreeView::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  const auto* t = dynamic_cast<const TreeView*>(&other);
  if (!t) return;
  imageList_ = t->imageList_;
  sorted_ = t->sorted_;
  lineStyle_ = t->lineStyle_;
  indentation_ = t->indentation_;
  hideSelection_ = t->hideSelection_;
  labelEdit_ = t->labelEdit_;
  pathSeparator_ = t->pathSeparator_;
  NodeClick = t->NodeClick.handler();
  Expand = t->Expand.handler();
  Collapse = t->Collapse.handler();
  BeforeLabelEdit = t->BeforeLabelEdit.handler();
  AfterLabelEdit = t->AfterLabelEdit.handler();
}

void TreeView::SetImageList(ui::ImageList* list) {
  imageList_ = list;
  Changed(Prop::Picture);
}

NodePtr TreeView::SelectedItem() const {
  return Handle(selected_);
}

void TreeView::SetSelectedItem(const NodePtr& node) {
  Node* n = node.get();
  // A handle to a removed node fails here too, since its tree_ is null.
  if (n && n->tree_ != this) RaiseTreeView(35601, "Element not found");
  if (n == selected_) return;
  selected_ = n;
  Changed(Prop::Selection);
}

NodePtr TreeView::FirstRoot() const {
  return Handle(firstRoot_);
}

void TreeView::SetSorted(bool v) {
  sorted_ = v;
  if (v) SortChildren(nullptr);
}

void TreeView::SetLineStyle(int v) {
  if (v != tvwTreeLines && v != tvwRootLines) RaiseTreeView(380, "Invalid property value");
  lineStyle_ = v;
  Changed(Prop::Other);
}

void TreeView::SetIndentation(long twips) {
  if (twips < 0) RaiseTreeView(380, "Invalid property value");
  indentation_ = twips;
  Changed(Prop::Other);
}

void TreeView::SetHideSelection(bool v) {
  hideSelection_ = v;
  Changed(Prop::Other);
}

void TreeView::SetLabelEdit(int v) {
  if (v != tvwAutomatic && v != tvwManual) RaiseTreeView(380, "Invalid property value");
  labelEdit_ = v;
}

// Tries the node, then the key, then the index. An argument holding a null handle or an empty key
// falls through to index 0 and raises 35600.
Node* TreeView::Resolve(const NodeArg& which) const {
  if (which.node) {
    if (which.node->tree_ != this) RaiseTreeView(35601, "Element not found");
    return which.node;
  }
  if (!which.key.empty()) {
    auto it = byKey_.find(which.key);
    if (it == byKey_.end()) RaiseTreeView(35601, "Element not found");
    return it->second;
  }
  if (which.index < 1 || which.index > static_cast<long>(byIndex_.size()))
    RaiseTreeView(35600, "Index out of bounds");
  return byIndex_[static_cast<size_t>(which.index - 1)].get();
}

// An empty key passes, as it means no key. A key that reads as a number, such as "12", is refused
// even when unused.
void TreeView::CheckKey(std::string_view key, const Node* except) const {
  if (key.empty()) return;
  if (vb::IsNumeric(vb::Variant(key))) RaiseTreeView(35603, "Invalid key");
  auto it = byKey_.find(std::string(key));
  if (it != byKey_.end() && it->second != except)
    RaiseTreeView(35602, "Key is not unique in collection");
}

void TreeView::CheckImage(const ImageArg& image) const {
  if (image.IsNone()) return;
  if (!imageList_) RaiseTreeView(35613, "ImageList must be initialized before it can be used");
  // The key wins when an image argument has both; the index is looked at only when the key is
  // empty.
  if (!image.key.empty()) {
    if (imageList_->ListImages.Find(image.key) == 0) RaiseTreeView(35601, "Element not found");
  } else if (image.index < 1 || image.index > imageList_->ListImages.Count()) {
    RaiseTreeView(35600, "Index out of bounds");
  }
}

// The node must be out of any list on entry, as its old neighbours are not mended. The references
// first and last name the real end pointers of the parent or the tree, so assigning them changes
// the list itself. Putting X before C in A, C sets its prev_ to A and leaves both ends alone.
void TreeView::Link(Node* node, Node* parent, Node* before) {
  Node*& first = parent ? parent->firstChild_ : firstRoot_;
  Node*& last = parent ? parent->lastChild_ : lastRoot_;
  node->parent_ = parent;
  node->next_ = before;
  node->prev_ = before ? before->prev_ : last;
  if (node->prev_) {
    node->prev_->next_ = node;
  } else {
    first = node;
  }
  if (before) {
    before->prev_ = node;
  } else {
    last = node;
  }
  if (parent) ++parent->childCount_;
}

void TreeView::Unlink(Node* node) {
  // Bound while parent_ is still set, because it decides whose end pointers are mended.
  Node*& first = node->parent_ ? node->parent_->firstChild_ : firstRoot_;
  Node*& last = node->parent_ ? node->parent_->lastChild_ : lastRoot_;
  if (node->prev_) {
    node->prev_->next_ = node->next_;
  } else {
    first = node->next_;
  }
  if (node->next_) {
    node->next_->prev_ = node->prev_;
  } else {
    last = node->prev_;
  }
  if (node->parent_) --node->parent_->childCount_;
  // The child links stay, so a node carries its subtree along when SortChildren links it again.
  node->parent_ = node->prev_ = node->next_ = nullptr;
}

Node* TreeView::SortedPosition(Node* parent, const Node* node) const {
  // Relies on the siblings being in order already. Equal texts do not stop the search, so a new
  // "b" among "A", "B", "c" goes before "c", after its equal. Null means the end.
  for (Node* n = parent ? parent->firstChild_ : firstRoot_; n; n = n->next_)
    if (n != node && vb::CompareNoCase(node->text_, n->text_) < 0) return n;
  return nullptr;
}

void TreeView::SortChildren(Node* parent) {
  // Copied first, because Unlink clears next_ and would break a walk along the list.
  std::vector<Node*> kids;
  for (Node* n = parent ? parent->firstChild_ : firstRoot_; n; n = n->next_) kids.push_back(n);
  // The stable sort keeps nodes with equal texts in their earlier order.
  std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
    return vb::CompareNoCase(a->text_, b->text_) < 0;
  });
  for (Node* n : kids) Unlink(n);
  // Appending in sorted order rebuilds the list, and the child count climbs back to what it was
  // before the unlinking.
  for (Node* n : kids) Link(n, parent, nullptr);
  Changed(Prop::List);
}

void TreeView::Renumber() {
  for (size_t i = 0; i < byIndex_.size(); ++i) byIndex_[i]->index_ = static_cast<long>(i) + 1;
}

void TreeView::FireExpandChange(Node* node) {
  // Keeps the node alive while the handler runs, even if the handler removes it.
  NodePtr keep = node->shared_from_this();
  Fire(node->expanded_ ? Expand : Collapse, keep);
}

void TreeView::RemoveNode(Node* node) {
  NodePtr keep = node->shared_from_this();
  // The selection moves to a neighbour, as the original's tree does.
  bool wasSelected = false;
  // Walks up from the selection, so a selected descendant of the removed node counts as well.
  for (Node* s = selected_; s; s = s->parent_)
    if (s == node) wasSelected = true;
  // Must come before Unlink, which clears these links. The next sibling is preferred, then the
  // previous one, then the parent; removing the sole top-level node leaves nothing selected.
  if (wasSelected)
    selected_ = node->next_ ? node->next_ : node->prev_ ? node->prev_ : node->parent_;
  Unlink(node);
  // The list grows while it is walked, which gathers the whole subtree level by level. Its shared
  // handles keep the nodes alive after byIndex_ lets go of them.
  std::vector<NodePtr> gone{keep};
  for (size_t i = 0; i < gone.size(); ++i)
    for (Node* c = gone[i]->firstChild_; c; c = c->next_) gone.push_back(c->shared_from_this());
  for (const NodePtr& n : gone) {
    if (!n->key_.empty()) byKey_.erase(n->key_);
    // The null also marks the node for the erase below.
    n->tree_ = nullptr;
  }
  std::erase_if(byIndex_, [](const NodePtr& n) { return n->tree_ == nullptr; });
  for (const NodePtr& n : gone) {
    n->firstChild_ = n->lastChild_ = n->next_ = n->prev_ = n->parent_ = nullptr;
    n->childCount_ = 0;
    n->index_ = 0;
  }
  // Closes the gaps in the numbering: when nodes 2 and 4 of five go, old 3 and 5 become 2 and 3.
  Renumber();
  Changed(Prop::List);
}

// ---------------------------------------------------------------------------
// Nodes collection

NodePtr TreeView::NodeCollection::Add(const NodeArg& relative, int relationship,
                                      std::string_view key, std::string_view text,
                                      const ImageArg& image, const ImageArg& selectedImage) {
  TreeView& t = tree_;
  if (relationship < tvwFirst || relationship > tvwChild)
    RaiseTreeView(5, "Invalid procedure call or argument");
  // The lookups and checks that can raise come before the node is made, so a refused Add leaves
  // the tree unchanged.
  Node* rel = relative.given ? t.Resolve(relative) : nullptr;
  t.CheckKey(key, nullptr);
  t.CheckImage(image);
  t.CheckImage(selectedImage);

  auto node = std::make_shared<Node>();
  node->tree_ = &t;
  node->key_.assign(key);
  node->text_.assign(text);
  node->image_ = image;
  node->selectedImage_ = selectedImage;

  Node* parent = nullptr;
  Node* before = nullptr;
  if (!rel) {
    // With no relative, tvwFirst puts the node in front; the other relationships, even tvwChild,
    // append it to the top level.
    before = relationship == tvwFirst ? t.firstRoot_ : nullptr;
  } else {
    switch (relationship) {
      case tvwChild:
        parent = rel;
        break;
      case tvwFirst:
        parent = rel->parent_;
        before = parent ? parent->firstChild_ : t.firstRoot_;
        break;
      case tvwLast:
        parent = rel->parent_;
        break;
      case tvwNext:
        parent = rel->parent_;
        // Null when the relative is the last sibling, which Link takes as the end.
        before = rel->next_;
        break;
      case tvwPrevious:
        parent = rel->parent_;
        before = rel;
        break;
    }
  }
  // A sorted list overrides the place asked for, though the parent chosen above still stands.
  if (parent ? parent->sorted_ : t.sorted_) before = t.SortedPosition(parent, node.get());
  t.Link(node.get(), parent, before);
  if (!node->key_.empty()) t.byKey_[node->key_] = node.get();
  t.byIndex_.push_back(node);
  node->index_ = static_cast<long>(t.byIndex_.size());
  t.Changed(Prop::List);
  return node;
}

NodePtr TreeView::NodeCollection::Item(const NodeArg& which) const {
  return Handle(tree_.Resolve(which));
}

void TreeView::NodeCollection::Remove(const NodeArg& which) {
  tree_.RemoveNode(tree_.Resolve(which));
}

void TreeView::NodeCollection::Clear() {
  tree_.DetachAll();
  tree_.Changed(Prop::List);
}

// Handles kept by the program outlive the tree's links: cut them all.
void TreeView::DetachAll() {
  for (auto& n : byIndex_) {
    n->tree_ = nullptr;
    n->firstChild_ = n->lastChild_ = n->next_ = n->prev_ = n->parent_ = nullptr;
    n->childCount_ = 0;
    n->index_ = 0;
  }
  // Frees the nodes that have no outside handle, so the map and the raw pointers below must be
  // emptied along with it.
  byIndex_.clear();
  byKey_.clear();
  firstRoot_ = lastRoot_ = selected_ = nullptr;
}

// ---------------------------------------------------------------------------
// Input

void TreeView::UserMouseDown(int button, int shift, float x, float y, const NodePtr& node) {
  if (!AcceptsInput(*this)) return;
  // A node that is null, removed or from another tree selects nothing, but MouseDown still fires.
  if (button == vbLeftButton && node && node->tree_ == this) SetSelectedItem(node);
  Fire(MouseDown, button, shift, x, y);
}

void TreeView::UserMouseUp(int button, int shift, float x, float y, const NodePtr& node) {
  if (!AcceptsInput(*this)) return;
  Fire(MouseUp, button, shift, x, y);
  if (button != vbLeftButton) return;
  Fire(Click);
  // Tested after the other events, because a MouseUp or Click handler may have removed the node;
  // NodeClick is then skipped.
  if (node && node->tree_ == this) Fire(NodeClick, node);
}

void TreeView::UserClickNode(const NodePtr& node) {
  if (!AcceptsInput(*this)) return;
  UserMouseDown(vbLeftButton, 0, 0, 0, node);
  // The release asks AcceptsInput again, so it is dropped if a MouseDown handler made the tree
  // refuse input.
  UserMouseUp(vbLeftButton, 0, 0, 0, node);
}

void TreeView::UserDblClick() {
  if (!AcceptsInput(*this)) return;
  Fire(DblClick);
}

void TreeView::UserToggle(const NodePtr& node) {
  if (!AcceptsInput(*this)) return;
  // A node without children has nothing to open, so it keeps its state and fires no event.
  if (node && node->tree_ == this && node->childCount_ > 0) node->SetExpanded(!node->expanded_);
}

void TreeView::UserEditLabel(const NodePtr& node, std::string text) {
  if (!AcceptsInput(*this)) return;
  if (labelEdit_ != tvwAutomatic || !node || node->tree_ != this) return;
  SetSelectedItem(node);
  int cancel = 0;
  Fire(BeforeLabelEdit, cancel);
  if (cancel) return;
  // The handler gets the text by reference, so a change it makes is what SetText stores. That call
  // may also move the node in a sorted list.
  Fire(AfterLabelEdit, cancel, text);
  if (!cancel) node->SetText(text);
}

}  // namespace ui
