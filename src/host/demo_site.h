// The demo site: a folder holding a complete, made-up installation that the
// program can run on at once. It has the host profile (with made-up
// constants), the host databases brought up to date by the program's
// upgrade steps, and the data of a small manufacturer: an equipment
// hierarchy with cost centres and states, spare parts with stock,
// contractors, employees with classes, wages and access levels, a task
// library, routines, open work orders in every state and two years of
// history, all dated relative to today.
//
// Everything comes from a seeded random generator: the same seed and the
// same day give the same site, constants included, but for the times of
// today's activity, which lie at or before the moment the site is made.
//
// The site's folders are laid out as site_setup.h describes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/host_schema.h"
#include "host/profile.h"
#include "host/site_setup.h"

namespace host {

enum class DemoSize {
  Small,  // about 200 items, 150 routines, 300 open orders, two years of history
  Large,  // benchmark size: about 20,000 routines, 50,000 open and 500,000 closed orders
  // A smaller site made as the small one is and then left as years of use
  // leave a site; see "The old site" below.
  Old,
};

// The old site: about 100 items, 57 tasks, 60 routines, 80 open and 1,100
// closed orders, made as the small site is, with the odd values a site
// that has run for years holds, each kind placed where every screen and
// every run of the program meets it (on tasks, and on orders of the queue
// and orders awaiting approval alike; every multi-item round has an order
// in the queue):
// - Part lines of tasks and of open orders whose part is '' or '   '
//   (inventory and other lines), padded (" <part> "), holds "·" and "|"
//   ("SHOP RAGS·BOX|10"), or whose quantity is blank.
// - Blank classes (with an individual assigned), cost centres, staff
//   quantities, tax rates and estimates on tasks, on the items of
//   multi-item routines and on open orders (contracted requests among
//   them); blank categories on routines; items and a line without a cost
//   centre, so requests carry none.
// - In those columns and the other optional ones (assignment, contractor,
//   rate, project, notes, codes, categories, part and quantity), some rows
//   hold Null and others '' (every other task, routine or order of each
//   kind).
// - Names with an apostrophe, "·", "|" and non-Latin letters: employees
//   (Seán O'Brien, Łukasz Wiśniewski, Marcel·lí Puig, Иван Петров, 山田 太郎,
//   Karen Ørsted), contractors (O'MALLEY MECHANICAL, ØRSTED SERVICE A/S,
//   NORD|SÜD ELEKTRO, PUIG·SERVEIS, 山田工業), items (P1L1-PRESS·01, a
//   "|" one, Ø1..., 山田-...) and their descriptions, stock items
//   (LUB-EP2|400G, ŁOŻYSKO-6204, O'RING-KIT), task descriptions, notes and
//   instructions with apostrophes stored as "`", "·", "|", Cyrillic and
//   Japanese; tasks, orders and the items of multi-item routines name
//   those people, contractors and items.
// - Closing entries of closed orders (every third order number) logged
//   day-first, "DD/MM/YYYY hh:mm:ss am/pm", as a workstation with a
//   day-first date format writes them, beside the month-first others.
// - Open orders whose reservation waits in ResvPending, as a part save left
//   it with the add-in busy: one the add-in holds nothing for, one it holds
//   too much for (a row an older program wrote, its part only in the
//   line), one holding a part the order no longer lists, and a row of an
//   order closed since.
// - Stock items of which the inventory holds less than the open orders'
//   lines have reserved.
// - Null in the columns that upgrades added refusing an empty text
//   (Downtime, TaxOpt and TaxMisc of orders, CmpMin and Downtime of log
//   rows), open and closed, on every order whose number ends in 2, 5 or 8.
// - Meters whose last recording date stands as older versions stored it,
//   without a time, in the short date of the site's workstations
//   ("12/5/2024", or "05/12/2024" on a day-first site), beside meters read
//   lately in the stored form ("MM/DD/YYYY 00:00:00"); days of 12 or less
//   that read as another day in the other order among them.

inline constexpr uint64_t kDefaultDemoSeed = 1;

struct DemoOptions {
  DemoSize size = DemoSize::Small;
  uint64_t seed = kDefaultDemoSeed;
  // A day-first site: the host's date format (DateFmt "DD/MM/YYYY") and its
  // workstations' short date ("dd/MM/yyyy") put the day first, and so do
  // the texts those workstations wrote in their own form (the old site's
  // older meter dates). Every stored date keeps the stored form.
  bool dayFirst = false;
};

// "small", "large" or "old" (any case); nullopt for anything else.
std::optional<DemoSize> ParseDemoSize(std::string_view text);

// What the generator wrote, counted from its own model (not read back), so
// that a check against the files finds rows that went missing.
struct DemoSummary {
  // Equipment add-in, inventory add-in, contacts add-in.
  long items = 0;         // Equip rows
  long retiredItems = 0;  // with e_DateRetired
  long costCenters = 0;
  long stockItems = 0;      // qItems rows
  long stockLocations = 0;  // Inventory rows
  long reservations = 0;    // Reserved rows (inventory parts of open orders)
  long contractors = 0;     // Listing rows
  long contacts = 0;        // matrix_q rows
  // Users and parameters.
  long employees = 0;
  long classes = 0;
  long nonWorkingDays = 0;  // NoDay rows
  // Task library and routines.
  long tasks = 0;
  long taskParts = 0;
  long taskAttachments = 0;
  long routines = 0;
  long multiItemRoutines = 0;
  long multiItemLines = 0;  // rMultiItem rows
  long meterRoutines = 0;
  long cascadingRoutines = 0;
  long suspendedRoutines = 0;
  // Open work orders (OpenWO) and their rows.
  long openWorkOrders = 0;
  long openRequests = 0;        // RoutNum "N/A"
  long overdue = 0;             // DueOn before today
  long dueAhead = 0;            // DueOn after today
  long onHold = 0;              // wStat "H"
  long awaitingApproval = 0;    // ReqApproval "1"
  long projectRequests = 0;     // NWOProj "1"
  long runningTimespans = 0;    // TSActive "Y"
  long openParts = 0;           // WOParts rows
  long openAttachments = 0;     // WOAttach rows
  long openLogRows = 0;         // Ind_Audit rows
  long openMultiItemLines = 0;  // oMultiItem rows
  // History: WOC rows (a closed multi-item order files one row per item).
  long historyOrders = 0;
  long skippedOrders = 0;  // CloseType "1"
  long historyParts = 0;
  long historyAttachments = 0;
  long historyLogRows = 0;
  long failureCodes = 0;
  long rootCauseCodes = 0;
  // The old site's (none on the others).
  long pendingReservations = 0;  // ResvPending rows
  long shortStockItems = 0;      // items with less on hand than reserved
  long dayFirstLogRows = 0;      // cAudit rows logged day-first
  long olderMeterDates = 0;      // rTasks rows whose LastMeterDate has no time
  std::string lastWONum;         // Counters.WONum
};

struct DemoSite {
  std::filesystem::path folder;
  std::filesystem::path profilePath;
  HostProfile profile;
  SiteLayout layout;
  DemoSummary summary;
};

// Brings the new host databases up to the program's schema (the program's
// upgrade steps). The generator fills the program's tables afterwards.
using DemoUpgrade = SiteUpgrade;

// The profile of the site in `folder`; the site exists when this file does.
std::filesystem::path DemoProfilePath(const std::filesystem::path& folder);
bool DemoSiteExists(const std::filesystem::path& folder);

// Creates a demo site in `folder`, which must not exist or be empty. The
// profile is written last, so a folder with a profile holds a whole site;
// when anything fails, everything made is removed again and the error is
// rethrown.
DemoSite CreateDemoSite(const std::filesystem::path& folder, const DemoOptions& options,
                        const DemoUpgrade& runUpgrades);

}  // namespace host
