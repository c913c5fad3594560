// Character positions between a text box and its widget.
#include "qtui/text_positions.h"

#include <limits>

#include "ui/utf8.h"

namespace qtui::detail {

namespace {

// Decodes the code point at byte i and advances i (a broken sequence counts
// as one character, as the window layer counts it).
char32_t Next(const std::string& s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

bool IsCrLf(const std::string& s, size_t i) {
  return s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
}

struct Position {
  int model = 0;
  int widget = 0;
};

// Walks the text until the model position reaches `modelEnd` or the widget
// position reaches `widgetEnd`.
Position Walk(const std::string& text, bool multiLine, int modelEnd, int widgetEnd) {
  Position p;
  size_t i = 0;
  while (i < text.size() && p.model < modelEnd && p.widget < widgetEnd) {
    if (multiLine && IsCrLf(text, i)) {
      i += 2;
      p.model += 2;
      p.widget += 1;
      continue;
    }
    p.widget += Next(text, i) > 0xFFFF ? 2 : 1;
    ++p.model;
  }
  return p;
}

}  // namespace

QString WidgetText(const std::string& text, bool multiLine) {
  QString w = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (multiLine) {
    w.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    w.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  return w;
}

std::string ModelText(const QString& text, bool multiLine) {
  QString t = text;
  if (multiLine) {
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  }
  return t.toStdString();
}

int ToWidgetPos(const std::string& text, int pos, bool multiLine) {
  return Walk(text, multiLine, pos, std::numeric_limits<int>::max()).widget;
}

int ToModelPos(const std::string& text, int widgetPos, bool multiLine) {
  return Walk(text, multiLine, std::numeric_limits<int>::max(), widgetPos).model;
}

std::string FirstChars(const std::string& text, int count) {
  return ui::utf8::Sub(text, 0, count);
}

}  // namespace qtui::detail
