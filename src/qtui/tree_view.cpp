// The tree view's view: a QTreeWidget rebuilt from the nodes once per batch
// of changes, with the image list's pictures as icons.
//
// A press on a node goes to the tree (it selects, then MouseDown; the
// release fires MouseUp, Click and NodeClick); the plus and minus signs,
// the arrow keys and double clicks open and close nodes through the tree, so
// Expand and Collapse fire.
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <unordered_map>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/painting.h"
#include "qtui/views.h"
#include "ui/treeview.h"

namespace qtui::detail {

namespace {

// Keeps a QTreeWidget as a disposable copy of the tree's nodes and turns the user's input on it
// into calls on the tree. A changed property reaches Apply, which schedules a flush; ApplyDeferred
// then throws all items away and builds them again, filling two maps that lead from item to node
// and back. Input goes the other way: a signal or mouse handler finds the node through NodeOf and
// changes the tree inside Call, and afterwards Alive must be asked again, because an event handler
// may have removed the control. A press leaves its node and button in fields for the release to
// use.
class TreeControlView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  // The cast holds because MakeTreeView creates this view just for a control that passed its
  // dynamic_cast.
  ui::TreeView& tree() const { return static_cast<ui::TreeView&>(*control_); }
  QTreeWidget* w() const { return static_cast<QTreeWidget*>(widget_.data()); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* t = new QTreeWidget(parent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt must not open nodes on a double click itself: MouseDoubleClick does it through
    // UserToggle, and both together would cancel out.
    t->setExpandsOnDoubleClick(false);
    t->setUniformRowHeights(true);
    t->header()->setStretchLastSection(true);
    // An item view receives its mouse events on the viewport, and the mouse handlers below turn
    // away any other target.
    Watch(t->viewport());
    connect(t, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { UserExpanded(item, true); });
    connect(t, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { UserExpanded(item, false); });
    // The signal also comes when ShowSelection sets the current item; the comparison with
    // SelectedItem below ends that echo, so NodeClick does not fire for a selection made by the
    // program.
    connect(t, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
      // A node chosen with the keyboard.
      if (syncing_ || !Alive() || !item || !TakesInput()) return;
      ui::NodePtr node = NodeOf(item);
      if (!node || node == tree().SelectedItem()) return;
      Call([&] {
        // The selection changes before NodeClick fires, so a handler that reads SelectedItem finds
        // the new node.
        tree().SetSelectedItem(node);
        tree().Fire(tree().NodeClick, node);
      });
    });
    return t;
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    switch (what) {
      case ui::Prop::List:
      case ui::Prop::Picture:
      // Bold items carry their own copy of the widget's font, so a new font means building them
      // again.
      case ui::Prop::Font:
        ScheduleFlush();
        break;
      case ui::Prop::Selection:
        // A pending flush ends in ShowSelection anyway, and until it has run a new node may have
        // no item to select.
        if (!HasPendingFlush()) ShowSelection();
        break;
      case ui::Prop::Other:
        w()->setRootIsDecorated(tree().LineStyle() == ui::tvwRootLines);
        // Half the indentation in pixels, but at least 8: 36 pixels give 18, while 10 would give 5
        // and so become 8.
        w()->setIndentation(std::max(8, Px(tree().Indentation(), tpp()) / 2));
        break;
      default:
        break;
    }
  }

  void ApplyColors() override { ApplyFieldColors(); }

  // Every node again, with its text, image, colours, and whether it is open.
  void ApplyDeferred() override {
    // Clearing the widget loses the scroll position, so it is read first.
    const int scrolled = w()->verticalScrollBar()->value();
    w()->clear();
    // Both maps hold pointers to items that clear() has just deleted, so they must be emptied with
    // it.
    nodes_.clear();
    items_.clear();
    const ui::ImageList* images = tree().ImageList();
    const QSize iconSize = images ? QSize(images->ImageWidth(), images->ImageHeight()) : QSize();
    if (images) w()->setIconSize(iconSize);
    std::vector<std::pair<ui::NodePtr, QTreeWidgetItem*>> open;
    Icons icons;
    for (ui::NodePtr n = tree().FirstRoot(); n; n = n->Next()) AddNode(n, nullptr, open, icons);
    // Nodes are opened after all items exist. The itemExpanded signal this causes finds the node
    // already expanded in UserExpanded and changes nothing.
    for (auto& [node, item] : open) item->setExpanded(true);
    ShowSelection();
    // Comes after ShowSelection, which scrolls to the selected item; in the other order a rebuild
    // would move the user's view.
    w()->verticalScrollBar()->setValue(scrolled);
  }

