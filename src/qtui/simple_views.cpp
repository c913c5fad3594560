// Views of the standard controls that Qt has widgets for: labels, text
// boxes, command buttons, check boxes, option buttons, progress bars,
// scroll bars and sliders.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTextCursor>
#include <cmath>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/painting.h"
#include "qtui/print/rich_html.h"
#include "qtui/text_positions.h"
#include "qtui/views.h"
#include "ui/controls.h"
#include "ui/utf8.h"

namespace qtui::detail {

namespace {

Qt::Alignment HorizontalAlignment(int vbAlignment) {
  switch (vbAlignment) {
    case ui::vbRightJustify:
      return Qt::AlignRight;
    case ui::vbCenter:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

// --- Label -----------------------------------------------------------------

class LabelView : public ControlView {
 public:
  using ControlView::ControlView;
  bool IsWindowed() const override { return false; }
  // Where the caption's first line starts, in pixels from the label's top.
  int CaptionTop() const {
    const QLabel& l = *w();
    const QRect drawn = l.style()->itemTextRect(QFontMetrics(l.font()), l.contentsRect(),
                                                l.alignment(), l.isEnabled(), l.text());
    return drawn.top();
  }

 protected:
  ui::Label& label() const { return static_cast<ui::Label&>(*control_); }
  QLabel* w() const { return static_cast<QLabel*>(widget_.data()); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    return l;
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    if (what == ui::Prop::Colors) return;
    QString text = PlainText(label().Caption(), label().UseMnemonic());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (label().OneLine()) {
      // Cut to the label's width, whole in the tooltip.
      const QString whole = text.section(QLatin1Char('\n'), 0, 0);
      const int room = Px(control_->Width(), tpp()) - 2 * w()->frameWidth();
      text = QFontMetrics(w()->font()).elidedText(whole, Qt::ElideRight, std::max(0, room));
      if (control_->ToolTipText().empty()) w()->setToolTip(text == whole ? QString() : whole);
    }
    // The original wraps a caption that does not fit, unless the label
    // sizes itself to one line; at spaces only, where Qt would also end a
    // line after a hyphen or a slash, inside an item's code.
    const bool wraps = !label().OneLine() && !(label().AutoSize() && !label().WordWrap());
    if (wraps) text = KeepAddressesAndCodesWhole(text);
    if (w()->text() != text) w()->setText(text);
    w()->setWordWrap(wraps);
    w()->setFrameStyle(label().BorderStyle() ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    w()->setLineWidth(1);
    Align();
  }

  void ApplyColors() override {
    ControlView::ApplyColors();
    w()->setAutoFillBackground(label().BackStyle() == ui::vbOpaque);
    Align();
  }

  // A caption stands at the label's top, as the original draws it, but in
  // the middle of a bar of colour where it takes one line: a bar taller
  // than its line (on a screen of more than 96 dpi, say) shows it there.
  void Align() {
    const QString text = w()->text();
    const bool oneLine =
        !text.contains(QLatin1Char('\n')) &&
        QFontMetricsF(w()->font()).horizontalAdvance(text) <= w()->contentsRect().width();
    const Qt::Alignment down = label().IsColourBar() && oneLine ? Qt::AlignVCenter : Qt::AlignTop;
    w()->setAlignment(HorizontalAlignment(label().Alignment()) | down);
  }
};

// --- TextBox ---------------------------------------------------------------

class TextBoxView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  ui::TextBox& box() const { return static_cast<ui::TextBox&>(*control_); }
  QLineEdit* line() const { return multi_ ? nullptr : static_cast<QLineEdit*>(widget_.data()); }
  QPlainTextEdit* area() const {
    return multi_ ? static_cast<QPlainTextEdit*>(widget_.data()) : nullptr;
  }

  QWidget* CreateWidget(QWidget* parent) override {
    multi_ = box().MultiLine();
    if (multi_) {
      auto* a = new QPlainTextEdit(parent);
      a->setTabChangesFocus(true);
      Watch(a->viewport());
      connect(a, &QPlainTextEdit::textChanged, this, [this] { UserEdited(); });
      connect(a, &QPlainTextEdit::cursorPositionChanged, this, [this] { PullSelection(); });
      connect(a, &QPlainTextEdit::selectionChanged, this, [this] { PullSelection(); });
      return a;
    }
    auto* l = new QLineEdit(parent);
    l->setFrame(true);
    connect(l, &QLineEdit::textEdited, this, [this] { UserEdited(); });
    connect(l, &QLineEdit::cursorPositionChanged, this, [this] { PullSelection(); });
    connect(l, &QLineEdit::selectionChanged, this, [this] { PullSelection(); });
    return l;
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    switch (what) {
      case ui::Prop::Text:
        ShowText();
        break;
      case ui::Prop::Selection:
        ShowSelection();
        break;
      case ui::Prop::Other:
        if (box().MultiLine() != multi_) {
          Rebuild();
          return;
        }
        if (QLineEdit* l = line()) {
          l->setReadOnly(box().Locked());
          l->setAlignment(HorizontalAlignment(box().Alignment()) | Qt::AlignVCenter);
          l->setEchoMode(box().PasswordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
        } else {
          QPlainTextEdit* a = area();
          a->setReadOnly(box().Locked());
          const int bars = box().ScrollBars();
          a->setHorizontalScrollBarPolicy((bars & ui::vbHorizontal) ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
          a->setVerticalScrollBarPolicy((bars & ui::vbVertical) ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
          // Without a horizontal scroll bar the lines wrap at the box's edge.
          a->setLineWrapMode((bars & ui::vbHorizontal) ? QPlainTextEdit::NoWrap
                                                       : QPlainTextEdit::WidgetWidth);
        }
        break;
      default:
        break;
    }
  }

  void ApplyColors() override { ApplyFieldColors(); }

  QString Shown() const { return multi_ ? area()->toPlainText() : line()->text(); }

  void ShowText() {
    const QString text = WidgetText(box().Text(), multi_);
    if (Shown() != text) {
      if (multi_) {
        area()->setPlainText(text);
      } else {
        line()->setText(text);
      }
    }
    ShowSelection();
  }

  void ShowSelection() {
    if (pulling_) return;
    const std::string& text = box().Text();
    const int start = ToWidgetPos(text, box().SelStart(), multi_);
    const int end = ToWidgetPos(text, box().SelStart() + box().SelLength(), multi_);
    if (QLineEdit* l = line()) {
      if (end > start) {
        l->setSelection(start, end - start);
      } else {
        l->setCursorPosition(start);
      }
    } else {
      QTextCursor c = area()->textCursor();
      c.setPosition(start);
      c.setPosition(end, QTextCursor::KeepAnchor);
      area()->setTextCursor(c);
    }
  }

  // The widget's caret and selection into the box.
  void PullSelection() {
    if (syncing_ || !Alive()) return;
    int start, end;
    if (QLineEdit* l = line()) {
      if (l->hasSelectedText()) {
        start = l->selectionStart();
        end = start + static_cast<int>(l->selectedText().size());
      } else {
        start = end = l->cursorPosition();
      }
    } else {
      const QTextCursor c = area()->textCursor();
      start = c.selectionStart();
      end = c.selectionEnd();
    }
    const std::string& text = box().Text();
    const int a = ToModelPos(text, start, multi_), b = ToModelPos(text, end, multi_);
    if (a == box().SelStart() && b - a == box().SelLength()) return;
    ++pulling_;
    Call([&] {
      box().SetSelStart(a);
      box().SetSelLength(b - a);
    });
    --pulling_;
  }

  // The user changed the text with something other than a typed key
  // (paste, cut, undo, input methods).
  void UserEdited() {
    if (syncing_ || !Alive()) return;
    if (!TakesInput()) {
      ++syncing_;
      ShowText();
      --syncing_;
      return;
    }
    std::string text = ModelText(Shown(), multi_);
    const int limit = box().MaxLength();
    if (limit > 0 && ui::utf8::Length(text) > limit) text = FirstChars(text, limit);
    Call([&] { box().UserSetText(text); });
    if (!Alive()) return;
    if (ModelText(Shown(), multi_) != box().Text()) {
      ++syncing_;
      ShowText();
      --syncing_;
    }
    PullSelection();
  }

  bool KeyPress(QKeyEvent* e) override {
    PullSelection();
    if (!Alive()) return true;
    return ControlView::KeyPress(e);
  }

  bool KeyConsumed(QKeyEvent*, int ch, int code) override {
    if (!wideChar_.isEmpty()) {
      Call([&] { box().UserSetSelText(FromQ(wideChar_)); });
      return true;
    }
    // Characters, backspace, Enter and Delete were applied to the box.
    return ch >= 32 || ch == 8 || ch == 13 || ch == 27 || code == ui::vbKeyDelete;
  }

  bool PassMouse() const override { return true; }

 private:
  bool multi_ = false;
  int pulling_ = 0;
};

// --- Buttons ---------------------------------------------------------------

// The common part of the three buttons: the mouse is ours (the press shows
// the button down, the release clicks through the window layer); a click
// from the keyboard (space, an access key) comes as Qt's clicked().
QString WrappedCaption(const QAbstractButton& b, const QString& text, int room);

class ButtonView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QAbstractButton* w() const { return static_cast<QAbstractButton*>(widget_.data()); }

  void Connect(QAbstractButton* b) {
    connect(b, &QAbstractButton::clicked, this, [this] {
      if (syncing_ || !Alive() || !TakesInput()) return;
      Call([&] { KeyboardClick(); });
      if (!Alive()) return;
      ++syncing_;
      Call([&] { Apply(ui::Prop::Value); });
      --syncing_;
    });
  }
  virtual void KeyboardClick() = 0;

  bool MousePress(QWidget* target, QMouseEvent* e) override {
    const bool swallow = ControlView::MousePress(target, e);
    if (Alive() && Pressed() && e->button() == Qt::LeftButton) w()->setDown(true);
    return swallow;
  }
  bool MouseRelease(QWidget* target, QMouseEvent* e) override {
    if (widget_) w()->setDown(false);
    return ControlView::MouseRelease(target, e);
  }
  // A quick second click is a click again, not a double click.
  bool MouseDoubleClick(QWidget* target, QMouseEvent* e) override { return MousePress(target, e); }

  // Sets the caption, broken into lines where it needs them. Measuring the
  // text is the dearest part of making a button, so it is measured once its
  // size is known and again only when the caption, its room, the button's
  // height or its font has changed.
  void ShowCaption(ui::Prop what, const QString& text, int room) {
    if (building_ && what != ui::Prop::Geometry) return;
    QAbstractButton* b = w();
    if (captionShown_ && text == captionText_ && room == captionRoom_ &&
        b->height() == captionHeight_ && b->font() == captionFont_)
      return;
    b->setText(WrappedCaption(*b, text, room));
    captionShown_ = true;
    captionText_ = text;
    captionRoom_ = room;
    captionHeight_ = b->height();
    captionFont_ = b->font();
  }

 private:
  bool captionShown_ = false;
  QString captionText_;
  int captionRoom_ = 0;
  int captionHeight_ = 0;
  QFont captionFont_;
};

// A caption too wide for one line is broken at spaces into as many lines
// as the button is tall enough for (`room` is the width its text has);
// when even that does not hold it, it stays on one line.
QString WrappedCaption(const QAbstractButton& b, const QString& text, int room) {
  const QFontMetrics fm(b.font());
  auto width = [&](const QString& t) { return fm.size(Qt::TextShowMnemonic, t).width(); };
  if (text.contains('\n') || width(text) <= room) return text;
  QStringList lines;
  QString line;
  for (const QString& word : text.split(' ')) {
    const QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && width(longer) > room) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  lines << line;
  for (const QString& l : std::as_const(lines)) {
    if (width(l) > room) return text;
  }
  if (lines.size() * fm.height() > b.height() - 2) return text;
  return lines.join('\n');
}

// The width a check box's or option's caption has beside its box.
int CaptionRoom(const QAbstractButton& b, QStyle::PixelMetric indicator,
                QStyle::PixelMetric spacing) {
  return b.width() - b.style()->pixelMetric(indicator, nullptr, &b) -
         b.style()->pixelMetric(spacing, nullptr, &b);
}

class CommandButtonView : public ButtonView {
 public:
  using ButtonView::ButtonView;

 protected:
  ui::CommandButton& button() const { return static_cast<ui::CommandButton&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    Connect(b);
    return b;
  }
  void KeyboardClick() override { button().Fire(button().Click); }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    auto* b = static_cast<QPushButton*>(widget_.data());
    switch (what) {
      case ui::Prop::Text:
      case ui::Prop::Geometry:
      case ui::Prop::Font:
        ShowCaption(what, MnemonicText(button().Caption(), true), b->width() - 6);
        break;
      case ui::Prop::Picture:
      case ui::Prop::Other: {
        b->setDefault(button().Default());
        const ui::Picture& pic = button().GetPicture();
        if (button().Style() == 1 && pic) {
          // The picture's own pixels, and its pixels at the screen's
          // resolution where they differ: the button draws the one that
          // suits the screen it is on.
          QIcon icon(QPixmap::fromImage(PictureImage(pic)));
          const QImage sharp = PictureImage(pic, b->devicePixelRatio());
          if (sharp.devicePixelRatio() > 1) icon.addPixmap(QPixmap::fromImage(sharp));
          b->setIcon(icon);
          b->setIconSize(QSize(pic.WidthPixels(), pic.HeightPixels()));
        } else {
          b->setIcon(QIcon());
        }
        ApplyColors();
        break;
      }
      default:
        break;
    }
  }

  // A standard button keeps the desktop's face; a graphical one takes its
  // BackColor.
  void ApplyColors() override {
    if (button().Style() == 1) {
      ControlView::ApplyColors();
    } else {
      widget_->setPalette(QPalette());
    }
  }
};

class CheckBoxView : public ButtonView {
 public:
  using ButtonView::ButtonView;

 protected:
  ui::CheckBox& check() const { return static_cast<ui::CheckBox&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* c = new QCheckBox(parent);
    c->setTristate(true);
    c->setAutoFillBackground(true);
    Connect(c);
    return c;
  }
  void KeyboardClick() override { check().UserToggle(); }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    auto* c = static_cast<QCheckBox*>(widget_.data());
    switch (what) {
      case ui::Prop::Text:
      case ui::Prop::Geometry:
      case ui::Prop::Font:
        ShowCaption(what, MnemonicText(check().Caption(), true),
                    CaptionRoom(*c, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing));
        break;
      case ui::Prop::Value:
        c->setCheckState(check().Value() == ui::vbChecked  ? Qt::Checked
                         : check().Value() == ui::vbGrayed ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
        break;
      case ui::Prop::Other:
        c->setLayoutDirection(check().Alignment() == 1 ? Qt::RightToLeft : Qt::LeftToRight);
        break;
      default:
        break;
    }
  }
};

class OptionButtonView : public ButtonView {
 public:
  using ButtonView::ButtonView;

 protected:
  ui::OptionButton& option() const { return static_cast<ui::OptionButton&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* r = new QRadioButton(parent);
    // The window layer keeps the group: one on per container.
    r->setAutoExclusive(false);
    r->setAutoFillBackground(true);
    Connect(r);
    return r;
  }
  void KeyboardClick() override { option().UserChoose(); }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    auto* r = static_cast<QRadioButton*>(widget_.data());
    switch (what) {
      case ui::Prop::Text:
      case ui::Prop::Geometry:
      case ui::Prop::Font:
        ShowCaption(what, MnemonicText(option().Caption(), true),
                    CaptionRoom(*r, QStyle::PM_ExclusiveIndicatorWidth,
                                QStyle::PM_RadioButtonLabelSpacing));
        break;
      case ui::Prop::Value:
        r->setChecked(option().Value());
        break;
      case ui::Prop::Other:
        r->setLayoutDirection(option().Alignment() == 1 ? Qt::RightToLeft : Qt::LeftToRight);
        break;
      default:
        break;
    }
  }
};

// --- Progress bar, scroll bars and sliders -------------------------------

class ProgressBarView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  static constexpr int kSteps = 1000;
  ui::ProgressBar& bar() const { return static_cast<ui::ProgressBar&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* p = new QProgressBar(parent);
    p->setRange(0, kSteps);
    p->setTextVisible(false);
    return p;
  }
  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    if (what != ui::Prop::Value) return;
    const double span = bar().Max() - bar().Min();
    const double share = span > 0 ? (bar().Value() - bar().Min()) / span : 0;
    static_cast<QProgressBar*>(widget_.data())
        ->setValue(static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * kSteps)));
  }
};

