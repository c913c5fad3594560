// Views of combo boxes and list boxes.
//
// A combo box's entries are copied into the widget once per batch of
// changes (a loop of AddItem costs one refill). A list box's widget reads
// its entries from the control through a model, as it draws them: a report
// of millions of lines is shown at once and is held only once. The list's
// selection is the window layer's: clicks and keys go to the control, and
// the widget shows what it holds.
#include <QAbstractListModel>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/text_positions.h"
#include "qtui/views.h"
#include "ui/form.h"
#include "ui/input.h"
#include "ui/lists.h"

namespace qtui::detail {

namespace {

QStringList Entries(const ui::ListControl& list) {
  QStringList entries;
  entries.reserve(list.ListCount());
  for (int i = 0; i < list.ListCount(); ++i) entries << ToQ(list.ListView(i));
  return entries;
}

// A combo box holds its entries as a plain list of texts: a standard item
// per entry makes a list of thousands slow to fill.
void Refill(QComboBox* w, const ui::ListControl& list) {
  auto* model = qobject_cast<QStringListModel*>(w->model());
  if (!model) {
    model = new QStringListModel(w);
    w->setModel(model);
  }
  model->setStringList(Entries(list));
}

// --- ComboBox ----------------------------------------------------------------

// Opening the list fires DropDown first, as the original does.
class DropDownCombo : public QComboBox {
 public:
  explicit DropDownCombo(QWidget* parent) : QComboBox(parent) {
    // The style's own entries (menu items) shorten a long entry with dots
    // in its middle, whatever the list's elide mode: plain entries keep to
    // it.
    setItemDelegate(new QStyledItemDelegate(this));
  }
  std::function<bool()> beforePopup;  // false: do not open
  int dropWidth = 0;                  // pixels; 0: as wide as the box

  // The list drops down as wide as the box, or as its drop width, as the
  // original's does: what an entry holds past that width (a code padded out
  // of sight) is clipped, not shown in a popup widened to fit it, nor
  // shortened with dots in its middle that would show the code.
  void showPopup() override {
    if (beforePopup && !beforePopup()) return;
    view()->setTextElideMode(Qt::ElideNone);
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (!popup || popup == window()) return;
    QRect at = popup->geometry();
    at.setWidth(std::max(width(), dropWidth));
    // A list wider than the box stays on the screen.
    if (const QScreen* screen = this->screen()) {
      const QRect area = screen->availableGeometry();
      if (at.right() > area.right()) at.moveRight(area.right());
      if (at.left() < area.left()) at.moveLeft(area.left());
    }
    if (at != popup->geometry()) popup->setGeometry(at);
  }
};

class ComboView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  ui::ComboBox& combo() const { return static_cast<ui::ComboBox&>(*control_); }
  DropDownCombo* w() const { return static_cast<DropDownCombo*>(widget_.data()); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* c = new DropDownCombo(parent);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->beforePopup = [this] {
      if (!Alive() || combo().Locked() || !TakesInput()) return false;
      Call([&] { combo().Fire(combo().DropDown); });
      return Alive();
    };
    connect(c, qOverload<int>(&QComboBox::activated), this, [this](int index) {
      if (syncing_ || !Alive()) return;
      if (!TakesInput()) {
        Resync();
        return;
      }
      Call([&] { combo().UserPick(index); });
      if (Alive()) Resync();
    });
    return c;
  }

  void Resync() {
    ++syncing_;
    Call([&] { ShowState(); });
    --syncing_;
  }

  void SetEditable() {
    const bool editable = combo().Style() != 2;
    if (w()->isEditable() == editable) return;
    w()->setEditable(editable);
    if (QLineEdit* e = w()->lineEdit()) {
      w()->setCompleter(nullptr);
      connect(e, &QLineEdit::textEdited, this, [this] { UserEdited(); });
      connect(e, &QLineEdit::cursorPositionChanged, this, [this] { PullSelection(); });
      Watch(e);
    }
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    switch (what) {
      case ui::Prop::List:
        ScheduleFlush();
        break;
      case ui::Prop::Text:
      case ui::Prop::Selection:
        if (!HasPendingFlush()) ShowState();
        break;
      case ui::Prop::Other:
        SetEditable();
        if (QLineEdit* e = w()->lineEdit()) e->setReadOnly(combo().Locked());
        // A drop width in pixels of the original's screen, scaled as the
        // box's twips are.
        w()->dropWidth = Px(combo().DropWidth() * 15, tpp());
        ShowState();
        break;
      default:
        break;
    }
  }

