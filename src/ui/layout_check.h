// What a window looks like on screen, checked from its controls: a visible
// control outside the area of what holds it (a background too where it draws a
// border), a bordered control sitting against the edge of its window or of a
// bordered holder, visible neighbours lying over each other, a caption's
// letters running up to a neighbour beside them, a box's line drawn through a
// caption, a bordered control against another's border, a caption wider or
// taller than its control in the font the driver draws it with (a label's
// breaking where the screen breaks it), a bar of colour whose line does not
// stand in its middle where the driver draws it,
// a grid's column heading wider than its column, a grid whose rows scroll
// showing fewer than five at a time, a grid whose headings need scrolling
// across where its window has room for them all, a scrolling text box showing
// fewer than three lines, a button with nothing on it (one in a hidden panel
// too, as it shows with the panel), a picture button nobody can name by
// pointing at it, a picture box showing a colour that is neither its picture's
// nor that of what lies under it, a sunken border that shows no right or bottom
// edge on its holder, a filled shape that is an empty box, a picture cut off by
// its box, a control that acts on a click but shows nothing, a chart's value
// axis mixing numbers of decimals, the focus on a control that takes no keys
// while another could take them. The windows' own tests and the program's
// window tour run it on every window at every size it takes.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace ui {

class Control;
class Form;

// One finding, named so that a reader can find the control: "Command5
// overlaps Command6", "Label3(2): caption \"LATE\" does not fit".
struct LayoutProblem {
  std::string control;  // name, with "(index)" for an array member
  std::string text;     // the whole finding, starting with the control
};

// A control's name as the findings give it: "Label3(2)" for a member of an
// array.
std::string ShownName(const Control& c);

// The findings for a form as it is now, in control order. Controls that
// only make a background (frames, picture boxes, images, shapes, lines)
// may have anything over them and may reach past the window; everything
// else must stand alone and be whole on screen. `scrolled` names the panes
// whose content scrolls inside their holder (their content may reach past
// the holder).
std::vector<LayoutProblem> CheckLayout(const Form& form,
                                       const std::set<std::string>& scrolled = {});

// The findings for the commands of a shown form on the screen
// (window_commands.h): each lies wholly on the screen, where a window too
// large for it may scroll its inside to bring it, and the row of them along
// the window's bottom, as every line of three or more in its lower third
// and every command there below all else but commands, switches and
// labels, stays in view without scrolling. The places are the
// driver's (Driver::PlaceOnScreen): under the Qt driver, the windows' own.
// A command in one of the `scrolled` panes is reached by scrolling the
// pane: what holds the pane must lie wholly on the screen instead.
std::vector<LayoutProblem> CheckCommandsOnScreen(const Form& form,
                                                 const std::set<std::string>& scrolled = {});

// A blank that a check box's or option's caption leaves on screen: the
// spaces it starts with (right of the box or circle) or a run of two or
// more spaces inside it, from left to right in the units of the control's
// container.
struct CaptionBlank {
  double left, right;
};
std::vector<CaptionBlank> CaptionBlanks(const Control& c);

}  // namespace ui
