// The custom-category picker: captions and lists from the routine category
// tables, OK and Cancel.
#include "core/frmSelCustom.h"

#include <string>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace {
// The high byte holds blue and the low byte red, so 0x800000 is blue 128 with no green or red.
constexpr ui::Color kEnabledCaption = 0x800000;   // dark blue
constexpr ui::Color kDisabledCaption = 0x808080;  // grey
}  // namespace

frmSelCustom::frmSelCustom(core::Program& p) : Form(p.Driver(), "frmSelCustom"), p_(p) {
  core::DesignDialogFrame(*this, "Select a Custom Category", 4800, 3900);
  for (int n = 1; n <= 4; ++n) {
    // Each category takes a band 720 high: for n = 3 the caption stands at 120 + 2 * 720 = 1560
    // and its list at 1830.
    const int top = 120 + (n - 1) * 720;
    Caption(n).SetCaption("Custom Category (" + std::to_string(n) + "):");
    Caption(n).Move(120, top, 4440, 255);
    List(n).SetStyle(2);
    List(n).Move(120, top + 270, 4440, 315);
  }
  Command3.SetCaption("&OK");
  Command3.SetDefault(true);
  Command3.Move(2280, 3000, 1095, 375);
  Command15.SetCaption("&Cancel");
  Command15.SetCancel(true);
  Command15.Move(3465, 3000, 1095, 375);

  Load = [this] { Form_Load(); };
  Command3.Click = [this] { Command3_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

void frmSelCustom::Form_Load() {
  static constexpr core::Failure kFail{"PV326", "Retrieval Error",
                                       "Could not retrieve data from database."};
  core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    {
      jet::Recordset rs = db.OpenRecordset("SELECT * from tRoutineHdr");
      for (; !rs.Eof(); rs.MoveNext()) {
        // Val gives 0 for a text with no leading number, so a blank type is skipped by the range
        // test. Without that test List(n) and Caption(n) would throw, as they index with at().
        const int n = static_cast<int>(vb::Val(core::FieldText(rs.Value("rHdrType"))));
        if (n < 1 || n > 4) continue;
        // Only the value 1 enables a category. One without a header row keeps the caption set in
        // the constructor.
        const bool enabled = vb::Val(core::FieldText(rs.Value("rEnabled"))) == 1;
        List(n).SetEnabled(enabled);
        if (enabled) {
          Caption(n).SetCaption(vb::Trim(core::FieldText(rs.Value("rHeader"))) + ":");
          Caption(n).SetForeColor(kEnabledCaption);
        } else {
          Caption(n).SetCaption("(Disabled Category)");
          Caption(n).SetForeColor(kDisabledCaption);
        }
      }
    }
    // Clearing inside the block given to Retry keeps a repeated run from listing entries twice.
    // The one-space entry lets the user choose nothing; OK trims it to an empty text.
    for (int n = 1; n <= 4; ++n) {
      List(n).Clear();
      List(n).AddItem(" ");
    }
    for (int n = 1; n <= 4; ++n) {
      const std::string k = std::to_string(n);
      // The number names both table and column: category 2 reads tLookup2 from tRtLookup2.
      // Disabled categories are filled too.
      jet::Recordset rs = db.OpenRecordset("SELECT * from tRtLookup" + k);
      for (; !rs.Eof(); rs.MoveNext())
        List(n).AddItem(vb::Trim(core::FieldText(rs.Value("tLookup" + k))));
    }
  });
}

void frmSelCustom::Command3_Click() {
  // A disabled category answers an empty text, whatever its list shows.
  auto answer = [this](int n) {
    return List(n).Enabled() ? vb::UCase(vb::Trim(List(n).Text())) : std::string();
  };
  core::Pickers& a = p_.Get<core::Pickers>();
  a.SelType = answer(1);
  a.SelValue = answer(2);
  a.SelValue3 = answer(3);
  a.SelValue4 = answer(4);
  a.SelOK = "x";
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSelCustom::Command15_Click() {
  core::Pickers& a = p_.Get<core::Pickers>();
  // Cancel overwrites every answer with a space, so no earlier choice stays behind in the shared
  // Pickers.
  a.SelType = " ";
  a.SelValue = " ";
  a.SelValue3 = " ";
  a.SelValue4 = " ";
  a.SelOK = " ";
  core::Guard(p_, [&] { ui::Unload(*this); });
}
