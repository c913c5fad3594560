// A message box or dialog that no test answers fails the test that showed
// it, at once, and is answered (its escape button, else its first, else
// rejected): a test answers the boxes it expects within moments, and one it
// does not expect would otherwise wait for an answer until the test
// command's time limit, with nothing said of what it asked. For the test
// programs with a Qt application, made once the application is.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace test {

class UnansweredBoxes : public QObject {
 public:
  // A box up for `ms` milliseconds counts as unanswered.
  explicit UnansweredBoxes(int ms = 3000) : limit_(ms) {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
    timer_.start();
  }

 private:
  void Check() {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A progress window waits for no answer.
    if (!box || !box->isVisible() || qobject_cast<QProgressDialog*>(box)) {
      seen_ = nullptr;
      return;
    }
    if (box != seen_) {
      seen_ = box;
      since_.start();
      return;
    }
    if (since_.elapsed() < limit_) return;
    seen_ = nullptr;
    QString what = QStringLiteral("\"") + box->windowTitle() + QStringLiteral("\"");
    auto* message = qobject_cast<QMessageBox*>(box);
    if (message) what += QStringLiteral(": ") + message->text();
    ADD_FAILURE() << "A box no test answered: " << what.toStdString();
    QAbstractButton* button = nullptr;
    if (message) {
      button = message->escapeButton();
      if (!button && !message->buttons().isEmpty()) button = message->buttons().front();
    }
    if (button) {
      button->click();
    } else {
      box->reject();
    }
  }

  int limit_;
  QTimer timer_;
  QPointer<QDialog> seen_;
  QElapsedTimer since_;
};

}  // namespace test
