// The user's actions for tests.
#include "ui/testing.h"

#include <string>

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/headless_driver.h"
#include "ui/input.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/treeview.h"
#include "ui/utf8.h"

namespace ui::testing {

namespace {

// Plays a user's mouse, keyboard and menu actions on forms and controls so that tests run the
// program's own event handlers. An action first checks that a user could do it at all, and calls
// Fail with the control's name if not. Where the action needs it, the focus moves next, and only
// then do the events fire. ChoosePopup differs: it leaves a path with the headless driver and
// fires nothing itself.
[[noreturn]] void Fail(Form* form, const std::string& message) {
  if (form) {
    if (auto* d = dynamic_cast<HeadlessDriver*>(&form->GetDriver())) d->Fail(message);
  }
  // Reached with no form or another driver; it also keeps the promise not to return should the
  // driver's Fail come back.
  throw HeadlessFailure(message);
}

// Gives names such as "Form1.Option1(2)"; a negative index means no array element and adds no
// brackets.
std::string Where(const Control& c) {
  std::string name = c.Parent() ? c.Parent()->Name() + "." : std::string();
  name += c.Name();
  if (c.Index() >= 0) name += "(" + std::to_string(c.Index()) + ")";
  return name;
}

// The user can reach the control: its form is shown and enabled, the
// control and its containers visible and enabled.
Form& Reachable(Control& c) {
  Form* f = c.Parent();
  if (!f) throw HeadlessFailure(Where(c) + " has no form");
  // Checked from the form inwards, so that the message names the outer cause: a control on a
  // hidden form is reported through its form.
  if (!f->Visible() || f->IsUnloaded()) Fail(f, "The form of " + Where(c) + " is not shown");
  if (!f->Enabled()) Fail(f, "The form of " + Where(c) + " is disabled");
  if (!c.EffectivelyVisible()) Fail(f, Where(c) + " is not visible");
  if (!c.EffectivelyEnabled()) Fail(f, Where(c) + " is disabled");
  return *f;
}

// Moves the focus to the control as a click does; false when the control
// losing the focus refused it.
bool Focus(Form& f, Control& c) {
  // A control that takes no focus can still be clicked, so this counts as success and the focus
  // stays where it was.
  if (!c.CanFocus()) return true;
  return f.MoveFocus(&c);
}

// What pressing a key produces as KeyPress, or 0.
int KeyAscii(int keyCode, int shift) {
  if (shift & vbAltMask) return 0;
  if (keyCode >= vbKeyA && keyCode <= vbKeyZ) {
    // Ctrl with a letter gives the control codes 1 to 26: Ctrl+A is 1, Ctrl+C is 3.
    if (shift & vbCtrlMask) return keyCode - vbKeyA + 1;
    // Key codes of letters equal their capitals, and adding 32 gives the small letter: 65 becomes
    // 97.
    return (shift & vbShiftMask) ? keyCode : keyCode + 32;
  }
  if (keyCode >= vbKey0 && keyCode <= vbKey9) return (shift & vbCtrlMask) ? 0 : keyCode;
  switch (keyCode) {
    case vbKeyReturn:
    case vbKeyEscape:
    case vbKeyBack:
    case vbKeySpace:
      return keyCode;
    default:
      return 0;
  }
}

// The key that types a character, with its shift state.
void KeyFor(int ch, int& keyCode, int& shift) {
  shift = 0;
  if (ch >= 'a' && ch <= 'z') {
    keyCode = ch - 32;
  } else if (ch >= 'A' && ch <= 'Z') {
    keyCode = ch;
    shift = vbShiftMask;
  } else if (ch == '\n' || ch == '\r') {
    keyCode = vbKeyReturn;
  } else if (ch == '\b') {
    keyCode = vbKeyBack;
  } else {
    keyCode = ch;  // digits, space; other characters keep their own code
  }
}

// One key through the form's routing; `ch` is the character it types (0
// for none).
void Key(Form& f, int keyCode, int shift, int ch) {
  // The key is released only when UserKeyStroke returns true.
  if (UserKeyStroke(f, keyCode, shift, ch)) f.UserKeyUp(keyCode, shift);
}

// Decodes the next UTF-8 character; advances i.
int NextChar(std::string_view s, size_t& i) {
  // The caller must make sure that i is inside the text.
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  // The mask keeps the payload of the lead byte. For C3 A9 `extra` is 1 and the mask 0x1F, which
  // leaves 3; the next byte adds 0x29, giving 0xE9. A sequence cut off by the end of the text
  // yields the bits read so far.
  int cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (s[i++] & 0x3F);
  return cp;
}

}  // namespace

void Click(Control& c, int button, int shift, float x, float y) {
  // A menu item has no mouse events here: button, shift and position are dropped, and ChooseMenu
  // makes its own checks.
  if (auto* m = dynamic_cast<Menu*>(&c)) {
    ChooseMenu(*m);
    return;
  }
  Reachable(c);
  // The release follows only if UserMouseDown returns true.
  if (UserMouseDown(c, button, shift, x, y)) UserMouseUp(c, button, shift, x, y);
}

void Click(Form& f, int button, int shift, float x, float y) {
  if (!f.Visible() || !f.Enabled()) Fail(&f, "Form " + f.Name() + " cannot be clicked");
  f.Fire(f.MouseDown, button, shift, x, y);
  f.Fire(f.MouseUp, button, shift, x, y);
  f.Fire(f.Click);
}

void DblClick(Control& c) {
  Click(c);
  // The second press arrives as DblClick instead of another MouseDown, followed by its own
  // MouseUp.
  c.Fire(c.DblClick);
  c.Fire(c.MouseUp, static_cast<int>(vbLeftButton), 0, 0.0f, 0.0f);
}

void DblClick(Form& f) {
  Click(f);
  f.Fire(f.DblClick);
  f.Fire(f.MouseUp, static_cast<int>(vbLeftButton), 0, 0.0f, 0.0f);
}

void Type(Control& c, std::string_view text) {
  Form& f = Reachable(c);
  // EditableText is not a Control but a second base class, so the cast looks across the object's
  // real type.
  auto* box = dynamic_cast<EditableText*>(&c);
  if (!box) Fail(&f, Where(c) + " does not take typing");
  // Entering a box the user types after its text; a GotFocus handler may
  // still select it.
  if (!c.HasFocus()) box->SetSelStart(utf8::Length(box->Text()));
  if (!Focus(f, c)) Fail(&f, Where(c) + " could not take the focus");
  size_t i = 0;
  while (i < text.size()) {
    // Kept so that a character beyond 255 can be passed on as its original bytes.
    const size_t start = i;
    const int ch = NextChar(text, i);
    // A character up to 255, such as 0xE9, still goes through the key events; one such as 0x20AC
    // is put in directly and no key is sent for it.
    if (ch > 255) {
      // Beyond what a KeyPress carries: the character goes in as it is.
      if (auto* t = dynamic_cast<TextBox*>(&c)) {
        t->UserSetSelText(text.substr(start, i - start));
      } else if (auto* cb = dynamic_cast<ComboBox*>(&c)) {
        cb->UserSetSelText(text.substr(start, i - start));
      }
      continue;
    }
    int keyCode = 0, shift = 0;
    KeyFor(ch, keyCode, shift);
    // A line feed is typed as Return, character 13, so "\r\n" presses Return twice.
    Key(f, keyCode, shift, ch == '\n' ? vbKeyReturn : ch);
  }
}

void PressKey(Control& c, int keyCode, int shift) {
  Form& f = Reachable(c);
  if (!Focus(f, c)) Fail(&f, Where(c) + " could not take the focus");
  // Keys that type nothing, such as the arrows, go through with character 0.
  Key(f, keyCode, shift, KeyAscii(keyCode, shift));
}

void PressKey(Form& f, int keyCode, int shift) {
  if (!f.Visible() || !f.Enabled()) Fail(&f, "Form " + f.Name() + " does not take keys");
  Key(f, keyCode, shift, KeyAscii(keyCode, shift));
}

void Pick(ComboBox& combo, int index) {
  Form& f = Reachable(combo);
  if (index < 0 || index >= combo.ListCount()) {
    Fail(&f, Where(combo) + " has no entry " + std::to_string(index));
  }
  if (combo.Locked()) Fail(&f, Where(combo) + " is locked");
  // A refused focus is a legitimate outcome here, for instance when validation holds the user
  // back: the pick ends quietly, where Type and PressKey report a failure.
  if (!Focus(f, combo)) return;
  combo.Fire(combo.DropDown);
  combo.UserPick(index);
}

void Pick(ComboBox& combo, std::string_view text) {
  // Finds the first match ignoring case; a later entry with the same text can only be picked by
  // its index.
  int index = combo.FindExact(text);
  if (index < 0) Fail(combo.Parent(), Where(combo) + " has no entry \"" + std::string(text) + "\"");
  Pick(combo, index);
}

void Pick(ListBox& list, int index, int shift) {
  Form& f = Reachable(list);
  if (index < 0 || index >= list.ListCount()) {
    Fail(&f, Where(list) + " has no entry " + std::to_string(index));
  }
  if (!Focus(f, list)) return;
  // Both mouse events come before UserClickItem, so their handlers still see the old selection.
  list.Fire(list.MouseDown, static_cast<int>(vbLeftButton), shift, 0.0f, 0.0f);
  list.Fire(list.MouseUp, static_cast<int>(vbLeftButton), shift, 0.0f, 0.0f);
  list.UserClickItem(index, shift);
}

void Pick(ListBox& list, std::string_view text, int shift) {
  int index = list.FindExact(text);
  if (index < 0) Fail(list.Parent(), Where(list) + " has no entry \"" + std::string(text) + "\"");
  Pick(list, index, shift);
}

void ClickCell(FlexGrid& grid, long row, long col, int button, int shift) {
  Form& f = Reachable(grid);
  std::string cell =
      Where(grid) + " cell (" + std::to_string(row) + ", " + std::to_string(col) + ")";
  if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols())
    Fail(&f, cell + " does not exist");
  // Aims one unit inside the cell's top left corner, away from its border.
  const float x = static_cast<float>(grid.ColPos(col)) + 1;
  const float y = static_cast<float>(grid.RowPos(row)) + 1;
  long hitRow = -1, hitCol = -1;
  // The point must lead back to the same cell; one scrolled out of view or covered by another
  // fails here instead of receiving a click.
  if (!grid.HitTest(x, y, hitRow, hitCol) || hitRow != row || hitCol != col) {
    Fail(&f, cell + " is not on screen");
  }
  // Only the left button moves the focus; other buttons click without it.
  if (button == vbLeftButton && !Focus(f, grid)) return;
  grid.UserMouseDown(button, shift, x, y);
  grid.UserMouseUp(button, shift, x, y);
}

