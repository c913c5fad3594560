// "Meter Recording": a new reading for one meter, stored on every routine
// that names the meter, with the orders of the routines it makes due (the
// record step is generation's, reached through RoutineHooks). Closing after
// a recording runs generation, or refills the queue.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmMetRecord : public ui::Form {
 public:
  explicit frmMetRecord(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // background
  ui::PictureBox Picture3{this, "Picture3"};  // logo, copied in by the opener
  ui::Label capMeter{this, "capMeter"};       // "Select Meter:"
  ui::ComboBox Combo1{this, "Combo1"};
  ui::Frame Frame1{this, "Frame1"};  // the meter's values
  ui::Label capPrev{this, "capPrev"};
  ui::Label Label6{this, "Label6"};  // previous reading
  ui::Label capMax{this, "capMax"};
  ui::Label Label3{this, "Label3"};  // maximum value
  ui::Label capAssoc{this, "capAssoc"};
  ui::Label Label8{this, "Label8"};             // associated routines
  ui::PictureBox Picture14{this, "Picture14"};  // more than one routine
  ui::Label capRecorded{this, "capRecorded"};
  ui::Label Label11{this, "Label11"};  // last recorded on
  ui::Label capGenerated{this, "capGenerated"};
  ui::Label Label12{this, "Label12"};         // last WO generated on
  ui::PictureBox Picture2{this, "Picture2"};  // the entry panel
  ui::Label capEntry{this, "capEntry"};       // "Enter new reading:"
  ui::TextBox Text1{this, "Text1"};
  ui::PictureBox picLoop{this, "picLoop"};  // roll-overs counted
  ui::Label lblLoop{this, "lblLoop"};
  ui::CheckBox Check1{this, "Check1"};  // "Keep Visible"
  ui::CommandButton Command3{this, "Command3"};  // record
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::CommandButton cmdHeir{this, "cmdHeir"};    // meter hierarchy
  // Hidden: the kept previous reading and starting point, and "1" once a
  // reading was accepted in this opening.
  ui::Label lblMeterPrev{this, "lblMeterPrev"};
  ui::Label lblMeterMin{this, "lblMeterMin"};
  ui::Label Label9{this, "Label9"};

  void Combo1_Click();
  void Command3_Click();
  void Command2_Click();
  // The kept maximum of the meter chosen last.
  const std::string& MeterMax() const { return meterMax_; }

 private:
  void Form_Load();
  void Form_Activate();
  void Text1_KeyPress(int& keyAscii);
  // The checks of the record button; false when the reading is refused.
  bool ReadingAccepted(const std::string& reading);
  bool Confirmed(const std::string& question);
  // Whether the window may close: nothing typed in the reading's box, or the
  // user agrees to leave the unrecorded reading behind.
  bool MayLeaveReading();

  core::Program& p_;
  std::string meterMax_;
};

namespace routines {
// Fills the meter list with the given types (or, when `all`, with every
// meter of the routines), selects a single meter and clears "Keep Visible"
// then, copies the logo in and shows the window modally.
void ShowMeterRecording(core::Program& p, const std::vector<std::string>& meterTypes, bool all);
}  // namespace routines
