// The whole runtime in one include, for the program's code.
#pragma once

#include "vb/collection.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/maths.h"
#include "vb/strings.h"
#include "vb/variant.h"
