// Compiled with the include roots of an earlier subsystem: must not find the
// administration subsystem's header.
#include "admin/frmAdmin.h"