void ClickNode(TreeView& tree, std::string_view key, int button) {
  Form& f = Reachable(tree);
  NodePtr node;
  // An unknown key may be reported by an exception. Swallowing it leaves `node` null, so the
  // failure below can name the tree and the key.
  try {
    node = tree.Nodes.Item(std::string(key));
  } catch (const std::exception&) {
  }
  if (!node) Fail(&f, Where(tree) + " has no node \"" + std::string(key) + "\"");
  if (!node->Visible())
    Fail(&f, "Node \"" + std::string(key) + "\" of " + Where(tree) + " is not shown");
  if (button == vbLeftButton && !Focus(f, tree)) return;
  // The node is passed along directly, so the zero position does not decide which one is hit.
  tree.UserMouseDown(button, 0, 0, 0, node);
  tree.UserMouseUp(button, 0, 0, 0, node);
}

void Scroll(RangeControl& bar, int value) {
  Form& f = Reachable(bar);
  if (!Focus(f, bar)) return;
  bar.UserScroll(value);
}

void DragDrop(Control& source, Control& target, float x, float y) {
  Reachable(source);
  Reachable(target);
  // Fetched before the events, because the source may be gone once they have run.
  Form& f = *source.Parent();
  target.Fire(target.DragOver, source, x, y, static_cast<int>(vbEnter));
  target.Fire(target.DragDrop, source, x, y);
  // The drop may have unloaded the source (a redraw): the drag ends with
  // whatever control the driver still holds as its source.
  auto* headless = dynamic_cast<HeadlessDriver*>(&f.GetDriver());
  if (!headless) {
    f.GetDriver().ControlDrag(source, vbEndDrag);
  } else if (Control* still = headless->DragSource()) {
    headless->ControlDrag(*still, vbEndDrag);
  }
}

