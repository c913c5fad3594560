// The layout and the search of the three word-search windows (frmSearch,
// frmSearchClose, frmSearchClosed): the text, the three boxes of what to
// search, the list of matching orders and the count. Each window says what
// it searches and what a double-click on a result does.
#pragma once

#include <string>

#include "core/failure.h"
#include "history/word_search.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

namespace history {

// Selects the entry of `list` whose text is `text` (which shows that
// order); a text that no entry has leaves the selection as it is.
void SelectListEntry(ui::ListBox& list, const std::string& text);

class SearchWindow : public ui::Form {
 public:
  struct Kind {
    const char* name;
    const char* caption;
    SearchStore store;
    const char* partsCaption;   // Check1
    const char* attachCaption;  // Check2
    bool enterSearches;         // Enter in Text1 runs the search
    core::Failure failure;
  };
  SearchWindow(core::Program& p, const Kind& kind);

  ui::PictureBox Picture5{this, "Picture5"};  // the background
  ui::PictureBox Picture1{this, "Picture1"};  // the logo's frame
  ui::PictureBox Picture2{this, "Picture2"};  // the logo
  ui::Label Label1{this, "Label1"};           // "Enter Search Word/Phrase:"
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command1{this, "Command1"};  // search
  ui::CheckBox Check3{this, "Check3"};
  ui::CheckBox Check1{this, "Check1"};
  ui::CheckBox Check2{this, "Check2"};
  ui::Label Label2{this, "Label2"};  // the list's caption
  ui::ListBox List1{this, "List1"};
  ui::Label Label4{this, "Label4"};  // the count
  ui::PictureBox Picture4{this, "Picture4"};
  ui::Label Label3{this, "Label3"};                // "Searching... Please wait."
  ui::CommandButton Command15{this, "Command15"};  // close

  void Form_Load();
  // The search.
  void Command1_Click();
  void Text1_KeyDown(int& keyCode, int shift);
  void List1_DblClick();
  void Command15_Click();

 protected:
  // The orders this window searches. Throws when they cannot be told.
  virtual SearchScope Scope() = 0;
  // A double-click on a result line.
  virtual void ResultChosen(const std::string& line) = 0;
  // The open and closed searches take the bold off the queue's current cell
  // as they close.
  virtual bool ClearsQueueBold() const { return true; }
  virtual void LoadExtras() {}

  core::Program& p_;

 private:
  void ShowBusy(bool busy);
  Kind kind_;
};

}  // namespace history
