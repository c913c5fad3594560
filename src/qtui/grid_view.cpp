// The flex grid's view: a QTableView over a model that reads the grid's
// cells on demand, so a grid of 50,000 rows costs only the cells on screen.
//
// The fixed rows are the horizontal header and the fixed columns the
// vertical one (both frozen while the cells scroll); a small corner widget
// shows the cells that are fixed both ways. Every cell, fixed or not, is
// drawn by one painter from the grid's styles: colours, fonts, alignment,
// pictures, grid lines, the highlighted selection and the focus rectangle.
// Merged cells become spans of the rows on screen. The view scrolls by
// whole rows and columns, as the original does, so its first row on screen
// is the grid's TopRow.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <map>
#include <set>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/painting.h"
#include "qtui/views.h"
#include "ui/flexgrid.h"
#include "ui/form.h"

namespace qtui::detail {

namespace {

class GridView;

class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

  // The grid's shape at the last reset; the view believes these until the
  // next one.
  void Reset(const ui::FlexGrid* grid) {
    beginResetModel();
    grid_ = grid;
    fixedRows_ = grid ? grid->FixedRows() : 0;
    fixedCols_ = grid ? grid->FixedCols() : 0;
    rows_ = grid ? static_cast<int>(std::max(0L, grid->Rows() - fixedRows_)) : 0;
    cols_ = grid ? static_cast<int>(std::max(0L, grid->Cols() - fixedCols_)) : 0;
    endResetModel();
  }
  long fixedRows() const { return fixedRows_; }
  long fixedCols() const { return fixedCols_; }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols_; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !grid_) return {};
    const long r = index.row() + fixedRows_, c = index.column() + fixedCols_;
    if (r >= grid_->Rows() || c >= grid_->Cols()) return {};
    return ToQ(grid_->TextMatrixView(r, c));
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole || !grid_) return {};
    QStringList parts;
    if (o == Qt::Horizontal) {
      const long c = section + fixedCols_;
      for (long r = 0; r < fixedRows_ && r < grid_->Rows() && c < grid_->Cols(); ++r) {
        parts << ToQ(grid_->TextMatrixView(r, c));
      }
    } else {
      const long r = section + fixedRows_;
      for (long c = 0; c < fixedCols_ && c < grid_->Cols() && r < grid_->Rows(); ++c) {
        parts << ToQ(grid_->TextMatrixView(r, c));
      }
    }
    return parts.join(QLatin1Char(' '));
  }

 private:
  const ui::FlexGrid* grid_ = nullptr;
  long fixedRows_ = 0, fixedCols_ = 0;
  int rows_ = 0, cols_ = 0;
};

// Paints one cell (or a merged block from its first cell).
using CellPainter = std::function<void(QPainter&, const QRect&, long row, long col)>;

class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(QObject* parent, const GridModel& model, CellPainter paint)
      : QStyledItemDelegate(parent), model_(model), paint_(std::move(paint)) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    try {
      paint_(*p, option.rect, index.row() + model_.fixedRows(),
             index.column() + model_.fixedCols());
    } catch (const std::exception&) {
      // A cell of a grid that changed shape since the last reset.
    }
  }

 private:
  const GridModel& model_;
  CellPainter paint_;
};

// A header that paints the fixed cells of its section.
class FixedHeader : public QHeaderView {
 public:
  FixedHeader(Qt::Orientation o, QWidget* parent, std::function<void(QPainter&, QRect, int)> paint)
      : QHeaderView(o, parent), paint_(std::move(paint)) {}

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    p->save();
    try {
      paint_(*p, rect, logical);
    } catch (const std::exception&) {
    }
    p->restore();
  }

 private:
  std::function<void(QPainter&, QRect, int)> paint_;
};

class CornerWidget : public QWidget {
 public:
  CornerWidget(QWidget* parent, std::function<void(QPainter&)> paint)
      : QWidget(parent), paint_(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    try {
      paint_(p);
    } catch (const std::exception&) {
    }
  }

 private:
  std::function<void(QPainter&)> paint_;
};

