// The frame the upgrade steps share: the progress window, the failure mode
// of each operation, and operations that keep to what is still missing
// (create a table or add a field only when absent, fill a field only when it
// was just added, insert a setting or row only when absent).
//
// Internal to the upgrade's own files.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "jet/database.h"

namespace admin::upgrade {

enum class StepMode {
  Guarded,    // a failing operation is skipped
  Retried,    // a failing operation ends the attempt; the step retries it all
  Unguarded,  // a failing operation ends the step and the upgrade run
};

// A field of a table that a step creates or extends.
struct Col {
  const char* name;
  jet::DataType type;
  int size;         // text only
  bool zeroLength;  // an empty text is a valid value
};
// Zero-length rules: allowed, or refused (also the rule of a new field when
// a step leaves it unset).
inline constexpr bool kZl = true;
inline constexpr bool kNoZl = false;
constexpr Col Text(const char* name, int size, bool zeroLength) {
  return {name, jet::dbText, size, zeroLength};
}
constexpr Col Memo(const char* name, bool zeroLength) {
  return {name, jet::dbMemo, 0, zeroLength};
}
constexpr Col Integer(const char* name) {
  return {name, jet::dbInteger, 0, false};
}

// An update that fills a field in the rows that exist when it is added.
struct Fill {
  const char* field;
  const char* sql;
};

struct Setting {
  const char* key;
  const char* value;
};

struct SeedReport {
  const char* title;
  const char* sql;
};

// The fields of one table that this run of a step has added.
struct Added {
  std::vector<std::string> fields;
  bool Has(std::string_view field) const;
};

class StepRun;

// A data file a step has opened. The step's work on it is one transaction:
// Close commits it. A guarded step still skips each failing operation on its
// own, and the file is written once instead of once per operation; in the
// other steps a failure rolls back the file's work of that attempt.
class StepFile {
 public:
  StepFile() = default;
  StepFile(StepFile&& other) noexcept;
  StepFile& operator=(StepFile&& other) noexcept;
  // A guarded step's file commits here; any other step that did not close
  // its file has failed, and its work on the file is rolled back.
  ~StepFile();

  jet::Database& db() { return db_; }
  // Commits the work so far and goes on in a new transaction.
  void Commit();
  // Commits the work and closes the file.
  void Close();

 private:
  friend class StepRun;
  void Release() noexcept;  // closes without committing
  StepRun* run_ = nullptr;
  jet::Database db_;
  bool inTransaction_ = false;
};

// Shows the progress window and lets the window system repaint.
void ShowProgress(core::Program& p, bool repaint = false);

// One run (or one attempt) of a step. Every operation goes through it so
// that the step's failure mode decides what a failure does.
class StepRun {
 public:
  StepRun(core::Program& p, StepMode mode) : p_(p), mode_(mode) {}

  // Runs one operation under the step's failure mode.
  template <class F>
  void Op(F&& op) {
    if (mode_ == StepMode::Guarded)
      core::Guard(p_, std::forward<F>(op));
    else
      op();
  }

  // Opens a file of the data folder. In a guarded step a file that cannot be
  // opened gives a closed file, so every operation on it fails.
  StepFile Open(const char* file);
  void Reopen(StepFile& file, const char* name);

  // Creates the table unless it exists; true when this call created it.
  bool CreateTable(StepFile& file, const char* table, std::span<const Col> cols);
  // Appends each field the table lacks, then runs the fills of the fields it
  // has just added.
  Added AddFields(StepFile& file, const char* table, std::span<const Col> cols,
                  std::span<const Fill> fills = {});
  // A later fill of a field added earlier in this run.
  void FillIfAdded(StepFile& file, const Added& added, const Fill& fill);
  void Execute(StepFile& file, const char* sql);

  void Settings(StepFile& file, std::span<const Setting> settings);
  void Marker(StepFile& file, const char* marker);
  // Inserts a row unless `existsSql` (with `key` bound) finds one.
  void InsertUnlessExists(StepFile& file, const char* existsSql, const vb::Variant& key,
                          const char* insertSql, const jet::Params& values);
  void Reports(StepFile& file, std::span<const SeedReport> reports, const char* minAccess);

  bool Guarded() const { return mode_ == StepMode::Guarded; }

 private:
  core::Program& p_;
  StepMode mode_;
};

// Inserts the key into eKeys unless a row of that name exists (any case).
void InsertSettingIfAbsent(jet::Database& qmparm, const char* key, const vb::Variant& value);

// Runs a step's work: guarded and unguarded steps once, retried steps under
// the retry convention with PV242 when the attempts are used up.
template <class F>
void RunStep(core::Program& p, StepMode mode, F&& work) {
  if (mode != StepMode::Retried) {
    StepRun run(p, mode);
    work(run);
    return;
  }
  static constexpr core::Failure kFailed{"PV242", "Update Failed",
                                         "Attempt to update the system has failed."};
  core::Retry(p, kFailed, [&] {
    StepRun run(p, mode);
    work(run);
  });
}

// The step's work in QMPARM when it comes last: its settings, then its
// marker; closing the file commits them.
void SettingsAndMarker(StepRun& run, const char* marker, std::span<const Setting> settings = {});

// A guarded step that only seeds settings in QMPARM, then its marker.
void SettingsStep(core::Program& p, const char* marker, std::span<const Setting> settings);

}  // namespace admin::upgrade
