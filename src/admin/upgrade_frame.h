// The frame the upgrade steps share: the progress window, the failure mode
// of each step, and operations that keep to what is still missing (create a
// table or add a field only when absent, fill a field in the transaction
// that adds it, insert a setting or row only when absent).
//
// A step's work on each file is one transaction, and its marker is written
// in the last one, QMPARM's: a step killed or failing part way has no
// marker, and its next run finds some files done and does the rest.
//
// Internal to the upgrade's own files.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "admin/upgrade_claim.h"
#include "core/failure.h"
#include "jet/database.h"

namespace admin::upgrade {

enum class StepMode {
  Once,     // a failing operation ends the step, which reports PV242 at once
  Retried,  // a failing operation ends the attempt; the step retries it all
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

// A data file a step has opened, with the step's work on it as one
// transaction: Close commits it, and a file dropped without Close (the step
// failed, or the process ended) keeps nothing of that work.
class StepFile {
 public:
  StepFile() = default;
  StepFile(StepFile&& other) noexcept = default;
  StepFile& operator=(StepFile&& other) noexcept = default;

  jet::Database& db() { return db_; }
  // Commits the work and closes the file.
  void Close();

 private:
  friend class StepRun;
  jet::Database db_;  // rolls back what was not committed when it closes
};

// Shows the progress window and lets the window system repaint.
void ShowProgress(core::Program& p, bool repaint = false);

// One attempt of a step. Its operations throw on failure; the first that
// fails ends the attempt, and the file then open keeps none of its work.
class StepRun {
 public:
  explicit StepRun(core::Program& p) : p_(p) {}

  StepFile Open(const char* file);

  // Creates the table unless it exists; true when this call created it.
  bool CreateTable(StepFile& file, const char* table, std::span<const Col> cols);
  // Appends each field the table lacks, then runs the fills of the fields it
  // has just added. A field and its fill commit together, so a field that
  // exists has been filled, and a run after a failure fills nothing twice.
  Added AddFields(StepFile& file, const char* table, std::span<const Col> cols,
                  std::span<const Fill> fills = {});
  void Execute(StepFile& file, const char* sql);

  void Settings(StepFile& file, std::span<const Setting> settings);
  // The marker is written in QMPARM, the step's last file: it counts once
  // that file commits, after all the step's other work.
  void Marker(StepFile& file, const char* marker);
  // Inserts a row unless `existsSql` (with `key` bound) finds one.
  void InsertUnlessExists(StepFile& file, const char* existsSql, const vb::Variant& key,
                          const char* insertSql, const jet::Params& values);
  void Reports(StepFile& file, std::span<const SeedReport> reports, const char* minAccess);

 private:
  core::Program& p_;
};

// Inserts the key into eKeys unless a row of that name exists (any case).
void InsertSettingIfAbsent(jet::Database& qmparm, const char* key, const vb::Variant& value);

// The report of a step that has failed: its marker stays missing, and the
// next start-up runs it again.
inline constexpr core::Failure kStepFailed{"PV242", "Update Failed",
                                           "Attempt to update the system has failed."};

// Runs a step's work: once, or under the retry convention. A step whose
// attempts fail reports PV242 and answers false. The run stops there, so the
// upgrade claim goes before the report: another workstation waiting for it
// need not wait until someone closes the box.
template <class F>
bool RunStep(core::Program& p, StepMode mode, F&& work) {
  auto attempt = [&] {
    StepRun run(p);
    work(run);
  };
  bool done = false;
  if (mode == StepMode::Retried) {
    // p.RetryCount counts the failed attempts, as under core::Retry.
    p.RetryCount = 0;
    done = core::RetrySilently(p, [&] {
      try {
        attempt();
      } catch (...) {
        ++p.RetryCount;
        throw;
      }
    });
  } else {
    done = core::RetrySilently(p, 1, attempt);
  }
  if (done) return true;
  ReleaseClaim(p);
  core::ReportFailure(p, kStepFailed);
  return false;
}

// Where a step's marker stands among its settings in eKeys. The rows keep
// the order sites made before have; either way the marker commits with the
// settings, last.
enum class MarkerAt { End, Start };

// The step's closing work, in QMPARM: its settings and its marker.
void SettingsAndMarker(StepRun& run, const char* marker, std::span<const Setting> settings = {},
                       MarkerAt at = MarkerAt::End);

// A step that only seeds settings in QMPARM, then its marker.
void SettingsStep(core::Program& p, const char* marker, std::span<const Setting> settings);

}  // namespace admin::upgrade
