// The table of the program's pictures, shared by the files that draw them:
// each entry names its file and draws it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/raster.h"

namespace core {

// The colours every picture is drawn in.
namespace palette {
using raster::Hex;
inline constexpr raster::Rgba kBlue = Hex(0x2A6F97);
inline constexpr raster::Rgba kNavy = Hex(0x1D3557);
inline constexpr raster::Rgba kSky = Hex(0x8ECAE6);
inline constexpr raster::Rgba kGreen = Hex(0x2A9D8F);
inline constexpr raster::Rgba kLeaf = Hex(0x3C9A3C);
inline constexpr raster::Rgba kRed = Hex(0xC0392B);
inline constexpr raster::Rgba kOrange = Hex(0xE76F51);
inline constexpr raster::Rgba kYellow = Hex(0xE9C46A);
inline constexpr raster::Rgba kGrey = Hex(0x6C757D);
inline constexpr raster::Rgba kLight = Hex(0xDDE3EA);
inline constexpr raster::Rgba kWhite = Hex(0xFFFFFF);
inline constexpr raster::Rgba kPaper = Hex(0xF8F9FB);
inline constexpr raster::Rgba kPurple = Hex(0x7B4FA0);
}  // namespace palette

struct PictureEntry {
  std::string file;
  // Draws the picture at a scale (raster::Image): 1 for the file itself.
  std::function<raster::Image(int scale)> draw;
  // Whether a copy drawn at twice the scale lies beside the file
  // (LargerPicture), for screens that show two pixels for one; a gradient
  // gains nothing by one.
  bool twice = true;
};

// The version of the drawings: a hash of the sources that draw them, made
// by the build (cmake/pictures_version.cpp.in).
const char* ProgramPicturesVersion();

// The detail pane's indicators, the snap indicators and the hierarchy's
// tree images (pictures_indicators.cpp).
void AddIndicatorPictures(std::vector<PictureEntry>& entries);

// The faces of a chart's buttons, "btn_chart_...png" (pictures_chart.cpp).
void AddChartButtonPictures(std::vector<PictureEntry>& entries);

}  // namespace core
