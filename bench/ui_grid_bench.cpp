// The flex grid at the size of a large queue or report: 50,000 rows of 20
// columns filled cell by cell with redrawing off, sorted, and grown by
// AddItem.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/flexgrid.h"

namespace {

constexpr long kRows = 50000;
constexpr long kCols = 20;

// Texts like a queue's: numbers, dates, short words, and some longer ones.
std::string CellText(long r, long c) {
  switch (c % 4) {
    case 0:
      return std::to_string(100000 + (r * 7919) % kRows);
    case 1:
      return "0" + std::to_string(1 + r % 12) + "/" + std::to_string(10 + r % 18) + "/2024";
    case 2:
      return r % 3 ? "PUMP" : "COMPRESSOR STATION " + std::to_string(r % 97);
    default:
      return std::to_string((r * 31 + c) % 1000) + "%";
  }
}

void Fill(ui::FlexGrid& g) {
  g.SetRedraw(false);
  g.SetRows(1);
  g.SetCols(kCols);
  g.SetRows(kRows + 1);
  for (long r = 1; r <= kRows; ++r) {
    for (long c = 0; c < kCols; ++c) g.SetTextMatrix(r, c, CellText(r, c));
    g.SetRow(r);
    g.SetCol(0);
    g.SetCellBackColor(ui::RGB(255, 255, 0));
  }
  g.SetRedraw(true);
}

void BM_FillTextMatrix(benchmark::State& state) {
  for (auto _ : state) {
    ui::FlexGrid g(nullptr, "MF1");
    Fill(g);
    benchmark::DoNotOptimize(g.TextMatrix(kRows, kCols - 1));
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_FillTextMatrix)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
  ui::FlexGrid g(nullptr, "MF1");
  Fill(g);
  int how = static_cast<int>(state.range(0));
  long col = state.range(1);
  for (auto _ : state) {
    g.SetRow(1);
    g.SetCol(col);
    g.SetSort(how);
    // Undo the order so that every pass sorts the same shuffled rows.
    state.PauseTiming();
    g.SetCol(kCols - 1);
    g.SetSort(ui::flexSortStringAscending);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Sort)
    ->Args({ui::flexSortGenericAscending, 0})
    ->Args({ui::flexSortStringNoCaseDescending, 2})
    ->Args({ui::flexSortNumericAscending, 3})
    ->Unit(benchmark::kMillisecond);

void BM_AddItem(benchmark::State& state) {
  std::string line;
  for (long c = 0; c < kCols; ++c) line += (c ? "\t" : "") + CellText(c, c);
  for (auto _ : state) {
    ui::FlexGrid g(nullptr, "MF1");
    g.SetCols(kCols);
    g.SetRows(1);
    g.SetRedraw(false);
    for (long r = 0; r < kRows; ++r) g.AddItem(line);
    g.SetRedraw(true);
    benchmark::DoNotOptimize(g.Rows());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AddItem)->Unit(benchmark::kMillisecond);

}  // namespace