  void ApplyDeferred() override {
    Refill(w(), combo());
    ShowState();
  }

  void ApplyColors() override { ApplyFieldColors(); }

  void ShowState() {
    if (w()->count() != combo().ListCount()) return;  // the refill shows it
    w()->setCurrentIndex(combo().ListIndex());
    if (QLineEdit* e = w()->lineEdit()) {
      const QString text = ToQ(combo().Text());
      if (e->text() != text) e->setText(text);
      if (pulling_) return;
      const std::string& t = combo().Text();
      const int start = ToWidgetPos(t, combo().SelStart(), false);
      const int end = ToWidgetPos(t, combo().SelStart() + combo().SelLength(), false);
      if (end > start) {
        e->setSelection(start, end - start);
      } else {
        e->setCursorPosition(start);
      }
    }
  }

  void PullSelection() {
    QLineEdit* e = w()->lineEdit();
    if (syncing_ || !Alive() || !e) return;
    if (!TakesInput()) {
      Resync();
      return;
    }
    int start = e->cursorPosition(), end = start;
    if (e->hasSelectedText()) {
      start = e->selectionStart();
      end = start + static_cast<int>(e->selectedText().size());
    }
    const std::string& t = combo().Text();
    const int a = ToModelPos(t, start, false), b = ToModelPos(t, end, false);
    if (a == combo().SelStart() && b - a == combo().SelLength()) return;
    ++pulling_;
    Call([&] {
      combo().SetSelStart(a);
      combo().SetSelLength(b - a);
    });
    --pulling_;
  }

  void UserEdited() {
    QLineEdit* e = w()->lineEdit();
    if (syncing_ || !Alive() || !e) return;
    const std::string text = FromQ(e->text());
    Call([&] { combo().UserSetText(text); });
    if (!Alive()) return;
    if (FromQ(e->text()) != combo().Text()) Resync();
    PullSelection();
  }

  // The combo box has no mouse events of its own: a press only takes the
  // focus, and the widget opens its list.
  bool MousePress(QWidget*, QMouseEvent*) override {
    if (TakeFocus()) return false;
    if (Alive()) RestoreFocus();
    return true;
  }
  bool MouseRelease(QWidget*, QMouseEvent*) override { return false; }
  bool MouseDoubleClick(QWidget*, QMouseEvent*) override { return false; }

  bool KeyPress(QKeyEvent* e) override {
    PullSelection();
    if (!Alive()) return true;
    return ControlView::KeyPress(e);
  }

  bool KeyConsumed(QKeyEvent*, int ch, int) override {
    if (!wideChar_.isEmpty()) {
      Call([&] { combo().UserSetSelText(FromQ(wideChar_)); });
      return true;
    }
    // Typed characters went to the combo (a list-only combo picks the next
    // entry starting with one); arrows and the keys of editing stay Qt's.
    return ch >= 32 || ch == 8 || ch == 13 || ch == 27;
  }

 private:
  int pulling_ = 0;
};

// --- ListBox -----------------------------------------------------------------

// The entries of a list box as the view reads them: each text converted when
// it is drawn. The count is the list's at the last reset, which the view
// believes until the next one.
class ListModel : public QAbstractListModel {
 public:
  explicit ListModel(QObject* parent) : QAbstractListModel(parent) {}

  void Reset(const ui::ListBox* list) {
    beginResetModel();
    list_ = list;
    rows_ = list ? list->ListCount() : 0;
    checks_ = list && list->Style() == 1;
    endResetModel();
  }
  // The check marks of a check-box list changed.
  void ChecksChanged() {
    if (checks_ && rows_ > 0) emit dataChanged(index(0), index(rows_ - 1), {Qt::CheckStateRole});
  }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (checks_) f |= Qt::ItemIsUserCheckable;
    return f;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!list_ || index.row() >= list_->ListCount()) return {};
    if (role == Qt::DisplayRole) return ToQ(list_->ListView(index.row()));
    if (role == Qt::CheckStateRole && checks_)
      return list_->Selected(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
  }

 private:
  const ui::ListBox* list_ = nullptr;
  int rows_ = 0;
  bool checks_ = false;
};

// Rows as wide as the list's horizontal scroll range at least, so that the
// view scrolls across it. The rows are of one size, measured on the first.
class ListRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  int minimumWidth = 0;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), minimumWidth));
    return size;
  }
};

class ListBoxView : public ControlView {
 public:
  using ControlView::ControlView;

