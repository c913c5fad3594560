// The Item Analyzer's design, its choices and the order of its compile.
#include "charts/frmChartPerform.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {
// Lays out the analyzer window, connects its events and decides in which order its parts are
// compiled. Choosing an item type fills the item list; choosing an item, or another kind of order
// while an item is chosen, compiles everything. A running compile can be overtaken by a newer
// choice or by the window's closing, so each full compile takes a number from compile_ and checks
// it before it writes on. ShowItemAnalyzer opens the window from elsewhere and uses Preset to make
// the same choices the user would.
constexpr core::Failure kListFail{"PV400", "Retrieval Failure",
                                  "Could not retrieve data from database."};
}

// The handlers are connected after the whole layout, so setting up the controls runs none of them.
// Form_Load does its settings later, with the handlers in place.
frmChartPerform::frmChartPerform(core::Program& p) : Form(p.Driver(), "frmChartPerform"), p_(p) {
  using ui::Design;
  SetCaption("Item Analyzer");
  SetSavesNothing(true);  // its boxes choose what it shows
  SetShowInTaskbar(false);
  SetStartUpPosition(ui::vbStartUpScreen);
  Move(0, 0, 13920, 9900);
  // clang-format off
  // White goes on past the banner's fading picture on a wide screen.
  Design(Picture1).Border(0).Back(ui::kWhite).At(0, 0, 13920, 900);
  Design(Picture3).Border(0).At(11760, 60, 1920, 780);
  Design(Label1).Caption("Item Type:").At(120, 1000, 1000, 255);
  Design(Combo1).Style(2).At(1140, 960, 1380, 315);
  Design(Label2).Caption("Item:").At(2640, 1000, 480, 255);
  // The item list takes the room the kind switches' captions leave, so
  // that an item and its description show whole.
  Design(Combo2).Style(2).At(3120, 960, 4140, 315);
  Design(Frame1).At(7380, 900, 6360, 420);
  Design(Option5).In(Frame1).Caption("Work Orders Only").At(120, 120, 1560, 255);
  Design(Option6).In(Frame1).Caption("Project Requests Only").At(1740, 120, 1860, 255);
  Design(Option7).In(Frame1).Caption("Work Orders  && Project Requests").At(3660, 120, 2580, 255);
  // The notice of a compile stands in the free row above the charts.
  Design(Label8).Caption("Compiling data... please wait.").Bold().Hidden().At(8040, 2030, 3600, 255);
  Design(Picture12).Border(0).Hidden().At(7680, 1985, 300, 300);
  // clang-format on
  const char* captions[] = {"Closed WO's", "Skipped WO's", "Open WO's",
                            "Timespan?",   "Tasks",        "Operational?"};
  // Paired with the captions by position, not by label number: Label14 shows the closed orders,
  // Label20 the skipped ones. Both arrays must change together.
  ui::Label* values[] = {&Label14, &Label20, &Label13, &Label12, &Label18, &Label17};
  for (int i = 0; i < 6; ++i) {
    Design(Caption[static_cast<size_t>(i)])
        .Caption(captions[i])
        .Clear()
        .At(120 + i * 1250, 1440, 1200, 255);
    Design(*values[i]).Bold().Clear().At(120 + i * 1250, 1700, 1200, 255);
  }
  // Frames the sixth column, which starts at 120 + 5 * 1250 = 6370: the shape begins 40 to its
  // left and ends 40 to its right.
  Design(Shape7).At(120 + 5 * 1250 - 40, 1400, 1280, 600);
  Shape7.SetFillStyle(ui::vbFSSolid);
  Shape7.SetFillColor(ui::RGB(255, 255, 255));
  // The shape is the background of "Operational?" and its value.
  Shape7.ZOrder(1);
  Design(Label30).Caption("Closure Summaries:").Bold().At(7680, 1440, 1800, 255);
  const char* shares[] = {"Met Schedule:", "Met + OT Var %:", "Late %:"};
  ui::Label* shareValues[] = {&Label24, &Label25, &Label26};
  for (int i = 0; i < 3; ++i) {
    Design(ShareCaption[static_cast<size_t>(i)])
        .Caption(shares[i])
        .At(9600 + i * 1400, 1440, 1300, 255);
    Design(*shareValues[i]).Bold().At(9600 + i * 1400, 1700, 1300, 255);
  }
  // clang-format off
  Design(Label7).Bold().At(120, 2010, 7400, 255);
  Design(MF2).At(120, 2280, 7440, 2800);
  Design(picClose).Hidden().At(0, 0, 240, 240);
  Design(picSkip).Hidden().At(0, 0, 240, 240);
  Design(picWR).Hidden().At(0, 0, 240, 240);
  Design(Label9).Caption("Routines").Bold().At(120, 5160, 2000, 255);
  Design(Check1).Caption("Show Metrics").At(5800, 5140, 1700, 255);
  Design(MF1).At(120, 5420, 7440, 1800);
  Design(Frame2).At(120, 7280, 7440, 420);
  Design(Option1).In(Frame2).Caption("Workload").At(120, 120, 1400, 255);
  Design(Option2).In(Frame2).Caption("Failure Mode").At(1700, 120, 1600, 255);
  Design(Option3).In(Frame2).Caption("Root Cause").At(3400, 120, 1600, 255);
  Design(Option4).In(Frame2).Caption("Closures").At(5100, 120, 1600, 255);
  Design(MF3).At(120, 7740, 7440, 1500);
  Design(Command1).Caption("Close Chart").Hidden().At(12480, 1000, 1200, 360);
  Design(Command2).Caption("Close").At(12480, 9000, 1200, 360);
  // clang-format on
  for (ui::PictureBox* b : {&picClose, &picSkip, &picWR}) b->SetAutoRedraw(true);
  core::StorePicture(p, picClose, core::kPicCheckYes);
  core::StorePicture(p, picSkip, core::kPicCheckNo);
  core::StorePicture(p, picWR, core::kPicReqUserWO);

  // The small histogram layout.
  Design(picLg).Border(0).At(7680, 2280, 6015, 2775);
  // The offset of -120 puts the first chart, at 120 inside this box, on the left edge of picLg;
  // the top of 480 clears the headings, which are 440 high.
  Design(picLgIn).In(picLg).Border(0).At(-120, 480, 6015, 2175);
  const int lefts[] = {120, 2040, 3960};
  ui::Chart* charts[] = {&cht1, &cht2, &CHT3};
  for (int i = 0; i < 3; ++i)
    Design(*charts[i]).In(picLgIn).At(lefts[i], 0, kSmallChartWidth, kSmallChartHeight);
  Design(Picture2).In(picLg).Border(0).At(120, 0, 1900, 440);
  Design(Picture7).In(Picture2).Border(0).At(0, 0, 1900, 440);
  Design(Label4).In(Picture7).Caption("Downtime Histogram").At(60, 120, 1800, 255);
  Design(Picture4).In(picLg).Border(0).At(2040, 0, 1900, 440);
  Design(Picture8).In(Picture4).Border(0).At(0, 0, 1900, 440);
  Design(Label27).In(Picture8).Caption("Time Worked Histogram").At(60, 120, 1800, 255);
  Design(Picture5).In(picLg).Border(0).At(3960, 0, 1900, 440);
  Design(Picture10).In(Picture5).Border(0).At(0, 0, 1900, 440);
  Design(Label6).In(Picture10).Caption("Work Order Count Histogram").At(60, 0, 1800, 440);

  Load = [this] { Form_Load(); };
  // Leaves the cancel argument alone, so the window does close; closing_ tells a compile still
  // under way.
  Unload = [this](bool&) { closing_ = true; };
  Combo1.Click = [this] { Combo1_Click(); };
  Combo2.Click = [this] { Combo2_Click(); };
  for (ui::OptionButton* o : {&Option5, &Option6, &Option7})
    o->Click = [this, o] {
      // Acts only for the button that is now on, so a Click from a button going off starts no
      // second compile.
      if (o->Value()) Kind_Click();
    };
  for (ui::OptionButton* o : {&Option1, &Option2, &Option3, &Option4})
    o->Click = [this, o] {
      if (o->Value()) Breakdown_Click();
    };
  Check1.Click = [this] { Check1_Click(); };
  // Makes a handler with its own copy of the chart number. A heading consists of two nested boxes
  // and a label, and all three get the handler, so that a click anywhere on it enlarges the chart.
  const auto enlarge = [this](int chart) { return [this, chart] { Enlarge(chart); }; };
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Picture2, &Picture7, &Label4})
    c->Click = enlarge(1);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Picture4, &Picture8, &Label27})
    c->Click = enlarge(2);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Picture5, &Picture10, &Label6})
    c->Click = enlarge(3);
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// CompileAll holds its own share of this flag, so it can still read it after the window is gone.
frmChartPerform::~frmChartPerform() {
  *alive_ = false;
}

