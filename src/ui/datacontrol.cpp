// DataControl: opening its record source with the database layer, and the
// grids bound to it.
#include "ui/datacontrol.h"

#include <algorithm>
#include <optional>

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

// Room in the grid's text buffer for a value that is not a text: a number
// or a date as the grid shows it.
constexpr size_t kShownValueBytes = 24;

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
  database->SetReadBudget(readBudget_);
  auto recordset =
      std::make_unique<jet::Recordset>(database->OpenRecordset(recordSource_, parameters_));
  database_ = std::move(database);
  recordset_ = std::move(recordset);
  for (FlexGrid* grid : binding_->grids) Fill(*grid);
  Changed(Prop::List);
}

jet::Recordset& DataControl::Recordset() {
  if (!recordset_) throw vb::Error(91, "Object variable or With block variable not set", "Data");
  return *recordset_;
}

// Shows every record as the grid's texts (Null as an empty text) and
// leaves the recordset on its first record. A first pass counts the rows
// and the bytes of their texts, so that the grid's text buffer is sized
// once; the second copies each text from the recordset into it.
void DataControl::Fill(FlexGrid& grid) {
  if (!recordset_) return;
  jet::Recordset& rs = *recordset_;
  const int fields = rs.FieldCount();
  const bool empty = rs.Eof() && rs.Bof();
  long records = 0;
  size_t bytes = 0;
  for (int f = 0; f < fields; ++f) bytes += rs.Fields(f).Name().size();
  if (!empty) {
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      ++records;
      for (int f = 0; f < fields; ++f) {
        const std::optional<std::string_view> text = rs.TextView(f);
        bytes += text ? text->size() : kShownValueBytes;
      }
    }
  }
  const bool redraw = grid.Redraw();
  grid.SetRedraw(false);
  const long fixedRows = grid.FixedRows(), fixedCols = grid.FixedCols();
  grid.SetCols(fixedCols + fields);
  grid.SetRows(fixedRows + records);
  grid.Clear();
  grid.ReserveTexts(bytes);
  if (fixedRows > 0) {
    for (int f = 0; f < fields; ++f)
      grid.SetCell(fixedRows - 1, fixedCols + f, rs.Fields(f).Name());
  }
  if (!empty) {
    long r = fixedRows;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++r) {
      for (int f = 0; f < fields; ++f) {
        if (const std::optional<std::string_view> text = rs.TextView(f)) {
          grid.SetCell(r, fixedCols + f, *text);
        } else {
          const vb::Variant v = rs.Value(f);
          grid.SetCell(r, fixedCols + f, v.isNull() ? std::string() : vb::CStr(v));
        }
      }
    }
    rs.MoveFirst();
  }
  if (grid.Rows() > 0 && grid.Cols() > 0) {
    grid.SetRow(0);
    grid.SetCol(0);
    if (grid.Rows() > fixedRows) grid.SetTopRow(fixedRows);
  }
  grid.SetRedraw(redraw);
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
