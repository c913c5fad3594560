// The print path: an HTML page file on its way to the print preview and the
// printer, on sheets of paper, whatever its size. The files of this folder:
//   page_text     the page file's text, a chunk at a time
//   html_names    the kinds of HTML's elements, and a tag's attributes
//   html_slices   the page read in slices, its tags put in order
//   rich_html     what Qt's rich text needs of a page (CSS widths, codes
//                 kept whole, long paragraphs in parts)
//   report_lines  a text report's lines kept whole, at one size
//   page_sheets   the slices laid out as strips and cut into sheets, and the
//                 cutting rules
//   page_job      this file: the work on one page, for the preview and the
//                 printer alike
//   sheet_view    the preview's sheets
//   page_printer  a page printed, onto a printer or into a PDF file
//
// What a slice is. The page file is read a slice at a time (HtmlSlicer):
// a piece of about 100,000 characters or 200 rows of a table, ending only
// where the next can go on as if nothing had happened there, and written as
// a small page of its own. Each slice is read into a document beside the
// windows' thread (SliceDocument: a reading has kReadingThreads threads,
// which read slices side by side and hand them over in their order), laid
// out as a strip of the sheets' width on the windows' thread (SliceStrip),
// cut into sheets with the strips before it (SheetCutter), and let go.
// What the job keeps of the page is where each sheet begins, and where each
// slice begins in the file; a sheet is drawn from its slices, read again
// when they are no longer at hand.
//
// What a page may take:
//  - Memory: a few slices at a time (kStripsAtHand laid out, three read
//    ahead by each reading), whatever the page's size: some tens of
//    megabytes for the program's reports and grids of any length. A slice
//    grows past its size only where the page gives no place to end it (one
//    paragraph of megabytes without a line break, a table in another
//    table's cell), or to keep a table of fewer than kSliceRows rows whole
//    (up to kTableSliceChars); such a slice takes what it holds.
//  - Time: in proportion to the page's bytes, whatever its markup (the
//    reading reads each character once, after one quick pass over the
//    file's bytes for a text report's widest line; spans and columns are
//    bounded, tables nested deep are written as text). The windows' thread
//    does the layout and the cutting in steps of about kStepMs milliseconds
//    between its events, and a slice's table is one step, so that the
//    windows go on answering.
//  - The sheets come as they are cut: the preview shows the first while
//    the rest are read (Changed tells of more), and the count is final once
//    the job is Ready. A printer needs the count for the sheets' numbers, so
//    a print waits for the job to be Ready and then reads the slices again
//    as it prints them.
//
// What Cancel guarantees. A job dropped (the preview closed, a print
// cancelled) stops at once: its steps stop, and its reading threads stop
// at their next tag or run of text of the page, or once the slice they are
// reading into a document is read (Qt reads a slice in one call, some tens
// of milliseconds), and let go of what they hold. A preview lets go of its
// job when it is closed, not when its window is deleted, which may be much
// later. Its memory is given back: each reading has threads of its own,
// which end with it, the allocator gives back what stands free at the top
// of its arenas, and nothing of a closed preview stays behind (ten previews
// keep what one does). A print's file is the printer's affair
// (PagePrinter).
//
// The page file must not change while a job reads it: a job that finds it
// changed (another printout wrote the page anew) fails rather than mix two
// pages.
//
// The preview and the printer of one page share a job: the driver hands out
// the job of a page file, as long as the file is unchanged and the paper the
// same (PageJobs).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPageLayout>
#include <QString>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "qtui/print/page_sheets.h"

class QPainter;
class QTimer;

namespace qtui::detail {

inline constexpr int kStripsAtHand = 6;
// The threads of a reading: Qt's reading of a slice (its HTML parsed into a
// document) takes about twice what the windows' thread takes to lay it out
// and cut it, so that one thread alone kept the windows' thread waiting.
inline constexpr int kReadingThreads = 2;
inline constexpr int kStepMs = 15;

class PageJob : public QObject {
  Q_OBJECT

 public:
  PageJob(const QString& path, const QPageLayout& paper);
  ~PageJob() override;

  enum class State { Reading, Cutting, Ready, Failed };
  State GetState() const { return state_; }
  bool Finished() const { return state_ == State::Ready || state_ == State::Failed; }
  // How far the cutting is, from 0 to 1.
  double Progress() const;
  // The sheets cut so far: all of them once Ready.
  int SheetCount() const;
  const SheetPaper& Paper() const { return paper_; }