// Reads the present choice from the controls. With neither Option6 nor Option7 on, the kind is
// work orders.
charts::ItemRef frmChartPerform::Item() const {
  charts::ItemRef item;
  item.type = vb::Trim(Combo1.Text());
  item.key = charts::ItemKey(Combo2.Text());
  item.kind = Option6.Value()   ? charts::ItemKind::kProjectRequests
              : Option7.Value() ? charts::ItemKind::kBoth
                                : charts::ItemKind::kWorkOrders;
  return item;
}

void frmChartPerform::Form_Load() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] { Picture1.SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture3); });
  for (ui::Chart* c : {&cht1, &cht2, &CHT3}) core::Guard(p, [&] { c->SetRowCount(0); });
  core::Guard(p, [&] {
    Option6.SetVisible(s.ProjReqOn);
    Option7.SetVisible(s.ProjReqOn);
  });
  // Setting the options here compiles nothing: no item is chosen yet.
  core::Guard(p, [&] {
    if (p.Get<core::QueueState>().ShowWOs) {
      Option5.SetValue(true);
    } else {
      Option6.SetValue(true);
    }
  });
  core::Guard(p, [&] { Option1.SetValue(true); });
  core::Guard(p, [&] {
    for (const char* t : {"CONTACT", "EQUIPMENT", "INVENTORY"}) Combo1.AddItem(t);
    // Index 1 is EQUIPMENT. Selecting it runs Combo1_Click, which fills the item list.
    Combo1.SetListIndex(1);
  });
  // First state of the window, with no item chosen. The routines get the current number rather
  // than a new one, as there is no earlier compile to overtake.
  CompileSnapshot();
  CompileBreakdown();
  CompileRoutines(compile_);
}

