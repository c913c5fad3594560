// The shared helpers: preference variables, text colours for coloured
// backgrounds, twips to pixels, rotated text and network paths; and the
// per-user registry values.
#include "core/helpers.h"

#include <gtest/gtest.h>

#include "core/registry.h"
#include "host/registry.h"
#include "support/upgraded_site.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "vb/variant.h"

namespace {

TEST(CoreHelpers, ResolvePrefVar) {
  test::UpgradedProgramFixture f;
  auto set = [&](const std::string& name, const std::string& value) {
    test::Exec(f.site.qtasks(), "INSERT INTO PrefVar (PrefVar, PrefVal) VALUES (?, ?)",
               {name, value});
  };
  set("_COMBINEWOPR", "1");
  set("SITE", "  North`s Plant  ");
  set("OTHER", "x");
  struct Case {
    std::string text, resolved;
  };
  const Case cases[] = {
      {"->{_COMBINEWOPR}", "1"},
      {"->{_MISSING}", ""},
      {"no token here", "&E"},
      {"", "&E"},
      {"A ->{SITE} B ->{SITE}", "A North's Plant B North's Plant"},
      {"->{SITE}/->{OTHER}", "North's Plant/->{OTHER}"},  // the first token only
      {"open ->{SITE", "open "},                          // an unclosed token names nothing
  };
  for (const Case& c : cases) EXPECT_EQ(core::ResolvePrefVar(f.p(), c.text), c.resolved) << c.text;
  // A read that fails counts as a missing name.
  f.p().DataFolder = (f.site.root() / "nowhere").string();
  EXPECT_EQ(core::ResolvePrefVar(f.p(), "[->{_COMBINEWOPR}]"), "[]");
}

TEST(CoreHelpers, ContrastColor) {
  struct Case {
    std::string color, text;
  };
  const Case cases[] = {
      {"65535", "0"},            // yellow
      {"16711680", "16777215"},  // blue
      {"33023", "0"},            // orange, 151.4
      {"0", "16777215"},        {"16777215", "0"}, {"not a colour", "16777215"},
  };
  for (const Case& c : cases) EXPECT_EQ(core::ContrastColor(c.color), c.text) << c.color;
}

TEST(CoreHelpers, ContrastColorName) {
  struct Case {
    std::string color, name;
  };
  const Case cases[] = {{"FFFFFF", "Black"}, {"000080", "White"}, {"FF", "White"},
                        {"ffff00", "Black"}, {"GGGGGG", "White"}, {"", "White"}};
  for (const Case& c : cases) EXPECT_EQ(core::ContrastColorName(c.color), c.name) << c.color;
}

TEST(CoreHelpers, TwipsToPixels) {
  struct Case {
    int perPixel;
    long twips, vertical;
    int32_t pixels;
  };
  const Case cases[] = {
      {15, 0, 0, 0},      {15, 1440, 0, 96},  {15, 2000, 0, 133}, {15, 22, 1, 1},
      {12, 1440, 1, 120}, {12, 2000, 0, 167}, {12, 6, 0, 0},  // 0.5 goes to the even 0
      {12, 18, 0, 2},     {12, 30, 1, 2},
  };
  for (const Case& c : cases) {
    test::ProgramFixture f;
    f.driver.SetTwipsPerPixel(c.vertical ? 15 : c.perPixel, c.vertical ? c.perPixel : 15);
    EXPECT_EQ(core::TwipsToPixels(f.p(), c.twips, c.vertical), c.pixels)
        << c.twips << " at " << c.perPixel;
  }
}

TEST(CoreHelpers, PrintRotatedAndNetworkPaths) {
  ui::TestDriver d;
  ui::Form form(d, "frmTest");
  ui::PictureBox box(&form, "Picture1");
  core::PrintRotated(box, "REMOVED", 120, 240, "Arial", 40, 700, 125, false, false, false);
  ASSERT_EQ(box.Drawing().Commands.size(), 1u);
  const ui::DrawCommand& c = box.Drawing().Commands[0];
  EXPECT_EQ(c.kind, ui::DrawCommand::Kind::Text);
  EXPECT_EQ(c.Text, "REMOVED");
  EXPECT_EQ(c.Escapement, 125);
  EXPECT_EQ(c.TextFont.Name, "Arial");
  EXPECT_TRUE(c.TextFont.Bold);
  EXPECT_DOUBLE_EQ(c.TextFont.Size, 30);  // 40 pixels of 15 twips
  EXPECT_EQ(c.X1, 120);
  EXPECT_EQ(c.Y1, 240);
  EXPECT_EQ(core::GetUNCPath("C:"), "~");
}

TEST(CoreRegistry, ValuesArePerUserAndReadAsOnOrOff) {
  test::ProgramFixture f;
  core::Program& p = f.p();
  const auto file = f.site.root() / "config" / "registry.ini";
  p.Get<core::Registry>().UseFile(file);
  // First use: nothing there yet, and the key is made by the first click.
  EXPECT_FALSE(core::RegFlagIsSet(p, host::kRegWOEditMax));
  core::SaveRegFlag(p, host::kRegWOEditMax, ui::vbChecked);
  core::SaveRegFlag(p, host::kRegRMMax, ui::vbUnchecked);
  EXPECT_TRUE(core::RegFlagIsSet(p, host::kRegWOEditMax));
  EXPECT_FALSE(core::RegFlagIsSet(p, host::kRegRMMax));
  EXPECT_EQ(p.Get<core::Registry>().RegReadValue, vb::Variant("0"));
  // A value never written reads as off, even right after reading a "1".
  EXPECT_TRUE(core::RegFlagIsSet(p, host::kRegWOEditMax));
  EXPECT_NE(core::GetRegSetting(p, core::kRegKeyPath, host::kRegTMMax), 0);
  EXPECT_TRUE(p.Get<core::Registry>().RegReadValue.isEmpty());
  EXPECT_FALSE(core::RegFlagIsSet(p, host::kRegTMMax));
  // A number stored by hand counts as the text "1" does.
  p.Get<core::Registry>().Store().WriteRegValue(core::kRegKeyPath, host::kRegMeterStay,
                                                vb::Variant(int32_t{1}), host::RegType::DWord);
  EXPECT_TRUE(core::RegFlagIsSet(p, host::kRegMeterStay));
  // The values survive the program.
  test::ProgramFixture g;
  g.p().Get<core::Registry>().UseFile(file);
  EXPECT_TRUE(core::RegFlagIsSet(g.p(), host::kRegWOEditMax));
}

}  // namespace
