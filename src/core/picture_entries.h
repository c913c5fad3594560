// The table of the program's pictures, shared by the files that draw them:
// each entry names its file and draws it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/raster.h"

namespace core {

struct PictureEntry {
  std::string file;
  std::function<raster::Image()> draw;
};

// The detail pane's indicators, the snap indicators and the hierarchy's
// tree images (pictures_indicators.cpp).
void AddIndicatorPictures(std::vector<PictureEntry>& entries);

}  // namespace core
