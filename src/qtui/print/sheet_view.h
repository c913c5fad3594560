// The print preview's page: the page laid out on sheets of the printer's
// paper exactly as the printer gets them (the same PageJob, so that lines,
// page breaks and sheet numbers fall where they will on paper), the sheets
// drawn one below the other on a grey ground and scaled down to the view's
// width where they are wider. The first sheets show as soon as they are
// cut, the count growing while the rest are read; a sheet scrolled to is
// drawn from its slices, read again where they are no longer at hand (a
// blank sheet until then). While the page is read, the view shows how far
// that is; the window around it goes on answering, and closing it drops
// the job.
#pragma once

#include <QAbstractScrollArea>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QTextDocument;

namespace qtui::detail {

class PageJob;
class PageSheets;
struct SheetPaper;

class SheetView : public QAbstractScrollArea {
 public:
  explicit SheetView(QWidget* parent);
  ~SheetView() override;

  // Shows the page of `job`, its sheets as they come (an empty sheet when
  // the file cannot be read), and how far it is until it is all cut;
  // `ready` runs then.
  void Load(std::shared_ptr<PageJob> job, std::function<void()> ready);
  // Shows a link to a page on the web.
  void ShowLink(const QString& url, const QPageLayout& paper);
  // Shows nothing more: the job is dropped, and with it all its work, at
  // once (the preview is closed; its widgets may be deleted only later).
  void Close();
  // The sheets shown so far.
  int SheetCount() const;
  // The job whose page is shown; nullptr for a link.
  PageJob* Job() const { return job_.get(); }
  // How much the sheets are scaled down to fit the view's width (1 when
  // they fit as they are).
  qreal Scale() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  const SheetPaper* Paper() const;
  // Lets go of the page shown.
  void Drop();
  void UpdateScrollBars();
  // The top left of sheet `index` in the view's content, in pixels.
  QPointF SheetAt(int index) const;
  void ShowProgress();

  std::shared_ptr<PageJob> job_;
  // A link's page, laid out here.
  std::unique_ptr<QTextDocument> linkDoc_;
  std::unique_ptr<PageSheets> linkSheets_;
  std::unique_ptr<SheetPaper> linkPaper_;
  QWidget* progress_ = nullptr;
};

}  // namespace qtui::detail
