// A headless driver for GoogleTest tests: each failure (an unexpected
// message box, a modal form with no handler, an action the user could not
// do) fails the running test, and expectations left unused when the driver
// goes away fail it too. Include only from tests.
#pragma once

#include <gtest/gtest.h>

#include "ui/headless_driver.h"

namespace ui {

class TestDriver : public HeadlessDriver {
 public:
  TestDriver() {
    SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
  }
  ~TestDriver() override { VerifyAllExpectationsUsed(); }
};

}  // namespace ui