  // The icons of one rebuild, made once per image however many nodes show it.
  using Icons = std::unordered_map<const ui::ListImage*, QIcon>;

  // Adds a node and then, by recursion, its children in sibling order. A null parent makes a
  // top-level item. An expanded node joins the open list after its descendants, so inner branches
  // are opened first.
  void AddNode(const ui::NodePtr& node, QTreeWidgetItem* parent,
               std::vector<std::pair<ui::NodePtr, QTreeWidgetItem*>>& open, Icons& icons) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(w());
    item->setText(0, ToQ(node->Text()));
    if (QIcon icon = IconFor(*node, icons); !icon.isNull()) item->setIcon(0, icon);
    if (node->Bold()) {
      QFont f = widget_->font();
      f.setBold(true);
      item->setFont(0, f);
    }
    // A colour of 0 sets nothing, and the item keeps the widget's own colour.
    if (node->ForeColor()) item->setForeground(0, ToQColor(node->ForeColor()));
    if (node->BackColor()) item->setBackground(0, ToQColor(node->BackColor()));
    nodes_[item] = node;
    items_[node.get()] = item;
    for (ui::NodePtr c = node->Child(); c; c = c->Next()) AddNode(c, item, open, icons);
    if (node->Expanded() && node->Children() > 0) open.emplace_back(node, item);
  }

  QIcon IconFor(const ui::Node& node, Icons& icons) const {
    const ui::ImageList* images = tree().ImageList();
    if (!images) return {};
    const ui::ImageArg& arg =
        node.Expanded() && !node.ExpandedImage().IsNone() ? node.ExpandedImage() : node.Image();
    if (arg.IsNone()) return {};
    try {
      const ui::ListImage& image =
          arg.key.empty() ? images->ListImages.Item(arg.index) : images->ListImages.Item(arg.key);
      // Keyed by the image's address, so the cache must not outlive the rebuild. Ten nodes sharing
      // one image insert once and draw one pixmap; the other nine find it here.
      auto [at, added] = icons.try_emplace(&image);
      if (added) {
        at->second = QIcon(ListImagePixmap(image, images->ImageWidth(), images->ImageHeight(),
                                           widget_->devicePixelRatio()));
      }
      return at->second;
    } catch (const std::exception&) {
      return {};  // an image the list no longer has
    }
  }

  // Makes the widget follow the tree's selection. With no selected node, or one that has no item
  // yet, the current item becomes null and the highlight is cleared.
  void ShowSelection() {
    ui::NodePtr selected = tree().SelectedItem();
    auto it = selected ? items_.find(selected.get()) : items_.end();
    QTreeWidgetItem* item = it == items_.end() ? nullptr : it->second;
    w()->setCurrentItem(item);
    if (item) {
      item->setSelected(true);
      w()->scrollToItem(item);
    } else {
      w()->clearSelection();
    }
  }

  ui::NodePtr NodeOf(QTreeWidgetItem* item) const {
    auto it = nodes_.find(item);
    // A node taken out of the tree keeps its item until the next rebuild; comparing its tree keeps
    // events on such an item from reaching it. A null item is not in the map and gives null too.
    if (it == nodes_.end() || it->second->Tree() != &tree()) return nullptr;
    return it->second;
  }

  // Qt opened or closed a node (its sign, a key): the tree decides.
  void UserExpanded(QTreeWidgetItem* item, bool expanded) {
    if (syncing_ || !Alive()) return;
    ui::NodePtr node = NodeOf(item);
    if (!node) return;
    if (node->Expanded() != expanded && TakesInput()) Call([&] { node->SetExpanded(expanded); });
    // If the node did not follow, the item is put back: when the user opens a node and it is still
    // closed after SetExpanded, the item closes again. syncing_ keeps that correction from coming
    // back here as user input.
    if (Alive() && node->Tree() && node->Expanded() != item->isExpanded()) {
      ++syncing_;
      item->setExpanded(node->Expanded());
      --syncing_;
    }
  }

