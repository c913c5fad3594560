// DataControl: the data control that opens a database file and a record
// source on it, and shows the records in the grids bound to it.
//
//   Data1.SetConnect("MS Access;PWD=...");
//   Data1.SetDatabaseName(path);
//   Data1.SetRecordSource("qryTaskList");   // a table, a saved query or SQL
//   MSFlexGrid1.SetDataSource(&Data1);      // usually once, at design time
//   Data1.Refresh();                        // opens and fills the grid
//
// A bound grid is read-only, as the original's is: it shows the field names
// in its last fixed row (row 0) and one row per record below; the fixed
// columns stay empty and the fields fill the columns after them. After a
// refresh the grid's current cell is its top left cell.
//
// The database and the recordset stay open from Refresh until the next
// Refresh or the control's end, as the original keeps them. The grids copy
// the recordset's texts straight into their own storage: a result is held
// twice at most, once by the recordset and once by each grid.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jet/database.h"
#include "jet/recordset.h"
#include "ui/control.h"

namespace ui {

class FlexGrid;
struct DataBinding;

class DataControl : public Control {
 public:
  DataControl(Form* form, std::string name, int index = -1);
  ~DataControl() override;
  std::string_view TypeName() const override { return "Data"; }
  bool CanFocus() const override { return false; }
  void CopyDesignFrom(const Control& other) override;

  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(std::string_view path) { databaseName_.assign(path); }
  // "MS Access;PWD=<password>": the password is the one part used.
  const std::string& Connect() const { return connect_; }
  void SetConnect(std::string_view connect) { connect_.assign(connect); }
  const std::string& RecordSource() const { return recordSource_; }
  void SetRecordSource(std::string_view source) { recordSource_.assign(source); }
  // Values bound to the record source's "?" placeholders, in order.
  const jet::Params& Parameters() const { return parameters_; }
  void SetParameters(jet::Params params) { parameters_ = std::move(params); }
  // The password the database opens with; while it is set, the connect
  // text's is not used.
  void SetPassword(std::string_view password) {
    password_.assign(password);
    hasPassword_ = true;
  }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  // What the record source may bring into memory (unbounded unless set):
  // a result past it fails Refresh with the database layer's 3035.
  void SetReadBudget(const jet::ReadBudget& budget) { readBudget_ = budget; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view text);

  // Closes what was open, opens DatabaseName and RecordSource again, moves
  // to the first record and refills the bound grids. The database layer's
  // errors (3024 no such file, 3078 no such table or query...) reach the
  // caller; the control is then left closed.
  void Refresh();
  // The open recordset; error 91 before the first successful Refresh.
  jet::Recordset& Recordset();
  bool IsOpen() const { return static_cast<bool>(recordset_); }

  // The grids bound to this control.
  const std::vector<FlexGrid*>& BoundGrids() const;

 private:
  friend class FlexGrid;
  void Close();
  void Fill(FlexGrid& grid);

  std::string databaseName_;
  std::string connect_;
  std::string recordSource_;
  std::string caption_;
  jet::Params parameters_;
  std::string password_;
  bool hasPassword_ = false;
  bool readOnly_ = false;
  jet::ReadBudget readBudget_;
  std::unique_ptr<jet::Database> database_;
  std::unique_ptr<jet::Recordset> recordset_;
  std::shared_ptr<DataBinding> binding_;
};

}  // namespace ui