void ChooseMenu(Menu& item) {
  Form* f = item.Parent();
  if (!f || !f->Visible()) Fail(f, "The form of menu " + item.Name() + " is not shown");
  if (!item.Reachable()) Fail(f, "Menu item " + Where(item) + " cannot be chosen");
  if (!item.Items().empty()) Fail(f, "Menu " + Where(item) + " is a sub-menu, not an item");
  std::vector<Menu*> path;
  // Inserting at the front turns the walk up the parents into an order from the outermost menu
  // down.
  for (Menu* m = item.ParentMenu(); m; m = m->ParentMenu()) path.insert(path.begin(), m);
  // The parents fire first, as when their menus open one by one. Whether the item can be chosen
  // was settled before these handlers run.
  for (Menu* m : path) m->Fire(m->Click);
  item.Fire(item.Click);
}

void ChoosePopup(Form& form, std::string_view path) {
  auto* d = dynamic_cast<HeadlessDriver*>(&form.GetDriver());
  if (!d) throw HeadlessFailure("ChoosePopup needs the headless driver");
  // Must be called before the code that opens the pop-up, since the choice is only left with the
  // driver.
  d->ExpectPopup(std::string(path));
}

void Close(Form& f) {
  if (!f.Visible()) Fail(&f, "Form " + f.Name() + " is not shown");
  // This only asks the form to close; nothing here unloads it.
  f.NotifyCloseRequested();
}

}  // namespace ui::testing
