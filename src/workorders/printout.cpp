// The printout of one work order: the template tblpnt.htm of the program
// folder filled with the order's fields into the page file, which the print
// window then previews or prints (or the e-mail window sends).
//
// Every value from the databases, the user record, the host library and
// paths is HTML-escaped; the printout's own line breaks and spaces ("<BR>",
// "<br>", "&nbsp;") are added after escaping. One bad value (a time that is
// no number, a date that is no date) prints as the zoom window shows it and
// does not stop the page.
#include "workorders/printout.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmPrint.h"
#include "core/helpers.h"
#include "core/hours_minutes.h"
#include "core/last_performed.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/print_page.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "ui/whole_file.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/zoom_window.h"

namespace workorders {

namespace {

using Row = std::map<std::string, std::string>;  // column in capitals -> trimmed text

// Takes the record the recordset stands on without moving it or testing for its end, so a caller
// must check Eof first. Of two columns whose names differ only in case, the later one's value
// stays.
Row ReadRow(jet::Recordset& rs) {
  Row row;
  for (int i = 0; i < rs.FieldCount(); ++i) {
    jet::Field f = rs.Fields(i);
    // Because the text is trimmed here, a value of spaces counts as blank in each later test for
    // an empty field.
    row[vb::UCase(f.Name())] = vb::Trim(core::FieldText(f.Value()));
  }
  return row;
}

// A column the table does not have answers the same as a blank one, so an absent column prints as
// blank instead of stopping the page.
std::string Col(const Row& row, const char* name) {
  auto it = row.find(vb::UCase(name));
  return it == row.end() ? std::string() : it->second;
}

// Made of two numbers and fixed words, so callers put it on the page without escaping. The words
// never change: 1 and 5 give "1 HOURS 5 MINUTES".
std::string Duration(const std::string& minutes) {
  const core::HoursMinutes hm = core::SplitStoredMinutes(minutes);
  return std::to_string(hm.hours) + " HOURS " + std::to_string(hm.minutes) + " MINUTES";
}

// A stored month-first date in the host's display format; a text that is
// no date stays as stored.
std::string DisplayDate(core::Program& p, const std::string& stored) {
  // The stored order is month first whatever the workstation displays, so a text beginning 03/04
  // is the fourth of March. Either result is still raw text that the caller must escape.
  const std::optional<vb::Date> d = vb::ParseDate(stored, vb::DateOrder::MonthFirst);
  if (!d) return stored;
  return vb::Format(vb::Variant(*d), p.Flags.DateFmt);
}

// A text of several lines: with the option on, each line end as "<BR>",
// else trimmed.
std::string MultiLine(core::Program& p, const std::string& stored) {
  if (p.Get<core::OptionStore>().IsChecked(core::kBoxHtmlLineBreaks)) {
    // Escaping has to come first, or the "<BR>" tags would themselves be escaped and show as text.
    // Only a carriage return with line feed is replaced; either one alone stays as it is.
    return vb::Replace(core::HtmlEscape(stored), "\r\n", "<BR>");
  }
  return core::HtmlEscape(vb::Trim(stored));
}

// The priority's colour as "#RRGGBB" of the stored colour number.
std::string PriorityColor(core::Program& p, const std::string& priority) {
  const core::Settings& s = p.Get<core::Settings>();
  // Tried in this order, so when two levels carry the same name the first one's colour is used.
  // The stored priority is trimmed before the comparison, the level names are not.
  const std::pair<const std::string*, const std::string*> levels[] = {
      {&s.PriorityName1, &s.ColorEmergency},
      {&s.PriorityName2, &s.ColorHigh},
      {&s.PriorityName3, &s.ColorNormal},
      {&s.PriorityName4, &s.ColorLow}};
  for (const auto& [name, color] : levels) {
    if (vb::Trim(priority) != *name) continue;
    // A matching level without a colour ends the search, and the priority prints white.
    if (vb::Trim(*color).empty()) break;
    char hex[32];
    // Padded to six digits, as a page colour needs: 255 becomes "0000FF" and the result "#0000FF".
    // A text with no leading number counts as 0, which is black.
    std::snprintf(hex, sizeof hex, "%06lX", static_cast<unsigned long>(vb::Val(*color)));
    return std::string("#") + hex;
  }
  return "#FFFFFF";
}

// The item block: labels F18 to F23 and F23A, values F24 to F29 and F29A,
// the picture path (empty without one).
struct ItemBlock {
  std::array<std::string, 7> labels;  // F18..F23, F23A
  std::array<std::string, 7> values;  // F24..F29, F29A
  std::string picture;
};

// One kind of item and where its details are kept. The same index serves a label and its column:
// index 2 is label F20 and value F26, index 6 is F23A and F29A. The folder is a pointer to a
// member, so the constant table can name it while its value is read from the program at each call.
struct PrintoutItemSource {
  const char* type;
  std::array<const char*, 7> labels;
  std::string core::Program::*folder;
  const char* file;
  const char* sql;
  std::array<const char*, 7> columns;  // "" for none
  const char* picture;
};

// The type is compared exactly, capitals included, with the order's RoutType. Each query must take
// one parameter, the order's RoutItem.
const PrintoutItemSource kItemSources[] = {
    {"INVENTORY",
     {"Description", "Item Type:", "UOM:", "Stocking Method:", "Expires?", "Active?", ""},
     &core::Program::InvDLOC,
     core::kInvDb,
     "Select * from qItems where Item = ?",
     {"Desc", "ItemType", "UnitofMeasure", "StockMeth", "Expires", "active", ""},
     "ImagePath"},
    {"CONTACT",
     {"Address (1):", "Address (2):", "City:", "State / Province:", "Zip Code:", "Telephone #:",
      ""},
     &core::Program::ContactDLOC,
     core::kContactDb,
     "Select * from Listing where Company_Name = ?",
     {"Address1", "Address2", "City", "State", "ZipCode", "Telephone", ""},
     "Logo_Path"},
    {"EQUIPMENT",
     {"Description:", "Building:", "Floor:", "Line:", "Location:", "Operating Status:",
      "Serial Number:"},
     &core::Program::EquipDLOC,
     core::kEquipDb,
     "Select * from Equip where e_ID = ?",
     {"e_Desc", "e_Bldg", "e_Floor", "e_Line", "e_Location", "e_Status", "e_Serial"},
     "Image"},
};

// Gives raw text that OrderField escapes. A type that is neither the multiple one nor in
// kItemSources leaves labels, values and picture empty.
ItemBlock ReadItemBlock(core::Program& p, const Row& order) {
  ItemBlock b;
  const std::string type = Col(order, "RoutType");
  const std::string item = Col(order, "RoutItem");
  if (type == "MULTIPLE ITEM TASK") {
    b.labels[0] = "Associated Items:";
    jet::Database db = p.OpenData(core::kQTasks);
    // Distinct makes an item that is listed twice for the routine count once in the number printed
    // before the list.
    jet::Recordset rs = db.OpenRecordset(
        "Select Distinct miRoutItem from rMultiItem where miRoutNum = ?", {Col(order, "RoutNum")});
    std::vector<std::string> items;
    for (; !rs.Eof(); rs.MoveNext()) items.push_back(vb::Trim(core::FieldText(rs.Value(0))));
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) joined += (i ? ", " : "") + items[i];
    // Two items A and B give "(2) A, B"; a routine without items gives "(0) " and nothing after
    // it.
    b.values[0] = "(" + std::to_string(items.size()) + ") " + joined;
    return b;
  }
  for (const PrintoutItemSource& src : kItemSources) {
    if (type != src.type) continue;
    for (size_t i = 0; i < 7; ++i) b.labels[i] = src.labels[i];
    const std::string& folder = p.*src.folder;
    // Without a folder for this database the labels still print, with empty values, and no file is
    // opened.
    if (folder.empty()) return b;
    jet::Database db = p.OpenFile(folder, src.file);
    jet::Recordset rs = db.OpenRecordset(src.sql, {item});
    // The order names an item its database does not hold: all seven values say so, and the picture
    // stays empty.
    if (rs.Eof()) {
      b.values.fill("Unknown");
      return b;
    }
    const Row row = ReadRow(rs);
    for (size_t i = 0; i < 7; ++i) {
      if (!*src.columns[i]) continue;
      const std::string v = Col(row, src.columns[i]);
      // A blank value, or a column the table lacks, prints as a space, except "active", where the
      // reader is told that the state is not known.
      b.values[i] = !v.empty() ? v : (std::string(src.columns[i]) == "active" ? "UNKNOWN" : " ");
    }
    const std::string picture = Col(row, src.picture);
    const std::string upper = vb::UCase(picture);
    // These texts stand for "no picture", in any mix of capitals. Leaving the path empty makes
    // field 42 print "NO IMAGE".
    if (!upper.empty() && upper != "(NONE)" && upper != "*.BMP") b.picture = picture;
    return b;
  }
  return b;
}

// The parts lines (F32), page text.
std::string PartsLines(core::Program& p, jet::Database& db, const std::string& woNum, int mode) {
  jet::Recordset rs =
      mode == 0
          ? db.OpenRecordset(
                "SELECT PART, PARTQTY AS PTQ, INVENTORIED FROM WOPARTS WHERE WONUM = ?", {woNum})
          // A line without a quantity (blank or Null, as older sites hold
          // them) adds nothing rather than failing the sum.
          : db.OpenRecordset(
                "SELECT PART, SUM(IIF(TRIM(NZ(PARTQTY, '')) = '', NULL, CDBL(PARTQTY))) AS PTQ, "
                "INVENTORIED FROM CPARTS WHERE WONUM = ? GROUP BY PART, INVENTORIED ORDER BY "
                "PART, 2, INVENTORIED ASC",
                {woNum});
  if (rs.Eof()) return "NONE";
  std::string lines;
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string part = vb::Trim(core::FieldText(rs.Value("PART")));
    std::string qty = vb::Trim(core::FieldText(rs.Value("PTQ")));
    // Fills up on the left to seven characters: "12" gets five spaces before it. A longer quantity
    // is kept whole.
    if (qty.size() < 7) qty.insert(0, 7 - qty.size(), ' ');
    qty = core::HtmlEscape(qty);
    // The leading "0" makes a blank mark read as 0, thus not inventory, while "1" reads as "01"
    // and counts.
    const bool inventory = vb::Val("0" + vb::Trim(core::FieldText(rs.Value("INVENTORIED")))) == 1;
    if (inventory) {
      lines += "(I) [__]  Qty. " + qty + "  -  " + core::HtmlEscape(part) + " : " +
               core::HtmlEscape(core::GetItemDesc(p, part)) + "<br>";
      // Indents the stock locations under their part; plain spaces at the start of a line would
      // vanish in HTML.
      for (int i = 0; i < 9; ++i) lines += "&nbsp;";
      lines += core::HtmlEscape(core::GetStockLocations(p, part)) + "<br>";
    } else {
      lines += "(-) [__]  Qty. " + qty + "  -  " + core::HtmlEscape(part) + "<br>";
    }
  }
  return lines;
}

