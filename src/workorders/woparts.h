// The part lines of a task, an open work order or a closed one, edited in
// one shared set of arrays, and the procedures around them: loading a task's
// or an order's lines, showing them in the parts editor, saving an open
// order's lines and reserving its inventory parts, and the editor's list of
// inventory items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "ui/picture.h"

namespace core {
class Program;
}
namespace ui {
class ComboBox;
class FlexGrid;
class Form;
class Label;
class PictureBox;
}  // namespace ui

namespace workorders {

// The part arrays, p.Get<PartArrays>(): entries 1 to PartCount (element 0
// unused) of the part (an inventory item's identifier or free text), its
// quantity, its unit cost, and its kind as stored in Inventoried: "1"
// inventory part, "0" other part, "2" miscellaneous cost line.
struct PartArrays {
  int16_t PartCount = 0;
  std::vector<std::string> PartNames{""}, PartQtys{""}, PartCosts{""}, PartInv{""};

  // Empties the arrays (PartCount 0).
  void Clear();
  // Appends an entry as number PartCount + 1.
  void Add(std::string inv, std::string name, std::string qty, std::string cost);
};

// Where the parts and attachment procedures find the order they work on, in
// the windows that show it. Unset hooks answer "".
struct PartHooks : core::HookGroup<PartHooks> {
  // The order being edited: Label9 of frmMax while it is visible, else
  // Label9 of the main window's detail pane.
  core::Hook<std::string()> editedWONum{this, "PartHooks::editedWONum"};
  // The task number shown in the main window's detail pane.
  core::Hook<std::string()> detailTaskNum{this, "PartHooks::detailTaskNum"};
  // The order shown in the associated-orders window (Label16 of frmRemote).
  core::Hook<std::string()> remoteWONum{this, "PartHooks::remoteWONum"};
  // Shows the program's logo in the parts editor's logo box.
  core::Hook<void(ui::PictureBox&)> showLogo{this, "PartHooks::showLogo"};
};

// Fills the arrays with the lines of one task or order. Modes: 0 the task
// `key`; 1 the order being edited, without its miscellaneous cost lines,
// whose stored lines are also kept for SaveWOParts; 2 the closed order
// `key`; 3 and 4 the open and the closed order of the associated-orders
// window, all lines. PV189. True when every row was read; after the report
// the arrays hold what the last attempt read.
bool LoadParts(core::Program& p, const std::string& key, int mode);

// The parts editor (frmTools): the controls the parts procedures fill.
struct PartsEditor {
  ui::Form* form = nullptr;            // shown modally by LoadPartsGrid
  ui::ComboBox* Combo1 = nullptr;      // inventory items
  ui::FlexGrid* Flx1 = nullptr;        // the lines
  ui::Label* Label3 = nullptr;         // emptied
  ui::Label* Label4 = nullptr;         // emptied
  ui::Label* Label19 = nullptr;        // number of lines
  ui::PictureBox* Picture2 = nullptr;  // the main window's logo
};

// Fills the editor's inventory list (LoadInvPartList), lays out its grid
// with one row per entry of the arrays and an empty entry row last, and
// shows it modally. PV195.
void LoadPartsGrid(core::Program& p, const PartsEditor& editor);

// Fills the editor's inventory list with the active items ("ITEM : desc"),
// in item order; leaves it alone without the inventory add-in. PV181.
void LoadInvPartList(core::Program& p, ui::ComboBox* list);

// Stores the arrays as the lines of the order being edited (PartHooks), then
// hands the reservations of its inventory parts to the inventory add-in.
bool SaveWOParts(core::Program& p);
// The same for a given order and task number; true when the lines were
// stored. Only what changed since LoadParts read the order's lines (other
// than its miscellaneous cost lines) is written: the lines removed here are
// deleted and those added inserted (a changed line is both), in one
// transaction, so that lines another workstation stored meanwhile stay and
// a failure keeps the old lines (PV178, "Update Failed"). When a line
// removed or changed here was also removed or changed there, nothing is
// stored and "Another user changed the parts of this work order after you
// opened it: ..." names it ("Work Order Changed"). Without a read of this
// order's lines the arrays replace the stored ones.
//
// When the inventory add-in serves reservations and the save adds, changes
// or removes an inventory line, every inventory part of the order as
// stored, and each one whose lines this save removed, is recorded in the
// same transaction (RecordReservation), and after it every recorded
// reservation is handed over (HandOverReservations), so that the add-in gets
// the order's lines of each part as stored then, or quantity 0 when it
// holds none any more, which gives the part back. A save that changes only
// other lines records nothing and hands over only when a reservation of
// the order waits (one the add-in refused waits too, and is asked for
// again). A part the add-in refuses is written to the host log ("ERROR:
// Part Reservation failed on Work Order #" and the number). When the add-in
// cannot be reached, or another workstation's hand-over keeps the turn
// longer than a database lock would, the save still counts as done: the
// host-log line, and a message that the parts are saved and their
// reservation will be handed over later, which names that hand-over's
// workstation, user and start when it has hung.
bool SaveWOParts(core::Program& p, const std::string& woNum, const std::string& taskNum);

// The reservation line of a part for the inventory add-in,
// "order·part·quantity"; a blank quantity is 0.
std::string ReservationLine(const std::string& woNum, const std::string& part,
                            const std::string& qty);

}  // namespace workorders
