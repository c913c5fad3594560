// The running program: the shared variables of the common module, the window
// driver, the host stand-ins and the forms.
//
// Nothing of the program is global: a test makes its own Program on a fresh
// data folder with the headless driver. The shared variables are public
// members grouped by owner, named as the program's code names them
// (`p.UserInfo.FullName`, `p.DataFolder`, `p.RetryLimit`).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/profile.h"
#include "ui/form.h"
#include "vb/error.h"
#include "vb/variant.h"

namespace jet {
class Database;
}
namespace host {
class Automation;
class Shell;
}  // namespace host

namespace core {

// The current user, filled by R_USER.
struct UserRec {
  std::string AcctID;
  std::string FullName;
  std::string JobTitle;
  std::string UserClass;
  std::string Info5, Info6, Info7, Info8, Info9, Info10, Info11, Info12, Info13;
  std::string AccessLevel;  // "0" read-only, "1" regular, "2" system administrator
  vb::Variant UserDate;     // a date, Empty until handed over
  std::string EMailAddr;
  std::string MultiInst;  // "0": only one running instance
};

// The host's database files, by the names the program opens them with.
inline constexpr const char* kQTasks = "QTASKS.MDB";
inline constexpr const char* kQWoc = "QWOC.MDB";
inline constexpr const char* kQMParm = "QMPARM.MDB";
inline constexpr const char* kFMain = "FMAIN.MDB";
inline constexpr const char* kUserDb = "q_udat.mdb";
inline constexpr const char* kSiteDb = "q_sdat.mdb";
inline constexpr const char* kEquipDb = "qEInfo.mdb";
inline constexpr const char* kInvDb = "qInvm.mdb";
inline constexpr const char* kContactDb = "qMatrix.mdb";
inline constexpr const char* kPurchDb = "QPCMAIN.MDB";

// Joins a folder and a file name, whatever separator the folder ends with.
std::string JoinPath(std::string_view folder, std::string_view file);

class Program {
 public:
  struct Config {
    ui::Driver* driver = nullptr;  // must outlive the program
    std::shared_ptr<const host::HostProfile> profile;
    std::filesystem::path appFolder;  // the program's own folder (templates, FMAIN.MDB)
    // The neighbours by programmatic name; when null the program makes its
    // own registry with the stand-ins of the profile.
    std::shared_ptr<host::Automation> automation;
  };

  explicit Program(Config config);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ui::Driver& Driver() const { return *driver_; }
  host::Automation& Automation() const { return *automation_; }
  const host::HostProfile& Profile() const { return *profile_; }
  host::Shell& Shell() const { return *shell_; }

  // --- Forms: a form is created when first touched and starts again from
  // its design state after it unloads. T is constructed from Program&.
  template <class T>
  ui::FormSlot<T>& Slot() {
    auto key = std::type_index(typeid(T));
    auto it = slots_.find(key);
    if (it == slots_.end()) {
      auto holder = std::make_unique<SlotHolder<T>>(*this);
      it = slots_.emplace(key, std::move(holder)).first;
    }
    return static_cast<SlotHolder<T>&>(*it->second).slot;
  }
  template <class T>
  T& Form() {
    return Slot<T>().Get();
  }
  // The form when it is loaded, else nullptr; never loads it.
  template <class T>
  T* IfLoaded() {
    auto it = slots_.find(std::type_index(typeid(T)));
    return it == slots_.end() ? nullptr : static_cast<SlotHolder<T>&>(*it->second).slot.IfLoaded();
  }
  template <class T>
  bool Visible() {
    T* f = IfLoaded<T>();
    return f && f->Visible();
  }

  // --- State of a subsystem: one object of T per program, made on first use.
  // Subsystems keep their shared variables in their own struct, so adding one
  // touches only their header.
  template <class T>
  T& Get() {
    auto key = std::type_index(typeid(T));
    auto it = state_.find(key);
    if (it == state_.end()) it = state_.emplace(key, std::make_unique<StateHolder<T>>()).first;
    return static_cast<StateHolder<T>&>(*it->second).value;
  }

