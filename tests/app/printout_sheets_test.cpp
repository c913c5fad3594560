// A work order's printout on sheets of A4 and Letter, as the printer gets
// them: every sheet numbered as what it is, labels and web and e-mail
// addresses on one line, and no separators left around empty fields. The
// sheets are painted onto a device that records the text of each line: the
// runs drawn on one baseline, one after the other. A line is drawn in
// several runs where a font lacks a character (the joiners that keep an
// address whole) and another draws it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextItem>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/qt_app.h"
#include "common/spawn_self.h"
#include "core/print_page.h"
#include "core/print_templates.h"
#include "core/settings.h"
#include "core/shared.h"
#include "qtui/print/page_sheets.h"
#include "qtui/qt_driver.h"
#include "support/demo_program.h"
#include "support/rows.h"
#include "workorders/printout.h"

extern char** environ;

namespace {

// A paint device that keeps the text of every line drawn on it.
class TextRecorder : public QPaintDevice {
 public:
  explicit TextRecorder(QSizeF size) : size_(size.toSize()) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

  // The lines, top to bottom: the runs on one baseline that follow each
  // other without a gap, joined (runs apart, as cells of a table row, make
  // lines of their own).
  std::vector<QString> Lines() const {
    std::vector<Run> runs = runs_;
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
      return std::tie(a.baseline, a.left, a.right) < std::tie(b.baseline, b.left, b.right);
    });
    std::vector<QString> lines;
    qreal baseline = -1, right = 0;  // of the line so far
    for (const Run& r : runs) {
      if (!lines.empty() && r.baseline == baseline && r.left - right < 1) {
        lines.back() += r.text;
        right = std::max(right, r.right);
      } else {
        lines.push_back(r.text);
        baseline = r.baseline;
        right = r.right;
      }
    }
    for (QString& line : lines) {
      line.remove(QChar(0x2060));  // the joiners that keep addresses whole
      line.replace(QChar::Nbsp, QLatin1Char(' '));
      line = line.trimmed();
    }
    return lines;
  }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return 0xffffff;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  struct Run {
    qreal baseline, left, right;  // in the device's pixels, rounded to a tenth
    QString text;
  };

  class Engine : public QPaintEngine {
   public:
    explicit Engine(TextRecorder& device) : device_(device) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      // A line of the sheet before or after, which the clip keeps out.
      const QRectF clip = painter()->hasClipping() ? painter()->clipBoundingRect() : QRectF();
      if (!clip.isNull() && (at.y() < clip.top() || at.y() > clip.bottom())) return;
      const QPointF start = painter()->transform().map(at);
      auto tenth = [](qreal v) { return std::round(v * 10) / 10; };
      device_.runs_.push_back(
          {tenth(start.y()), tenth(start.x()), tenth(start.x() + item.width()), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

   private:
    TextRecorder& device_;
  };

  QSize size_;
  std::vector<Run> runs_;
  mutable Engine engine_{*this};
};

// The texts of each sheet of the page file printed on `paper`.
std::vector<std::vector<QString>> SheetTexts(const QString& page, const QPageSize& paper) {
  QTextDocument doc;
  EXPECT_TRUE(qtui::detail::LoadHtmlPage(doc, page));
  const QPageLayout layout(paper, QPageLayout::Portrait, QMarginsF(3.5, 3.5, 3.5, 3.5),
                           QPageLayout::Millimeter);
  const qtui::detail::PageSheets sheets(doc, layout);
  std::vector<std::vector<QString>> texts;
  for (int i = 0; i < sheets.Count(); ++i) {
    TextRecorder device(sheets.Size());
    QPainter painter(&device);
    sheets.Draw(painter, i);
    painter.end();
    texts.push_back(device.Lines());
  }
  return texts;
}

// A demo site under the Qt driver whose host gives a real letterhead, and
// the page file of one of its open orders, printed for e-mail (the file
// only) by a user with no job title, work telephone or pager.
struct PrintedOrder {
  test::DemoProgramFixture f;
  qtui::QtDriver driver;
  std::unique_ptr<core::Program> program;
  std::string wo;

  explicit PrintedOrder(const std::string& fax) {
    auto profile = std::make_shared<host::HostProfile>(f.site.profile());
    profile->companyLines = {"Lakeside Tool and Die",
                             "14 Harbour Road",
                             "",
                             "Port Elgin",
                             "",
                             "N0H 2C0",
                             "555-0100",
                             fax,
                             "www.lakeside-tool-and-die.example"};
    profile->supportLines = {"Maintenance Office", "519-555-0102", "",
                             "help-desk@lakeside-tad.example"};
    program = app_test::QtProgramOn(f, driver, profile);
    core::LoadSettings(*program);
    core::WriteProgramTemplates(program->AppFolder);
    program->UserInfo.JobTitle = "";
  }
  ~PrintedOrder() {
    program.reset();
    app_test::Settle();
  }

  // The first open order of a routine kind ("" for any).
  void Take(const std::string& kind) {
    wo = test::Rows(f.site.qtasks(),
                    "Select top 1 WONum from OpenWO where RoutType like ? order by WONum",
                    {kind.empty() ? std::string("*") : kind})
             .at(0);
  }
  void Set(const char* column, const std::string& value) {
    test::Exec(f.site.qtasks(), std::string("Update OpenWO set ") + column + " = ? where WONum = ?",
               {value, wo});
  }
  QString Page() {
    core::PrintFlags& flags = program->Get<core::PrintFlags>();
    flags.PrintForMail = true;
    workorders::PrintWO(*program, wo, 0);
    flags.PrintForMail = false;
    return QString::fromStdString(core::PageFilePath(*program));
  }
};

// Instructions of `count` numbered steps.
std::string Steps(int count) {
  std::string steps;
  for (int i = 1; i <= count; ++i) steps += std::to_string(i) + ". Check and record.\r\n";
  return steps;
}

TEST(PrintoutSheets, AWorkOrderOnA4AndLetter) {
  PrintedOrder order("555-0101");
  order.Take("");
  // Instructions long enough for the order to run onto further sheets.
  order.Set("WorkInst", Steps(45));
  const QString page = order.Page();

  const QRegularExpression pageWord(QStringLiteral("\\bPage\\b"));
  for (QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
    SCOPED_TRACE(QPageSize::name(paper).toStdString());
    const std::vector<std::vector<QString>> sheets = SheetTexts(page, QPageSize(paper));
    ASSERT_GE(sheets.size(), 2u);
    QStringList all;
    for (size_t i = 0; i < sheets.size(); ++i) {
      // Each sheet says which it is, once, and no other sheet number.
      QStringList numbers;
      for (const QString& t : sheets[i])
        if (t.contains(pageWord)) numbers << t;
      EXPECT_EQ(numbers.join(QLatin1Char('|')).toStdString(),
                QStringLiteral("Page %1 of %2").arg(i + 1).arg(sheets.size()).toStdString());
      for (const QString& t : sheets[i]) all << t;
    }
    for (const char* whole :
         {"Last Performed", "Requested By", "Time Worked", "Completed By", "Failure / Cause",
          "Operating Status:", "Serial Number:", "www.lakeside-tool-and-die.example",
          "help-desk@lakeside-tad.example"}) {
      EXPECT_FALSE(all.filter(QString::fromUtf8(whole)).isEmpty())
          << whole << " is cut: " << all.join(QLatin1Char('|')).toStdString();
    }
    const QString text = all.join(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("(0042, MECH, ada@example.invalid)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Port Elgin, N0H 2C0"))) << text.toStdString();
    for (const char* mark : {", ,", ", )", "(,", "()", "/ /"})
      EXPECT_FALSE(text.contains(QString::fromUtf8(mark))) << mark;
  }
}

