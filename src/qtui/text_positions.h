// Character positions between a text box and its widget.
//
// The window layer counts characters (code points) of a UTF-8 text in which
// a multi-line box keeps its line breaks as CR LF; Qt counts UTF-16 units of
// a text whose line breaks are one LF. These convert texts and positions
// between the two.
#pragma once

#include <QString>
#include <string>

namespace qtui::detail {

// The text a widget shows for a box's text.
QString WidgetText(const std::string& text, bool multiLine);
// The box's text for what a widget holds (LF becomes CR LF when multi-line).
std::string ModelText(const QString& text, bool multiLine);
// A position in the box's text as a position in the widget's text, and back.
int ToWidgetPos(const std::string& text, int pos, bool multiLine);
int ToModelPos(const std::string& text, int widgetPos, bool multiLine);
// The first `count` characters of a text.
std::string FirstChars(const std::string& text, int count);

}  // namespace qtui::detail
