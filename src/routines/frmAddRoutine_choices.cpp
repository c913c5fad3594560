// The routine window's choices: an item type fills the item list from its
// add-in, an item shows its picture, a task arranges the sections that
// depend on its frequency, its items and its bypass rule, and a meter type
// shows the readings that the routines of that meter share.
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_record.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace {

constexpr core::Failure kRetrieval(const char* code, unsigned flags = 0) {
  return {code, "Retrieval Failure", "Could not retrieve data from database.", flags};
}
// A row that is missing gets one box, titled "PV104: Retrieval Failure":
// no log line and no retry.
constexpr unsigned kMissingRow =
    core::kReportTightTitle | core::kReportNoLog | core::kReportNoErrorText;

// Where the items of a type, and an item's picture, come from.
struct AddRoutineChoicesItemSource {
  const char* type;
  std::string core::Program::*folder;  // the add-in's data folder, "" when not installed
  const char* file;
  const char* listSql;  // the list, key and description (contacts: the company)
  const char* picture;  // the picture column of one item
  core::Failure missing;
};

const AddRoutineChoicesItemSource kAddRoutineChoicesSources[] = {
    // In-service equipment only; an item without a retirement date is in
    // service, whether the date is blank or Null.
    {"EQUIPMENT", &core::Program::EquipDLOC, core::kEquipDb,
     "SELECT e_ID, e_Desc from Equip where Trim(Nz(e_DateRetired, '')) = ''",
     "Select Image from Equip where e_ID = ?", kRetrieval("PV106", kMissingRow)},
    {"CONTACT", &core::Program::ContactDLOC, core::kContactDb, "SELECT * from Listing",
     "Select Logo_Path from Listing where Company_Name = ?", kRetrieval("PV104", kMissingRow)},
    {"INVENTORY", &core::Program::InvDLOC, core::kInvDb, "Select Item, Desc from qItems",
     "Select ImagePath from qItems where Item = ?", kRetrieval("PV105", kMissingRow)},
};

// The source of an installed add-in's type; nullptr for any other type or
// an add-in that is not installed.
const AddRoutineChoicesItemSource* SourceOf(core::Program& p, const std::string& type) {
  for (const AddRoutineChoicesItemSource& s : kAddRoutineChoicesSources) {
    if (type == s.type) return vb::Trim(p.*s.folder).empty() ? nullptr : &s;
  }
  return nullptr;
}

bool IsContact(const AddRoutineChoicesItemSource& s) {
  return std::string_view(s.type) == "CONTACT";
}

}  // namespace

// The item type: the items of that type that its add-in lists.
void frmAddRoutine::Combo1_Click() {
  static constexpr core::Failure kFail = kRetrieval("PV100");
  core::Guard(p_, [&] { Image1.SetPicture(Image3.GetPicture()); });
  core::Guard(p_, [&] { Combo2.Clear(); });
  const AddRoutineChoicesItemSource* source = SourceOf(p_, vb::Trim(Combo1.Text()));
  if (!source) return;
  core::Guard(p_, [&] { Command8.SetEnabled(!IsContact(*source)); });
  core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenFile(p_.*source->folder, source->file);
    jet::Recordset rs = db.OpenRecordset(source->listSql);
    Combo2.Clear();
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string entry;
      if (IsContact(*source)) {
        entry = vb::Trim(core::FieldText(rs.Value("Company_Name")));
      } else {
        entry =
            vb::Trim(core::FieldText(rs.Value(0))) + " : " + vb::Trim(core::FieldText(rs.Value(1)));
      }
      Combo2.AddItem(vb::UCase(entry));
    }
  });
}

bool frmAddRoutine::ItemInAddIn(const std::string& type, const std::string& item) {
  const AddRoutineChoicesItemSource* source = SourceOf(p_, vb::Trim(type));
  bool held = false;
  if (source) {
    core::Guard(p_, [&] {
      jet::Database db = p_.OpenFile(p_.*source->folder, source->file);
      held = !db.OpenRecordset(source->picture, {item}).Eof();
    });
  }
  return held;
}