// "Last Performed" of the order (F10): the day its routine and task were
// last closed as the workstation writes dates, "NO HISTORY", or "N/A" for
// an order without a routine.
std::string LastPerformed(core::Program& p, const Row& order) {
  // Looks in the closed orders' database in both modes, since an open order's history lies there
  // too.
  jet::Database db = p.OpenData(core::kQWoc);
  const core::LastPerformance last =
      core::LastPerformed(db, Col(order, "RoutNum"), Col(order, "TaskNum"));
  switch (last.kind) {
    case core::LastPerformance::Kind::NotApplicable:
      return "N/A";
    case core::LastPerformance::Kind::NoHistory:
      return "NO HISTORY";
    case core::LastPerformance::Kind::Performed:
      break;
  }
  return vb::Format(vb::Variant(last.date), p.MonthFirst ? p.Flags.DateFmt : "DD/MM/YYYY");
}

// Everything the fields of one order are made of.
struct OrderPage {
  Row order;
  bool hasAttachments = false;
  std::string parts;
  std::string lastPerformed;
  ItemBlock item;
  core::HostPrintLines host;
};

// Answers one template field as page text, escaped where it comes from stored data. `color` is
// shared by the whole page: field 77 sets it and field 82 reads it.
std::optional<std::string> OrderField(core::Program& p, const OrderPage& pg, int mode,
                                      const std::string& woNum, std::string_view name,
                                      std::optional<std::string>& color) {
  const Row& o = pg.order;
  auto col = [&](const char* c) { return core::HtmlEscape(Col(o, c)); };
  auto orNA = [&](const char* c) { return Col(o, c).empty() ? std::string("N/A") : col(c); };
  // Only a stored "0" is in-house; a blank counts as contracted. Fields 34 to 37 and 41 depend on
  // this.
  const bool inHouse = Col(o, "Resp") == "0";
  // Both lettered names must be caught before std::stoi, which would read "23A" as 23 and give the
  // label of F23.
  if (name == "23A") return core::HtmlEscape(pg.item.labels[6]);
  if (name == "29A") return core::HtmlEscape(pg.item.values[6]);
  const int n = std::stoi(std::string(name));
  // F20 is labels[2] and, below, F26 is values[2].
  if (n >= 18 && n <= 23) return core::HtmlEscape(pg.item.labels[n - 18]);
  if (n >= 24 && n <= 29) return core::HtmlEscape(pg.item.values[n - 24]);
  // F70 to F73 are the columns rCat1 to rCat4.
  if (n >= 70 && n <= 73) return col(("rCat" + std::to_string(n - 69)).c_str());
  switch (n) {
    case 1:
      return core::HtmlEscape(woNum);
    case 2:
      return col("TaskDesc");
    case 3:
      return core::HtmlEscape(DisplayDate(p, Col(o, "DueOn")));
    case 4:
      return p.EstTimeHidden ? std::string() : Duration(Col(o, "EstTime"));
    case 5:
      return Duration(Col(o, "CmpMin"));
    case 6: {
      const std::string done = Col(o, "PerComp");
      return core::HtmlEscape(done.empty() ? "0" : done) + "%";
    }
    case 7:
      return core::HtmlEscape(DisplayDate(p, Col(o, "WOGenDate")));
    case 8:
      return col("ReqBy");
    case 9:
      return col("ReqExt");
    case 10:
      return core::HtmlEscape(pg.lastPerformed);
    case 11:
      return pg.hasAttachments ? "YES" : "NO";
    case 12:
      return col("RoutNum");
    case 13:
      return col("TaskNum");
    case 14:
      return col("RoutType");
    case 15:
      return col("TaskType");
    case 16:
      return Col(o, "Project").empty() ? std::string(" ") : col("Project");
    case 17:
      return col("RoutItem");
    case 30:
      return MultiLine(p, Col(o, "WorkInst"));
    case 31:
      return Col(o, "SafetyInst").empty() ? std::string(" ") : MultiLine(p, Col(o, "SafetyInst"));
    case 32:
      return pg.parts;
    case 33:
      return Col(o, "AuditTrail").empty() ? std::string(" ") : MultiLine(p, Col(o, "AuditTrail"));
    case 34:
      return inHouse ? "NO" : "YES";
    case 35:
      return inHouse ? orNA("AssignTo") : col("Contractor");
    case 36:
      return inHouse ? orNA("Class") : std::string("N/A");
    case 37:
      return inHouse ? orNA("StaffQty") : std::string("N/A");
    case 38:
      return col("Priority");
    case 40:
      // Any number but 0 means that approval is still required; blank reads as 0 and prints
      // "APPROVED".
      return vb::Val("0" + Col(o, "ReqApproval")) != 0 ? "NON-APPROVED" : "APPROVED";
    case 41:
      return inHouse ? col("IHCostC") : col("ConCostC");
    case 42:
      return pg.item.picture.empty() ? std::string("NO IMAGE") : core::HtmlEscape(pg.item.picture);
    case 68:
      return "1";
    case 69:
      return Duration(Col(o, "Downtime"));
    case 74:
      return col("RtOR");
    case 75:
      return col("FailCode");
    case 76:
      return col("RCFACode");
    case 77:
      // Worked out at the first use and kept, so that later uses on the page agree.
      if (!color) color = PriorityColor(p, Col(o, "Priority"));
      return *color;
    case 78:
      return core::HtmlEscape(DisplayDate(p, Col(o, "ScheduleDate")));
    case 79:
      return orNA("MeterPost");
    case 80:
      return col("MeterUnit");
    case 81: {
      if (mode != 0) return "N/A";
      const std::string ts = vb::UCase(Col(o, "TSActive"));
      return ts == "Y" ? "YES; INITIATING" : ts == "A" ? "YES; LINKED" : "NO";
    }
    case 82:
      // Drops the "#" before asking for the contrasting colour. The template must name field 77
      // ahead of field 82; until then an empty text is passed.
      return core::ContrastColorName(color ? color->substr(1) : std::string());
    default:
      return core::SharedField(p, pg.host, name);
  }
}

