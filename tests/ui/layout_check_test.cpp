// The window check: a control that draws a frame on its edges loses it to a
// single pixel cut off, a caption does not, and it stands clear of the
// edges it would run into; boxes that show a colour which is neither their
// picture's nor that of what lies under them, sunken borders that show no
// edge on white, empty filled shapes, pictures cut off by their box, short
// scrolling text boxes, the focus on a control that takes no keys, in small
// windows built one for each case; grid headings cut by their columns.
#include "ui/layout_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/constants.h"
#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "ui/lists.h"

#include "case_window.h"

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

// One on the inside edge is whole but runs into the box's border.
TEST(UiLayoutCheck, AFramedControlMayNotLoseAPixelRowAtItsHoldersEdge) {
  ui::TestDriver driver;
  Edges form(driver);
  form.Show();
  std::vector<std::string> found;
  for (const ui::LayoutProblem& p : ui::CheckLayout(form)) found.push_back(p.text);
  EXPECT_EQ(found, (std::vector<std::string>{"Whole: sits against the bottom edge of Box",
                                             "Cut: lies outside Box"}));
}

constexpr ui::Color kFace = 0x8000000F;  // a control's colour until given another

// A window 1920 x 1080 pixels wide with the controls a case adds.
struct Window : ui_test::CaseWindow {
  Window() : CaseWindow(1920, 1080) {}
  // A picture box in twips, borderless unless told.
  ui::PictureBox& Box(const std::string& name, ui::Control* in, int left, int top, int width,
                      int height, int border = 0) {
    ui::PictureBox& box = Add<ui::PictureBox>(name, in, left, top, width, height);
    box.SetBorderStyle(border);
    return box;
  }
  void Caption(ui::Control& in) {
    auto label = std::make_unique<ui::Label>(&form, "Caption");
    label->SetContainer(&in);
    label->SetCaption("Caption");
    label->Move(60, 60, 900, 255);
    parts.push_back(std::move(label));
  }
  std::vector<std::string> Findings() const {
    std::vector<std::string> out;
    for (const ui::LayoutProblem& p : ui::CheckLayout(form)) out.push_back(p.text);
    return out;
  }
};

// The window's fading picture: much taller than a header band.
ui::Picture Fade() {
  return ui::Picture::Blank(1024, 768);
}

// A logo drawn on `ground` to a box's size (pixels), against its right edge.
ui::Picture DrawnLogo(int width, int height, ui::Color ground) {
  auto drawing = std::make_shared<ui::DrawList>();
  ui::DrawCommand logo;
  logo.kind = ui::DrawCommand::Kind::Picture;
  logo.Image = ui::Picture::Blank(48, 48);
  logo.X1 = (width - 48) * 15;
  logo.Y1 = (height - 48) * 15 / 2;
  logo.Width = logo.Height = 48 * 15;
  drawing->Commands.push_back(logo);
  return ui::Picture::FromDrawing(drawing, width * 15, height * 15, ground);
}

struct Case {
  const char* what;
  std::function<void(Window&)> build;
  std::vector<std::string> findings;
};

