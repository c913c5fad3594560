// The HTML view: a QTextBrowser showing the page the program navigated to
// (its generated report files), or for a print preview the page on sheets
// as it prints, with DocumentComplete once it is in.
#include <QDesktopServices>
#include <QFileInfo>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/print/html_slices.h"
#include "qtui/print/rich_html.h"
#include "qtui/print/sheet_view.h"
#include "qtui/qt_driver.h"
#include "qtui/views.h"
#include "ui/htmlview.h"

namespace qtui::detail {

namespace {

// The browser reads its pages as the printer does, so that the preview
// shows what will be printed.
class PageBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int type, const QUrl& name) override {
    QVariant data = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource) return data;
    if (data.userType() == QMetaType::QByteArray) return PageHtml(DecodeHtml(data.toByteArray()));
    if (data.userType() == QMetaType::QString) return PageHtml(data.toString());
    return data;
  }
};

class HtmlControlView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  ui::HtmlView& html() const { return static_cast<ui::HtmlView&>(*control_); }
  QTextBrowser* browser() const { return qobject_cast<QTextBrowser*>(widget_.data()); }
  SheetView* sheets() const { return dynamic_cast<SheetView*>(widget_.data()); }

  QWidget* CreateWidget(QWidget* parent) override {
    if (html().ShowsSheets()) {
      auto* v = new SheetView(parent);
      v->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      Watch(v->viewport());
      return v;
    }
    auto* b = new PageBrowser(parent);
    b->setOpenExternalLinks(true);
    // A table as wide as the page comes out a pixel wider than the page by
    // the engine's rounding: no scroll bar for that.
    connect(b->horizontalScrollBar(), &QScrollBar::rangeChanged, b, [b](int, int max) {
      b->setHorizontalScrollBarPolicy(max <= 2 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    });
    b->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Watch(b->viewport());
    return b;
  }

  void AfterBuild() override {
    html().SetCompletesAsync(true);
    Load();
  }
  void BeforeDetach(bool controlAlive) override {
    if (controlAlive) html().SetCompletesAsync(false);
    // A closed preview stops its work now: the driver deletes the widget
    // only once the program's code has returned.
    if (SheetView* v = sheets()) v->Close();
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    if (what == ui::Prop::Text) Load();
  }

  // Shows the page, then tells the control it is complete.
  void Load() {
    const std::string& target = html().Target();
    if (target.empty()) return;
    QString path = ToQ(target);
    if (path.startsWith(QLatin1String("file://"))) path = QUrl(path).toLocalFile();
    if (SheetView* v = sheets()) {
      // On the paper the printer has now, as PrintHtml will lay it out; the
      // page is complete once it is laid out.
      const QPageLayout paper = driver().Printer().pageLayout();
      if (path.contains(QLatin1String("://"))) {
        v->ShowLink(path, paper);
      } else {
        v->Load(driver().PageJobFor(path, paper), [this] {
          if (Alive() && html().Busy()) Call([&] { html().NotifyDocumentComplete(); });
        });
        return;
      }
    } else if (path.contains(QLatin1String("://"))) {
      // Pages on the web open in the desktop's browser; this shows the link.
      const QString url = path.toHtmlEscaped();
      browser()->setHtml(QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(url));
    } else {
      const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
      if (browser()->source() == url) {
        browser()->reload();
      } else {
        browser()->setSource(url);
      }
    }
    QTimer::singleShot(0, this, [this] {
      if (Alive() && html().Busy()) Call([&] { html().NotifyDocumentComplete(); });
    });
  }

  bool PassMouse() const override { return true; }
};

}  // namespace

ControlView* MakeHtmlView(FormWindow& window, ui::Control& c) {
  if (dynamic_cast<ui::HtmlView*>(&c)) return new HtmlControlView(window, c);
  return nullptr;
}

}  // namespace qtui::detail
