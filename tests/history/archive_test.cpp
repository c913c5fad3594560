// Archiving through its window: the file's name, the count and its limits,
// the questions, which orders move (close dates read month first on any
// workstation, a number with all its rows, skipped orders too, unreadable
// dates never), a file name that exists, and a run that fails part-way.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "archive_site.h"
#include "history/archive.h"
#include "history/frmArchive.h"
#include "host/host_calendar.h"
#include "support/workstations.h"
#include "ui/testing.h"

namespace {

namespace fs = std::filesystem;
using history_test::ArchiveFiles;
using history_test::ArchiveSite;
using history_test::Numbers;
using history_test::RowsByNumber;
using history_test::Strings;
using ui::testing::Click;

// Runs `body` in the archive window shown modally.
void InWindow(ArchiveSite& f, const std::function<void(frmArchive&)>& body) {
  f.driver.OnModalOnce<frmArchive>([&](frmArchive& w) {
    body(w);
    Click(w.Command2);
  });
  history::ShowArchive(f.p());
}

void SetCutOff(frmArchive& w, const std::string& shown, const std::string& stored) {
  w.Text1.SetText(shown);
  w.Text3.SetText(stored);
}

TEST(HistoryArchive, TheFileIsNamedAfterTheShownDateAndTheMoment) {
  const vb::Date run{vb::DateSerial(2021, 6, 2).serial + (14 * 3600 + 5 * 60 + 9) / 86400.0};
  const std::pair<const char*, const char*> cases[] = {
      {"03/15/2020", "WO_ARCHIVE_03152020_060221_140509.MDB"},
      {"15-03-2020", "WO_ARCHIVE_15032020_060221_140509.MDB"},
      {"15.03.2020", "WO_ARCHIVE_15.03.2020_060221_140509.MDB"},
      {"2020-03-15", "WO_ARCHIVE_20200315_060221_140509.MDB"},
  };
  for (const auto& [shown, name] : cases) EXPECT_EQ(history::ArchiveFileName(shown, run), name);
}

// On a day-first workstation: a cut-off of 4 March moves the orders closed
// before it, a number with all its rows, skipped orders too; the day itself,
// later days and dates that cannot be read stay.
TEST(HistoryArchive, MovesTheOrdersClosedBeforeTheCutOffWholeIntoANewFile) {
  test::DayFirstWorkstation dayFirst;
  ArchiveSite f;
  f.p().MonthFirst = false;
  f.p().Flags.DateFmt = "DD/MM/YYYY";
  f.Closed("000101", "02/05/2025");       // 5 February
  f.Closed("000102", "01/15/2025", "1");  // skipped
  f.Closed("000103", "03/04/2025");       // the cut-off day
  f.Closed("000104", "03/05/2025");
  f.Closed("000105", "");
  f.Closed("000106", "unknown");
  f.Closed("000107", "01/10/2025");
  Add(f.site, test::WOC{.WONum = "000107",
                        .TaskDesc = "skipped later",
                        .CloseType = "1",
                        .CloseDate = "03/20/2025",
                        .ReqApproval = "0"});
  f.Closed("000108", "04/02/2025");  // 2 April
  const auto before = RowsByNumber(f.site.qwoc());

  f.driver.ExpectMsgBox("Ready to Archive", ui::vbYes);
  f.driver.ExpectMsgBox("Success");
  InWindow(f, [&](frmArchive& w) {
    EXPECT_EQ(w.Text2.Text(), f.site.dataFolder().string());
    SetCutOff(w, "04/03/2025", "03/04/2025");
    Click(w.Command4);
    EXPECT_FALSE(w.lblGo.Visible());
  });
  const auto& boxes = f.driver.MsgBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Prompt,
            "There are 4 work orders that will be archived.\r\nAre you sure you want to continue?");
  EXPECT_EQ(boxes[0].Buttons, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion);
  EXPECT_EQ(boxes[1].Prompt, "Archiving process has completed successfully.");

  const Strings files = ArchiveFiles(f.site.dataFolder());
  ASSERT_EQ(files, (Strings{"WO_ARCHIVE_04032025_032025_100000.MDB"}));
  const auto archived = RowsByNumber(f.DataFile(files[0]));
  const auto kept = RowsByNumber(f.site.qwoc());
  EXPECT_EQ(Numbers(archived), (Strings{"000101", "000102", "000107"}));
  EXPECT_EQ(Numbers(kept), (Strings{"000103", "000104", "000105", "000106", "000108"}));
  for (const auto& [number, rows] : archived) EXPECT_EQ(rows, before.at(number)) << number;
  for (const auto& [number, rows] : kept) EXPECT_EQ(rows, before.at(number)) << number;
  EXPECT_NE(f.site.HostLogText().find("Archiving work orders function was performed. (Palveron)"),
            std::string::npos);
}

TEST(HistoryArchive, NothingToArchiveDeclinedOrABlankDateLeavesNoFile) {
  ArchiveSite f;
  f.Closed("000101", "02/05/2025");
  InWindow(f, [&](frmArchive& w) {
    Click(w.Command4);  // no date: only the focus moves
    EXPECT_EQ(f.driver.MsgBoxes().size(), 0u);
    SetCutOff(w, "01/01/2020", "01/01/2020");
    f.driver.ExpectMsgBox("Cannot Archive");
    Click(w.Command4);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
              "There are no work orders that were closed before the 01/01/2020 date.");
    SetCutOff(w, "03/01/2025", "03/01/2025");
    f.driver.ExpectMsgBox("Ready to Archive", ui::vbNo);
    Click(w.Command4);
  });
  EXPECT_EQ(ArchiveFiles(f.site.dataFolder()), Strings{});
  EXPECT_EQ(Numbers(RowsByNumber(f.site.qwoc())), Strings{"000101"});
}

