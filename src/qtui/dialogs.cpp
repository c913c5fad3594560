// The driver's dialogs: message boxes with the original's button sets and
// answers, the input box, and the file, colour, font and printer dialogs.
#include <unistd.h>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "qtui/file_filters.h"
#include "qtui/form_window.h"
#include "qtui/qt_driver.h"
#include "qtui/qt_util.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace qtui {

using detail::FromQ;
using detail::ToQ;

namespace detail {

namespace {

// Shows the program's modal dialogs with Qt and turns each outcome into the constants and property
// values of the ui layer. Text passes through ToQ and FromQ, sizes through the driver's twips per
// pixel. The three Show methods first deal with an unattended run, where a line on stderr takes
// the place of the dialog and either a fixed answer is returned or the process ends. Otherwise
// they run a dialog under DialogParent's window and read the result once it closes.
QStringList SplitPatterns(const QString& text) {
  QStringList out;
  // Semicolons, commas and blanks all separate, and a run of them counts once: "*.txt;
  // *.log;*.txt" gives "*.txt" and "*.log", since a pattern already listed is left out.
  for (QString p : text.split(QRegularExpression(QStringLiteral("[;, ]+")), Qt::SkipEmptyParts)) {
    p = p.trimmed();
    // Done before the duplicate check, so that "*.*;*" ends as a single "*".
    if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    if (!p.isEmpty() && !out.contains(p)) out << p;
  }
  return out;
}

// A message box whose close button and Esc do nothing when they give no
// answer (ui::EscapeAnswer): Yes/No without kMsgBoxEscapeNo or
// kMsgBoxEscapeCancel, Abort/Retry/Ignore. Where their answer is none of
// the buttons (kMsgBoxEscapeCancel), they close the box without a button.
class MessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  // ShowMsgBox sets both flags before exec, and at most one of them is true: mustAnswer when
  // EscapeAnswer gives 0, escapeOutside when its answer belongs to none of the buttons.
  bool mustAnswer = false;
  bool escapeOutside = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && (mustAnswer || escapeOutside)) {
      // reject() ends exec without a clicked button, so ShowMsgBox falls through to the escape
      // answer. With mustAnswer the key is dropped and the box stays.
      if (escapeOutside) reject();
      return;
    }
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (mustAnswer) {
      // An ignored close event leaves the box open and exec running.
      e->ignore();
      return;
    }
    // QMessageBox's own would take its No for the escape button.
    if (escapeOutside) {
      QDialog::closeEvent(e);
      return;
    }
    QMessageBox::closeEvent(e);
  }
};

// The pairs go first, so that "a\r\nb" becomes "a\nb" with one line break and not two; a "\r" left
// after that is a break of its own.
QString DialogText(const std::string& text) {
  QString t = ToQ(text);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

}  // namespace

// Gives one filter for each pair, in the same order and with none left out, because
// ShowCommonDialog converts between a position in this list and the FilterIndex, which counts from
// 1. An empty pattern list becomes "*".
QStringList NameFilters(const std::vector<std::pair<std::string, std::string>>& pairs) {
  QStringList filters;
  for (const auto& [description, patterns] : pairs) {
    QStringList pats = SplitPatterns(ToQ(patterns));
    if (pats.isEmpty()) pats << QStringLiteral("*");
    const QString list = pats.join(QLatin1Char(' '));
    QString desc = ToQ(description).trimmed();
    // A description that names patterns ("Text (*.txt)") shows the ones
    // that apply instead.
    const qsizetype open = desc.lastIndexOf(QLatin1Char('('));
    if (desc.endsWith(QLatin1Char(')')) && open >= 0) {
      // Cuts out what is between the brackets: "Text (*.txt)" has 12 characters with the bracket
      // at 5, so 5 characters from position 6 are taken, "*.txt".
      const QStringList named = SplitPatterns(desc.mid(open + 1, desc.size() - open - 2));
      // Only a bracket in which each entry holds a wildcard is taken for patterns. "Text (*.txt)"
      // with "*.txt;*.log" ends as "Text (*.txt *.log)", while "Notes (old)" with "*.txt" keeps
      // its bracket and becomes "Notes (old) (*.txt)".
      const bool patterns =
          !named.isEmpty() && std::all_of(named.begin(), named.end(), [](const QString& p) {
            return p.contains(QLatin1Char('*')) || p.contains(QLatin1Char('?'));
          });
      if (patterns) desc = desc.left(open).trimmed();
    }
    // A pair without a description, or with one made of patterns alone such as "(*.txt)", is named
    // by its list: "*.txt (*.txt)".
    if (desc.isEmpty()) desc = list;
    filters << desc + QStringLiteral(" (") + list + QLatin1Char(')');
  }
  return filters;
}

}  // namespace detail

