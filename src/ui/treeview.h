// TreeView: the hierarchical list control, with its Nodes collection.
//
// Nodes are owned by the tree and handed out as shared handles (NodePtr): a
// handle kept after its node was removed stays safe to use, but the node is
// detached (Tree() is nullptr, its relatives are gone). Nodes are numbered
// from 1 in the order they were added (removing one renumbers the later
// ones) and may carry a key, which is unique in the tree and compared with
// letter case.
//
// Errors as the original raises them: 35601 "Element not found" (a missing
// key or relative), 35600 "Index out of bounds", 35602 "Key is not unique in
// collection", 35603 "Invalid key" (a key that reads as a number), 35613
// "ImageList must be initialized before it can be used".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/control.h"
#include "ui/imagelist.h"

namespace ui {

enum TreeRelationship : int {
  tvwFirst = 0,
  tvwLast = 1,
  tvwNext = 2,
  tvwPrevious = 3,
  tvwChild = 4
};
enum TreeLineStyle : int { tvwTreeLines = 0, tvwRootLines = 1 };
enum TreeLabelEdit : int { tvwAutomatic = 0, tvwManual = 1 };

class TreeView;
class Node;
using NodePtr = std::shared_ptr<Node>;

// A node named as an argument: by handle, by key, by 1-based index, or none.
struct NodeArg {
  NodeArg() = default;
  NodeArg(const NodePtr& n) : node(n.get()), given(true) {}
  NodeArg(Node* n) : node(n), given(true) {}
  NodeArg(int i) : index(i), given(true) {}
  NodeArg(long i) : index(i), given(true) {}
  NodeArg(const char* k) : key(k), given(true) {}
  NodeArg(std::string k) : key(std::move(k)), given(true) {}
  NodeArg(std::string_view k) : key(k), given(true) {}

  Node* node = nullptr;
  std::string key;
  long index = 0;
  bool given = false;
};

class Node : public std::enable_shared_from_this<Node> {
 public:
  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // The tree the node is in; nullptr once removed.
  TreeView* Tree() const { return tree_; }
  long Index() const { return index_; }

  const std::string& Key() const { return key_; }
  void SetKey(std::string_view key);
  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  const ImageArg& Image() const { return image_; }
  void SetImage(const ImageArg& image);
  const ImageArg& SelectedImage() const { return selectedImage_; }
  void SetSelectedImage(const ImageArg& image);
  const ImageArg& ExpandedImage() const { return expandedImage_; }
  void SetExpandedImage(const ImageArg& image);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // Relatives (nullptr when there is none).
  NodePtr Parent() const;
  NodePtr Child() const;  // the first child
  NodePtr Next() const;
  NodePtr Previous() const;
  NodePtr FirstSibling() const;
  NodePtr LastSibling() const;
  NodePtr Root() const;  // the top-level node above this one (itself at the top)
  long Children() const { return childCount_; }

  // Setting Expanded fires the tree's Expand or Collapse when it changes.
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool v);
  bool Selected() const;
  void SetSelected(bool v);
  // The texts from the top-level node down to this one, joined by the
  // tree's PathSeparator.
  std::string FullPath() const;
  // Every node above is expanded.
  bool Visible() const;
  // Expands the nodes above; true when it had to.
  bool EnsureVisible();
  // Keeps the children in text order (ignoring letter case).
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);

  bool Bold() const { return bold_; }
  void SetBold(bool v);
  // 0 (the default) draws in the tree's colour.
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c);
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c);

 private:
  friend class TreeView;
  void Touch();

  TreeView* tree_ = nullptr;
  Node* parent_ = nullptr;
  Node* firstChild_ = nullptr;
  Node* lastChild_ = nullptr;
  Node* next_ = nullptr;
  Node* prev_ = nullptr;
  long childCount_ = 0;
  long index_ = 0;
  std::string key_;
  std::string text_;
  std::string tag_;
  ImageArg image_, selectedImage_, expandedImage_;
  bool expanded_ = false;
  bool sorted_ = false;
  bool bold_ = false;
  Color foreColor_ = 0;
  Color backColor_ = 0;
};

