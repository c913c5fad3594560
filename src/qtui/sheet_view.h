// The print preview's page: the page laid out on sheets of the printer's
// paper exactly as the printer gets them (PageSheets at the same resolution,
// so that lines, page breaks and sheet numbers fall where they will on
// paper), the sheets drawn one below the other on a grey ground and scaled
// down to the view's width where they are wider. A browser window would lay
// the page out anew for its own width instead.
#pragma once

#include <QAbstractScrollArea>
#include <QPageLayout>
#include <QString>
#include <memory>

class QTextDocument;

namespace qtui::detail {

class PageSheets;

class SheetView : public QAbstractScrollArea {
 public:
  explicit SheetView(QWidget* parent);
  ~SheetView() override;

  // Shows the HTML file at `path` (or a link to a page on the web) on sheets
  // of `paper`; an empty sheet when the file cannot be read.
  void Load(const QString& path, const QPageLayout& paper);
  // The page as laid out on the sheets (a child of the view); nullptr before
  // the first Load.
  QTextDocument* document() const { return doc_; }
  int SheetCount() const;
  // How much the sheets are scaled down to fit the view's width (1 when
  // they fit as they are).
  qreal Scale() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();
  // The top left of sheet `index` in the view's content, in pixels.
  QPointF SheetAt(int index) const;

  QTextDocument* doc_ = nullptr;
  std::unique_ptr<PageSheets> sheets_;
};

}  // namespace qtui::detail