// The list is emptied before the read, so that after a failed read it does not offer items of the
// former type. Entries are added only once the read has succeeded, so a retry cannot list an item
// twice.
void frmChartPerform::Combo1_Click() {
  core::Guard(p_, [&] { Combo2.Clear(); });
  std::vector<std::string> entries;
  if (!core::Retry(p_, kListFail, [&] { entries = charts::ReadItemList(p_, Combo1.Text()); }))
    return;
  core::Guard(p_, [&] {
    for (const std::string& e : entries) Combo2.AddItem(e);
  });
}

void frmChartPerform::Combo2_Click() {
  if (vb::Trim(Combo2.Text()).empty()) return;
  CompileAll();
}

void frmChartPerform::Kind_Click() {
  // Without an item there is nothing to compile; this also keeps the settings in Form_Load from
  // starting one.
  if (vb::Trim(Combo2.Text()).empty()) return;
  CompileAll();
}

void frmChartPerform::Breakdown_Click() {
  // Takes no new number, so a full compile under way stays valid.
  CompileBreakdown();
}

void frmChartPerform::Check1_Click() {
  CompileRoutines(++compile_);
}

void frmChartPerform::Wait(bool on) {
  core::Guard(p_, [&] { Label8.SetVisible(on); });
  core::Guard(p_, [&] { Picture12.SetVisible(on); });
  core::Guard(p_, [&] { SetMousePointer(on ? ui::vbHourglass : ui::vbDefault); });
  // Paints the notice now, because the compile that follows keeps the window busy.
  if (on) core::Guard(p_, [&] { Refresh(); });
}

