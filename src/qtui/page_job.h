// A page on its way to sheets, for the print preview and the printer,
// while the windows go on answering: the page file is read into a document
// on a thread of its own (the longest part of a large page, and one Qt
// cannot cut short), then laid out and cut into sheets in steps of a few
// milliseconds between the windows' events (PageSheets). Whoever waits for
// it shows Progress and may drop the job at any time: a reading thread
// still running then finishes on its own and its document is thrown away;
// the steps stop at once.
//
// The preview and the printer of one page share a job: the driver hands
// out the job of a page file, as long as the file is unchanged and the
// paper the same (PageJobs).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPageLayout>
#include <QString>
#include <memory>
#include <vector>

class QTextDocument;
class QTimer;

namespace qtui::detail {

class PageSheets;

class PageJob : public QObject {
  Q_OBJECT

 public:
  PageJob(const QString& path, const QPageLayout& paper);
  ~PageJob() override;

  enum class State { Reading, LayingOut, Ready, Failed };
  State GetState() const { return state_; }
  bool Finished() const { return state_ == State::Ready || state_ == State::Failed; }
  // How far the job is, from 0 to 1.
  double Progress() const;
  // Once Ready: the page and its sheets.
  QTextDocument* Document() const { return doc_.get(); }
  const PageSheets* Sheets() const { return sheets_.get(); }

  // Whether the job is the one for `path` on `paper`: the same file, not
  // written since, on the same paper.
  bool Serves(const QString& path, const QPageLayout& paper) const;

 signals:
  // The job went on (or finished).
  void Changed();

 private:
  struct Reading;
  void TakeDocument();
  void StepOn();

  QString path_;
  QPageLayout paper_;
  qint64 size_ = -1;
  QDateTime written_;
  State state_ = State::Reading;
  std::shared_ptr<Reading> reading_;
  std::unique_ptr<QTextDocument> doc_;
  std::unique_ptr<PageSheets> sheets_;
  QTimer* steps_ = nullptr;
};

// The jobs of the pages shown and printed now.
class PageJobs {
 public:
  std::shared_ptr<PageJob> For(const QString& path, const QPageLayout& paper);

 private:
  std::vector<std::weak_ptr<PageJob>> jobs_;
};

}  // namespace qtui::detail