// A multi-item order with activity, on sheets of every length from a short
// one to A4's: no band's heading ends a sheet while its entry begins the
// next, the item codes stay whole, and without a fax number its label is
// gone too.
TEST(PrintoutSheets, BandsStayWithTheirEntriesAndItemCodesWhole) {
  PrintedOrder order("");
  order.Take("MULTIPLE ITEM TASK");
  order.Set("WorkInst", Steps(12));
  order.Set("AuditTrail",
            "[Diego Ferreira - 09/24/2026 07:30:03 am (TW: 0H 25M, DT: 0H, 0M)]:\r\n"
            "Work finished, waiting for sign-off.");
  const QString page = order.Page();
  const QStringList bands = {QStringLiteral("Work Instructions"),
                             QStringLiteral("Safety Instructions"), QStringLiteral("Tools & Parts"),
                             QStringLiteral("Activity")};
  const QRegularExpression itemList(QStringLiteral(R"(^\(\d+\) )"));
  const QRegularExpression brokenCode(QStringLiteral(R"([A-Z0-9]-$)"));
  for (int height = 141; height <= 297; height += 6) {
    SCOPED_TRACE(height);
    const auto sheets = SheetTexts(page, QPageSize(QSizeF(210, height), QPageSize::Millimeter));
    QStringList all;
    for (const std::vector<QString>& sheet : sheets) {
      // The last line above the sheet's number.
      ASSERT_GE(sheet.size(), 2u);
      const QString last = sheet[sheet.size() - 2];
      EXPECT_FALSE(bands.contains(last)) << last.toStdString() << " ends a sheet";
      for (const QString& t : sheet) all << t;
    }
    EXPECT_FALSE(all.filter(itemList).isEmpty()) << "the order's items are listed";
    for (const QString& line : all) {
      EXPECT_FALSE(line.contains(brokenCode)) << line.toStdString();
      EXPECT_FALSE(line.contains(QLatin1String("Fax"))) << line.toStdString();
    }
    EXPECT_TRUE(all.contains(QStringLiteral("Tel. 555-0100   www.lakeside-tool-and-die.example")))
        << all.join(QLatin1Char('|')).toStdString();
  }
}

