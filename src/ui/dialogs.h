// The common dialog control: file open and save, colour, font and printer
// dialogs, run by the driver.
//
// As in the original, a cancelled dialog leaves FileName and Color as they
// were, unless CancelError is set: then it raises error 32755 "Cancel was
// selected.".
//
// A file name chosen in a save dialog without an extension takes the one of
// the file type chosen ("wo_count" in "CSV File (*.csv)|*.csv" is saved as
// "wo_count.csv"), else DefaultExt; with neither (a type "*.*" and no
// DefaultExt) nothing is added. Every driver's answer goes through ShowSave, so the rule holds on
// screen and in tests alike.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/control.h"

namespace ui {

enum class DialogKind;

class CommonDialog : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "CommonDialog"; }
  bool CanFocus() const override { return false; }

  // Each returns normally when the user chose, and also when the user
  // cancelled unless CancelError is set.
  void ShowOpen();
  void ShowSave();
  void ShowColor();
  void ShowFont();
  void ShowPrinter();
  // Whether the last dialog was cancelled.
  bool Cancelled() const { return cancelled_; }

  // The full path; FileTitle is its file name alone.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string v) { fileName_ = std::move(v); }
  const std::string& FileTitle() const { return fileTitle_; }
  void SetFileTitle(std::string v) { fileTitle_ = std::move(v); }
  // "Text (*.txt)|*.txt|All files (*.*)|*.*"
  const std::string& Filter() const { return filter_; }
  void SetFilter(std::string v) { filter_ = std::move(v); }
  // 1-based index into the filter's pairs.
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int v) { filterIndex_ = v; }
  const std::string& InitDir() const { return initDir_; }
  void SetInitDir(std::string v) { initDir_ = std::move(v); }
  const std::string& DialogTitle() const { return dialogTitle_; }
  void SetDialogTitle(std::string v) { dialogTitle_ = std::move(v); }
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(std::string v) { defaultExt_ = std::move(v); }
  long Flags() const { return flags_; }
  void SetFlags(long v) { flags_ = v; }
  bool CancelError() const { return cancelError_; }
  void SetCancelError(bool v) { cancelError_ = v; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Font dialog: the chosen font (FontName, FontSize, FontBold... of the
  // original).
  const Font& DialogFont() const { return dialogFont_; }
  void SetDialogFont(const Font& f) { dialogFont_ = f; }
  // Printer dialog.
  int Copies() const { return copies_; }
  void SetCopies(int v) { copies_ = v; }
  int Orientation() const { return orientation_; }
  void SetOrientation(int v) { orientation_ = v; }

  // The filter as (description, patterns) pairs; a description without
  // patterns gets "*".
  std::vector<std::pair<std::string, std::string>> FilterPairs() const;
  // The extension a save adds for the filter's pair `index` (1-based; 0 is
  // the first), as its first pattern names it ("csv" for "*.csv;*.txt"),
  // else DefaultExt without its dot; "" when neither names one.
  std::string SaveExtension(int index) const;

  void CopyDesignFrom(const Control& other) override;

 private:
  void Run(DialogKind kind);
  bool cancelled_ = false;
  std::string fileName_;
  std::string fileTitle_;
  std::string filter_;
  int filterIndex_ = 0;
  std::string initDir_;
  std::string dialogTitle_;
  std::string defaultExt_;
  long flags_ = 0;
  bool cancelError_ = false;
  Color color_ = 0;
  Font dialogFont_;
  int copies_ = 1;
  int orientation_ = 1;
};

}  // namespace ui