  // --- Databases ---
  // The database password, as the program's settings hold it.
  const std::string& DbPassword() const;
  // Opens a file of the data folder (QTASKS, QWOC, QMPARM) with the password.
  jet::Database OpenData(std::string_view fileName) const;
  // Opens a file of another folder with the password.
  jet::Database OpenFile(std::string_view folder, std::string_view fileName) const;

  // --- Errors: the Err object of the program's guarded handlers ---
  vb::ErrObject Err;
  // Records the exception being handled as LastErrText ("source: number:
  // description") and in Err. Call inside a catch block.
  void RecordError();

  // --- Shared variables: host hand-over ---
  UserRec UserInfo;
  host::HostPaths
      Paths;  // R_PATH: HostFolder1..4, UserDbFolder, SiteDbFolder, HostAppFolder, SiteFolder
  host::HostFlags Flags;  // R_FLAG: ..., CalStyle, ReminderDays, DateFmt, CurSiteName
  std::string AlertWONum;
  int RemoteMode = 0;

  // --- Folders ---
  std::string AppFolder;   // the program's folder, no trailing separator
  std::string DataFolder;  // QTASKS, QWOC and QMPARM
  std::string BackupFolder;

  // --- The sibling add-ins' program (CLOC) and data (DLOC) folders; empty
  // when the add-in is not installed ---
  std::string EquipCLOC, EquipDLOC;      // equipment (qEInfo.mdb)
  std::string InvCLOC, InvDLOC;          // inventory (qInvm.mdb)
  std::string InvResvDLOC;               // InvDLOC when it serves part reservations
  std::string ContactCLOC, ContactDLOC;  // contacts (qMatrix.mdb)
  std::string PurchCLOC, PurchDLOC;      // purchasing (QPCMAIN.MDB)
  std::string MailCLOC, MailDLOC;        // e-mail

  // --- User context and rights (tests in core/rights.h); the option
  // variables are in core::Settings (core/settings.h), p.Get<core::Settings>(),
  // and the on/off options in the option store (core/option_store.h) ---
  // Items 1 to 16 (item 0 unused): the trimmed sysPar1..sysPar16 of sysP.
  std::array<std::string, 17> SysRights;
  // The user's classes, own class first; a condition binds them as values
  // (jet::Where's "Class in").
  std::vector<std::string> UserClassList;
  bool UserOverride = false;  // on the override listing
  int32_t CurSiteID = 0;      // 0 without a site folder
  bool EstTimeHidden = false;

  // --- Retry state of the failure convention ---
  int RetryCount = 0;
  int RetryLimit = 0;  // 0 until start-up reads it; every operation makes at least one attempt
  std::string LastErrText;

  // --- Dates ---
  bool MonthFirst = true;  // the system's short date begins with the month

 private:
  struct SlotHolderBase {
    virtual ~SlotHolderBase() = default;
  };
  template <class T>
  struct SlotHolder : SlotHolderBase {
    explicit SlotHolder(Program& p) : slot([&p] { return std::make_unique<T>(p); }) {}
    ui::FormSlot<T> slot;
  };

  struct StateHolderBase {
    virtual ~StateHolderBase() = default;
  };
  template <class T>
  struct StateHolder : StateHolderBase {
    T value{};
  };

  ui::Driver* driver_;
  std::shared_ptr<const host::HostProfile> profile_;
  std::shared_ptr<host::Automation> automation_;
  std::shared_ptr<host::Shell> shell_;
  std::unordered_map<std::type_index, std::unique_ptr<StateHolderBase>> state_;
  // Declared last: forms are destroyed before everything they use.
  std::unordered_map<std::type_index, std::unique_ptr<SlotHolderBase>> slots_;
};

// Sets the host folders, the flags and the user (account, name, title, class,
// access level, e-mail address, instance flag) from the profile, for a
// program that runs without the host console's hand-over: the demo site's
// upgrade and the tests' programs.
void TakeProfile(Program& p, const host::HostProfile& profile);

}  // namespace core