  // Whether the job is the one for `path` on `paper`: the same file, not
  // written since, on the same paper.
  bool Serves(const QString& path, const QPageLayout& paper) const;

  // Asks for the slices of sheets `first` to `last` (and of the sheet after
  // them) to be at hand; SheetsAtHand tells when more are.
  void Want(int first, int last);
  // Whether sheet `index` can be drawn now.
  bool HasSheet(int index) const;
  // Draws sheet `index` (from 0) with `painter` in pixels, its origin at the
  // printable area's top left; false (nothing drawn) when its slices are
  // not at hand, which it then asks for.
  bool Draw(QPainter& painter, int index);

  // The page's first slice as laid out, while it is at hand: the whole page
  // when it is one slice.
  QTextDocument* FirstDocument() const;
  // The sheet on which the point `y` of the page is printed.
  int SheetAt(qreal y) const;

  // A print waits for the job: its progress window shows how far the job
  // is, and the preview's shows nothing meanwhile.
  void SetPrinting(bool on) {
    printing_ = on;
    emit Changed();
  }
  bool Printing() const { return printing_; }

 signals:
  // The job went on: more sheets, a new state.
  void Changed();
  // Slices asked for with Want are at hand.
  void SheetsAtHand();

 public:
  struct Reader;

 private:
  struct Record;
  struct Laying;
  // Takes what the reading threads have read (they call it by name).
  Q_INVOKABLE void TakeSlices();
  void StepOn();
  bool StepOnce();
  // Makes the strip of `l` where it has none yet; whether it did.
  bool MakeStrip(Laying& l);
  void Fail();
  void KeepAtHand(int index, std::unique_ptr<SliceStrip> strip);
  void Touch(int index);
  std::vector<int> SlicesOf(int sheet) const;
  bool Unchanged() const;

  QString path_;
  SheetPaper paper_;
  qint64 size_ = -1;
  QDateTime written_;
  State state_ = State::Reading;

  std::shared_ptr<Reader> cutting_;             // reads the page once, for the cutting
  std::shared_ptr<Reader> rereading_;           // reads slices again, for the sheets
  std::vector<Record> records_;                 // each slice read so far
  std::unique_ptr<Laying> current_;             // the slice being laid out and cut
  std::vector<std::unique_ptr<Laying>> again_;  // slices read again, being laid out
  SheetCutter cutter_;
  qreal pageEnd_ = 0;      // where the next slice begins on the page
  qreal trailMargin_ = 0;  // below the last slice's last thing
  TableColumns table_;     // the last slice's last table, where the next goes on with it
  std::map<int, std::unique_ptr<SliceStrip>> atHand_;
  std::list<int> used_;                 // slices at hand, the least recently used first
  int wantFirst_ = -1, wantLast_ = -1;  // slices wanted
  QTimer* steps_ = nullptr;
  bool printing_ = false;
};

// The print path's work going on now, as the tests count it.
struct PageWork {
  int jobs = 0;          // jobs alive
  int readings = 0;      // reading threads at work
  long long slices = 0;  // slices read and handed to their jobs so far
  long long steps = 0;   // steps of layout and cutting taken so far
};
PageWork PageWorkNow();

// While it lasts, blocks of up to 32 MB come from the allocator's heap
// rather than being mapped on their own: Qt's PDF writer takes two of 16 MB
// to compress each sheet, and mapping them anew for every sheet took half
// of a print's time on the windows' thread, up to a tenth of a second at
// a time. After it, the allocator gives back what it kept.
class PrintingMemory {
 public:
  PrintingMemory();
  ~PrintingMemory();
  PrintingMemory(const PrintingMemory&) = delete;
  PrintingMemory& operator=(const PrintingMemory&) = delete;
};

// Waits up to `ms` milliseconds for the reading threads (of jobs dropped)
// to end; false when some still run. Before the application is taken down:
// the threads read its palette and fonts.
bool EndPageReadings(int ms);

// The jobs of the pages shown and printed now.
class PageJobs {
 public:
  std::shared_ptr<PageJob> For(const QString& path, const QPageLayout& paper);

 private:
  std::vector<std::weak_ptr<PageJob>> jobs_;
};

}  // namespace qtui::detail