class TreeView : public Control {
 public:
  TreeView(Form* form, std::string name, int index = -1);
  ~TreeView() override;
  std::string_view TypeName() const override { return "TreeView"; }
  void CopyDesignFrom(const Control& other) override;

  class NodeCollection {
   public:
    explicit NodeCollection(TreeView& tree) : tree_(tree) {}
    // Adds a node beside or under `relative` (tvwLast at the top level when
    // there is none). The images are checked against the tree's ImageList.
    NodePtr Add(const NodeArg& relative = {}, int relationship = tvwLast, std::string_view key = {},
                std::string_view text = {}, const ImageArg& image = {},
                const ImageArg& selectedImage = {});
    long Count() const { return static_cast<long>(tree_.byIndex_.size()); }
    NodePtr Item(const NodeArg& which) const;
    NodePtr operator()(const NodeArg& which) const { return Item(which); }
    // Removes the node and everything under it.
    void Remove(const NodeArg& which);
    void Clear();

    auto begin() const { return tree_.byIndex_.begin(); }
    auto end() const { return tree_.byIndex_.end(); }

   private:
    TreeView& tree_;
  };

  NodeCollection Nodes{*this};

  ui::ImageList* ImageList() const { return imageList_; }
  void SetImageList(ui::ImageList* list);

  NodePtr SelectedItem() const;
  void SetSelectedItem(const NodePtr& node);  // nullptr clears the selection
  // The first node of the top level, or nullptr.
  NodePtr FirstRoot() const;

  // Keeps the top-level nodes in text order (ignoring letter case).
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  int LineStyle() const { return lineStyle_; }
  void SetLineStyle(int v);
  long Indentation() const { return indentation_; }  // twips
  void SetIndentation(long twips);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v);
  int LabelEdit() const { return labelEdit_; }
  void SetLabelEdit(int v);
  const std::string& PathSeparator() const { return pathSeparator_; }
  void SetPathSeparator(std::string v) { pathSeparator_ = std::move(v); }

  // --- Events (besides the common ones of Control) ---
  Event<const NodePtr&> NodeClick;
  Event<const NodePtr&> Expand;
  Event<const NodePtr&> Collapse;
  Event<int&> BeforeLabelEdit;               // Cancel
  Event<int&, std::string&> AfterLabelEdit;  // Cancel, NewString

  // --- Input from the driver (or a test) ---
  // A press on a node selects it (the left button) before MouseDown fires;
  // the release fires MouseUp, Click, and NodeClick for the node.
  void UserMouseDown(int button, int shift, float x, float y, const NodePtr& node);
  void UserMouseUp(int button, int shift, float x, float y, const NodePtr& node);
  // A click on a node: the press and the release of the left button.
  void UserClickNode(const NodePtr& node);
  void UserDblClick();
  // The user opens or closes a node with its plus/minus sign.
  void UserToggle(const NodePtr& node);
  // The user edits a label (LabelEdit automatic): BeforeLabelEdit, then
  // AfterLabelEdit with the new text; either may cancel.
  void UserEditLabel(const NodePtr& node, std::string text);

 private:
  friend class Node;
  friend class NodeCollection;

  Node* Resolve(const NodeArg& which) const;
  void CheckKey(std::string_view key, const Node* except) const;
  void CheckImage(const ImageArg& image) const;
  void Link(Node* node, Node* parent, Node* before);  // before == nullptr: at the end
  void Unlink(Node* node);
  Node* SortedPosition(Node* parent, const Node* node) const;
  void SortChildren(Node* parent);
  void RemoveNode(Node* node);
  void DetachAll();
  void Renumber();
  void NodeChanged(Prop what) { Changed(what); }
  void FireExpandChange(Node* node);

  std::vector<NodePtr> byIndex_;
  std::unordered_map<std::string, Node*> byKey_;
  Node* firstRoot_ = nullptr;
  Node* lastRoot_ = nullptr;
  Node* selected_ = nullptr;
  ui::ImageList* imageList_ = nullptr;
  bool sorted_ = false;
  int lineStyle_ = tvwTreeLines;
  long indentation_ = 566;
  bool hideSelection_ = true;
  int labelEdit_ = tvwAutomatic;
  std::string pathSeparator_ = "\\";
};

}  // namespace ui
