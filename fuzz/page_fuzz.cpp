// libFuzzer target for the print path: any page, however hostile its markup
// (nesting thousands deep, attributes of megabytes, tables left open, spans
// of millions, one tag repeated for megabytes), is read in slices, laid out
// and cut into sheets, and its sheets drawn, in time in proportion to its
// bytes. A page that costs more than kBaseMs plus kPerByteUs a byte fails
// the run, as a crash does. The same pages as files (libFuzzer's arguments)
// make a harness for looking at one by hand.
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "qtui/print/html_slices.h"
#include "qtui/print/page_sheets.h"

namespace {

// What a page may cost: generous for the sanitizers and a loaded machine,
// far below what a cost growing faster than the page takes on a page of the
// largest size the fuzzer makes.
constexpr double kBaseMs = 3000;
constexpr double kPerByteUs = 100;

QGuiApplication* App() {
  static int argc = 1;
  static char name[] = "page_fuzz";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  return app;
}

void PrintPage(const QString& html) {
  using namespace qtui::detail;
  const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                           QPageLayout::Millimeter);
  const SheetPaper paper(layout);
  std::unique_ptr<HtmlSlicer> slicer = HtmlSlicer::OfText(html);
  SheetCutter cutter(paper.room);
  std::unique_ptr<SliceStrip> before;
  qreal end = 0, trail = 0;
  ReportScale scale;
  TableColumns table;  // the last slice's last table, where the next goes on with it
  size_t drawn = 0;
  HtmlSlice slice;
  while (slicer->Next(slice)) {
    const SliceJoins joins = JoinsOf(slice);
    SliceTables tables;
    auto doc = SliceDocument(slice.html, joins, QUrl(), layout, scale, &tables);
    auto strip = std::make_unique<SliceStrip>(
        std::move(doc), paper, joins,
        joins.continuesTable ? WidenColumns(table, tables.first) : std::vector<qreal>());
    while (strip->Step()) {
    }
    if (joins.endsInTable && !strip->EndTable().widths.empty()) {
      if (strip->EndTableGoesOn()) tables.last.Merge(table.needs);
      table = strip->EndTable();
      table.needs = tables.last;
    } else {
      table = {};
    }
    const qreal offset = slice.index == 0 ? 0 : end + Gap(trail, *strip);
    cutter.Add(*strip, offset);
    while (cutter.Step()) {
    }
    end = offset + strip->End() - strip->Origin();
    trail = strip->TrailMargin();
    // The sheets this slice completes, drawn from it and the one before.
    const std::vector<qreal>& cuts = cutter.Cuts();
    for (; drawn + 1 < cuts.size() || (slice.last && drawn < cuts.size()); ++drawn) {
      std::vector<PlacedStrip> strips;
      if (before) strips.push_back({before.get(), offset - (before->End() - before->Origin())});
      strips.push_back({strip.get(), offset});
      QPicture picture;
      QPainter painter(&picture);
      const qreal top = cuts[drawn];
      const qreal bottom = drawn + 1 < cuts.size() ? cuts[drawn + 1] : top + paper.room;
      DrawSheet(painter, paper, top, bottom, strips, static_cast<int>(drawn), 0);
    }
    before = std::move(strip);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  App();
  const auto start = std::chrono::steady_clock::now();
  PrintPage(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (ms > kBaseMs + kPerByteUs * static_cast<double>(size) / 1000) {
    std::fprintf(stderr, "a page of %zu bytes took %.0f ms\n", size, ms);
    std::abort();
  }
  return 0;
}
