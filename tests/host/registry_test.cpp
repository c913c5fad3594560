// Per-user registry values: round trips, absent values, numbers, and a file
// that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/registry.h"
#include "host_fixtures.h"
#include "vb/variant.h"

namespace {

using host::UserRegistry;

const std::string kKey = "Software\\QivoConsole";

TEST(HostRegistry, ValuesRoundTripAndAbsentOnesReadEmpty) {
  host_test::TempDir dir;
  UserRegistry reg(dir / "palveron" / "registry.ini");
  vb::Variant v("stale");
  // First use: neither the file nor the key exists yet.
  EXPECT_EQ(reg.GetRegSetting(kKey, host::kRegWOEditMax, v), host::kRegNotFound);
  EXPECT_TRUE(v.isEmpty());
  EXPECT_FALSE(host::RegFlagIsOn(reg, host::kRegWOEditMax));

  EXPECT_EQ(reg.SaveRegSetting(host::kRegSection, host::kRegRMMax, "1"), host::kRegOk);
  EXPECT_EQ(reg.SaveRegSetting(host::kRegSection, host::kRegTMMax, "0"), host::kRegOk);
  EXPECT_EQ(reg.GetRegSetting(kKey, "pv_rmmax", v), host::kRegOk);
  EXPECT_EQ(v, vb::Variant("1"));
  EXPECT_TRUE(host::RegFlagIsOn(reg, host::kRegRMMax));
  EXPECT_FALSE(host::RegFlagIsOn(reg, host::kRegTMMax));

  // A value read after another one that was "1" does not carry it over.
  EXPECT_EQ(reg.GetRegSetting(kKey, host::kRegBPConfirm, v), host::kRegNotFound);
  EXPECT_TRUE(v.isEmpty());

  // A second object on the same file sees the values; a rewrite keeps the others.
  UserRegistry again(reg.file());
  EXPECT_EQ(again.SaveRegSetting(host::kRegSection, host::kRegRMMax, "0"), host::kRegOk);
  EXPECT_FALSE(host::RegFlagIsOn(reg, host::kRegRMMax));
  EXPECT_EQ(reg.GetRegSetting(kKey, host::kRegTMMax, v), host::kRegOk);
  EXPECT_EQ(v, vb::Variant("0"));

  struct stat st {};
  ASSERT_EQ(::stat(reg.file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Saving what the file already holds leaves the file alone; a change
// replaces it.
TEST(HostRegistry, SavingTheValueTheFileHoldsWritesNothing) {
  host_test::TempDir dir;
  UserRegistry reg(dir / "registry.ini");
  auto inode = [&] {
    struct stat st {};
    EXPECT_EQ(::stat(reg.file().c_str(), &st), 0);
    return st.st_ino;
  };
  ASSERT_EQ(reg.SaveRegSetting(host::kRegSection, host::kRegMeterStay, "1"), host::kRegOk);
  const auto written = inode();
  EXPECT_EQ(reg.SaveRegSetting(host::kRegSection, host::kRegMeterStay, "1"), host::kRegOk);
  EXPECT_EQ(inode(), written);
  EXPECT_EQ(reg.SaveRegSetting(host::kRegSection, host::kRegMeterStay, "0"), host::kRegOk);
  EXPECT_NE(inode(), written);
  EXPECT_FALSE(host::RegFlagIsOn(reg, host::kRegMeterStay));
}

TEST(HostRegistry, NumbersAndTextsKeepTheirKind) {
  host_test::TempDir dir;
  UserRegistry reg(dir / "registry.ini");
  vb::Variant v;
  ASSERT_EQ(reg.WriteRegValue(kKey, host::kRegMeterStay, vb::Variant(1), host::RegType::DWord),
            host::kRegOk);
  ASSERT_EQ(reg.GetRegSetting(kKey, host::kRegMeterStay, v), host::kRegOk);
  EXPECT_EQ(v.type(), vb::VarType::Long);
  EXPECT_EQ(v.asLong(), 1);
  EXPECT_TRUE(host::RegFlagIsOn(reg, host::kRegMeterStay));

  // Texts that look like the number notation, or need quoting, stay texts.
  for (const char* text : {"dword:00000001", " 1 ", "a \"quoted\"\nline", ""}) {
    SCOPED_TRACE(text);
    ASSERT_EQ(reg.WriteRegValue(kKey, "Probe", vb::Variant(text), host::RegType::String),
              host::kRegOk);
    ASSERT_EQ(reg.GetRegSetting(kKey, "Probe", v), host::kRegOk);
    EXPECT_EQ(v, vb::Variant(text));
  }
  // A hand-written number without quotes reads as a number too.
  host_test::WriteFile(dir / "hand.ini", "[Software\\QivoConsole]\nPV_RPMax = dword:00000001\n");
  EXPECT_TRUE(host::RegFlagIsOn(UserRegistry(dir / "hand.ini"), host::kRegRPMax));
}

TEST(HostRegistry, UnreadableFileIsNeitherReadNorReplaced) {
  host_test::TempDir dir;
  std::string broken = "[Software\\QivoConsole]\nthis is not a value line\n";
  host_test::WriteFile(dir / "registry.ini", broken);
  UserRegistry reg(dir / "registry.ini");
  vb::Variant v;
  EXPECT_NE(reg.GetRegSetting(kKey, host::kRegRMMax, v), host::kRegOk);
  EXPECT_NE(reg.SaveRegSetting(host::kRegSection, host::kRegRMMax, "1"), host::kRegOk);
  EXPECT_EQ(host_test::ReadFile(dir / "registry.ini"), broken);
  // Names that a registry file cannot hold are refused, not written.
  UserRegistry fresh(dir / "fresh.ini");
  EXPECT_NE(fresh.SaveRegSetting(host::kRegSection, "bad name\n", "1"), host::kRegOk);
}

// What the file could not hold is refused (87) rather than written: the
// file stays readable, and every later read and write works.
TEST(HostRegistry, WhatCannotBeReadBackIsRefused) {
  host_test::TempDir dir;
  UserRegistry reg(dir / "registry.ini");
  ASSERT_EQ(reg.SaveRegSetting(host::kRegSection, host::kRegRMMax, "1"), host::kRegOk);
  struct Case {
    std::string keyPath, value;
  };
  const Case cases[] = {
      {kKey + " ", "1"}, {" " + kKey, "1"}, {"Software\\Other\t", "1"},
      {kKey, "caf\xE9"}, {kKey, "\xC3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyPath + "=" + c.value);
    EXPECT_EQ(reg.WriteRegValue(c.keyPath, "Probe", vb::Variant(c.value), host::RegType::String),
              87);
    EXPECT_EQ(reg.CreateRegKey(c.keyPath), c.value == "1" ? 87 : host::kRegOk);
    vb::Variant v;
    EXPECT_EQ(reg.GetRegSetting(kKey, host::kRegRMMax, v), host::kRegOk);
    EXPECT_EQ(v, vb::Variant("1"));
    EXPECT_EQ(reg.SaveRegSetting(host::kRegSection, host::kRegTMMax, "0"), host::kRegOk);
  }
}

}  // namespace
