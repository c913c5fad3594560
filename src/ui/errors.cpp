// Descriptions of the window layer's runtime errors.
#include "ui/errors.h"

#include "ui/constants.h"
#include "vb/error.h"

namespace ui {

// Turns an error number into a thrown vb::Error, picking the description for the window layer's
// own numbers. It never returns, so callers such as the selection setters and CommonDialog::Run
// can use it as a guard with no return after it.
void RaiseError(long number, int element) {
  // The window layer's own errors; the rest (5, 380, 53...) take the
  // runtime's description.
  std::string text;
  switch (number) {
    case kErrInvalidPropertyIndex:
      text = "Invalid property array index";
      break;
    case kErrTextReadOnly:
      text = "'Text' property is read-only";
      break;
    case kErrControlArrayElement:
      // The one text that uses `element`: 3 gives "Control array element '3' doesn't exist".
      text = "Control array element '" + std::to_string(element) + "' doesn't exist";
      break;
    case kErrObjectAlreadyLoaded:
      text = "Object already loaded";
      break;
    case kErrCantUnloadDesignControl:
      text = "Can't unload controls created at design time";
      break;
    case kErrObjectUnloaded:
      text = "Object was unloaded";
      break;
    case kErrCantMoveMinMax:
      text = "A form can't be moved or sized while minimized or maximized";
      break;
    case kErrFormAlreadyShown:
      text = "Form already displayed; can't show modally";
      break;
    case kErrInvalidPicture:
      text = "Invalid picture";
      break;
    case kErrCancelSelected:
      text = "Cancel was selected.";
      break;
    default:
      break;
  }
  // For a number not listed above the text is still empty here.
  throw vb::Error(number, std::move(text));
}

}  // namespace ui