// 32,767 orders may go into one archive; one more is refused.
TEST(HistoryArchive, TheLimitIs32767Orders) {
  ArchiveSite f;
  test::ExecRaw(f.site.qwoc(),
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
                "INSERT INTO WOC (WONum, CloseType, CloseDate, ReqApproval) "
                "SELECT printf('%06d', i), '0', CASE WHEN i = 32768 THEN '01/02/2024' "
                "ELSE '01/01/2024' END, '0' FROM n");
  InWindow(f, [&](frmArchive& w) {
    SetCutOff(w, "01/02/2024", "01/02/2024");
    f.driver.ExpectMsgBox("Ready to Archive", ui::vbNo);
    Click(w.Command4);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt.substr(0, 37),
              "There are 32767 work orders that will");
    SetCutOff(w, "01/03/2024", "01/03/2024");
    f.driver.ExpectMsgBox("Limit Reached");
    Click(w.Command4);
  });
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
            "Please select an earlier date. The number of work orders that would be archived "
            "would exceed the limitations for an archive file.");
  EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_EQ(ArchiveFiles(f.site.dataFolder()), Strings{});
}

// A file of the archive's name may hold the only copy of orders archived
// before: it is never replaced, and nothing moves.
TEST(HistoryArchive, AnExistingFileNameStopsTheRunWithNothingMoved) {
  ArchiveSite f;
  f.Closed("000101", "02/05/2025");
  const fs::path taken = f.DataFile("WO_ARCHIVE_03012025_032025_100000.MDB");
  test::WriteFile(taken, "orders archived earlier");
  const auto before = RowsByNumber(f.site.qwoc());
  f.driver.ExpectMsgBox("Ready to Archive", ui::vbYes);
  f.driver.ExpectMsgBox("PV351 : Archive Process Failed");
  InWindow(f, [&](frmArchive& w) {
    SetCutOff(w, "03/01/2025", "03/01/2025");
    Click(w.Command4);
    EXPECT_FALSE(w.lblGo.Visible());
  });
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
            "Archive processing has failed.\r\n(" + f.p().LastErrText + ")");
  EXPECT_NE(f.p().LastErrText.find("3204"), std::string::npos);
  EXPECT_EQ(test::ReadFile(taken), "orders archived earlier");
  EXPECT_EQ(RowsByNumber(f.site.qwoc()), before);
  const std::string log = f.site.HostLogText();
  EXPECT_EQ(log.substr(log.rfind("ERROR: ")), "ERROR: PV351 : Archive Process Failed (Palveron)\n");
}

// A batch that fails stops the run at once: the batches before it are in
// the archive, the failing one and those after it in QWOC, each whole.
TEST(HistoryArchive, ARunThatFailsKeepsEveryOrderWholeInOneFile) {
  ArchiveSite f;
  for (const char* wo : {"000101", "000102", "000103", "000104", "000105"})
    f.Closed(wo, "02/05/2025");
  f.Closed("000199", "03/05/2025");
  // Refuses to delete 000104's activity while QWOC has history left (the
  // archive's copy empties its tables in the order WOC first).
  test::ExecRaw(f.site.qwoc(),
                "CREATE TRIGGER refuse BEFORE DELETE ON cAudit WHEN old.WONum = '000104' AND "
                "(SELECT count(*) FROM WOC) > 0 BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const auto before = RowsByNumber(f.site.qwoc());
  f.driver.ExpectMsgBox("PV351 : Archive Process Failed");
  EXPECT_THROW(history::ArchiveOrders(f.p(), vb::DateSerial(2025, 3, 1),
                                      f.DataFile("A.MDB").string(), {}, 2),
               std::exception);
  const auto archived = RowsByNumber(f.DataFile("A.MDB"));
  const auto kept = RowsByNumber(f.site.qwoc());
  EXPECT_EQ(Numbers(archived), (Strings{"000101", "000102"}));
  EXPECT_EQ(Numbers(kept), (Strings{"000103", "000104", "000105", "000199"}));
  for (const auto& [number, rows] : archived) EXPECT_EQ(rows, before.at(number));
  for (const auto& [number, rows] : kept) EXPECT_EQ(rows, before.at(number));

  // The window reports it after one attempt.
  f.driver.ExpectMsgBox("Ready to Archive", ui::vbYes);
  InWindow(f, [&](frmArchive& w) {
    SetCutOff(w, "03/01/2025", "03/01/2025");
    Click(w.Command4);
  });
  EXPECT_NE(f.p().LastErrText.find("3022"), std::string::npos) << f.p().LastErrText;
  EXPECT_EQ(RowsByNumber(f.site.qwoc()), kept);
}

TEST(HistoryArchive, TheCalendarFillsBothDateBoxes) {
  ArchiveSite f;
  InWindow(f, [&](frmArchive& w) {
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      EXPECT_EQ(c.txtDate.Text(), "3/20/2025");  // today
      c.txtDate.SetText("2/14/2025");
      Click(c.cmdOK);
    });
    Click(w.Command29);
    EXPECT_EQ(w.Text1.Text(), "02/14/2025");
    EXPECT_EQ(w.Text3.Text(), "02/14/2025");
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      EXPECT_EQ(c.txtDate.Text(), "2/14/2025");  // the date kept
      Click(c.cmdCancel);
    });
    Click(w.Command29);
    EXPECT_EQ(w.Text3.Text(), "02/14/2025");
  });
}

}  // namespace
