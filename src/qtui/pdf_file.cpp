// PDF files written whole: see pdf_file.h.
#include "qtui/pdf_file.h"

#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QIODevice>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace qtui::detail {

// The bytes the PDF writer writes, handed to the file a block at a time and
// at the end of each sheet: a write the file refuses fails the writer's
// write, and every one after it.
class PdfFile::Device : public QIODevice {
 public:
  explicit Device(ui::WholeFile& file) : file_(file) { open(QIODevice::WriteOnly); }
  bool isSequential() const override { return true; }
  bool Flush() {
    if (pending_.empty()) return file_.Ok();
    const bool written = file_.Write(pending_);
    pending_.clear();
    return written;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (!file_.Ok()) return -1;
    pending_.append(data, static_cast<size_t>(size));
    if (pending_.size() >= kBlock && !Flush()) return -1;
    // The writer's end (the table of every part of a file of thousands of
    // sheets) is one long run of writes: the windows are drawn meanwhile;
    // the user's input waits for the print's end.
    if (const auto now = std::chrono::steady_clock::now(); now >= nextEvents_) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      nextEvents_ = std::chrono::steady_clock::now() + kEvents;
    }
    return size;
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;
  static constexpr std::chrono::milliseconds kEvents{20};
  ui::WholeFile& file_;
  std::string pending_;
  std::chrono::steady_clock::time_point nextEvents_ = std::chrono::steady_clock::now() + kEvents;
};

PdfFile::PdfFile(const QString& path)
    : file_(ui::WholeFile::Replacing(QFile::encodeName(path).toStdString())) {}

PdfFile::PdfFile(ui::WholeFile::Names names) : file_(ui::WholeFile::New(std::move(names))) {}

PdfFile::~PdfFile() = default;

QString PdfFile::Path() const {
  return QFile::decodeName(QByteArray::fromStdString(file_.Path()));
}

QString PdfFile::TemporaryPath() const {
  return QFile::decodeName(QByteArray::fromStdString(file_.TemporaryPath()));
}

QPagedPaintDevice& PdfFile::Sheets(QPrinter& printer) {
  if (printer.colorMode() == QPrinter::GrayScale) {
    // Another PDF version makes the printer a new writer, which takes its
    // settings over: one whose write once failed writes nothing more.
    const QPrinter::PdfVersion version = printer.pdfVersion();
    printer.setPdfVersion(version == QPrinter::PdfVersion_1_4 ? QPrinter::PdfVersion_1_6
                                                              : QPrinter::PdfVersion_1_4);
    printer.setPdfVersion(version);
    printer.setOutputFileName(TemporaryPath());
    return printer;
  }
  device_ = std::make_unique<Device>(file_);
  writer_ = std::make_unique<QPdfWriter>(device_.get());
  writer_->setPdfVersion(printer.pdfVersion());
  writer_->setResolution(printer.resolution());
  writer_->setPageLayout(printer.pageLayout());
  writer_->setTitle(printer.docName());
  writer_->setCreator(printer.creator());
  return *writer_;
}

bool PdfFile::Written() {
  return device_ ? device_->Flush() : file_.Ok();
}

bool PdfFile::Commit() {
  Written();
  // The check of a file of thousands of sheets and its flush to the disk
  // take a while: they run on a thread of their own, nothing else touching
  // the file meanwhile, and the windows are drawn; the user's input waits
  // for the message that follows.
  bool committed = false;
  QEventLoop wait;
  std::thread commit([&] {
    committed = file_.Commit(WholePdf);
    QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
  });
  wait.exec(QEventLoop::ExcludeUserInputEvents);
  commit.join();
  return committed;
}

namespace {

// `n` bytes of the file at `at` (fewer at its end).
QByteArray BytesAt(int fd, off_t at, qsizetype n) {
  QByteArray bytes(n, '\0');
  qsizetype got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, bytes.data() + got, static_cast<size_t>(n - got), at + got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += r;
  }
  bytes.truncate(got);
  return bytes;
}

bool IsPdfSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// The number at `i` of `text` after any blanks, moving `i` past it; -1 when
// there is none.
long long PdfNumber(const QByteArray& text, qsizetype& i) {
  while (i < text.size() && IsPdfSpace(text[i])) ++i;
  long long n = -1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (n > (1LL << 50)) return -1;
    n = (n < 0 ? 0 : n * 10) + (text[i] - '0');
  }
  return n;
}

}  // namespace

bool WholePdf(int fd, off_t size) {
  constexpr off_t kTail = 1024;
  const off_t tailAt = std::max<off_t>(0, size - kTail);
  QByteArray tail = BytesAt(fd, tailAt, static_cast<qsizetype>(size - tailAt));
  while (!tail.isEmpty() && IsPdfSpace(tail.back())) tail.chop(1);
  if (!tail.endsWith("%%EOF")) return false;
  const qsizetype mark = tail.lastIndexOf("startxref");
  if (mark < 0) return false;
  qsizetype i = mark + 9;
  const long long table = PdfNumber(tail, i);
  if (table < 0 || table >= tailAt + mark) return false;
  // The table: "xref", then sections of "<first> <count>" and their entries
  // of 20 bytes each, then "trailer".
  off_t at = static_cast<off_t>(table);
  QByteArray head = BytesAt(fd, at, 4);
  if (head != "xref") return false;
  at += 4;
  for (int sections = 0; sections < 100000; ++sections) {
    const QByteArray line = BytesAt(fd, at, 64);
    qsizetype j = 0;
    while (j < line.size() && IsPdfSpace(line[j])) ++j;
    if (line.mid(j).startsWith("trailer")) return at + j < tailAt + mark;
    const long long first = PdfNumber(line, j);
    const long long count = PdfNumber(line, j);
    if (first < 0 || count < 0) return false;
    // The end of the section's line.
    while (j < line.size() && line[j] == ' ') ++j;
    if (j < line.size() && line[j] == '\r') ++j;
    if (j < line.size() && line[j] == '\n') ++j;
    at += j + static_cast<off_t>(count) * 20;
    if (at >= size) return false;
  }
  return false;
}

}  // namespace qtui::detail
