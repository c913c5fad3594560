// Compiled with the administration subsystem's include roots: every earlier
// subsystem's headers are there.
#include "admin/frmAdmin.h"
#include "core/program.h"
#include "workorders/woparts.h"
