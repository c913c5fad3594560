// The window layer in one include, for the program's forms.
#pragma once

#include "ui/constants.h"
#include "ui/control.h"
#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/driver.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/timer.h"
