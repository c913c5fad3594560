// What the benchmarks that show windows under the Qt driver share: their
// QApplication (offscreen unless a platform is named), made once before any
// driver and kept while windows close; letting the events and the deferred
// deletions run; and a program started on a site as a user starts it.
#pragma once

#include <QApplication>
#include <memory>
#include <string>

#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/startup.h"
#include "program/install_all.h"
#include "qtui/qt_driver.h"

namespace bench {

inline QApplication& QtApp(const char* name) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static std::string program = name;
  static int argc = 1;
  static char* argv[] = {program.data(), nullptr};
  // Never destroyed: at the process's end Qt's own statics (the list of
  // input devices a click registers) may already be gone, and an
  // application destroyed after them crashes on its way out.
  static QApplication* app = new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return *app;
}

inline void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Ends a program started by StartUnderQt as the user closing its main
// window ends it, letting the windows' deferred deletions run on both sides
// of its end.
inline void EndProgram(std::unique_ptr<core::Program>& program) {
  if (frmMain* m = program->IfLoaded<frmMain>()) {
    program->Get<core::StartUpState>().started = nullptr;
    ui::Unload(*m);
  }
  Settle();
  program.reset();
  Settle();
}

// Starts `p` (made on `driver`) as the program starts, its instance lock
// in `lockFile`, and waits for the main window.
inline void StartUnderQt(core::Program& p, qtui::QtDriver& driver,
                         const std::filesystem::path& lockFile) {
  p.Get<core::StartUpState>().instanceLockFile = lockFile;
  bool started = false;
  p.Get<core::StartUpState>().started = [&started] { started = true; };
  InstallAll(p);
  core::clsMain(p).M_Execute();
  while (!started && !driver.Ended()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Settle();
}

}  // namespace bench