// Mode 0 reads the open order's tables in QTASKS, any other mode the closed order's. When the
// order is not there it returns with `pg.order` empty, having read neither attachments nor parts.
void ReadOrderPage(core::Program& p, OrderPage& pg, const std::string& woNum, int mode) {
  jet::Database db = p.OpenData(mode == 0 ? core::kQTasks : core::kQWoc);
  {
    jet::Recordset rs = db.OpenRecordset(
        mode == 0 ? "SELECT * FROM OPENWO WHERE WONUM = ?" : "SELECT * FROM WOC WHERE WONUM = ?",
        {woNum});
    if (rs.Eof()) return;
    pg.order = ReadRow(rs);
  }
  {
    // Only the existence of a row matters, so a single column is read.
    jet::Recordset rs = db.OpenRecordset(mode == 0 ? "SELECT WONum FROM WOATTACH WHERE WONUM = ?"
                                                   : "SELECT WONum FROM CATTACH WHERE WONUM = ?",
                                         {woNum});
    pg.hasAttachments = !rs.Eof();
  }
  pg.parts = PartsLines(p, db, woNum, mode);
}

void WritePage(core::Program& p, const OrderPage& pg, const std::string& woNum, int mode) {
  // Opened as binary, so the carriage return of each line end arrives with the line and is taken
  // off in the loop.
  std::ifstream in(core::FindTemplate(p, core::kWOTemplate), std::ios::binary);
  // Tested before the page file is touched, so a missing template leaves the earlier page alone.
  // The text reaches the user through PrintWO's message.
  if (!in) throw vb::Error(53, "File not found: tblpnt.htm");
  ui::WholeFileStream out(
      ui::WholeFile::Replacing(core::PageFilePath(p), ui::Durability::Transient));
  if (!out) throw out.Error();
  // Declared outside the loop because fields 77 and 82 may stand on different lines.
  std::optional<std::string> color;  // F77, once its line is reached
  core::PageLines page(out);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    core::TokenFill fill;
    fill.field = [&](std::string_view name) { return OrderField(p, pg, mode, woNum, name, color); };
    fill.user = core::HtmlEscape(vb::UCase(p.UserInfo.FullName));
    if (core::NamesHeaderImage(line)) fill.headerImage = core::OwnHeaderImage(p);
    page.Add(line, core::FillTemplateLine(line, fill));
  }
  page.Finish();
  // Reached only when every line was filled; an exception from a field leaves before the commit.
  if (!out.Commit()) throw out.Error();
}

}  // namespace

