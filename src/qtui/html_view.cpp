// The HTML view: a QTextBrowser showing the page the program navigated to
// (its generated report files), with DocumentComplete once it is in.
#include <QDesktopServices>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/views.h"
#include "ui/htmlview.h"

namespace qtui::detail {

namespace {

class HtmlControlView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  ui::HtmlView& html() const { return static_cast<ui::HtmlView&>(*control_); }
  QTextBrowser* w() const { return static_cast<QTextBrowser*>(widget_.data()); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* b = new QTextBrowser(parent);
    b->setOpenExternalLinks(true);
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
    if (path.contains(QLatin1String("://"))) {
      // Pages on the web open in the desktop's browser; this shows the link.
      const QString url = path.toHtmlEscaped();
      w()->setHtml(QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(url));
    } else {
      const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
      if (w()->source() == url) {
        w()->reload();
      } else {
        w()->setSource(url);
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
