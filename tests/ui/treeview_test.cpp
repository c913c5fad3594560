// TreeView: keys and their errors, relationships, navigation, removal,
// images, expansion and clicks.
#include "ui/treeview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_of.h"
#include "vb/error.h"

namespace {

using ui::NodePtr;
using ui::TreeView;

// The texts of a node's children (or of the top level), in order.
std::vector<std::string> Texts(NodePtr first) {
  std::vector<std::string> out;
  // Follows Next until it is null, so the list is complete only when started from the first
  // sibling.
  for (NodePtr n = std::move(first); n; n = n->Next()) out.push_back(n->Text());
  return out;
}

TEST(UiTreeView, KeysAreUniqueAndLookedUpExactly) {
  TreeView tv(nullptr, "TV1");
  tv.Nodes.Add({}, ui::tvwLast, "PUMPX", "PUMP");
  // The numbers tell the refusals apart: 35602 for a key in use, 35601 for a relative that is not
  // found, 35603 for a key made of digits.
  EXPECT_EQ(ErrorOf([&] { tv.Nodes.Add({}, ui::tvwLast, "PUMPX", "again"); }), 35602);
  EXPECT_EQ(ErrorOf([&] { tv.Nodes.Add("NOPE", ui::tvwChild, "K2", "child"); }), 35601);
  EXPECT_EQ(ErrorOf([&] { tv.Nodes.Add({}, ui::tvwLast, "123", "numeric key"); }), 35603);
  // Keys are compared with case, so "pumpx" does not find "PUMPX". A number is looked up as an
  // index from 1 instead, and 2 is out of range with one node.
  EXPECT_EQ(ErrorOf([&] { tv.Nodes(std::string("pumpx")); }), 35601);
  EXPECT_EQ(ErrorOf([&] { tv.Nodes(2); }), 35600);
  EXPECT_EQ(tv.Nodes.Count(), 1);  // the refused adds left nothing behind

  NodePtr n = tv.Nodes("PUMPX");
  EXPECT_EQ(n->Text(), "PUMP");
  EXPECT_EQ(tv.Nodes(1), n);
  // Changing a key moves the node to the new one at once: the old key stops finding it and can be
  // given to another node.
  n->SetKey("PUMPY");
  EXPECT_EQ(tv.Nodes("PUMPY"), n);
  EXPECT_EQ(ErrorOf([&] { tv.Nodes("PUMPX"); }), 35601);
  tv.Nodes.Add({}, ui::tvwLast, "PUMPX", "free again");
}

TEST(UiTreeView, RelationshipsPlaceNodes) {
  TreeView tv(nullptr, "TV1");
  tv.Nodes.Add({}, ui::tvwLast, "B", "B");
  tv.Nodes.Add({}, ui::tvwFirst, "A", "A");
  tv.Nodes.Add({}, ui::tvwLast, "D", "D");
  tv.Nodes.Add("B", ui::tvwNext, "C", "C");
  // The relative only fixes the place: START goes just before A, so it leads the top level
  // although it is added fifth.
  tv.Nodes.Add("A", ui::tvwPrevious, "START", "0");
  // First and last mean among the relative's siblings, not its children: E ends the top level
  // rather than going under D.
  tv.Nodes.Add("D", ui::tvwLast, "E", "E");
  tv.Nodes.Add("C", ui::tvwChild, "C2", "c2");
  // The relative C2 is itself a child of C, so this node becomes the first child of C, ahead of
  // c2.
  tv.Nodes.Add("C2", ui::tvwFirst, "C1", "c1");
  tv.Nodes.Add("C", ui::tvwChild, "C3", "c3");
  EXPECT_EQ(Texts(tv.FirstRoot()), (std::vector<std::string>{"0", "A", "B", "C", "D", "E"}));
  EXPECT_EQ(Texts(tv.Nodes("C")->Child()), (std::vector<std::string>{"c1", "c2", "c3"}));
  EXPECT_EQ(tv.Nodes("C3")->Index(), 9);  // indexes follow the order of adding
}

TEST(UiTreeView, Navigation) {
  TreeView tv(nullptr, "TV1");
  tv.Nodes.Add({}, ui::tvwLast, "G1X", "GROUP 1");
  tv.Nodes.Add({}, ui::tvwLast, "G2X", "GROUP 2");
  NodePtr a = tv.Nodes.Add("G1X", ui::tvwChild, "A", "a");
  NodePtr b = tv.Nodes.Add("G1X", ui::tvwChild, "B", "b");
  // The relative can be given as a node as well as by its key.
  NodePtr b1 = tv.Nodes.Add(b, ui::tvwChild, "B1", "b1");

  NodePtr g1 = tv.Nodes("G1X");
  EXPECT_EQ(g1->Children(), 2);
  EXPECT_EQ(g1->Child(), a);
  EXPECT_EQ(a->Next(), b);
  EXPECT_EQ(b->Previous(), a);
  EXPECT_EQ(a->Previous(), nullptr);
  EXPECT_EQ(b->FirstSibling(), a);
  EXPECT_EQ(a->LastSibling(), b);
  EXPECT_EQ(b1->Parent(), b);
  EXPECT_EQ(b1->Root(), g1);
  EXPECT_EQ(g1->Parent(), nullptr);
  EXPECT_EQ(g1->Next(), tv.Nodes("G2X"));
  // Top-level nodes are siblings of each other although they have no parent.
  EXPECT_EQ(g1->LastSibling()->Text(), "GROUP 2");
  // The path joins the texts from the root down, not the keys: it starts with "GROUP 1", not
  // "G1X".
  EXPECT_EQ(b1->FullPath(), "GROUP 1\\b\\b1");
}

TEST(UiTreeView, RemoveTakesTheSubtreeAndRenumbers) {
  TreeView tv(nullptr, "TV1");
  tv.Nodes.Add({}, ui::tvwLast, "G1X", "g1");
  NodePtr a = tv.Nodes.Add("G1X", ui::tvwChild, "A", "a");
  tv.Nodes.Add("A", ui::tvwChild, "A1", "a1");
  tv.Nodes.Add({}, ui::tvwLast, "G2X", "g2");
  NodePtr b = tv.Nodes.Add("G1X", ui::tvwChild, "B", "b");
  // Selects a node inside the subtree about to go, so that removing its parent must also move the
  // selection.
  tv.SetSelectedItem(tv.Nodes("A1"));

  tv.Nodes.Remove("A");
  EXPECT_EQ(tv.Nodes.Count(), 3);
  // B was added fifth. With A and A1 gone, G1X is 1, G2X is 2 and B becomes 3.
  EXPECT_EQ(tv.Nodes("B")->Index(), 3);
  EXPECT_EQ(tv.Nodes("G1X")->Children(), 1);
  EXPECT_EQ(tv.SelectedItem(), b);  // the selection moved to the neighbour
  EXPECT_EQ(ErrorOf([&] { tv.Nodes("A1"); }), 35601);
  tv.Nodes.Add("G2X", ui::tvwChild, "A1", "again");  // its key is free

  // A handle kept after removal is detached, not dangling.
  EXPECT_EQ(a->Tree(), nullptr);
  // The removed subtree is taken apart as well: a no longer leads to a1, but keeps its own text.
  EXPECT_EQ(a->Child(), nullptr);
  EXPECT_EQ(a->Text(), "a");
  EXPECT_EQ(ErrorOf([&] { tv.Nodes.Remove(a); }), 35601);

  tv.Nodes.Clear();
  EXPECT_EQ(tv.Nodes.Count(), 0);
  EXPECT_EQ(tv.SelectedItem(), nullptr);
  // Clear detaches nodes in the same way, so a handle to a former child has no parent left.
  EXPECT_EQ(b->Parent(), nullptr);
}

TEST(UiTreeView, ImagesAreCheckedAgainstTheImageList) {
  TreeView tv(nullptr, "TV1");
  // Naming an image fails with 35613 while the tree has no image list; the same key is accepted
  // once the list is set.
  EXPECT_EQ(ErrorOf([&] { tv.Nodes.Add({}, ui::tvwLast, "K", "t", "PARENT"); }), 35613);

  ui::ImageList images(nullptr, "ImageList1");
  images.ListImages.AddBuiltIn("PARENT", "folder");
  images.ListImages.AddBuiltIn("CHILD", "document");
  EXPECT_EQ(ErrorOf([&] { images.ListImages.AddBuiltIn("CHILD", "x"); }), 35602);
  tv.SetImageList(&images);

  // An image may be given by key or by index from 1: here "PARENT" for the normal image and 2 for
  // the selected one.
  NodePtr n = tv.Nodes.Add({}, ui::tvwLast, "K", "t", "PARENT", 2);
  EXPECT_EQ(n->Image().key, "PARENT");
  EXPECT_EQ(n->SelectedImage().index, 2);
  // A missing image fails like a missing node: 35601 for an unknown key, 35600 for an index past
  // the two images.
  EXPECT_EQ(ErrorOf([&] { tv.Nodes.Add({}, ui::tvwLast, "K2", "t", "ITEM"); }), 35601);
  EXPECT_EQ(ErrorOf([&] { n->SetImage(3); }), 35600);
  EXPECT_EQ(images.ListImages("CHILD").Index, 2);
  EXPECT_EQ(images.ListImages(1).BuiltIn, "folder");
}

TEST(UiTreeView, ExpansionFiresExpandAndCollapseOnChangesOnly) {
  TreeView tv(nullptr, "TV1");
  NodePtr g = tv.Nodes.Add({}, ui::tvwLast, "GX", "g");
  NodePtr c = tv.Nodes.Add(g, ui::tvwChild, "C", "c");
  NodePtr cc = tv.Nodes.Add(c, ui::tvwChild, "CC", "cc");
  std::vector<std::string> log;
  tv.Expand = [&](const NodePtr& n) { log.push_back("+" + n->Text()); };
  tv.Collapse = [&](const NodePtr& n) { log.push_back("-" + n->Text()); };

  // Both ancestors start collapsed, which hides cc. EnsureVisible returns true only when it had to
  // open something, so the second call gives false.
  EXPECT_FALSE(cc->Visible());
  EXPECT_TRUE(cc->EnsureVisible());  // opens from the top down
  EXPECT_TRUE(cc->Visible());
  EXPECT_FALSE(cc->EnsureVisible());
  // g is already open from EnsureVisible, so this logs nothing.
  g->SetExpanded(true);
  g->SetExpanded(false);
  tv.UserToggle(g);
  // The last toggle reopens g alone: c stayed expanded inside the collapsed g, so no second "+c"
  // appears.
  EXPECT_EQ(log, (std::vector<std::string>{"+g", "+c", "-g", "+g"}));
}

TEST(UiTreeView, ClickSelectsTheNodeThenFiresNodeClick) {
  TreeView tv(nullptr, "TV1");
  NodePtr a = tv.Nodes.Add({}, ui::tvwLast, "A", "a");
  NodePtr b = tv.Nodes.Add({}, ui::tvwLast, "B", "b");
  std::vector<std::string> log;
  // Logs the selection as it stands when the button goes down. "Down b" shows that b is selected
  // before the first event, so handlers can rely on SelectedItem.
  tv.MouseDown = [&](int, int, float, float) {
    log.push_back("Down " + (tv.SelectedItem() ? tv.SelectedItem()->Text() : "-"));
  };
  tv.Click = [&] { log.push_back("Click"); };
  tv.NodeClick = [&](const NodePtr& n) { log.push_back("NodeClick " + n->Text()); };

  tv.UserClickNode(b);
  EXPECT_EQ(log, (std::vector<std::string>{"Down b", "Click", "NodeClick b"}));
  EXPECT_TRUE(b->Selected());
  a->SetSelected(true);  // from code: no event
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(tv.SelectedItem(), a);
}

TEST(UiTreeView, SortedTreesKeepTextOrder) {
  TreeView tv(nullptr, "TV1");
  tv.Nodes.Add({}, ui::tvwLast, "P", "pump");
  tv.Nodes.Add({}, ui::tvwLast, "B", "Boiler");
  // Sorts the nodes already there too: "pump" was added before "Boiler" but ends up after it.
  tv.SetSorted(true);
  // In a sorted tree the text decides the place, not the relationship: "valve" is added as first
  // and comes out last.
  tv.Nodes.Add({}, ui::tvwFirst, "V", "valve");
  tv.Nodes.Add({}, ui::tvwLast, "A", "Air handler");
  EXPECT_EQ(Texts(tv.FirstRoot()),
            (std::vector<std::string>{"Air handler", "Boiler", "pump", "valve"}));
  // A new text moves the node to its sorted place: "Boiler" was second, and as "zone" it follows
  // "valve".
  tv.Nodes("B")->SetText("zone");
  EXPECT_EQ(tv.FirstRoot()->LastSibling()->Text(), "zone");
}

}  // namespace
