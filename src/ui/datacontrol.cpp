// DataControl: opening its record source with the database layer, and the
// grids bound to it.
#include "ui/datacontrol.h"

#include <algorithm>

#include "jet/database.h"
#include "jet/recordset.h"
#include "ui/flexgrid.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace ui {

namespace {

// The password of a connect string such as "MS Access;PWD=secret".
std::string PasswordOf(std::string_view connect) {
  std::vector<std::string> parts = vb::Split(connect, ";");
  for (const std::string& part : parts) {
    std::string p = vb::Trim(part);
    if (p.size() >= 4 && vb::EqualsNoCase(std::string_view(p).substr(0, 4), "PWD="))
      return p.substr(4);
  }
  return {};
}

struct Table {
  std::vector<std::string> fields;
  std::vector<std::vector<std::string>> rows;
};

// Reads every record as the grid shows it (Null as an empty text) and
// leaves the recordset on its first record.
Table ReadTable(jet::Recordset& rs) {
  Table t;
  int n = rs.FieldCount();
  for (int i = 0; i < n; ++i) t.fields.push_back(rs.Fields(i).Name());
  if (rs.Eof() && rs.Bof()) return t;
  rs.MoveFirst();
  while (!rs.Eof()) {
    std::vector<std::string> row;
    row.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      vb::Variant v = rs.Value(i);
      row.push_back(v.isNull() ? std::string() : vb::CStr(v));
    }
    t.rows.push_back(std::move(row));
    rs.MoveNext();
  }
  rs.MoveFirst();
  return t;
}

void FillGrid(FlexGrid& grid, const Table& t) {
  bool redraw = grid.Redraw();
  grid.SetRedraw(false);
  long fixedRows = grid.FixedRows(), fixedCols = grid.FixedCols();
  grid.SetCols(fixedCols + static_cast<long>(t.fields.size()));
  grid.SetRows(fixedRows + static_cast<long>(t.rows.size()));
  grid.Clear();
  if (fixedRows > 0) {
    for (size_t f = 0; f < t.fields.size(); ++f)
      grid.SetTextMatrix(fixedRows - 1, fixedCols + static_cast<long>(f), t.fields[f]);
  }
  for (size_t r = 0; r < t.rows.size(); ++r) {
    for (size_t f = 0; f < t.fields.size(); ++f) {
      grid.SetTextMatrix(fixedRows + static_cast<long>(r), fixedCols + static_cast<long>(f),
                         t.rows[r][f]);
    }
  }
  if (grid.Rows() > 0 && grid.Cols() > 0) {
    grid.SetRow(0);
    grid.SetCol(0);
    if (grid.Rows() > fixedRows) grid.SetTopRow(fixedRows);
  }
  grid.SetRedraw(redraw);
}

}  // namespace

DataControl::DataControl(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), binding_(std::make_shared<DataBinding>()) {
  binding_->source = this;
  SetTabStop(false);
}

DataControl::~DataControl() {
  binding_->source = nullptr;
  Close();
}

const std::vector<FlexGrid*>& DataControl::BoundGrids() const {
  return binding_->grids;
}

void DataControl::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (const auto* d = dynamic_cast<const DataControl*>(&other)) {
    databaseName_ = d->databaseName_;
    connect_ = d->connect_;
    recordSource_ = d->recordSource_;
    caption_ = d->caption_;
    readOnly_ = d->readOnly_;
    parameters_ = d->parameters_;
    password_ = d->password_;
    hasPassword_ = d->hasPassword_;
  }
}

void DataControl::SetCaption(std::string_view text) {
  caption_.assign(text);
  Changed(Prop::Text);
}

void DataControl::Close() {
  recordset_.reset();
  database_.reset();
}

void DataControl::Refresh() {
  Close();
  auto database = std::make_unique<jet::Database>(
      databaseName_, hasPassword_ ? password_ : PasswordOf(connect_),
      readOnly_ ? jet::OpenMode::ReadOnly : jet::OpenMode::ReadWrite);
  auto recordset =
      std::make_unique<jet::Recordset>(database->OpenRecordset(recordSource_, parameters_));
  Table table = ReadTable(*recordset);
  database_ = std::move(database);
  recordset_ = std::move(recordset);
  for (FlexGrid* grid : binding_->grids) FillGrid(*grid, table);
  Changed(Prop::List);
}

jet::Recordset& DataControl::Recordset() {
  if (!recordset_) throw vb::Error(91, "Object variable or With block variable not set", "Data");
  return *recordset_;
}

void DataControl::Fill(FlexGrid& grid) {
  if (recordset_) FillGrid(grid, ReadTable(*recordset_));
}

// The grid's side of the binding lives here, with the database layer, so
// that a grid without a data source needs none of it.
void FlexGrid::SetDataSource(DataControl* source) {
  if (source == DataSource()) return;
  if (binding_) std::erase(binding_->grids, this);
  binding_.reset();
  if (!source) return;
  binding_ = source->binding_;
  binding_->grids.push_back(this);
  source->Fill(*this);
}

}  // namespace ui