// The height of paper (210 mm wide, margins as SheetTexts has them) whose
// first sheet ends at `at` of the page's footer: 0 its first line's top, 1
// the bottom of its first line, 2 that of its second.
qreal PaperHeightEndingInFooter(const QString& page, qreal at) {
  QTextDocument doc;
  EXPECT_TRUE(qtui::detail::LoadHtmlPage(doc, page));
  const QPageLayout tall(QPageSize(QSizeF(210, 2000), QPageSize::Millimeter), QPageLayout::Portrait,
                         QMarginsF(3.5, 3.5, 3.5, 3.5), QPageLayout::Millimeter);
  const qtui::detail::PageSheets sheets(doc, tall);
  EXPECT_EQ(sheets.Count(), 1);
  QTextBlock footer;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (!b.text().trimmed().isEmpty()) footer = b;
  const QTextLayout* lines = footer.layout();
  EXPECT_TRUE(lines && lines->lineCount() >= 2 &&
              footer.text().startsWith(QLatin1String("Printed")));
  if (!lines || lines->lineCount() < 2) return 0;
  const qreal marks[] = {lines->lineAt(0).y(), lines->lineAt(0).y() + lines->lineAt(0).height(),
                         lines->lineAt(1).y() + lines->lineAt(1).height()};
  const int whole = static_cast<int>(at);
  const qreal y =
      lines->position().y() + marks[whole] + (at - whole) * (marks[whole + 1] - marks[whole]);
  const qreal bottom = doc.rootFrame()->frameFormat().bottomMargin();
  return (y + bottom) / qtui::detail::kLayoutDpi * 25.4 + 7;
}

// The footer ("Printed ... on ...") stays whole on the last sheet, and not
// alone there: on paper whose first sheet would end inside its first line
// or between its lines, what stands before it comes along.
TEST(PrintoutSheets, TheFooterStaysWholeWithWhatStandsBeforeIt) {
  PrintedOrder order("555-0101");
  order.Take("MULTIPLE ITEM TASK");
  order.Set("WorkInst", Steps(12));
  order.Set("AuditTrail", "Work finished, waiting for sign-off.");
  const QString page = order.Page();
  for (qreal at : {0.5, 1.5}) {
    const qreal height = PaperHeightEndingInFooter(page, at);
    SCOPED_TRACE(height);
    const auto sheets = SheetTexts(page, QPageSize(QSizeF(210, height), QPageSize::Millimeter));
    ASSERT_EQ(sheets.size(), 2u);
    const std::vector<QString>& last = sheets.back();
    const auto printed = std::find_if(last.begin(), last.end(), [](const QString& line) {
      return line.startsWith(QLatin1String("Printed "));
    });
    ASSERT_NE(printed, last.end()) << "the footer begins on the sheet before";
    EXPECT_NE(printed, last.begin()) << "the footer stands alone on its sheet";
  }
}

