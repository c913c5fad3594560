// Compiled with the database layer's include roots: must not find the
// window layer.
#include "ui/form.h"