Qt::Alignment CellAlignment(int a) {
  static const Qt::Alignment kH[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static const Qt::Alignment kV[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  a = std::clamp(a, 0, 8);
  return kH[a / 3] | kV[a % 3];
}

class GridView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  ui::FlexGrid& grid() const { return static_cast<ui::FlexGrid&>(*control_); }
  QTableView* w() const { return static_cast<QTableView*>(widget_.data()); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* t = new QTableView(parent);
    model_ = new GridModel(t);
    t->setModel(model_);
    t->setItemDelegate(new CellDelegate(
        t, *model_,
        [this](QPainter& p, const QRect& r, long row, long col) { PaintCell(p, r, row, col); }));
    auto* h = new FixedHeader(Qt::Horizontal, t, [this](QPainter& p, QRect r, int section) {
      PaintFixedSection(p, r, section, Qt::Horizontal);
    });
    auto* v = new FixedHeader(Qt::Vertical, t, [this](QPainter& p, QRect r, int section) {
      PaintFixedSection(p, r, section, Qt::Vertical);
    });
    t->setHorizontalHeader(h);
    t->setVerticalHeader(v);
    for (QHeaderView* header : {static_cast<QHeaderView*>(h), static_cast<QHeaderView*>(v)}) {
      header->setSectionResizeMode(QHeaderView::Fixed);
      header->setMinimumSectionSize(0);
      header->setHighlightSections(false);
      header->setSectionsClickable(false);
      Watch(header->viewport());
    }
    corner_ = new CornerWidget(t, [this](QPainter& p) { PaintCorner(p); });
    Watch(corner_);
    t->setShowGrid(false);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    t->setCornerButtonEnabled(false);
    t->setWordWrap(false);
    // Two pixels of sunken border, as the grid counts them.
    t->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    t->setLineWidth(2);
    Watch(t->viewport());
    for (QScrollBar* bar : {t->verticalScrollBar(), t->horizontalScrollBar()}) {
      connect(bar, &QScrollBar::valueChanged, this, [this] { Scrolled(); });
    }
    t->installEventFilter(this);
    return t;
  }

  void BeforeDetach(bool) override {
    if (model_) model_->Reset(nullptr);
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    switch (what) {
      case ui::Prop::List:
      case ui::Prop::Font:
      case ui::Prop::Geometry:
        reshape_ = true;
        ScheduleFlush();
        break;
      case ui::Prop::Text:
        // Texts and cell formats leave the shape as it is: the cells on
        // screen are drawn again, and merged blocks may follow the texts.
        if (grid().MergeCells() != ui::flexMergeNever) ScheduleFlush();
        Repaint();
        break;
      case ui::Prop::Other:
        if (!reshape_) {
          ApplyScrollBars();
          if (!userScrolling_) ShowTopLeft();
        }
        Repaint();
        break;
      default:
        Repaint();
        break;
    }
  }

  void ApplyColors() override {
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Base, ToQColor(grid().BackColorBkg()));
    pal.setColor(QPalette::Window, ToQColor(grid().BackColorBkg()));
    widget_->setPalette(pal);
    Repaint();
  }

  void Repaint() {
    if (!widget_) return;
    w()->viewport()->update();
    w()->horizontalHeader()->viewport()->update();
    w()->verticalHeader()->viewport()->update();
    corner_->update();
  }

  // The cells whose look depends on the focus: the current one and, when
  // the selection is highlighted only with the focus, the selected ones.
  void RepaintFocus() {
    if (!widget_ || !control_) return;
    const ui::FlexGrid& g = grid();
    const long fixedRows = model_->fixedRows(), fixedCols = model_->fixedCols();
    QRect dirty;
    bool whole = false;
    auto add = [&](long r1, long c1, long r2, long c2) {
      r1 = std::max(r1, fixedRows);
      c1 = std::max(c1, fixedCols);
      r2 = std::min(r2, g.Rows() - 1);
      c2 = std::min(c2, g.Cols() - 1);
      if (r1 > r2 || c1 > c2) return;
      const QRect first = w()->visualRect(
          model_->index(static_cast<int>(r1 - fixedRows), static_cast<int>(c1 - fixedCols)));
      const QRect last = w()->visualRect(
          model_->index(static_cast<int>(r2 - fixedRows), static_cast<int>(c2 - fixedCols)));
      // A hidden row or column at a corner: the whole grid, to be safe.
      if (first.isNull() || last.isNull()) whole = true;
      dirty |= first.united(last);
    };
    add(g.Row(), g.Col(), g.Row(), g.Col());
    if (g.HighLight() == ui::flexHighlightWithFocus) {
      const ui::CellRange s = g.Selection();
      add(s.row1, s.col1, s.row2, s.col2);
    }
    if (whole || g.MergeCells() != ui::flexMergeNever) return Repaint();
    dirty &= w()->viewport()->rect();
    if (!dirty.isEmpty()) w()->viewport()->update(dirty);
  }

  // The whole shape again: rows, columns, sizes, headers, spans, scrolling;
  // or, when only texts changed, the merged blocks.
  void ApplyDeferred() override {
    if (!reshape_) {
      ApplySpans();
      Repaint();
      return;
    }
    reshape_ = false;
    const ui::FlexGrid& g = grid();
    model_->Reset(&g);
    const int t = tpp();
    const long fr = g.FixedRows(), fc = g.FixedCols();
    QHeaderView* h = w()->horizontalHeader();
    QHeaderView* v = w()->verticalHeader();
    int headerHeight = 0, headerWidth = 0;
    for (long r = 0; r < fr; ++r) headerHeight += Px(g.RowHeight(r), t);
    for (long c = 0; c < fc; ++c) headerWidth += Px(g.ColWidth(c), t);
    h->setVisible(fr > 0);
    v->setVisible(fc > 0);
    h->setFixedHeight(headerHeight);
    v->setFixedWidth(headerWidth);
    // Most rows keep the default height: that is the header's section size,
    // and only the others are set one by one.
    const long defaultHeight = CommonRowHeight();
    v->setDefaultSectionSize(std::max(1, Px(defaultHeight, t)));
    for (long r = fr; r < g.Rows(); ++r) {
      const long height = g.RowHeight(r);
      const int row = static_cast<int>(r - fr);
      w()->setRowHidden(row, height == 0);
      if (height != defaultHeight && height > 0) w()->setRowHeight(row, Px(height, t));
    }
    for (long c = fc; c < g.Cols(); ++c) {
      const long width = g.ColWidth(c);
      const int col = static_cast<int>(c - fc);
      w()->setColumnHidden(col, width == 0);
      if (width > 0) w()->setColumnWidth(col, Px(width, t));
    }
    ApplyScrollBars();
    w()->doItemsLayout();  // the scroll ranges for the new shape, now
    ShowTopLeft();
    PlaceCorner();
    ApplySpans();
    Repaint();
  }

  // The most common height among the first rows.
  long CommonRowHeight() const {
    const ui::FlexGrid& g = grid();
    std::map<long, int> counts;
    for (long r = g.FixedRows(); r < g.Rows() && r < g.FixedRows() + 64; ++r) {
      if (g.RowHeight(r) > 0) ++counts[g.RowHeight(r)];
    }
    long best = 240;
    int most = 0;
    for (const auto& [height, n] : counts) {
      if (n > most) {
        best = height;
        most = n;
      }
    }
    return best;
  }

  void ApplyScrollBars() {
    const int bars = grid().ScrollBars();
    w()->setHorizontalScrollBarPolicy(
        (bars & ui::flexScrollBarHorizontal) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    w()->setVerticalScrollBarPolicy((bars & ui::flexScrollBarVertical) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
  }

  // The program's TopRow and LeftCol, as the first row and column on screen.
  void ShowTopLeft() {
    const ui::FlexGrid& g = grid();
    const long row = g.TopRow() - g.FixedRows(), col = g.LeftCol() - g.FixedCols();
    if (row >= 0 && row < model_->rowCount({})) w()->verticalScrollBar()->setValue(VisualRow(row));
    if (col >= 0 && col < model_->columnCount({})) {
      w()->horizontalScrollBar()->setValue(VisualCol(col));
    }
  }
  // Scroll positions count the rows and columns on screen, not hidden ones.
  int VisualRow(long row) const {
    int hidden = 0;
    for (long r = 0; r < row; ++r) hidden += w()->isRowHidden(static_cast<int>(r)) ? 1 : 0;
    return static_cast<int>(row) - hidden;
  }
  int VisualCol(long col) const {
    int hidden = 0;
    for (long c = 0; c < col; ++c) hidden += w()->isColumnHidden(static_cast<int>(c)) ? 1 : 0;
    return static_cast<int>(col) - hidden;
  }

  void PlaceCorner() {
    const QHeaderView* h = w()->horizontalHeader();
    const QHeaderView* v = w()->verticalHeader();
    const bool shown = h->isVisible() || v->isVisible();
    corner_->setVisible(shown && grid().FixedRows() > 0 && grid().FixedCols() > 0);
    const int f = w()->frameWidth();
    corner_->setGeometry(f, f, v->isVisible() ? v->width() : 0, h->isVisible() ? h->height() : 0);
    corner_->raise();
  }

  // Merged blocks among the rows on screen become spans.
  void ApplySpans() {
    w()->clearSpans();
    const ui::FlexGrid& g = grid();
    if (g.MergeCells() == ui::flexMergeNever) return;
    const long fr = g.FixedRows(), fc = g.FixedCols();
    const int first = std::max(0, w()->rowAt(0));
    const int last = std::min(model_->rowCount({}) - 1,
                              first + w()->viewport()->height() / std::max(1, RowPx()) + 1);
    std::set<std::pair<long, long>> covered;
    for (long c = fc; c < g.Cols(); ++c) {
      for (long r = first + fr; r <= last + fr; ++r) {
        if (covered.count({r, c})) continue;
        const ui::CellRange m = g.MergedRange(r, c);
        const long r1 = std::max(m.row1, fr), c1 = std::max(m.col1, fc);
        const long rows = m.row2 - r1 + 1, cols = m.col2 - c1 + 1;
        if (rows <= 0 || cols <= 0 || (rows == 1 && cols == 1)) continue;
        bool free = true;
        for (long rr = std::max(r1, first + fr); rr <= std::min(m.row2, last + fr) && free; ++rr) {
          for (long cc = c1; cc <= m.col2; ++cc) free = free && !covered.count({rr, cc});
        }
        if (!free) continue;
        for (long rr = std::max(r1, first + fr); rr <= std::min(m.row2, last + fr); ++rr) {
          for (long cc = c1; cc <= m.col2; ++cc) covered.insert({rr, cc});
        }
        w()->setSpan(static_cast<int>(r1 - fr), static_cast<int>(c1 - fc), static_cast<int>(rows),
                     static_cast<int>(cols));
      }
    }
  }

  int RowPx() const { return w()->verticalHeader()->defaultSectionSize(); }

  // The user scrolled: the grid's TopRow and LeftCol follow (Scroll fires).
  void Scrolled() {
    if (!Alive()) return;
    if (grid().MergeCells() != ui::flexMergeNever && !reshape_) {
      ++syncing_;
      ApplySpans();
      --syncing_;
    }
    if (syncing_ || reshape_) return;
    const long top = w()->rowAt(0), left = w()->columnAt(0);
    if (top < 0 && left < 0) return;
    const long topRow = top < 0 ? -1 : top + model_->fixedRows();
    const long leftCol = left < 0 ? -1 : left + model_->fixedCols();
    if (topRow == grid().TopRow() && leftCol == grid().LeftCol()) return;
    userScrolling_ = true;
    Call([&] { grid().UserScroll(topRow, leftCol); });
    userScrolling_ = false;
  }

  // --- Painting ---

  bool Highlighted(long r, long c) const {
    const ui::FlexGrid& g = grid();
    const int mode = g.HighLight();
    if (mode == ui::flexHighlightNever) return false;
    if (mode == ui::flexHighlightWithFocus && !widget_->hasFocus()) return false;
    const ui::CellRange s = g.Selection();
    if (r < s.row1 || r > s.row2 || c < s.col1 || c > s.col2) return false;
    // The current cell shows its own colours, with the focus rectangle.
    return !(r == g.Row() && c == g.Col());
  }

  void PaintCell(QPainter& p, const QRect& rect, long r, long c) {
    if (!control_) return;
    const ui::FlexGrid& g = grid();
    if (r < 0 || c < 0 || r >= g.Rows() || c >= g.Cols()) return;
    const bool fixed = r < g.FixedRows() || c < g.FixedCols();
    const ui::CellStyle st = g.StyleAt(r, c);
    // Colour 0 in a cell means the grid's own colour.
    QColor back = ToQColor(st.backColor ? st.backColor
                           : fixed      ? g.BackColorFixed()
                                        : g.BackColor());
    QColor fore = ToQColor(st.foreColor ? st.foreColor
                           : fixed      ? g.ForeColorFixed()
                                        : g.ForeColor());
    if (!fixed && Highlighted(r, c)) {
      back = ToQColor(g.BackColorSel());
      fore = ToQColor(g.ForeColorSel());
    }
    p.fillRect(rect, back);
    QRect inner = rect.adjusted(2, 0, -3, -1);
    if (st.picture) {
      // A picture larger than its cell is drawn smaller, whole, rather than
      // over its neighbours or its grid lines.
      const QRect room = rect.adjusted(0, 0, -1, -1);
      QImage img = PictureImage(st.picture, p.device()->devicePixelRatio());
      QSize size = img.deviceIndependentSize().toSize();
      if (size.width() > room.width() || size.height() > room.height()) {
        size = size.scaled(room.size(), Qt::KeepAspectRatio);
        const qreal scale = img.devicePixelRatio();
        img = img.scaled(size * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        img.setDevicePixelRatio(scale);
      }
      const QRect at =
          QStyle::alignedRect(Qt::LeftToRight, CellAlignment(st.pictureAlignment), size, room);
      if (!img.isNull()) p.drawImage(at.topLeft(), img);
    }
    const std::string_view text = g.TextMatrixView(r, c);
    if (!text.empty()) {
      p.setFont(MapFont(st.font, 20.0 / tpp()));
      p.setPen(fore);
      int flags = static_cast<int>(CellAlignment(st.alignment));
      if (g.WordWrap()) flags |= Qt::TextWordWrap;
      p.drawText(inner, flags, ToQ(text));
    }
    const int lines = fixed ? g.GridLinesFixed() : g.GridLines();
    if (lines == ui::flexGridFlat) {
      p.setPen(ToQColor(fixed ? g.GridColorFixed() : g.GridColor()));
      p.drawLine(rect.topRight(), rect.bottomRight());
      p.drawLine(rect.bottomLeft(), rect.bottomRight());
    } else if (lines == ui::flexGridInset || lines == ui::flexGridRaised) {
      const QColor light(Qt::white), dark(0x80, 0x80, 0x80);
      p.setPen(lines == ui::flexGridRaised ? light : dark);
      p.drawLine(rect.topLeft(), rect.topRight());
      p.drawLine(rect.topLeft(), rect.bottomLeft());
      p.setPen(lines == ui::flexGridRaised ? dark : light);
      p.drawLine(rect.topRight(), rect.bottomRight());
      p.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    if (!fixed && r == g.Row() && c == g.Col() && g.FocusRect() != ui::flexFocusNone &&
        widget_->hasFocus()) {
      QPen pen(fore, g.FocusRect() == ui::flexFocusHeavy ? 2 : 1,
               g.FocusRect() == ui::flexFocusHeavy ? Qt::SolidLine : Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(rect.adjusted(1, 1, -2, -2));
    }
  }

  // A header section: the fixed cells of one column (or row), stacked.
  void PaintFixedSection(QPainter& p, QRect rect, int section, Qt::Orientation o) {
    if (!control_) return;
    const ui::FlexGrid& g = grid();
    const int t = tpp();
    if (o == Qt::Horizontal) {
      const long c = section + model_->fixedCols();
      int y = rect.top();
      for (long r = 0; r < model_->fixedRows() && r < g.Rows(); ++r) {
        const int h = Px(g.RowHeight(r), t);
        PaintCell(p, QRect(rect.left(), y, rect.width(), h), r, c);
        y += h;
      }
    } else {
      const long r = section + model_->fixedRows();
      int x = rect.left();
      for (long c = 0; c < model_->fixedCols() && c < g.Cols(); ++c) {
        const int wpx = Px(g.ColWidth(c), t);
        PaintCell(p, QRect(x, rect.top(), wpx, rect.height()), r, c);
        x += wpx;
      }
    }
  }

  void PaintCorner(QPainter& p) {
    if (!control_) return;
    const ui::FlexGrid& g = grid();
    const int t = tpp();
    int y = 0;
    for (long r = 0; r < model_->fixedRows() && r < g.Rows(); ++r) {
      int x = 0;
      const int h = Px(g.RowHeight(r), t);
      for (long c = 0; c < model_->fixedCols() && c < g.Cols(); ++c) {
        const int wpx = Px(g.ColWidth(c), t);
        PaintCell(p, QRect(x, y, wpx, h), r, c);
        x += wpx;
      }
      y += h;
    }
  }

  // --- Input ---

  // The grid cell under a point of one of the view's parts, and the point
  // in twips of the grid (from its top left cell, as the grid measures).
  bool CellAt(QWidget* target, QPointF pos, long& row, long& col, QPointF& twips) const {
    const ui::FlexGrid& g = grid();
    const int t = tpp();
    const QPoint p = pos.toPoint();
    row = col = -1;
    QRect cell;
    if (target == w()->viewport()) {
      const QModelIndex index = w()->indexAt(p);
      if (index.isValid()) {
        row = index.row() + model_->fixedRows();
        col = index.column() + model_->fixedCols();
        cell = w()->visualRect(index);
      }
    } else if (target == w()->horizontalHeader()->viewport()) {
      const int section = w()->horizontalHeader()->logicalIndexAt(p.x());
      int y = 0;
      for (long r = 0; r < g.FixedRows() && section >= 0; ++r) {
        const int h = Px(g.RowHeight(r), t);
        if (p.y() >= y && p.y() < y + h) {
          row = r;
          col = section + model_->fixedCols();
          cell = QRect(w()->horizontalHeader()->sectionViewportPosition(section), y,
                       w()->horizontalHeader()->sectionSize(section), h);
        }
        y += h;
      }
    } else if (target == w()->verticalHeader()->viewport()) {
      const int section = w()->verticalHeader()->logicalIndexAt(p.y());
      int x = 0;
      for (long c = 0; c < g.FixedCols() && section >= 0; ++c) {
        const int wpx = Px(g.ColWidth(c), t);
        if (p.x() >= x && p.x() < x + wpx) {
          col = c;
          row = section + model_->fixedRows();
          cell = QRect(x, w()->verticalHeader()->sectionViewportPosition(section), wpx,
                       w()->verticalHeader()->sectionSize(section));
        }
        x += wpx;
      }
    } else if (target == corner_) {
      row = 0;
      col = 0;
      cell = QRect(0, 0, 1, 1);
    }
    if (row < 0 || col < 0 || row >= g.Rows() || col >= g.Cols()) {
      row = col = -1;
      const QPointF local =
          MapBetween(target, widget_, pos) - QPointF(w()->frameWidth(), w()->frameWidth());
      twips = local * t;
      return false;
    }
    // Inside the cell as the grid lays it out, so its hit test agrees.
    const double dx = std::clamp(p.x() - cell.left(), 0, std::max(0, cell.width() - 1)) * t;
    const double dy = std::clamp(p.y() - cell.top(), 0, std::max(0, cell.height() - 1)) * t;
    twips = QPointF(g.ColPos(col) + std::min<double>(dx, g.ColWidth(col) - 1),
                    g.RowPos(row) + std::min<double>(dy, g.RowHeight(row) - 1));
    return true;
  }

  bool MousePress(QWidget* target, QMouseEvent* e) override {
    if (target == widget_) return false;  // the frame and scroll bars
    const int button = VbButton(e->button());
    if (!button) return true;
    long row, col;
    QPointF at;
    CellAt(target, e->position(), row, col, at);
    if (button == ui::vbLeftButton && !TakeFocus()) {
      if (Alive()) RestoreFocus();
      return true;
    }
    if (!Alive()) return true;
    const int shift = VbShift(e->modifiers());
    Call([&] {
      grid().UserMouseDown(button, shift, static_cast<float>(at.x()), static_cast<float>(at.y()));
    });
    pressButton_ = Alive() ? button : 0;
    double_ = false;
    // No button stays pressed when MouseDown unloaded the grid: nothing to read.
    dragFromCell_ = pressButton_ == ui::vbLeftButton && row >= grid().FixedRows() && row >= 0 &&
                    col >= grid().FixedCols();
    return true;
  }

  bool MouseMove(QWidget* target, QMouseEvent* e) override {
    if (target == widget_) return false;
    long row, col;
    QPointF at;
    const bool onCell = CellAt(target, e->position(), row, col, at);
    const int buttons = VbButtons(e->buttons());
    const int shift = VbShift(e->modifiers());
    Call([&] {
      grid().UserMouseMove(buttons, shift, static_cast<float>(at.x()), static_cast<float>(at.y()));
    });
    // Dragging from a cell stretches the selection to the cell under the mouse.
    if (Alive() && dragFromCell_ && (buttons & ui::vbLeftButton) && onCell &&
        row >= grid().FixedRows() && col >= grid().FixedCols() &&
        (row != grid().RowSel() || col != grid().ColSel())) {
      Call([&] {
        grid().SetRowSel(row);
        grid().SetColSel(col);
      });
    }
    return true;
  }

  bool MouseRelease(QWidget* target, QMouseEvent* e) override {
    if (target == widget_) return false;
    const int button = VbButton(e->button());
    if (!pressButton_ || button != pressButton_) return true;
    pressButton_ = 0;
    dragFromCell_ = false;
    long row, col;
    QPointF at;
    CellAt(target, e->position(), row, col, at);
    const int shift = VbShift(e->modifiers());
    const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    ui::FlexGrid& g = grid();
    if (double_) {
      double_ = false;
      Call([&] { g.Fire(g.MouseUp, button, shift, x, y); });
    } else {
      Call([&] { g.UserMouseUp(button, shift, x, y); });
    }
    return true;
  }

  bool MouseDoubleClick(QWidget* target, QMouseEvent* e) override {
    if (target == widget_) return false;
    if (VbButton(e->button()) != ui::vbLeftButton) return MousePress(target, e);
    Call([&] { grid().UserDblClick(); });
    pressButton_ = Alive() ? ui::vbLeftButton : 0;
    double_ = true;
    return true;
  }

  // Keys go through the form (KeyPreview, Default and Cancel buttons, the
  // grid's KeyDown), then move the current cell; the grid takes every key
  // but Tab.
  bool KeyPress(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    ui::Form* f = control_->Parent();
    if (!f) return false;
    if (f->ActiveControl() != control_ && (!TakeFocus() || !Alive())) return true;
    const int code = VbKeyCode(*e);
    const int ch = KeyChar(*e, nullptr);
    const int shift = VbShift(e->modifiers());
    if (code == 0 && ch == 0) return true;
    int key = code;
    bool ok = true;
    Call([&] { ok = f->UserKeyDown(key, shift); });
    if (!Alive()) return true;
    if (!ok) {
      TakeKey(code);
      return true;
    }
    if (key != 0) {
      Call([&] { grid().UserNavigate(key, shift); });
      // The grid scrolls its rows itself; the columns follow the cell here.
      if (Alive() && grid().Col() >= model_->fixedCols() && grid().Row() >= model_->fixedRows()) {
        const QModelIndex at = model_->index(static_cast<int>(grid().Row() - model_->fixedRows()),
                                             static_cast<int>(grid().Col() - model_->fixedCols()));
        if (at.isValid()) w()->scrollTo(at);
      }
    }
    if (Alive() && ch) Call([&] { f->UserKeyPress(ch); });
    return true;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Resize && control_) {
      PlaceCorner();
      if (grid().MergeCells() != ui::flexMergeNever) {
        ++syncing_;
        ApplySpans();
        --syncing_;
      }
    }
    // The cells look the same in an active window and an inactive one; the
    // item view would repaint them all each time another window opens over
    // the grid's or closes.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
        watched == widget_) {
      return true;
    }
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        watched == widget_) {
      // Only the focus rectangle and a highlight shown with the focus follow
      // it, not the rest of the cells.
      RepaintFocus();
      ControlView::eventFilter(watched, event);
      return true;
    }
    return ControlView::eventFilter(watched, event);
  }

 private:
  GridModel* model_ = nullptr;
  QPointer<CornerWidget> corner_;
  bool reshape_ = false;  // the model and sizes are behind the grid's shape
  int pressButton_ = 0;
  bool double_ = false;
  bool userScrolling_ = false;
  bool dragFromCell_ = false;
};

}  // namespace

ControlView* MakeGridView(FormWindow& window, ui::Control& c) {
  if (dynamic_cast<ui::FlexGrid*>(&c)) return new GridView(window, c);
  return nullptr;
}

}  // namespace qtui::detail