// The item: its picture, or the no-picture image when it has none.
void frmAddRoutine::Combo2_Click() {
  static constexpr core::Failure kFail = kRetrieval("PV101");
  const AddRoutineChoicesItemSource* source = SourceOf(p_, vb::Trim(Combo1.Text()));
  // A contact is its whole company name; other items are their key.
  const std::string item = source && IsContact(*source) ? vb::UCase(vb::Trim(Combo2.Text()))
                                                        : routines::KeyOf(Combo2.Text());
  std::string file;
  bool missing = false;
  const bool read = core::Retry(p_, kFail, [&] {
    file.clear();
    missing = false;
    if (!source) return;
    jet::Database db = p_.OpenFile(p_.*source->folder, source->file);
    jet::Recordset rs = db.OpenRecordset(source->picture, {item});
    if (rs.Eof()) {
      missing = true;
      return;
    }
    file = vb::Trim(core::FieldText(rs.Value(0)));
  });
  if (!read) return;
  if (missing) {
    core::ReportFailure(p_, source->missing);
    return;
  }
  core::Guard(p_, [&] {
    core::ShowItemPicture(p_, Image1, file, Image3.GetPicture(), Image4.GetPicture());
  });
}

// The task: the sections its frequency type, its items and its bypass rule
// call for.
void frmAddRoutine::Combo3_Click() {
  static constexpr core::Failure kFail = kRetrieval("PV102");
  static constexpr core::Failure kMissing = kRetrieval("PV107", kMissingRow);
  if (vb::Trim(Combo3.Text()).empty()) return;
  const std::string task = routines::KeyOf(Combo3.Text());
  bool missing = false;
  bool noticeShown = false;  // a retry does not repeat the notice
  core::Retry(p_, kFail, [&] {
    missing = false;
    jet::Database qtasks = p_.OpenData(core::kQTasks);
    int freqType = 0;
    std::string meterUnit;
    bool multiItem = false;
    {
      jet::Recordset rs = qtasks.OpenRecordset(
          "SELECT FreqType, MeterUnit, MultiItem from qTasks where taskNum = ?", {task});
      if (rs.Eof()) {
        missing = true;
        return;
      }
      freqType = static_cast<int>(vb::Val(core::FieldText(rs.Value("FreqType"))));
      meterUnit = core::FieldText(rs.Value("MeterUnit"));
      multiItem = vb::UCase(vb::Trim(core::FieldText(rs.Value("MultiItem")))) == "Y";
    }
    ArrangeSections(freqType, meterUnit);
    // Variable timing and phantom occurrences are for day frequencies.
    const bool everyNDays = freqType == 1;
    Check4.SetValue(everyNDays ? ui::vbChecked : ui::vbUnchecked);
    Check4.SetEnabled(everyNDays);
    if (!everyNDays) chkPhantom.SetValue(ui::vbUnchecked);
    chkPhantom.SetEnabled(everyNDays);
    ArrangeMultiItem(multiItem, noticeShown);
    ReadBypassRule(qtasks, task);
    if (Picture9.Visible()) {
      jet::Recordset rs = qtasks.OpenRecordset(
          "SELECT count(*) as CNT from rTasks where MetType = ?", {vb::Trim(Combo4.Text())});
      Picture14.SetVisible(vb::Val(core::FieldText(rs.Value("CNT"))) > 1);
    }
  });
  if (missing) core::ReportFailure(p_, kMissing);
}

// Meter tasks take the meter section, cascading tasks the parent routine,
// the others a starting date.
void frmAddRoutine::ArrangeSections(int freqType, const std::string& meterUnit) {
  auto startDate = [&](bool on) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Text2, &Command29, &Command3})
      c->SetEnabled(on);
    if (!on) {
      Command13.SetEnabled(false);
      Text2.SetText("");
    }
  };
  auto readings = [&](const char* text) {
    for (ui::TextBox* t : {&Text3, &Text4, &Text5}) t->SetText(text);
  };
  dateTask_ = freqType != 4 && freqType != 5;
  if (freqType == 4) {
    if (Text3.Text() == "N/A" || vb::Trim(Text3.Text()).empty()) readings("0");
    Label13.SetCaption(vb::UCase(vb::Trim(meterUnit)));
    Frame1.SetEnabled(true);
    Picture9.SetVisible(true);
    Picture10.SetVisible(false);
    Picture8.SetEnabled(false);
    startDate(false);
    if (Visible()) {
      core::LoadMeterTypes(p_, &Combo4);
      if (Combo4.ListIndex() < 0) readings("0");
    }
  } else if (freqType == 5) {
    Picture8.SetEnabled(true);
    Frame1.SetEnabled(false);
    Picture9.SetVisible(false);
    Picture10.SetVisible(true);
    startDate(false);
  } else {
    readings("N/A");
    Combo4.Clear();
    Frame1.SetEnabled(false);
    Label13.SetCaption("N/A");
    Picture9.SetVisible(false);
    Picture10.SetVisible(false);
    Picture8.SetEnabled(false);
    startDate(true);
    // Only a stored routine can be forecast.
    Command13.SetEnabled(mode_ == "EDIT");
  }
}