// Scroll bars and sliders: dragging the thumb scrolls (Scroll, then Change);
// the arrows, the track, the keys and the wheel set the value (Change).
class RangeView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  ui::RangeControl& range() const { return static_cast<ui::RangeControl&>(*control_); }
  QAbstractSlider* w() const { return static_cast<QAbstractSlider*>(widget_.data()); }

  void Connect(QAbstractSlider* s) {
    invertedControls_ = s->invertedControls();
    connect(s, &QAbstractSlider::sliderMoved, this, [this](int v) {
      if (syncing_ || !Alive() || !TakesInput()) return;
      Call([&] { range().UserScroll(v); });
    });
    connect(s, &QAbstractSlider::valueChanged, this, [this](int v) {
      if (syncing_ || !Alive() || w()->isSliderDown()) return;
      if (!TakesInput()) {
        ++syncing_;
        w()->setValue(range().Value());
        --syncing_;
        return;
      }
      Call([&] { range().SetValue(v); });
      if (Alive() && range().Value() != v) {
        ++syncing_;
        w()->setValue(range().Value());
        --syncing_;
      }
    });
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    if (what != ui::Prop::Value && what != ui::Prop::Other) return;
    const int lo = range().Min(), hi = range().Max();
    w()->setRange(std::min(lo, hi), std::max(lo, hi));
    // A range that runs backwards (Min above Max) shows Min at the start,
    // and its keys and wheel turn the other way round than the widget's
    // own (a scroll bar's wheel turned down moves it down, to higher
    // values; a slider's the other way).
    w()->setInvertedAppearance(lo > hi);
    w()->setInvertedControls(invertedControls_ != (lo > hi));
    w()->setSingleStep(std::max(1, range().SmallChange()));
    w()->setPageStep(std::max(1, range().LargeChange()));
    w()->setValue(range().Value());
  }

  bool PassMouse() const override { return true; }
  bool ClicksOnRelease() const override { return false; }

 private:
  bool invertedControls_ = false;
};

