// The window check's edges: a control that draws a frame on its edges loses
// it to a single pixel cut off, a caption does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "ui/layout_check.h"

namespace {

// A bordered box (2,940 by 1,440 twips inside, 196 by 96 pixels at 15
// twips per pixel) with controls along its lower edge.
class Edges : public ui::Form {
 public:
  explicit Edges(ui::Driver& d) : Form(d, "frmEdges") {
    Move(0, 0, 6000, 4000);
    Box.SetBorderStyle(1);
    Box.Move(120, 120, 3000, 1500);
    for (ui::CommandButton* b : {&Whole, &Cut}) b->SetCaption("OK");
    Under.SetCaption("Note");
    Whole.Move(0, 1065, 900, 375);  // ends on the inside edge
    Cut.Move(960, 1075, 900, 375);  // 10 twips past it: its lowest pixel row
    Under.Move(1920, 1195, 900, 255);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Whole, &Cut, &Under})
      c->SetContainer(&Box);
  }
  ui::PictureBox Box{this, "Box"};
  ui::CommandButton Whole{this, "Whole"};
  ui::CommandButton Cut{this, "Cut"};
  ui::Label Under{this, "Under"};  // its caption's descent may reach past
};

TEST(UiLayoutCheck, AFramedControlMayNotLoseAPixelRowAtItsHoldersEdge) {
  ui::TestDriver driver;
  Edges form(driver);
  form.Show();
  std::vector<std::string> found;
  for (const ui::LayoutProblem& p : ui::CheckLayout(form)) found.push_back(p.text);
  EXPECT_EQ(found, (std::vector<std::string>{"Cut: lies outside Box"}));
}

}  // namespace
