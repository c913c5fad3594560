// The application: its look, its start, and pictures of its windows.
#include "qtui/app.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/qt_driver.h"
#include "qtui/qt_util.h"
#include "ui/form.h"
#include "vb/error.h"

namespace qtui {

namespace {

// Fusion, with the scroll bars as wide as the original's (255 twips).
class ClassicStyle : public QProxyStyle {
 public:
  // The proxy style takes ownership of the Fusion style it is given.
  ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int pixelMetric(PixelMetric m, const QStyleOption* option, const QWidget* widget) const override {
    // At 96 dpi a pixel is 15 twips, so 255 / 15 = 17.
    if (m == PM_ScrollBarExtent) return 17;
    return QProxyStyle::pixelMetric(m, option, widget);
  }
};

// A title bar's close box, at its right end.
void DrawCloseBox(QPainter& p, const QRect& title) {
  // QRect's right() is the last column inside the title, so 16 wide from right - 17 leaves two
  // columns free at the right; 14 high from top + 2 leaves two rows above and below.
  const QRect box(title.right() - 17, title.top() + 2, 16, 14);
  p.fillRect(box, QColor(0xD4, 0xD0, 0xC8));
  p.setPen(Qt::white);
  p.drawLine(box.topLeft(), box.topRight());
  p.drawLine(box.topLeft(), box.bottomLeft());
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.drawLine(box.bottomLeft(), box.bottomRight());
  p.drawLine(box.topRight(), box.bottomRight());
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(box.topLeft() + QPoint(5, 4), box.bottomRight() - QPoint(5, 4));
  p.drawLine(box.topRight() + QPoint(-5, 4), box.bottomLeft() + QPoint(5, -4));
}

// A window frame and title bar in the classic scheme around a window's
// picture; the close box only on a window that has one. Drawn as the
// screen draws it: on a screen Qt scales (192 dpi), at its pixels, the
// frame in the window's own units.
QImage Framed(const QImage& content, const QString& caption, bool closeBox) {
  constexpr int kBorder = 4, kTitle = 18;
  const qreal scale = content.devicePixelRatio();
  const QSize inside = content.deviceIndependentSize().toSize();
  // Content of 200x100 units gives 208x126 with the frame and title, and at a pixel ratio of 2 an
  // image of 416x252 pixels. The ratio is set on the image before the painter starts, so all
  // drawing below is in window units.
  QImage out(QSize(inside.width() + 2 * kBorder, inside.height() + 2 * kBorder + kTitle) * scale,
             QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(scale);
  out.fill(QColor(0xD4, 0xD0, 0xC8));
  QPainter p(&out);
  const QRect r = QRect(QPoint(0, 0), out.deviceIndependentSize().toSize()).adjusted(0, 0, -1, -1);
  p.setPen(QColor(0xD4, 0xD0, 0xC8));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(Qt::white);
  p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
  p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
  p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
  // For the 208 wide example r is 207 wide, so the title is 202 wide from column 3: one column
  // more than the content on each side.
  const QRect title(kBorder - 1, kBorder - 1, r.width() + 1 - 2 * kBorder + 2, kTitle);
  QLinearGradient g(title.topLeft(), title.topRight());
  g.setColorAt(0, QColor(0x0A, 0x24, 0x6A));
  g.setColorAt(1, QColor(0xA6, 0xCA, 0xF0));
  p.fillRect(title, g);
  QFont f = QApplication::font();
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(title.adjusted(4, 0, -60, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
  if (closeBox) DrawCloseBox(p, title);
  // The title fills rows 3 to 20, so the content starts at row 21, directly under it.
  p.drawImage(QPoint(kBorder, kBorder + kTitle - 1), content);
  return out;
}

}  // namespace

void ApplyClassicLook() {
  // QApplication takes ownership of the style.
  QApplication::setStyle(new ClassicStyle);
  const QColor face(0xD4, 0xD0, 0xC8), shadow(0x80, 0x80, 0x80);
  QPalette pal;
  pal.setColor(QPalette::Window, face);
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::AlternateBase, QColor(0xF4, 0xF2, 0xEE));
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::Button, face);
  pal.setColor(QPalette::ButtonText, Qt::black);
  pal.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  pal.setColor(QPalette::Light, Qt::white);
  pal.setColor(QPalette::Midlight, face);
  pal.setColor(QPalette::Mid, shadow);
  pal.setColor(QPalette::Dark, shadow);
  pal.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
  pal.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
  pal.setColor(QPalette::ToolTipText, Qt::black);
  // This must follow the calls above: setColor without a group sets a role for all groups, and
  // would overwrite the grey of disabled text.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    pal.setColor(QPalette::Disabled, role, shadow);
  }
  QApplication::setPalette(pal);
  // 20 twips to a point and 15 to a pixel make 20 / 15 the pixels per point at 96 dpi.
  QApplication::setFont(detail::MapFont(ui::Font{}, 20.0 / 15));
}

void ScaleScreensByWholeFactors() {
  // Floor turns a screen factor of 1.5 into 1 and 2.25 into 2.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

int RunApplication(int& argc, char** argv, const std::function<int(QtDriver&)>& body) {
  // Qt takes the rounding policy only before the application object exists, so this comes first.
  ScaleScreensByWholeFactors();
  QApplication app(argc, argv);
  // Closing the last window does not end the program; the run ends when `body` returns, with its
  // result as the exit code.
  QApplication::setQuitOnLastWindowClosed(false);
  ApplyClassicLook();
  try {
    // Declared after `app` and inside the try, so the driver is gone before the application object
    // is, and before a failure is reported.
    QtDriver driver;
    return body(driver);
  } catch (const std::exception& e) {
    qCritical("Palveron stopped: %s", e.what());
  } catch (...) {
    qCritical("Palveron stopped on an unknown error");
  }
  return 1;
}

bool SaveScreenshot(ui::Form& form, const std::string& path) {
  auto* driver = dynamic_cast<QtDriver*>(&form.GetDriver());
  if (!driver) return false;
  detail::FormWindow* w = driver->EnsureWindow(form);
  if (!w) return false;
  // Pending changes first, then the layout requests they may have posted, so that the grab shows
  // the finished layout.
  driver->FlushPending();
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const QImage content = w->grab().toImage();
  if (content.isNull()) return false;
  const QImage shot = form.BorderStyle() == ui::vbBSNone
                          ? content
                          : Framed(content, detail::ToQ(form.Caption()), form.ControlBox());
  try {
    // A vb::Error while saving becomes false with its text on stderr; other exceptions pass to the
    // caller.
    return detail::SaveImageWhole(shot, path, "PNG");
  } catch (const vb::Error& e) {
    std::fprintf(stderr, "palveron: %s\n", e.description().c_str());
    return false;
  }
}

QuestionCloser::QuestionCloser() : timer_(std::make_unique<QTimer>()) {
  auto* timer = static_cast<QTimer*>(timer_.get());
  // Every 20 ms the modal window then on top is closed, one per tick, so nested questions go one
  // after the other. It works only while events run, as they do inside a modal dialog.
  QObject::connect(timer, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  timer->start(20);
}

// Deleting the timer ends the closing.
QuestionCloser::~QuestionCloser() = default;

QWidget* WindowOf(ui::Form& form) {
  auto* driver = dynamic_cast<QtDriver*>(&form.GetDriver());
  return driver ? driver->WindowOf(form) : nullptr;
}

// Null when the control has no parent form, the form runs on another driver, or the driver has no
// view for the control.
QWidget* WidgetOf(ui::Control& control) {
  ui::Form* f = control.Parent();
  auto* driver = f ? dynamic_cast<QtDriver*>(&f->GetDriver()) : nullptr;
  detail::ControlView* v = driver ? driver->ViewOf(&control) : nullptr;
  return v ? v->widget() : nullptr;
}

}  // namespace qtui