// Compiles all parts for the chosen item. The routines come first because newer choices can arrive
// while they run; the other parts are written only if this compile is still the latest.
void frmChartPerform::CompileAll() {
  const long compile = ++compile_;
  // A local copy that outlives the window. The test below reads it before calling Stale, which
  // would otherwise touch members of a destroyed window.
  const std::shared_ptr<bool> alive = alive_;
  Wait(true);
  CompileRoutines(compile);
  // A newer choice or the closing took over while the forecasts ran: that
  // compile (or nothing) writes the rest.
  if (!*alive || Stale(compile)) return;
  CompileSnapshot();
  CompileHistograms();
  CompileSummary();
  CompileBreakdown();
  // Reached only by a compile that was not overtaken, so an older one does not take away the
  // notice of a newer one.
  Wait(false);
}

// Chooses type and item as a user would, ignoring case. The type must come first, since selecting
// it fills the list that is then searched. Selecting the item runs Combo2_Click and so the full
// compile. A blank item changes nothing.
void frmChartPerform::Preset(const std::string& itemType, const std::string& item) {
  core::Program& p = p_;
  if (vb::Trim(item).empty()) return;
  core::Guard(p, [&] {
    for (int i = 0; i < Combo1.ListCount(); ++i)
      if (vb::UCase(Combo1.List(i)) == vb::UCase(vb::Trim(itemType))) Combo1.SetListIndex(i);
  });
  for (int i = 0; i < Combo2.ListCount(); ++i) {
    if (vb::UCase(Combo2.List(i)) == vb::UCase(item)) {
      core::Guard(p, [&] { Combo2.SetListIndex(i); });
      return;
    }
  }
  // This text and "MULTIPLE ITEM TASK" below name no single item, so they end without a message.
  if (item == "--- : ---") return;
  std::string shown = item;
  const size_t colon = shown.find(':');
  // Only the part before the colon goes into the message: "P1 : PUMP" is reported as "P1". A text
  // without a colon is shown whole.
  if (colon != std::string::npos) shown = shown.substr(0, colon);
  shown = vb::Trim(shown);
  if (shown == "MULTIPLE ITEM TASK") return;
  core::Guard(p, [&] {
    p.Driver().MsgBox("The passed item (" + shown + ") does not exist in the ITEM listing.",
                      ui::vbOKOnly | ui::vbInformation, "Missing Item");
  });
}

namespace charts {

// Opens the analyzer on a given item. Modal, the preset has to come first, because Show returns
// only after the window is closed.
void ShowItemAnalyzer(core::Program& p, const std::string& itemType, const std::string& item,
                      bool modal) {
  frmChartPerform& f = p.Form<frmChartPerform>();
  if (modal) {
    // The preset compiles before the modal window takes over.
    f.Preset(itemType, item);
    // The user may have closed the window during the compile. The comparison uses only the address
    // of f, so f is not touched unless it is still the loaded window.
    if (p.IfLoaded<frmChartPerform>() == &f) core::Guard(p, [&] { f.Show(ui::vbModal); });
    return;
  }
  // Beside the main window the analyzer shows first, so that the user can
  // choose again while its compile runs.
  core::Guard(p, [&] { f.Show(ui::vbModeless, p.IfLoaded<frmMain>()); });
  // Checked again, since the window may be gone by the time Show returns.
  if (p.IfLoaded<frmChartPerform>() == &f) f.Preset(itemType, item);
}

}  // namespace charts