TEST(UiLayoutCheck, BoxesShowNoColourOfTheirOwnBesideTheirPictureOrBackground) {
  const Case cases[] = {
      {"an empty grey box alone in a grey box on a banner",
       [](Window& w) {
         ui::PictureBox& band = w.Box("Band", nullptr, 0, 0, 12000, 900);
         band.SetPicture(Fade());
         ui::PictureBox& frame = w.Box("Frame", &band, 9600, 60, 1920, 780);
         w.Box("Logo", &frame, 0, 0, 1920, 780);
       },
       {"Logo: an empty picture box on a different background"}},
      {"the same boxes in the banner's white",
       [](Window& w) {
         ui::PictureBox& band = w.Box("Band", nullptr, 0, 0, 12000, 900);
         band.SetPicture(Fade());
         ui::PictureBox& frame = w.Box("Frame", &band, 9600, 60, 1920, 780);
         frame.SetBackColor(ui::kWhite);
         w.Box("Logo", &frame, 0, 0, 1920, 780).SetBackColor(ui::kWhite);
       },
       {}},
      {"a bordered grey frame around an empty box on a banner",
       [](Window& w) {
         ui::PictureBox& band = w.Box("Band", nullptr, 0, 0, 12000, 900, 1);
         band.SetPicture(Fade());
         ui::PictureBox& frame = w.Box("Frame", &band, 9600, 60, 1560, 600, 1);
         w.Box("Logo", &frame, 0, 0, 1500, 540, 1);
       },
       {"Logo: an empty picture box on a different background"}},
      {"a logo drawn on the face colour over a banner",
       [](Window& w) {
         w.Box("Band", nullptr, 0, 0, 12000, 900).SetPicture(Fade());
         w.Box("Logo", nullptr, 9600, 60, 1920, 780).SetPicture(DrawnLogo(128, 52, kFace));
       },
       {"Logo: its colour shows beside its picture on a different background"}},
      {"a logo drawn on the banner's white",
       [](Window& w) {
         w.Box("Band", nullptr, 0, 0, 12000, 900).SetPicture(Fade());
         ui::PictureBox& logo = w.Box("Logo", nullptr, 9600, 60, 1920, 780);
         logo.SetBackColor(ui::kWhite);
         logo.SetPicture(DrawnLogo(128, 52, ui::kWhite));
       },
       {}},
      {"a grey frame beside the logo it holds on a banner",
       [](Window& w) {
         ui::PictureBox& band = w.Box("Band", nullptr, 0, 0, 12000, 900);
         band.SetPicture(Fade());
         ui::PictureBox& frame = w.Box("Frame", &band, 9600, 60, 1455, 735);
         ui::PictureBox& logo = w.Box("Logo", &frame, 0, 0, 720, 720);
         logo.SetPicture(ui::Picture::Blank(48, 48));
       },
       {"Frame: its colour shows beside its picture on a different background"}},
      {"an empty black chart area on the window",
       [](Window& w) { w.Box("Chart", nullptr, 120, 1380, 11640, 4300, 1).SetBackColor(0); },
       {"Chart: an empty picture box on a different background"}},
      {"a small block of colour on the window",
       [](Window& w) { w.Box("Swatch", nullptr, 120, 1380, 300, 300, 1).SetBackColor(0xFF); },
       {}},
      {"a large white box on a banner",
       [](Window& w) {
         w.Box("Band", nullptr, 0, 0, 12000, 1035).SetPicture(Fade());
         w.Box("Panel", nullptr, 8400, 60, 3600, 900).SetBackColor(ui::kWhite);
       },
       {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

TEST(UiLayoutCheck, APictureMeantToBeSeenWholeIsNotCutOff) {
  const Case cases[] = {
      {"a logo taller than its box",
       [](Window& w) {
         w.Box("Logo", nullptr, 7680, 120, 1560, 600).SetPicture(ui::Picture::Blank(48, 48));
       },
       {"Logo: its picture is cut off by the box"}},
      {"a logo that fits its box",
       [](Window& w) {
         w.Box("Logo", nullptr, 7680, 120, 1560, 720).SetPicture(ui::Picture::Blank(48, 48));
       },
       {}},
      {"a box sized to its logo in a lower holder",
       [](Window& w) {
         ui::PictureBox& frame = w.Box("Frame", nullptr, 4920, 120, 1215, 615);
         frame.SetBackColor(ui::kWhite);
         ui::PictureBox& logo = w.Box("Logo", &frame, 0, 0, 100, 100);
         logo.SetAutoSize(true);
         logo.SetPicture(ui::Picture::Blank(48, 48));
       },
       {"Logo: its picture is cut off by the box"}},
      {"a logo drawn to a box moved half below its holder",
       [](Window& w) {
         ui::PictureBox& band = w.Box("Band", nullptr, 0, 0, 12000, 840);
         band.SetBackColor(ui::kWhite);
         w.Box("Logo", &band, 9600, 360, 1920, 780).SetPicture(DrawnLogo(128, 52, ui::kWhite));
       },
       {"Logo: its picture is cut off by the box"}},
      {"a fading picture behind a header band",
       [](Window& w) {
         ui::PictureBox& band = w.Box("Band", nullptr, 0, 0, 12000, 900);
         band.SetBackColor(ui::kWhite);
         band.SetPicture(Fade());
       },
       {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

TEST(UiLayoutCheck, ABackgroundPictureEndsWhereTheBoxGoesOnInItsOwnColour) {
  const Case cases[] = {
      {"a grey header band across a wide window",
       [](Window& w) { w.Box("Band", nullptr, 0, 0, 1920 * 15, 1000).SetPicture(Fade()); },
       {"Band: its colour shows past the end of its picture"}},
      {"a white header band across a wide window",
       [](Window& w) {
         ui::PictureBox& band = w.Box("Band", nullptr, 0, 0, 1920 * 15, 1000);
         band.SetBackColor(ui::kWhite);
         band.SetPicture(Fade());
       },
       {}},
      {"a grey header band no wider than its picture",
       [](Window& w) { w.Box("Band", nullptr, 0, 0, 1000 * 15, 1000).SetPicture(Fade()); },
       {}},
      {"a grey panel whose background ends inside it",
       [](Window& w) {
         ui::PictureBox& panel = w.Box("Panel", nullptr, 0, 0, 30000, 30000);
         panel.SetPicture(Fade());
         w.Caption(panel);
       },
       {"Panel: its colour shows past the end of its picture"}},
      {"a grey toolbar holding buttons, more than twice as wide as its fading picture",
       [](Window& w) {
         ui::PictureBox& bar = w.Box("Toolbar", nullptr, 0, 0, 1920 * 15, 600);
         bar.SetPicture(ui::Picture::Blank(800, 768));
         w.Caption(bar);
       },
       {"Toolbar: its colour shows past the end of its picture"}},
      {"a grey tab with a small mark beside its caption",
       [](Window& w) {
         ui::PictureBox& tab = w.Box("Tab", nullptr, 200, 3280, 1790, 375);
         tab.SetPicture(ui::Picture::Blank(16, 16));
         w.Caption(tab);
       },
       {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

TEST(UiLayoutCheck, AControlThatActsOnAClickShowsSomething) {
  auto clicked = [](auto& c) -> decltype(c) {
    c.Click = [] {};
    return c;
  };
  const Case cases[] = {
      {"an empty borderless box that selects a page",
       [&](Window& w) { clicked(w.Box("Selector", nullptr, 120, 240, 1080, 300)); },
       {"Selector: acts on a click but shows nothing"}},
      {"the same box answering a press only",
       [&](Window& w) {
         w.Box("Selector", nullptr, 120, 240, 1080, 300).MouseDown = [](int, int, float, float) {};
       },
       {"Selector: acts on a click but shows nothing"}},
      {"the same box with a border, a colour of its own or a caption on it",
       [&](Window& w) {
         clicked(w.Box("Framed", nullptr, 120, 240, 1080, 300, 1));
         clicked(w.Box("Coloured", nullptr, 1320, 240, 1080, 300)).SetBackColor(0xFF);
         w.Caption(clicked(w.Box("Captioned", nullptr, 2520, 240, 1080, 300)));
       },
       {}},
      {"an empty box that nothing acts on",
       [](Window& w) { w.Box("Spacer", nullptr, 120, 240, 1080, 300); },
       {}},
      {"a value label and an item image with nothing to show yet",
       [&](Window& w) {
         clicked(w.Add<ui::Label>("Link", nullptr, 120, 240, 1080, 255));
         clicked(w.Add<ui::Image>("Icon", nullptr, 1320, 240, 480, 480));
       },
       {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

// A window wider than an 800 by 600 screen, at its top left corner: its
// commands must lie wholly on the screen, or in a pane that scrolls them
// there; a picture that is no button and a plain control may lie anywhere.
TEST(UiLayoutCheck, CommandsLieWhollyOnTheScreen) {
  Window w;
  w.driver.SetScreenSize(800 * 15, 600 * 15);
  w.form.Move(0, 0, 1000 * 15, 500 * 15);
  auto button = [&](const std::string& name, ui::Control* in, int left, int top) {
    auto b = std::make_unique<ui::CommandButton>(&w.form, name);
    if (in) b->SetContainer(in);
    b->SetCaption(name);
    b->Move(left, top, 1200, 450);
    w.parts.push_back(std::move(b));
  };
  button("Save", nullptr, 120, 6600);
  button("Exit", nullptr, 13800, 6600);  // past the screen's right edge
  ui::PictureBox& mark = w.Box("Mark", nullptr, 12900, 300, 300, 300);
  mark.SetPicture(ui::Picture::Blank(20, 20));
  mark.Click = [] {};
  ui::PictureBox& logo = w.Box("Logo", nullptr, 11700, 1500, 3000, 1500);
  logo.SetPicture(ui::Picture::Blank(200, 100));
  logo.Click = [] {};
  ui::PictureBox& panel = w.Box("Panel", nullptr, 1500, 1500, 3000, 1500);
  button("Cut", &panel, 2400, 600);  // past the panel's right edge
  ui::PictureBox& pane = w.Box("Pane", nullptr, 6000, 1500, 3000, 1500);
  ui::PictureBox& content = w.Box("Content", &pane, 0, 0, 3000, 6000);
  button("Deep", &content, 150, 4500);  // scrolled into view with the content
  w.form.Show();

  std::vector<std::string> found;
  for (const ui::LayoutProblem& p : ui::CheckCommandsOnScreen(w.form, {"Content"}))
    found.push_back(p.text);
  EXPECT_EQ(found, (std::vector<std::string>{"Exit: lies outside the screen",
                                             "Mark: lies outside the screen",
                                             "Cut: is cut off on the screen"}));
  found.clear();
  for (const ui::LayoutProblem& p : ui::CheckCommandsOnScreen(w.form))
    if (p.control == "Deep") found.push_back(p.text);
  EXPECT_EQ(found, (std::vector<std::string>{"Deep: is cut off on the screen"}));
}

// A grid's headings show whole in their columns, in the driver's measure of
// their font: one cut by its column is found, one merged across columns
// has their width together, one the grid wraps has its row's lines, and a
// column as wide as HeadingWidth says holds its heading. A label that
// keeps to one line shortens its caption rather than wrap it.
TEST(UiLayoutCheck, GridHeadingsAndOneLineLabelsShowWhole) {
  Window w;
  const ui::Driver& d = w.driver;
  const auto grid = [&](const std::string& name, int top) -> ui::FlexGrid& {
    ui::FlexGrid& g = w.Add<ui::FlexGrid>(name, nullptr, 120, top, 15000, 1500);
    g.SetCols(5);
    g.SetRows(2);
    g.SetFixedCols(0);
    return g;
  };
  ui::FlexGrid& g = grid("Results", 120);
  const std::vector<std::string> headings = {"Item", "Occurrences", "Downtime (Min)", "Total",
                                             "Total"};
  for (long c = 0; c < 5; ++c) g.SetTextMatrix(0, c, headings[static_cast<size_t>(c)]);
  const auto text = [&](const std::string& t) {
    return static_cast<long>(d.TextWidth(g.GetFont(), t));
  };
  g.SetColWidth(0, 3000);
  g.SetColWidth(1, text("Occurrences") - 30);  // cut
  g.SetColWidth(2, g.HeadingWidth(2));         // as wide as it needs
  g.SetMergeCells(ui::flexMergeFree);          // "Total" over two columns
  g.SetMergeRow(0, true);
  g.SetColWidth(3, text("Total") * 3 / 4);
  g.SetColWidth(4, text("Total") * 3 / 4);
  ui::FlexGrid& wrapped = grid("Wrapped", 2000);
  wrapped.SetWordWrap(true);
  wrapped.SetTextMatrix(0, 0, "Downtime (Min)");
  wrapped.SetColWidth(0, text("Downtime (Min)") * 2 / 3);
  wrapped.SetRowHeight(0, static_cast<long>(3 * d.TextHeight(wrapped.GetFont())));
  ui::Label& value = w.Add<ui::Label>("Value", nullptr, 120, 4000, 600, 255);
  value.SetCaption("ROTARY SCREW AIR COMPRESSOR 01 - BRISK AIR SYSTEMS");
  value.SetBackStyle(0);
  value.SetOneLine(true);
  EXPECT_EQ(
      w.Findings(),
      (std::vector<std::string>{"Results: its heading \"Occurrences\" is wider than its column"}));
  value.SetOneLine(false);
  EXPECT_EQ(w.Findings().size(), 2u);
}

// A results grid shows at least five rows at a time, and its headings
// without scrolling across where its window is wide enough for them.
TEST(UiLayoutCheck, AResultsGridShowsFiveRowsAndEveryHeadingWhereThereIsRoom) {
  // A grid of five headed columns 1,000 twips wide, `rows` rows high (its
  // heading and borders besides) with `filled` rows of data, in `in`.
  const auto grid = [](Window& w, long rows, long filled, ui::Control* in = nullptr,
                       int width = 5400) -> ui::FlexGrid& {
    ui::FlexGrid& g = w.Add<ui::FlexGrid>("Results", in, 120, 120, width, 0);
    g.SetCols(5);
    g.SetFixedCols(0);
    g.SetRows(1 + filled);
    const char* headings[] = {"Item", "Occurrences", "Downtime (Min)", "MTBF (WK)", "Next"};
    for (long c = 0; c < 5; ++c) {
      g.SetTextMatrix(0, c, headings[c]);
      g.SetColWidth(c, std::max(1000L, g.HeadingWidth(c)));
    }
    g.SetHeight(static_cast<int>(ui::FlexGrid::kBorderTwips + (rows + 1) * g.RowHeight(0)));
    return g;
  };
  const Case cases[] = {
      {"room for four rows",
       [&](Window& w) { grid(w, 4, 0); },
       {"Results: shows only 4 row(s) at a time"}},
      {"room for four rows, of which three are filled", [&](Window& w) { grid(w, 4, 3); }, {}},
      {"room for four rows, twenty filled",
       [&](Window& w) { grid(w, 4, 20); },
       {"Results: shows only 4 row(s) at a time"}},
      {"room for five rows", [&](Window& w) { grid(w, 5, 20); }, {}},
      {"no rows to scroll",
       [&](Window& w) { grid(w, 2, 20).SetScrollBars(ui::flexScrollBarNone); },
       {}},
      {"narrower than its columns",
       [&](Window& w) { grid(w, 8, 0, nullptr, 3000); },
       {"Results: its columns from \"Downtime (Min)\" on need scrolling across though its window "
        "has room for them"}},
      {"narrower than its columns, in a panel too narrow for them",
       [&](Window& w) { grid(w, 8, 0, &w.Box("Panel", nullptr, 0, 0, 3240, 4000), 3000); },
       {}},
      {"narrower than its columns, and scrolling only down",
       [&](Window& w) { grid(w, 8, 0, nullptr, 3000).SetScrollBars(ui::flexScrollBarVertical); },
       {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

TEST(UiLayoutCheck, TheFocusLiesWhereKeysDoSomething) {
  // A panel holding a box; the window is shown, so that it has a focus.
  auto panel = [](Window& w) -> ui::PictureBox& {
    ui::PictureBox& back = w.Box("Back", nullptr, 0, 0, 6000, 3000);
    w.Add<ui::TextBox>("Text1", &back, 120, 240, 2400, 315);
    return back;
  };
  auto show = [](Window& w) { w.form.Show(); };
  const Case cases[] = {
      {"the form's code put the focus on the panel",
       [&](Window& w) {
         ui::PictureBox& back = panel(w);
         show(w);
         back.SetFocus();
       },
       {"Back: has the focus but takes no keys"}},
      {"the window opened on the box",
       [&](Window& w) {
         panel(w);
         show(w);
       },
       {}},
      {"the panel listens for keys",
       [&](Window& w) {
         ui::PictureBox& back = panel(w);
         back.KeyDown = [](int&, int) {};
         show(w);
         back.SetFocus();
       },
       {}},
      {"the box is out of reach",
       [&](Window& w) {
         ui::PictureBox& back = panel(w);
         w.form.FindControl("Text1")->SetEnabled(false);
         show(w);
         back.SetFocus();
       },
       {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

// A window 1,920 by 1,080 pixels: 28,800 by 16,200 twips, all of it inside.
constexpr int kRight = 1920 * 15, kBottom = 1080 * 15;

// A control that draws its border stands clear of the window's edge and of
// a bordered holder's, where its border would run into theirs and read as
// cut off; one that runs past it loses that border, a background too when
// it draws one. A bar along a whole edge is docked there, a scroll bar on
// its pane's edge by design.
TEST(UiLayoutCheck, BorderedControlsStandClearOfTheEdgesOfTheirHolders) {
  const Case cases[] = {
      {"a list on the window's right edge",
       [](Window& w) { w.Add<ui::ListBox>("List", nullptr, kRight - 4800, 1200, 4800, 3000); },
       {"List: sits against the right edge of the window"}},
      {"the list a margin from it",
       [](Window& w) { w.Add<ui::ListBox>("List", nullptr, kRight - 4920, 1200, 4800, 3000); },
       {}},
      {"a button on the window's bottom edge",
       [](Window& w) {
         w.Add<ui::CommandButton>("Go", nullptr, 1200, kBottom - 375, 1200, 375).SetCaption("Go");
       },
       {"Go: sits against the bottom edge of the window"}},
      {"a bordered status bar along the whole bottom",
       [](Window& w) { w.Box("Bar", nullptr, 0, kBottom - 360, kRight, 360, 1); },
       {}},
      {"a frame running past the window's right edge",
       [](Window& w) { w.Add<ui::Frame>("Group", nullptr, kRight - 4800, 1200, 4900, 2000); },
       {"Group: lies outside the window"}},
      {"a borderless panel running past it",
       [](Window& w) { w.Box("Panel", nullptr, kRight - 4800, 1200, 4900, 2000); },
       {}},
      {"a check box on the bottom border of its box",
       [](Window& w) {
         ui::PictureBox& box = w.Box("Box", nullptr, 1200, 1200, 3000, 870, 1);
         w.Add<ui::CheckBox>("Check", &box, 120, 570, 2000, 255).SetCaption("Closed");
       },
       {"Check: sits against the bottom edge of Box"}},
      {"the check box clear of it",
       [](Window& w) {
         ui::PictureBox& box = w.Box("Box", nullptr, 1200, 1200, 3000, 930, 1);
         w.Add<ui::CheckBox>("Check", &box, 120, 570, 2000, 255).SetCaption("Closed");
       },
       {}},
      {"a scroll bar on its pane's right edge",
       [](Window& w) {
         ui::PictureBox& pane = w.Box("Pane", nullptr, 1200, 1200, 6000, 3000, 1);
         w.Add<ui::VScrollBar>("Scroll", &pane, 6000 - 60 - 255, 0, 255, 2940);
       },
       {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

// What a box shows says what it is: a sunken border in the face colour on
// white lights its right and bottom edges in the colours beside them, so
// that it shows none there; a filled shape apart from everything is an
// empty box; a scrolling text box of several lines shows three at least.
TEST(UiLayoutCheck, BoxesShowTheirEdgesAndWhatTheyAreFor) {
  const auto grey = [](Window& w, ui::Color panel, int appearance) {
    ui::PictureBox& menu = w.Box("Menu", nullptr, 1200, 1200, 9000, 6000, 1);
    menu.SetBackColor(panel);
    ui::PictureBox& options = w.Box("Options", &menu, 600, 600, 3500, 930, 1);
    options.SetAppearance(appearance);
    w.Add<ui::CheckBox>("Closed", &options, 120, 300, 2000, 255).SetCaption("Closed");
  };
  const auto shape = [](Window& w, int left, int width) -> ui::Shape& {
    ui::Shape& s = w.Add<ui::Shape>("State", nullptr, left, 1200, width, 315);
    s.SetFillStyle(ui::vbFSSolid);
    return s;
  };
  const auto notes = [](Window& w, int height) {
    ui::TextBox& t = w.Add<ui::TextBox>("Notes", nullptr, 1200, 3000, 9000, height);
    t.SetMultiLine(true);
    t.SetScrollBars(ui::vbVertical);
  };
  const Case cases[] = {
      {"a grey sunken box on a white menu",
       [&](Window& w) { grey(w, ui::kWhite, 1); },
       {"Options: its sunken border shows no right or bottom edge"}},
      {"the box with a plain border", [&](Window& w) { grey(w, ui::kWhite, 0); }, {}},
      {"the sunken box on a grey panel", [&](Window& w) { grey(w, kFace, 1); }, {}},
      {"a filled box beside a number box",
       [&](Window& w) {
         w.Add<ui::TextBox>("Number", nullptr, 1740, 1200, 1200, 315);
         shape(w, 3000, 315);
       },
       {"State: an empty box: it holds, frames or touches nothing"}},
      {"bars closing the number box's ends",
       [&](Window& w) {
         w.Add<ui::TextBox>("Number", nullptr, 1740, 1200, 1200, 315);
         shape(w, 1680, 60);
         shape(w, 2940, 60);
       },
       {}},
      {"a mark on a scale's picture",
       [&](Window& w) {
         ui::PictureBox& scale = w.Box("Scale", nullptr, 1200, 1200, 6000, 900);
         scale.SetPicture(ui::Picture::Blank(400, 60));
         shape(w, 300, 300).SetContainer(&scale);
       },
       {}},
      {"notes two lines high",
       [&](Window& w) { notes(w, 600); },
       {"Notes: shows only 2 line(s) at a time"}},
      {"notes three lines high", [&](Window& w) { notes(w, 900); }, {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

// A label that wraps its caption breaks the line as soon as it is wider
// than the pixels the label has, by any fraction of one: the second line
// then needs room too.
TEST(UiLayoutCheck, ACaptionWrapsWhereTheScreenBreaksIt) {
  // "Activity Log": 12 letters, 990 twips (66 pixels).
  const auto label = [](Window& w, int width) {
    w.Add<ui::Label>("Tab", nullptr, 1200, 1200, width, 255).SetCaption("Activity Log");
  };
  const Case cases[] = {
      {"a pixel narrower than its caption",
       [&](Window& w) { label(w, 975); },
       {"Tab: its caption needs 2 line(s) and the label has room for 1"}},
      {"as wide as its caption", [&](Window& w) { label(w, 990); }, {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

// Neighbours that do not lie over each other stand clear of each other: a
// caption's letters (not the blanks around them, nor its label's box) more
// than two pixels from what is beside them (a check picture's own pixels,
// not its box), a bordered control not against another's border unless
// the two line up along the whole edge (a date box and its calendar
// button) or one is a bar docked along the window's side; a box's line
// runs around captions, not through their letters.
TEST(UiLayoutCheck, NeighboursStandClearOfEachOther) {
  // A caption on what holds it.
  const auto caption = [](Window& w, const char* name, int left, int width, const char* text) {
    ui::Label& l = w.Add<ui::Label>(name, nullptr, left, 1200, width, 255);
    l.SetCaption(text);
    l.SetBackStyle(ui::vbTransparent);
  };
  // "Now" ends 247.5 twips after its label's left edge.
  const auto now = [&](Window& w, int pictureLeft) {
    caption(w, "Now", 1200, 900, "Now");
    w.Box("Check", nullptr, pictureLeft, 1200, 600, 240).SetPicture(ui::Picture::Blank(15, 15));
  };
  const auto list = [](Window& w) -> ui::ListBox& {
    return w.Add<ui::ListBox>("List", nullptr, 1200, 1200, 4000, 1800);
  };
  const auto button = [](Window& w, int left, int top, int width) {
    w.Add<ui::CommandButton>("Go", nullptr, left, top, width, 315).SetCaption("...");
  };
  // A box around a caption ending at 3,200 twips, and " DUE ON: " from
  // `dueLeft` (its letters 82.5 twips further on).
  const auto datesInABox = [&](Window& w, int dueLeft) {
    w.Add<ui::Shape>("Frame", nullptr, 1200, 1140, 2000, 360);
    caption(w, "Sched", 1280, 1000, "SCHEDULE:");
    caption(w, "Due", dueLeft, 900, " DUE ON: ");
  };
  const Case cases[] = {
      {"a caption a pixel from the next check picture",
       [&](Window& w) { now(w, 1465); },
       {"Now: its caption runs up against Check"}},
      {"three pixels from it", [&](Window& w) { now(w, 1495); }, {}},
      {"a caption ending in blanks, a value after them",
       [&](Window& w) {
         caption(w, "Due", 1200, 600, "Due: ");
         caption(w, "Date", 1605, 900, "10/02");
       },
       {}},
      {"a button against the side of a list",
       [&](Window& w) {
         list(w);
         button(w, 5200, 1200, 900);
       },
       {"Go: sits against the border of List"}},
      {"the button a margin from it",
       [&](Window& w) {
         list(w);
         button(w, 5280, 1200, 900);
       },
       {}},
      {"a date box and its calendar button",
       [&](Window& w) {
         w.Add<ui::TextBox>("Date", nullptr, 1200, 1200, 1400, 315);
         button(w, 2600, 1200, 400);
       },
       {}},
      {"a list on a bordered box shorter than it",
       [&](Window& w) {
         list(w);
         w.Box("Totals", nullptr, 1200, 3000, 2000, 360, 1);
       },
       {"Totals: sits against the border of List"}},
      {"a caption framed by a box, another after it", [&](Window& w) { datesInABox(w, 3300); }, {}},
      {"the box's line drawn through the second caption",
       [&](Window& w) { datesInABox(w, 3000); },
       {"Due: its caption is crossed by the line of Frame"}},
      {"the box's line over the blank the second caption starts with",
       [&](Window& w) { datesInABox(w, 3140); },
       {}},
      {"a list on a status bar docked along the window's bottom",
       [&](Window& w) {
         w.Add<ui::ListBox>("List", nullptr, 1200, kBottom - 2160, 4000, 1800);
         w.Box("Status", nullptr, 0, kBottom - 360, kRight, 360, 1);
       },
       {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

// A button hidden now only with the panel that holds it shows as it is
// once the panel shows: with a caption or a picture.
TEST(UiLayoutCheck, AButtonOfAHiddenPanelShowsSomethingWhenItDoes) {
  const auto panel = [](Window& w, int style, const char* tip) -> ui::CommandButton& {
    ui::PictureBox& outer = w.Box("Outer", nullptr, 1200, 1200, 6000, 3000);
    ui::PictureBox& inner = w.Box("Averages", &outer, 120, 120, 4500, 2700, 1);
    outer.SetVisible(false);
    ui::CommandButton& b = w.Add<ui::CommandButton>("Copy", &inner, 3480, 2220, 400, 360);
    b.SetStyle(style);
    if (style == 1) b.SetPicture(ui::Picture::Blank(22, 22));
    b.SetToolTipText(tip);
    return b;
  };
  const Case cases[] = {
      {"blank but for its tooltip",
       [&](Window& w) { panel(w, 0, "Copy metrics to your clipboard."); },
       {"Copy: a button with neither caption nor picture, where Outer shows it"}},
      {"with its picture", [&](Window& w) { panel(w, 1, "Copy metrics to your clipboard."); }, {}},
      {"with its picture but no tooltip",
       [&](Window& w) { panel(w, 1, ""); },
       {"Copy: a picture button without a tooltip, where Outer shows it"}},
      {"hidden itself", [&](Window& w) { panel(w, 0, "").SetVisible(false); }, {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

// A bar of colour (a label filled with a colour of its own) shows a caption
// of one line in its middle; where the driver draws it at its top, as this
// one does, a bar taller than its line by more than a few pixels is off.
TEST(UiLayoutCheck, ABarOfColourShowsItsCaptionInItsMiddle) {
  // A line of 198 twips.
  const auto bar = [](Window& w, int height, ui::Color colour) -> ui::Label& {
    ui::Label& l = w.Add<ui::Label>("Bar", nullptr, 1200, 1200, 900, height);
    l.SetCaption(" 0% ");
    l.SetBackColor(colour);
    return l;
  };
  const ui::Color blue = ui::RGB(0, 0, 192);
  const Case cases[] = {
      {"a bar of 25 pixels",
       [&](Window& w) { bar(w, 375, blue); },
       {"Bar: its caption stands at the top of its bar, not in its middle"}},
      {"a bar of 15 pixels", [&](Window& w) { bar(w, 225, blue); }, {}},
      {"a label on the window's colour", [&](Window& w) { bar(w, 375, kFace); }, {}},
      {"a label without a colour of its own",
       [&](Window& w) { bar(w, 375, blue).SetBackStyle(ui::vbTransparent); },
       {}},
  };
  for (const Case& c : cases) {
    Window w;
    c.build(w);
    EXPECT_EQ(w.Findings(), c.findings) << c.what;
  }
}

}  // namespace
