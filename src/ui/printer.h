// The Printer object: a document of pages drawn with the drawing-surface
// methods (text and lines at twip positions), handed to the driver by
// EndDoc.
#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/constants.h"

namespace ui {

class Driver;

struct PrintedPage {
  DrawList Drawing;
  int Orientation = vbPRORPortrait;
};

struct PrintJob {
  std::vector<PrintedPage> Pages;
  int Copies = 1;
  std::string DocumentName;
};

class Printer : public Canvas {
 public:
  explicit Printer(Driver& driver);

  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f) { font_ = f; }
  void SetFontName(std::string v) { font_.Name = std::move(v); }
  void SetFontSize(double v);  // error 380 when not positive
  void SetFontBold(bool v) { font_.Bold = v; }
  void SetFontItalic(bool v) { font_.Italic = v; }
  void SetFontUnderline(bool v) { font_.Underline = v; }
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c) { foreColor_ = c; }

  // vbPRORPortrait or vbPRORLandscape (error 380 otherwise); applies from
  // the current page on.
  int Orientation() const { return orientation_; }
  void SetOrientation(int v);
  int Copies() const { return copies_; }
  void SetCopies(int v);
  const std::string& DocumentName() const { return documentName_; }
  void SetDocumentName(std::string v) { documentName_ = std::move(v); }
  // The printable page in twips.
  int Width() const;
  int Height() const;
  // The page being drawn, from 1.
  int Page() const { return static_cast<int>(pages_.size()) + 1; }

  // Ends the page and starts the next one at the top left.
  void NewPage();
  // Sends the document to the driver (nothing when nothing was drawn).
  void EndDoc();
  // Drops the document.
  void KillDoc();

 protected:
  const Font& CanvasFont() const override { return font_; }
  Color CanvasForeColor() const override { return foreColor_; }
  const Driver* CanvasDriver() const override { return &driver_; }
  Extent CanvasSize() const override;
  void CanvasChanged() override {}

 private:
  void Reset();
  Driver& driver_;
  Font font_;
  Color foreColor_ = 0;
  int orientation_ = vbPRORPortrait;
  int copies_ = 1;
  std::string documentName_;
  std::vector<PrintedPage> pages_;
};

}  // namespace ui