// A multi-item task's routine has associations instead of one item.
void frmAddRoutine::ArrangeMultiItem(bool multiItem, bool& noticeShown) {
  if (!multiItem) {
    Combo1.SetVisible(true);
    Combo2.SetVisible(true);
    Command5.SetEnabled(true);
    // The item hierarchy has no contacts (as the type choice has it).
    Command8.SetEnabled(vb::Trim(Combo1.Text()) != "CONTACT");
    Picture18.SetVisible(false);
    return;
  }
  if (!p_.Get<core::Settings>().IndLogging && !noticeShown) {
    noticeShown = true;
    core::Guard(p_, [&] {
      p_.Driver().MsgBox(
          "Your system is not utilizing the Individual Activity Log Recording option. Any "
          "multi-item task work order generated cannot be closed. Either enable this option or "
          "delete this routine.",
          ui::vbOKOnly | ui::vbInformation, "Multi-Item Task Notice");
    });
  }
  Picture18.SetVisible(true);
  Combo1.SetVisible(false);
  Combo2.SetVisible(false);
  Command5.SetEnabled(false);
  Command8.SetEnabled(false);
  chkPhantom.SetValue(ui::vbUnchecked);
  chkPhantom.SetEnabled(false);
}

// The task's occurrence-bypass rule: its count, and where this routine
// stands in the cycle.
void frmAddRoutine::ReadBypassRule(jet::Database& qtasks, const std::string& task) {
  jet::Recordset rule = qtasks.OpenRecordset("SELECT * from BypassOC where TaskNum = ?", {task});
  if (rule.Eof()) {
    txtOC.SetVisible(false);
    txtOC.SetText("");
    Label33.SetVisible(true);
    lblBypCount.SetVisible(false);
    lblBypCount.SetCaption("0");
    return;
  }
  lblBypCount.SetCaption(vb::Trim(core::FieldText(rule.Value("BypCount"))));
  jet::Recordset last = qtasks.OpenRecordset("SELECT LastCount from rTasks where RoutNum = ?",
                                             {vb::Trim(Text1.Text())});
  const double count = last.Eof() ? 0 : vb::Val(core::FieldText(last.Value("LastCount")));
  txtOC.SetText(vb::CStr(vb::Variant(count)));
  txtOC.SetVisible(true);
  lblBypCount.SetVisible(true);
  Label33.SetVisible(false);
}

// The meter type: whether other routines share it, and their readings.
// Nothing is reported; a failing step is skipped.
void frmAddRoutine::Combo4_Click() {
  const std::string meter = vb::Trim(Combo4.Text());
  std::optional<jet::Database> qtasks;
  core::Guard(p_, [&] { qtasks.emplace(p_.OpenData(core::kQTasks)); });
  if (!qtasks) return;
  core::Guard(p_, [&] {
    jet::Recordset rs =
        qtasks->OpenRecordset("SELECT count(*) as CNT from rTasks where MetType = ?", {meter});
    Picture14.SetVisible(vb::Val(core::FieldText(rs.Value("CNT"))) > 1);
  });
  core::Guard(p_, [&] {
    jet::Recordset rs = qtasks->OpenRecordset(
        "SELECT Top 1 metCurr, metLast, metRollover, metRollStart from rTasks where metType = ?",
        {meter});
    if (rs.Eof()) {
      for (ui::TextBox* t : {&Text3, &Text4, &Text5}) t->SetText("0");
      return;
    }
    Text3.SetText(vb::Trim(core::FieldText(rs.Value("metCurr"))));
    Text4.SetText(vb::Trim(core::FieldText(rs.Value("metRollover"))));
    Text5.SetText(vb::Trim(core::FieldText(rs.Value("metRollStart"))));
  });
}

namespace routines {

void ChooseTaskAgain(core::Program& p) {
  frmAddRoutine* w = p.IfLoaded<frmAddRoutine>();
  if (w && w->Visible()) w->Combo3_Click();
}

}  // namespace routines