  // An entry that the list's width cuts short (a long report name in a
  // narrow list) shows whole in a tooltip while the mouse rests on it;
  // elsewhere the list's own tooltip shows.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip && control_ && widget_ && watched == w()->viewport()) {
      auto* help = static_cast<QHelpEvent*>(event);
      const QModelIndex index = w()->indexAt(help->pos());
      if (index.isValid()) {
        const QString text = index.data().toString();
        const QRect row = w()->visualRect(index);
        // The row's text starts after its margin and, in a check-box list,
        // its check box.
        const int before =
            4 +
            (list().Style() == 1 ? w()->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4 : 0);
        const int end = row.left() + before + w()->fontMetrics().horizontalAdvance(text);
        if (row.left() < 0 || end > w()->viewport()->width()) {
          QToolTip::showText(help->globalPos(), text, w()->viewport(), row);
          return true;
        }
      }
    }
    return ControlView::eventFilter(watched, event);
  }

 protected:
  ui::ListBox& list() const { return static_cast<ui::ListBox&>(*control_); }
  QListView* w() const { return static_cast<QListView*>(widget_.data()); }

  static constexpr int kBatchedFrom = 100000;

  QWidget* CreateWidget(QWidget* parent) override {
    auto* l = new QListView(parent);
    model_ = new ListModel(l);
    l->setModel(model_);
    delegate_ = new ListRowDelegate(l);
    l->setItemDelegate(delegate_);
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    l->setUniformItemSizes(true);
    // An entry wider than its row (tab-stopped columns often are) is
    // clipped at the row's end, not cut to dots that hide its columns,
    // unless the list holds free texts (CutToDots).
    l->setTextElideMode(Qt::ElideNone);
    Watch(l->viewport());
    connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
      if (syncing_ || !Alive() || HasPendingFlush() || top == list().TopIndex()) return;
      if (top < 0 || top >= std::max(1, list().ListCount())) return;
      Call([&] {
        list().SetTopIndex(top);
        list().Fire(list().Scroll);
      });
    });
    return l;
  }

  // The closed window keeps no view of the entries.
  void BeforeDetach(bool) override {
    if (model_) model_->Reset(nullptr);
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    switch (what) {
      case ui::Prop::List:
        ScheduleFlush();
        break;
      case ui::Prop::Selection:
        if (!HasPendingFlush()) ShowSelection();
        break;
      case ui::Prop::Other:
        w()->setTextElideMode(list().CutToDots() ? Qt::ElideRight : Qt::ElideNone);
        if (list().Columns() > 0) {
          w()->setFlow(QListView::TopToBottom);
          w()->setWrapping(true);
          w()->setResizeMode(QListView::Adjust);
        } else {
          w()->setFlow(QListView::TopToBottom);
          w()->setWrapping(false);
        }
        // The scroll range is in pixels of a 96-dpi screen, scaled as the
        // list's twips are.
        if (const int extent = Px(list().HorizontalExtent() * 15, tpp());
            extent != delegate_->minimumWidth) {
          delegate_->minimumWidth = extent;
          if (!HasPendingFlush()) ScheduleFlush();
        }
        if (!HasPendingFlush()) ShowSelection();
        break;
      default:
        break;
    }
  }

  void ApplyDeferred() override {
    // A list of hundreds of thousands of entries (a report) is laid out a
    // batch at a time between the windows' events; laid out at once it
    // holds them for half a second and more.
    const QListView::LayoutMode layout =
        list().ListCount() > kBatchedFrom ? QListView::Batched : QListView::SinglePass;
    if (w()->layoutMode() != layout) {
      w()->setLayoutMode(layout);
      w()->setBatchSize(kBatchedFrom);
    }
    model_->Reset(&list());
    shownTop_ = 0;
    shownIndex_ = -1;
    ShowSelection();
  }

  void ApplyColors() override { ApplyFieldColors(); }

  bool Shown() const { return model_->rowCount({}) == list().ListCount(); }

  void ShowSelection() {
    const int n = list().ListCount();
    if (!Shown()) return;
    const bool checks = list().Style() == 1;
    const bool several = checks || list().MultiSelect() != 0;
    const int index = list().ListIndex();
    if (checks) model_->ChecksChanged();
    // The highlighted entries go to the selection model in one call, as
    // runs: an item at a time costs a selection change per entry, which
    // for a list of thousands is most of the window's opening. A list that
    // takes one entry highlights that one without looking at the others.
    QItemSelection highlighted;
    if (!several || checks) {
      if (index >= 0 && index < n) highlighted.select(model_->index(index), model_->index(index));
    } else {
      int runStart = -1;
      for (int i = 0; i <= n; ++i) {
        const bool on = i < n && list().Selected(i);
        if (on && runStart < 0) runStart = i;
        if (!on && runStart >= 0) {
          highlighted.select(model_->index(runStart), model_->index(i - 1));
          runStart = -1;
        }
      }
    }
    w()->selectionModel()->select(highlighted, QItemSelectionModel::ClearAndSelect);
    if (index >= 0 && index < n) {
      w()->selectionModel()->setCurrentIndex(model_->index(index), QItemSelectionModel::NoUpdate);
    }
    if (list().TopIndex() != shownTop_) {
      shownTop_ = list().TopIndex();
      w()->verticalScrollBar()->setValue(shownTop_);
    } else if (index != shownIndex_ && index >= 0 && index < n) {
      w()->scrollTo(model_->index(index));
    }
    shownIndex_ = index;
  }

  int RowAt(QWidget* target, QPointF pos) const {
    const QPoint p = MapBetween(target, w()->viewport(), pos).toPoint();
    return w()->indexAt(p).row();
  }

  // The press takes the focus and fires MouseDown; the release fires MouseUp
  // and clicks the entry under the mouse.
  bool MousePress(QWidget* target, QMouseEvent* e) override {
    if (target != w()->viewport()) return false;
    pressedRow_ = RowAt(target, e->position());
    ControlView::MousePress(target, e);
    return true;
  }

  bool MouseRelease(QWidget* target, QMouseEvent* e) override {
    if (target != w()->viewport()) return false;
    if (!Pressed()) return true;
    const bool second = DoublePress();
    EndPress();
    const int row = pressedRow_;
    pressedRow_ = -1;
    const int button = VbButton(e->button());
    const int shift = VbShift(e->modifiers());
    const QPointF p = Twips(target, e->position());
    ui::ListBox& l = list();
    Call([&] {
      l.Fire(l.MouseUp, button, shift, static_cast<float>(p.x()), static_cast<float>(p.y()));
    });
    if (Alive() && !second && button == ui::vbLeftButton && row >= 0 && row < l.ListCount()) {
      Call([&] { l.UserClickItem(row, shift); });
    }
    return true;
  }

  bool MouseDoubleClick(QWidget* target, QMouseEvent* e) override {
    if (target != w()->viewport()) return false;
    return ControlView::MouseDoubleClick(target, e);
  }

  bool KeyConsumed(QKeyEvent* e, int ch, int code) override {
    const int n = list().ListCount();
    // The list's selection is the control's: no key reaches Qt's.
    if (n == 0) return true;
    const int shift = VbShift(e->modifiers());
    const int current = std::max(0, list().ListIndex());
    const int page = std::max(1, w()->viewport()->height() / std::max(1, w()->sizeHintForRow(0)));
    int next = -1;
    switch (code) {
      case ui::vbKeyUp:
        next = current - 1;
        break;
      case ui::vbKeyDown:
        next = list().ListIndex() < 0 ? 0 : current + 1;
        break;
      case ui::vbKeyPageUp:
        next = current - page;
        break;
      case ui::vbKeyPageDown:
        next = current + page;
        break;
      case ui::vbKeyHome:
        next = 0;
        break;
      case ui::vbKeyEnd:
        next = n - 1;
        break;
      case ui::vbKeySpace:
        if (list().Style() == 1 || list().MultiSelect() != 0) next = current;
        break;
      default:
        // A letter goes to the next entry that starts with it.
        if (ch > 32) {
          next = list().FindPrefix(FromQ(QString(QChar(ch))), list().ListIndex() + 1);
          if (next < 0) next = list().FindPrefix(FromQ(QString(QChar(ch))), 0);
          if (next < 0) return true;
        }
        break;
    }
    if (next < 0 && code != ui::vbKeyUp && code != ui::vbKeyPageUp) return true;
    next = std::clamp(next, 0, n - 1);
    Call([&] { list().UserClickItem(next, shift); });
    return true;
  }

 private:
  ListModel* model_ = nullptr;
  ListRowDelegate* delegate_ = nullptr;
  int pressedRow_ = -1;
  int shownTop_ = 0;
  int shownIndex_ = -1;
};

}  // namespace

ControlView* MakeListView(FormWindow& window, ui::Control& c) {
  if (dynamic_cast<ui::ComboBox*>(&c)) return new ComboView(window, c);
  if (dynamic_cast<ui::ListBox*>(&c)) return new ListBoxView(window, c);
  return nullptr;
}

}  // namespace qtui::detail
