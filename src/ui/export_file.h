// The names of the files the program hands to the user instead of showing
// or printing them (workbooks, documents printed without a printer): named
// after what they hold and when they were made, so that one does not take
// the place of another and the user finds each by its name.
#pragma once

#include <filesystem>
#include <string_view>

#include "ui/whole_file.h"

namespace ui {

class Driver;

// The names a new file of that kind may take (WholeFile::New), in
// `folder`: "<what> yyyy-mm-dd hh.nn.ss<extension>" at the time of the
// call, then with " (2)", " (3)"... before the extension, the first that no
// file has taking it. What the file holds is `documentName`, else the
// caption of the driver's active window (when there is a driver), else
// `fallback`. The title is kept as it reads ("Open & Closed"), but for the
// marks no file name may hold here or on other desktops (/ \ : * ? " < > |
// and control characters), which become blanks, and the dots it starts
// with, which would hide the file.
WholeFile::Names ExportFileNames(const std::filesystem::path& folder, std::string_view documentName,
                                 const Driver* driver, std::string_view fallback,
                                 std::string_view extension);

// The names of a document printed to a PDF file for want of a printer, in
// `folder`: named as above after `documentName` (the document's name or the
// page's title), else the active window's caption, else "Palveron
// document". Every driver names its PDF files so.
WholeFile::Names PdfFileNames(const std::filesystem::path& folder, std::string_view documentName,
                              const Driver& driver);

}  // namespace ui