class ScrollBarView : public RangeView {
 public:
  ScrollBarView(FormWindow& window, ui::Control& control, Qt::Orientation o)
      : RangeView(window, control), orientation_(o) {}

 protected:
  QWidget* CreateWidget(QWidget* parent) override {
    auto* s = new QScrollBar(orientation_, parent);
    Connect(s);
    return s;
  }

 private:
  Qt::Orientation orientation_;
};

class SliderView : public RangeView {
 public:
  using RangeView::RangeView;

 protected:
  ui::Slider& slider() const { return static_cast<ui::Slider&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* s = new QSlider(parent);
    Connect(s);
    return s;
  }
  void Apply(ui::Prop what) override {
    RangeView::Apply(what);
    auto* s = static_cast<QSlider*>(widget_.data());
    if (what == ui::Prop::Geometry || what == ui::Prop::Other) {
      s->setOrientation(slider().Orientation() == 1 ? Qt::Vertical : Qt::Horizontal);
      static const QSlider::TickPosition kTicks[] = {QSlider::TicksBelow, QSlider::TicksAbove,
                                                     QSlider::TicksBothSides, QSlider::NoTicks};
      s->setTickPosition(kTicks[std::clamp(slider().TickStyle(), 0, 3)]);
      s->setTickInterval(slider().TickFrequency());
    }
  }
};

}  // namespace