// The sheets of every page file in `folder` (*.htm, by name) on A4 and
// Letter, as text: the paper, each sheet's number and its lines.
QString SheetsOfPages(const QString& folder) {
  QString text;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
    for (QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
      const auto sheets = SheetTexts(dir.filePath(name), QPageSize(paper));
      text += name + QLatin1Char(' ') + QPageSize::name(paper) +
              QStringLiteral(": %1 sheets\n").arg(sheets.size());
      for (size_t i = 0; i < sheets.size(); ++i)
        for (const QString& line : sheets[i])
          text += QStringLiteral("%1 %2\n").arg(i + 1).arg(line);
    }
  }
  return text;
}

constexpr const char* kPagesVariable = "PALVERON_SHEETS_OF";

// Run by TheSameSheetsOnAnyScreen in a copy of the test program on a
// screen of 120 dpi: writes the sheets of the pages in the folder it names
// to sheets.txt there, after a line with the screen's resolution.
TEST(PrintoutSheets, SheetsOfThePagesNamed) {
  const char* folder = std::getenv(kPagesVariable);
  if (!folder) GTEST_SKIP() << "run by PrintoutSheets.TheSameSheetsOnAnyScreen";
  QFile out(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("sheets.txt")));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  const QString dpi =
      QString::number(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
  out.write((QStringLiteral("screen ") + dpi + QLatin1Char('\n') + SheetsOfPages(folder)).toUtf8());
}

// The same page breaks and lines on the screen of the tests (96 dpi) and
// on one with large fonts (120 dpi), for a multi-item order and one that
// runs onto a second sheet: the layout is the paper's, not the screen's.
TEST(PrintoutSheets, TheSameSheetsOnAnyScreen) {
  QTemporaryDir pages;
  {
    PrintedOrder order("555-0101");
    order.Take("MULTIPLE ITEM TASK");
    order.Set("AuditTrail", "");
    QFile::copy(order.Page(), pages.filePath(QStringLiteral("multi.htm")));
    order.Take("EQUIPMENT");
    order.Set("WorkInst", Steps(30));
    QFile::copy(order.Page(), pages.filePath(QStringLiteral("long.htm")));
    QFile::copy(QString::fromStdString(order.program->AppFolder + "/CMP.JPG"),
                pages.filePath(QStringLiteral("CMP.JPG")));
  }
  const QString here = SheetsOfPages(pages.path());
  ASSERT_TRUE(here.contains(QRegularExpression(QStringLiteral("long.htm A4: [2-9] sheets"))))
      << here.toStdString();

  QFile screen(pages.filePath(QStringLiteral("screen.json")));
  ASSERT_TRUE(screen.open(QIODevice::WriteOnly));
  screen.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 1024, "height": 768,)"
               R"( "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1}]})");
  screen.close();
  // Large fonts: a screen of 120 dpi that Qt takes as such, not as one of
  // 96 dpi scaled by 1.25.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (var.rfind("QT_QPA_PLATFORM=", 0) != 0 && var.rfind("QT_ENABLE_HIGHDPI_SCALING=", 0) != 0)
      env.push_back(var);
  }
  env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + screen.fileName().toStdString());
  env.push_back("QT_ENABLE_HIGHDPI_SCALING=0");
  env.push_back(std::string(kPagesVariable) + "=" + pages.path().toStdString());
  const std::string log = pages.filePath(QStringLiteral("child.log")).toStdString();
  const int status =
      test_processes::RunSelf("app_tests", "PrintoutSheets.SheetsOfThePagesNamed", env, log);
  QFile childLog(QString::fromStdString(log));
  childLog.open(QIODevice::ReadOnly);
  ASSERT_EQ(status, 0) << childLog.readAll().toStdString();
  QFile sheets(pages.filePath(QStringLiteral("sheets.txt")));
  ASSERT_TRUE(sheets.open(QIODevice::ReadOnly)) << childLog.readAll().toStdString();
  const QString there = QString::fromUtf8(sheets.readAll());
  ASSERT_TRUE(there.startsWith(QStringLiteral("screen 120\n"))) << there.left(40).toStdString();
  const QStringList a = here.split(QLatin1Char('\n'));
  const QStringList b = there.mid(there.indexOf(QLatin1Char('\n')) + 1).split(QLatin1Char('\n'));
  qsizetype same = 0;
  while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
  EXPECT_TRUE(same == a.size() && a.size() == b.size())
      << "from line " << same + 1 << ", at 96 dpi: " << a.mid(same, 3).join(" | ").toStdString()
      << "; at 120 dpi: " << b.mid(same, 3).join(" | ").toStdString();
}

}  // namespace
