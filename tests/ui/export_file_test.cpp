// The names of the files handed to the user: what they hold, then the time,
// and a number when that name is taken.
#include "ui/export_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/form.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"

namespace {

TEST(UiExportFile, NamedAfterTheDocumentElseTheActiveWindowAndTheTime) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("palveron_export_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  vb::SetClock([] { return vb::Date{vb::DateSerial(2026, 3, 11).serial + 0.5 + 7.0 / 86400}; });
  ui::HeadlessDriver driver;
  ui::Form window(driver, "frmTaskMgr");
  window.SetCaption("Task Manager: All Tasks");
  window.Show();
  const std::string accented = "R\xC3\xA9vision";  // "Révision"
  struct Case {
    std::string document;
    const ui::Driver* driver;
    std::string name;
  };
  const Case cases[] = {
      // A title's marks stay as they read.
      {"Open & Closed", &driver, "Open & Closed"},
      {"Work Order #000120", &driver, "Work Order #000120"},
      {"[85] O'Neil's 50% +1; a=b @x {y} ~z!$^`", &driver,
       "[85] O'Neil's 50% +1; a=b @x {y} ~z!$^`"},
      {accented + " (2), v1.2_x-y", &driver, accented + " (2), v1.2_x-y"},
      // Marks no name may hold here or on other desktops, and control
      // characters, become blanks: no path goes out of the folder.
      {"  a/b\\c:d*e?f\"g<h>i|j  ", &driver, "a b c d e f g h i j"},
      {"../../etc/passwd", &driver, "etc passwd"},
      {"Line one\r\nLine\ttwo\x7F", &driver, "Line one Line two"},
      // A name never starts with a dot, which would hide the file.
      {" .hidden v1.2 ..", &driver, "hidden v1.2 .."},
      // Nothing left of the document's name: the active window's caption.
      {"", &driver, "Task Manager All Tasks"},
      {" ** ", &driver, "Task Manager All Tasks"},
      {"..", &driver, "Task Manager All Tasks"},
      {"", nullptr, "Palveron document"},
      // A name too long for a file is cut, never inside a character.
      {std::string(119, 'x') + "\xC3\xA9t\xC3\xA9", &driver, std::string(119, 'x')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::ExportFileNames(dir, c.document, c.driver, "Palveron document", ".pdf")(1),
              (dir / (c.name + " 2026-03-11 12.00.07.pdf")).string())
        << c.document;
  }
  // A name taken already gets the next free number.
  std::ofstream(dir / "Report 2026-03-11 12.00.07.xlsx").put('x');
  std::ofstream(dir / "Report 2026-03-11 12.00.07 (2).xlsx").put('x');
  ui::WholeFile file = ui::WholeFile::New(ui::ExportFileNames(dir, "Report", nullptr, "", ".xlsx"));
  file.Write("a workbook");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(file.Path(), (dir / "Report 2026-03-11 12.00.07 (3).xlsx").string());
  vb::ResetClock();
  std::filesystem::remove_all(dir);
}

}  // namespace