// True means the page was written, and also shown unless it is meant for mail. False means the
// user has already been told why, so a caller need not report it again.
bool PrintWO(core::Program& p, const std::string& woNum, int mode) {
  frmMain* main = p.IfLoaded<frmMain>();
  // Does nothing when the main window is not loaded.
  auto pointer = [&](int value) {
    if (main) core::Guard(p, [&] { main->SetMousePointer(value); });
  };
  pointer(ui::vbHourglass);
  OrderPage pg;
  try {
    pg.host = core::ReadHostPrintLines(p);
    ReadOrderPage(p, pg, woNum, mode);
    if (pg.order.empty()) {
      pointer(ui::vbDefault);
      core::Guard(p, [&] {
        p.Driver().MsgBox("An error has occurred attempting to retrieve work order information.",
                          ui::vbOKOnly | ui::vbCritical, "Error");
      });
      return false;
    }
    // This and the item block need the order's routine, task and item columns, so they follow the
    // check that it was found.
    pg.lastPerformed = LastPerformed(p, pg.order);
    pg.item = ReadItemBlock(p, pg.order);
    WritePage(p, pg, woNum, mode);
  } catch (...) {
    // Must come before the message box, which shows the error text recorded here.
    p.RecordError();
    pointer(ui::vbDefault);
    core::WriteHostLog(p, "ERROR: PV300 : Conversion Error");
    core::Guard(p, [&] {
      p.Driver().MsgBox("Cannot modify template file.\r\n(" + p.LastErrText + ")",
                        ui::vbOKOnly | ui::vbExclamation, "PV300 : Conversion Error");
    });
    return false;
  }
  // The e-mail window only needs the page file, so no print window is opened.
  if (p.Get<core::PrintFlags>().PrintForMail) {
    pointer(ui::vbDefault);
    return true;
  }
  // The work-order template's title names the order ("Work Order 000120").
  core::ShowPrintPage(p, woNum, "");
  return true;
}

}  // namespace workorders
