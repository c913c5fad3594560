// The QApplication of a benchmark that shows windows under the Qt driver
// (offscreen): made once, before any driver, and kept while windows close.
#pragma once

#include <QApplication>
#include <string>

namespace bench {

inline QApplication& QtApp(const char* name) {
  static std::string program = name;
  static int argc = 1;
  static char* argv[] = {program.data(), nullptr};
  static QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return app;
}

}  // namespace bench