namespace {

QWidget* DialogParent(const QtDriver& driver) {
  return driver.DialogOwner();
}

}  // namespace

namespace {

// One line per box: line breaks become one blank.
void WriteBox(const char* kind, const std::string& title, const std::string& text) {
  std::string line = std::string(kind) + " \"" + title + "\": ";
  bool blank = false;
  for (char c : text) {
    const bool brk = c == '\r' || c == '\n';
    // A run of breaks counts as one: "a\r\n\r\nb" is written as "a b". Blanks in the text itself
    // are kept, since only a break sets the flag.
    if (brk && blank) continue;
    line += brk ? ' ' : c;
    blank = brk;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

// True means that the line on stderr has replaced the box and the caller must not show it. As
// nothing is asked, answerQuestions_ plays no part and the process goes on.
bool QtDriver::NoticeUnattended(const std::string& title, const std::string& text) {
  if (!unattended_) return false;
  WriteBox("message box", title, text);
  return true;
}

// Returns false when somebody is there, and the caller then shows its dialog. When it returns
// true, the caller must itself give the answer that the text in answered describes, since this
// method only prints it.
bool QtDriver::AnswerUnattended(const char* kind, const std::string& title, const std::string& text,
                                const char* answered) {
  if (!unattended_) return false;
  WriteBox(kind, title, text);
  std::fprintf(stderr, "%s: this waits for an answer, and nobody is there to give one; %s\n",
               AppTitle().c_str(), answerQuestions_ ? answered : "ending");
  std::fflush(stderr);
  // _exit runs no atexit handlers or static destructors and writes out no stdio buffers, hence the
  // flush before it.
  if (!answerQuestions_) _exit(1);
  return true;
}

int QtDriver::ShowMsgBox(const std::string& prompt, int buttons, const std::string& title) {
  // The low three bits choose the button set. A box with OK alone needs no decision, so it is
  // logged and answered here, before the path that may end the process.
  if ((buttons & 7) == ui::vbOKOnly && NoticeUnattended(title, prompt)) return ui::vbOK;
  if (unattended_) {
    // The answer that changes nothing: Esc's, else No, or Abort.
    int answer = ui::EscapeAnswer(buttons);
    if (!answer) answer = (buttons & 7) == ui::vbYesNo ? ui::vbNo : ui::vbAbort;
    // Indexed by the answer constants, so the order must follow their values, from 1 for OK to 7
    // for No.
    static constexpr const char* kNames[] = {"",      "OK",     "Cancel", "Abort",
                                             "Retry", "Ignore", "Yes",    "No"};
    const std::string answered = std::string("answered ") + kNames[answer];
    if (AnswerUnattended("message box", title, prompt, answered.c_str())) return answer;
  }
  detail::MessageBox box(DialogParent(*this));
  box.setWindowTitle(ToQ(title));
  // A prompt that holds something like "<b>" is shown as written and not taken for markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(detail::DialogText(prompt));
  // These bits hold one icon value, not separate flags, so they are compared as a whole. A value
  // without a case leaves the box without an icon.
  switch (buttons & 0x70) {
    case ui::vbCritical:
      box.setIcon(QMessageBox::Critical);
      break;
    case ui::vbQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case ui::vbExclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case ui::vbInformation:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  struct Choice {
    QMessageBox::StandardButton button;
    int answer;
  };
  // The order within a set is the one the default button's number counts in, however the platform
  // arranges the buttons on the screen.
  std::vector<Choice> set;
  switch (buttons & 7) {
    case ui::vbOKCancel:
      set = {{QMessageBox::Ok, ui::vbOK}, {QMessageBox::Cancel, ui::vbCancel}};
      break;
    case ui::vbAbortRetryIgnore:
      set = {{QMessageBox::Abort, ui::vbAbort},
             {QMessageBox::Retry, ui::vbRetry},
             {QMessageBox::Ignore, ui::vbIgnore}};
      break;
    case ui::vbYesNoCancel:
      set = {{QMessageBox::Yes, ui::vbYes},
             {QMessageBox::No, ui::vbNo},
             {QMessageBox::Cancel, ui::vbCancel}};
      break;
    case ui::vbYesNo:
      set = {{QMessageBox::Yes, ui::vbYes}, {QMessageBox::No, ui::vbNo}};
      break;
    case ui::vbRetryCancel:
      set = {{QMessageBox::Retry, ui::vbRetry}, {QMessageBox::Cancel, ui::vbCancel}};
      break;
    default:
      set = {{QMessageBox::Ok, ui::vbOK}};
      break;
  }
  std::vector<QAbstractButton*> made;
  // made runs parallel to set: made[i] is the button that answers set[i].answer. The default, the
  // escape button and the result below rely on this.
  for (const Choice& c : set) made.push_back(box.addButton(c.button));
  // Bits 8 and 9 number the default button from 0, capped to the last one: 0x200 asks for index 2,
  // which in a box with Yes and No becomes 1, the No button. No set is empty, so size() - 1 cannot
  // wrap.
  const size_t def = std::min(static_cast<size_t>((buttons >> 8) & 3), made.size() - 1);
  box.setDefaultButton(static_cast<QPushButton*>(made[def]));
  // Esc answers Cancel, OK in a box with OK alone, No (or Cancel, which is
  // no button) in a question marked so; other sets need a button.
  const int escape = ui::EscapeAnswer(buttons);
  box.mustAnswer = escape == 0;
  // Assumed for a set that has an escape answer, and taken back when the loop finds a button with
  // that answer.
  box.escapeOutside = escape != 0;
  for (size_t i = 0; i < set.size(); ++i) {
    if (set[i].answer == escape) {
      box.setEscapeButton(made[i]);
      box.escapeOutside = false;
    }
  }
  box.exec();
  // The clicked button decides, not exec's return value, so that the result is one of the ui
  // constants.
  for (size_t i = 0; i < made.size(); ++i) {
    if (box.clickedButton() == made[i]) return set[i].answer;
  }
  // Closed by the window system without a button: the escape answer.
  return escape ? escape : set.front().answer;
}

// Returns the typed text, or an empty string on Cancel, on Esc and in an unattended run that goes
// on. An empty text confirmed with OK looks the same to the caller. x and y are in twips.
std::string QtDriver::ShowInputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText, int x, int y) {
  if (AnswerUnattended("input box", title, prompt, "answered Cancel")) return {};
  QDialog dialog(DialogParent(*this));
  dialog.setWindowTitle(ToQ(title));
  // The layout makes the widgets added to it children of the dialog, so they are deleted with it
  // when the method returns.
  auto* layout = new QGridLayout(&dialog);
  auto* label = new QLabel(detail::DialogText(prompt));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* edit = new QLineEdit(ToQ(defaultText));
  edit->selectAll();
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // The prompt at the left, OK and Cancel at the right, the text below.
  layout->addWidget(label, 0, 0);
  layout->addWidget(buttons, 0, 1, Qt::AlignTop);
  layout->addWidget(edit, 1, 0, 1, 2);
  layout->setRowStretch(0, 1);
  // What is typed first goes into the text, over what it holds: the text
  // leads the tab order and has the focus when the box becomes active.
  QWidget::setTabOrder(edit, buttons);
  edit->setFocus(Qt::OtherFocusReason);
  // The size is reckoned in twips: 4.75 * 1440 is 6840, so at 15 twips a pixel the box asks for
  // 456 by 120 pixels.
  dialog.resize(detail::Px(4.75 * 1440, tpp_), detail::Px(1800, tpp_));
  // If either value is negative, both are passed over and Qt chooses the place.
  if (x >= 0 && y >= 0) dialog.move(detail::Px(x, tpp_), detail::Px(y, tpp_));
  if (dialog.exec() != QDialog::Accepted) return {};
  return FromQ(edit->text());
}

// True means that the user accepted and the choice has been written back to dialog. On false none
// of its setters has been called.
bool QtDriver::ShowCommonDialog(ui::CommonDialog& dialog, ui::DialogKind kind) {
  // Indexed by the value of kind, so the order must match the enum.
  static constexpr const char* kWhat[] = {"open a file", "save a file", "choose a colour",
                                          "choose a font", "choose a printer"};
  if (AnswerUnattended("dialog", dialog.DialogTitle(), kWhat[static_cast<int>(kind)],
                       "answered Cancel"))
    return false;
  QWidget* parent = DialogParent(*this);
  const QString title = ToQ(dialog.DialogTitle());
  switch (kind) {
    case ui::DialogKind::Open:
    case ui::DialogKind::Save: {
      QFileDialog fd(parent, title);
      const bool save = kind == ui::DialogKind::Save;
      fd.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
      fd.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
      // Qt asks before it replaces a file unless told not to, the reverse of the flag, hence the
      // negation.
      fd.setOption(QFileDialog::DontConfirmOverwrite,
                   !(dialog.Flags() & ui::cdlOFNOverwritePrompt));
      const QStringList filters = detail::NameFilters(dialog.FilterPairs());
      if (!filters.isEmpty()) {
        fd.setNameFilters(filters);
        const int index = dialog.FilterIndex();
        // FilterIndex 2 chooses filters[1]; 0 or a number beyond the list falls back to the first
        // filter.
        fd.selectNameFilter(filters.value(index >= 1 && index <= filters.size() ? index - 1 : 0));
      }
      const QFileInfo given(ToQ(dialog.FileName()));
      // InitDir wins over a directory in the file name, which counts only if it exists. A bare
      // "a.txt" has "." as its directory, so the dialog then starts in the working directory.
      if (!dialog.InitDir().empty()) {
        fd.setDirectory(ToQ(dialog.InitDir()));
      } else if (!dialog.FileName().empty() && given.dir().exists()) {
        fd.setDirectory(given.dir());
      }
      // Only the name part is selected, so that a path in FileName does not lead away from the
      // directory just set.
      if (!dialog.FileName().empty()) fd.selectFile(given.fileName());
      if (save) {
        // A name typed without an extension takes the chosen type's before
        // the dialog asks whether to replace a file of that name.
        auto suffix = [&](const QString& filter) {
          const qsizetype index = filters.indexOf(filter);
          fd.setDefaultSuffix(ToQ(dialog.SaveExtension(static_cast<int>(index) + 1)));
        };
        // Called once by hand, since the current type was selected before the signal was
        // connected; later changes arrive through the signal.
        suffix(fd.selectedNameFilter());
        QObject::connect(&fd, &QFileDialog::filterSelected, &fd, suffix);
      }
      if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty()) return false;
      const QString chosen = fd.selectedFiles().front();
      dialog.SetFileName(FromQ(chosen));  // the dialog takes its FileTitle from it
      // Found by its text, so of two equal filters the first one's index is stored.
      const qsizetype filter = filters.indexOf(fd.selectedNameFilter());
      if (filter >= 0) dialog.SetFilterIndex(static_cast<int>(filter) + 1);
      return true;
    }
    case ui::DialogKind::Color: {
      const QColor chosen =
          QColorDialog::getColor(detail::ToQColor(dialog.GetColor()), parent,
                                 title.isEmpty() ? QStringLiteral("Color") : title);
      // An invalid colour is how getColor reports a cancel.
      if (!chosen.isValid()) return false;
      dialog.SetColor(detail::FromQColor(chosen));
      return true;
    }
    case ui::DialogKind::Font: {
      bool ok = false;
      // A point is 20 twips, so this is pixels per point: about 1.33 at 15 twips a pixel. The same
      // factor serves both ways, in MapFont and in FromQFont.
      const double ppp = 20.0 / tpp_;
      // The dialog lists point sizes: the font's own, not the screen's.
      QFont initial = detail::MapFont(dialog.DialogFont(), ppp);
      initial.setPointSizeF(std::max(1.0, dialog.DialogFont().Size));
      const QFont chosen = QFontDialog::getFont(&ok, initial, parent, title);
      if (!ok) return false;
      dialog.SetDialogFont(detail::FromQFont(chosen, ppp));
      return true;
    }
    case ui::DialogKind::Printer: {
      QPrinter& printer = Printer();
      // Set before the print dialog is made, so that it opens with the caller's values. A count
      // below 1 becomes 1.
      printer.setCopyCount(std::max(1, dialog.Copies()));
      printer.setPageOrientation(dialog.Orientation() == ui::vbPRORLandscape
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
      QPrintDialog pd(&printer, parent);
      if (!title.isEmpty()) pd.setWindowTitle(title);
      if (pd.exec() != QDialog::Accepted) return false;
      // QPrintDialog stores the accepted settings in the printer it was given, so they are read
      // back from there.
      dialog.SetCopies(printer.copyCount());
      dialog.SetOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape
                                ? ui::vbPRORLandscape
                                : ui::vbPRORPortrait);
      return true;
    }
  }
  return false;
}

}  // namespace qtui