  // The item under the mouse, unless the press is on its sign or its
  // indentation (those stay Qt's).
  QTreeWidgetItem* ItemAt(QWidget* target, QPointF pos, bool& onSign) const {
    const QPoint p = MapBetween(target, w()->viewport(), pos).toPoint();
    QTreeWidgetItem* item = w()->itemAt(p);
    // The item's rectangle begins after its indentation: with a left edge at 40, a press at x 25
    // is on the sign side and one at 45 is on the item.
    onSign = item && p.x() < w()->visualItemRect(item).left();
    return item;
  }

  bool MousePress(QWidget* target, QMouseEvent* e) override {
    if (target != w()->viewport()) return false;
    bool onSign = false;
    QTreeWidgetItem* item = ItemAt(target, e->position(), onSign);
    // False leaves the press to Qt, which opens or closes the node and so reaches UserExpanded.
    if (onSign) return false;
    const int button = VbButton(e->button());
    if (!button) return true;
    // A left press needs the focus first. If it cannot be had, the press ends here without
    // MouseDown, and pressButton_ stays unset for it.
    if (button == ui::vbLeftButton && !TakeFocus()) {
      if (Alive()) RestoreFocus();
      return true;
    }
    pressedNode_ = NodeOf(item);
    const QPointF p = Twips(target, e->position());
    const int shift = VbShift(e->modifiers());
    Call([&] {
      tree().UserMouseDown(button, shift, static_cast<float>(p.x()), static_cast<float>(p.y()),
                           pressedNode_);
    });
    // Zero when the handler removed the control, so the release that follows is not taken for the
    // end of this press.
    pressButton_ = Alive() ? button : 0;
    return true;
  }

  bool MouseRelease(QWidget* target, QMouseEvent* e) override {
    if (target != w()->viewport()) return false;
    const int button = VbButton(e->button());
    // With no press on record the release is left to Qt; a different button released during a
    // press is swallowed.
    if (!pressButton_ || button != pressButton_) return pressButton_ == 0 ? false : true;
    pressButton_ = 0;
    const QPointF p = Twips(target, e->position());
    const int shift = VbShift(e->modifiers());
    ui::NodePtr node = std::move(pressedNode_);
    // The release that ends a double click fires MouseUp alone; going through UserMouseUp would
    // add another click.
    if (double_) {
      double_ = false;
      Call([&] {
        tree().Fire(tree().MouseUp, button, shift, static_cast<float>(p.x()),
                    static_cast<float>(p.y()));
      });
      return true;
    }
    Call([&] {
      tree().UserMouseUp(button, shift, static_cast<float>(p.x()), static_cast<float>(p.y()), node);
    });
    return true;
  }

  // A double click on a node fires DblClick and opens or closes it.
  bool MouseDoubleClick(QWidget* target, QMouseEvent* e) override {
    if (target != w()->viewport()) return false;
    bool onSign = false;
    QTreeWidgetItem* item = ItemAt(target, e->position(), onSign);
    // On a sign, or with another button, the second press counts as an ordinary one.
    if (onSign || e->button() != Qt::LeftButton) return MousePress(target, e);
    ui::NodePtr node = NodeOf(item);
    Call([&] { tree().UserDblClick(); });
    // DblClick handlers run first and may remove the control, hence the second check before
    // toggling.
    if (Alive() && node) Call([&] { tree().UserToggle(node); });
    pressButton_ = Alive() ? ui::vbLeftButton : 0;
    double_ = true;
    return true;
  }

 private:
  std::unordered_map<QTreeWidgetItem*, ui::NodePtr> nodes_;
  std::unordered_map<const ui::Node*, QTreeWidgetItem*> items_;
  ui::NodePtr pressedNode_;
  // The button whose release is awaited, or 0 for none.
  int pressButton_ = 0;
  bool double_ = false;
};

}  // namespace

ControlView* MakeTreeView(FormWindow& window, ui::Control& c) {
  if (dynamic_cast<ui::TreeView*>(&c)) return new TreeControlView(window, c);
  return nullptr;
}

}  // namespace qtui::detail