std::optional<int> LabelCaptionTop(const ControlView& view) {
  const auto* label = dynamic_cast<const LabelView*>(&view);
  if (!label || !label->widget()) return std::nullopt;
  return label->CaptionTop();
}

ControlView* MakeSimpleView(FormWindow& window, ui::Control& c) {
  if (dynamic_cast<ui::Label*>(&c)) return new LabelView(window, c);
  if (dynamic_cast<ui::TextBox*>(&c)) return new TextBoxView(window, c);
  if (dynamic_cast<ui::CommandButton*>(&c)) return new CommandButtonView(window, c);
  if (dynamic_cast<ui::CheckBox*>(&c)) return new CheckBoxView(window, c);
  if (dynamic_cast<ui::OptionButton*>(&c)) return new OptionButtonView(window, c);
  if (dynamic_cast<ui::ProgressBar*>(&c)) return new ProgressBarView(window, c);
  if (dynamic_cast<ui::Slider*>(&c)) return new SliderView(window, c);
  if (dynamic_cast<ui::VScrollBar*>(&c)) return new ScrollBarView(window, c, Qt::Vertical);
  if (dynamic_cast<ui::HScrollBar*>(&c)) return new ScrollBarView(window, c, Qt::Horizontal);
  return nullptr;
}

}  // namespace qtui::detail
