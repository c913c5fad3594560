// Drawing surfaces: the picture box and the printer page.
//
// Drawing methods (Line, Circle, PSet, Print, PaintPicture) take positions
// in the surface's scale (twips by default) and append a command, in twips,
// to a display list that the driver replays when it paints or prints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/constants.h"
#include "ui/control.h"
#include "ui/picture.h"

namespace ui {

class Driver;
struct Extent;

// "Use the surface's ForeColor" for the colour arguments.
inline constexpr Color kForeColor = 0xFFFFFFFFu;

struct DrawCommand {
  enum class Kind {
    Line,       // (X1, Y1)-(X2, Y2)
    Box,        // outline of the rectangle (X1, Y1)-(X2, Y2)
    FilledBox,  // rectangle filled with PenColor
    Circle,     // centre (X1, Y1), Radius; arc from StartAngle to EndAngle; Aspect
    Point,      // (X1, Y1)
    Text,       // Text at (X1, Y1), top left; Escapement in tenths of a degree
    Picture,    // Image into (X1, Y1) sized Width x Height, from the source rectangle
  };
  Kind kind = Kind::Line;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  Color PenColor = 0;  // pen and text colour
  int DrawWidth = 1;   // pixels
  int DrawStyle = vbSolid;
  int DrawMode = vbCopyPen;
  int FillStyle = vbFSTransparent;  // the shapes' interior (Box, Circle)
  Color FillColor = 0;
  double Radius = 0, StartAngle = 0, EndAngle = 0, Aspect = 1;  // angles in radians
  std::string Text;
  Font TextFont;
  int Escapement = 0;
  bool FontTransparent = true;
  Picture Image;
  double Width = 0, Height = 0;
  double SrcX = 0, SrcY = 0, SrcWidth = -1, SrcHeight = -1;  // -1: the whole picture
};

struct DrawList {
  std::vector<DrawCommand> Commands;
};

enum class LineKind { Line, Box, FilledBox };  // Line ... , B / BF

class Canvas {
 public:
  virtual ~Canvas() = default;

  // --- Scale ---
  int ScaleMode() const { return scaleMode_; }
  void SetScaleMode(int mode);
  double ScaleLeft() const;
  double ScaleTop() const;
  double ScaleWidth() const;
  double ScaleHeight() const;
  // Setting any of these switches to a user scale.
  void SetScaleLeft(double v);
  void SetScaleTop(double v);
  void SetScaleWidth(double v);
  void SetScaleHeight(double v);
  // Scale (x1, y1)-(x2, y2): the top left and bottom right corners.
  void Scale(double x1, double y1, double x2, double y2);
  void ResetScale() { SetScaleMode(vbTwips); }
  // Converts a width or height between scale modes (vbUser is this
  // surface's scale).
  double ScaleX(double v, int from = vbTwips, int to = vbUser) const;
  double ScaleY(double v, int from = vbTwips, int to = vbUser) const;

  // --- Pen ---
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void SetCurrentX(double v) { currentX_ = v; }
  void SetCurrentY(double v) { currentY_ = v; }
  int DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(int v);  // error 380 below 1
  int DrawStyle() const { return drawStyle_; }
  void SetDrawStyle(int v) { drawStyle_ = v; }
  int DrawMode() const { return drawMode_; }
  void SetDrawMode(int v) { drawMode_ = v; }
  int FillStyle() const { return fillStyle_; }
  void SetFillStyle(int v) { fillStyle_ = v; }
  Color FillColor() const { return fillColor_; }
  void SetFillColor(Color c) { fillColor_ = c; }
  bool FontTransparent() const { return fontTransparent_; }
  void SetFontTransparent(bool v) { fontTransparent_ = v; }

  // --- Drawing ---
  // Clears the drawing and puts the pen at the top left.
  void Cls();
  // Line (x1, y1)-(x2, y2), colour, B or BF. The pen ends at (x2, y2).
  void Line(double x1, double y1, double x2, double y2, Color color = kForeColor,
            LineKind kind = LineKind::Line);
  // Line -(x2, y2): from the pen.
  void LineTo(double x2, double y2, Color color = kForeColor, LineKind kind = LineKind::Line);
  void Circle(double x, double y, double radius, Color color = kForeColor, double start = 0,
              double end = 0, double aspect = 1);
  void PSet(double x, double y, Color color = kForeColor);
  // Prints text at the pen in the surface's font and ForeColor. With
  // `newLine` the pen goes to the start of the next line (CurrentY grows by
  // TextHeight); otherwise it stays on the line after the text (Print ...;).
  void Print(std::string_view text = {}, bool newLine = true);
  // Text at (x, y) in `font` turned counter-clockwise by `escapement`
  // tenths of a degree. The pen does not move.
  void TextOut(double x, double y, std::string_view text, const Font& font, int escapement = 0,
               Color color = kForeColor);
  // Size of a text in the surface's font, in its scale (a text of several
  // lines is as high as its lines; an empty text is one line high).
  double TextWidth(std::string_view text) const;
  double TextHeight(std::string_view text = {}) const;
  // Draws a picture at (x, y), sized width x height (-1: its own size), from
  // the source rectangle (-1: the whole picture).
  void PaintPicture(const Picture& picture, double x, double y, double width = -1,
                    double height = -1, double srcX = 0, double srcY = 0, double srcWidth = -1,
                    double srcHeight = -1);

  const DrawList& Drawing() const { return drawing_; }

 protected:
  virtual const Font& CanvasFont() const = 0;
  virtual Color CanvasForeColor() const = 0;
  // The driver for text metrics and twips per pixel, or nullptr.
  virtual const Driver* CanvasDriver() const = 0;
  // The drawable area in twips.
  virtual Extent CanvasSize() const = 0;
  virtual void CanvasChanged() = 0;

  void ClearDrawing() { drawing_.Commands.clear(); }

 private:
  double TwipsPerUnit(int mode, bool horizontal) const;
  double ToTwipsX(double x) const;
  double ToTwipsY(double y) const;
  double ToTwipsW(double w) const;
  double ToTwipsH(double h) const;
  void Add(DrawCommand cmd);
  Color Pen(Color c) const { return c == kForeColor ? CanvasForeColor() : c; }
  DrawCommand Base(DrawCommand::Kind kind, Color color) const;

  int scaleMode_ = vbTwips;
  double userLeft_ = 0, userTop_ = 0, userWidth_ = 0, userHeight_ = 0;
  double currentX_ = 0, currentY_ = 0;
  int drawWidth_ = 1;
  int drawStyle_ = vbSolid;
  int drawMode_ = vbCopyPen;
  int fillStyle_ = vbFSTransparent;
  Color fillColor_ = 0;
  bool fontTransparent_ = true;
  DrawList drawing_;
};

// Text metrics without a driver (and the headless driver's): a character
// is Size * 10 twips wide, a line Size * 24 twips high (198 twips, about 13
// pixels, for the default 8.25-point font).
double DefaultTextWidth(const Font& font, std::string_view text);
double DefaultTextHeight(const Font& font);

}  // namespace ui
