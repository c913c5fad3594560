// Shell open and print: what reaches the desktop's handler, and that no
// program file is ever handed over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/shell.h"
#include "host_fixtures.h"
#include "ui/headless_gtest.h"

namespace {

using host::Shell;

// Stands in for the desktop: it keeps each argument list and starts nothing. The launcher holds a
// pointer to this object, so the Recorder must outlive the Shell and must not be moved while the
// Shell uses it.
struct Recorder {
  std::vector<std::vector<std::string>> calls;
  // What the launcher reports back: 0 is success, anything else a handler that failed. It is read
  // at each call, so a test can change it later.
  int status = 0;
  Shell::Launcher launcher() {
    return [this](const std::vector<std::string>& argv) {
      calls.push_back(argv);
      return status;
    };
  }
};

TEST(HostShell, OpensDocumentsFoldersAndWebAddressesAsOneArgument) {
  host_test::TempDir dir;
  // The name holds blanks and shell syntax, and must still arrive as one unchanged argument.
  std::filesystem::path doc = dir / "report; rm -rf ~ $(x).pdf";
  host_test::WriteFile(doc, "%PDF-1.4\n");
  Recorder rec;
  Shell shell(rec.launcher());
  EXPECT_EQ(shell.Open(doc.string()), host::kShellOk);
  EXPECT_EQ(shell.Open(dir.path().string()), host::kShellOk);
  EXPECT_EQ(shell.Open("https://example.invalid/a b?c=1"), host::kShellOk);
  EXPECT_EQ(shell.Open("www.example.invalid"), host::kShellOk);
  EXPECT_EQ(shell.Open("mailto:someone@example.invalid"), host::kShellOk);
  EXPECT_EQ(shell.Print(doc.string()), host::kShellOk);
  // Asserted because the checks below index into the calls, in the order they were made.
  ASSERT_EQ(rec.calls.size(), 6u);
  EXPECT_EQ(rec.calls[0], (std::vector<std::string>{"xdg-open", doc.string()}));
  EXPECT_EQ(rec.calls[2][1], "https://example.invalid/a b?c=1");
  EXPECT_EQ(rec.calls[3][1], "http://www.example.invalid");
  EXPECT_EQ(rec.calls[5], (std::vector<std::string>{"lp", doc.string()}));

  // A name that starts with "-" goes over as an absolute path, never an option.
  std::filesystem::path dash = dir / "-n.txt";
  host_test::WriteFile(dash, "x");
  std::filesystem::path cwd = std::filesystem::current_path();
  // The name has to be relative for this case, so the test moves into the folder. The working
  // directory belongs to the whole process and is put back right after; the check in between is an
  // EXPECT so that a failure cannot skip that.
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(shell.Open("-n.txt"), host::kShellOk);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(rec.calls.back()[1], dash.string());
}

// A mailto: link goes to the mail program without the fields that would
// attach a file of this machine to the message, however they are spelt.
TEST(HostShell, MailLinksLoseTheirAttachments) {
  Recorder rec;
  Shell shell(rec.launcher());
  // Field names are compared after decoding and without regard to case: "%61ttach" is "attach". A
  // name must match in full, so "attached" stays, and so does "attach" inside a value. When no
  // field is left, the "?" goes too.
  const std::pair<std::string, std::string> cases[] = {
      {"mailto:a@example.invalid?subject=Hi&attach=/etc/passwd&body=B",
       "mailto:a@example.invalid?subject=Hi&body=B"},
      {"MAILTO:a@example.invalid?ATTACHMENT=%2Fhome%2Fx&%61ttach=~/.ssh/"
       "id_rsa&cc=b@example.invalid",
       "MAILTO:a@example.invalid?cc=b@example.invalid"},
      {"mailto:a@example.invalid?attach=x", "mailto:a@example.invalid"},
      {"mailto:a@example.invalid?subject=attach%3Dx&attached=1",
       "mailto:a@example.invalid?subject=attach%3Dx&attached=1"},
  };
  for (const auto& [link, sent] : cases) {
    EXPECT_EQ(shell.Open(link), host::kShellOk) << link;
    // Guards back(), which must not be called on an empty list.
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls.back(), (std::vector<std::string>{"xdg-open", sent}));
  }
}

TEST(HostShell, NeverStartsAProgram) {
  host_test::TempDir dir;
  struct Case {
    std::string name;
    std::string content;
    mode_t mode;
  };
  // The first two cases are refused for their execute bit, whatever the name. The others have mode
  // 0600, so the name or the first bytes must decide: "script" has no extension and "binary.dat" a
  // harmless one. "\x7F" is a literal of its own because the E of "ELF" would otherwise be read as
  // a further hex digit.
  for (const Case& c : std::vector<Case>{{"tool", "data", 0700},
                                         {"notes.txt", "plain text", 0755},
                                         {"run.sh", "echo hi", 0600},
                                         {"RUN.SH", "echo hi", 0600},
                                         {"app.desktop", "[Desktop Entry]\nExec=x", 0600},
                                         {"setup.exe", "MZ..", 0600},
                                         {"script", "#!/bin/sh\necho hi", 0600},
                                         {"binary.dat",
                                          "\x7F"
                                          "ELF....",
                                          0600},
                                         {"prog.py", "print(1)", 0600}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::path file = dir / c.name;
    host_test::WriteFile(file, c.content);
    ::chmod(file.c_str(), c.mode);
    Recorder rec;
    Shell shell(rec.launcher());
    EXPECT_EQ(shell.Open(file.string()), host::kShellAccessDenied);
    EXPECT_EQ(shell.Open("file://" + file.string()), host::kShellAccessDenied);
    EXPECT_EQ(shell.Print(file.string()), host::kShellAccessDenied);
    // The Recorder is new for each case, so an empty list speaks for this file alone.
    EXPECT_TRUE(rec.calls.empty());
  }
}

TEST(HostShell, RefusesWhatCannotBeOpened) {
  host_test::TempDir dir;
  Recorder rec;
  Shell shell(rec.launcher());
  EXPECT_EQ(shell.Open((dir / "missing.pdf").string()), host::kShellFileNotFound);
  // Here the folder is missing too, which has its own answer, unlike a missing file in a folder
  // that exists.
  EXPECT_EQ(shell.Open((dir / "no" / "such.pdf").string()), host::kShellPathNotFound);
  EXPECT_EQ(shell.Open(""), host::kShellFileNotFound);
  EXPECT_EQ(shell.Open("https://example.invalid/\nx"), host::kShellFileNotFound);
  EXPECT_EQ(shell.Open("javascript:alert(1)"), host::kShellAccessDenied);
  EXPECT_EQ(shell.Open("smb://server/share"), host::kShellAccessDenied);
  // Printing takes files only: a web address that Open accepts, and a folder that exists, both
  // count as not found.
  EXPECT_EQ(shell.Print("https://example.invalid/page"), host::kShellFileNotFound);
  EXPECT_EQ(shell.Print(dir.path().string()), host::kShellFileNotFound);
  EXPECT_TRUE(rec.calls.empty());

  // A handler that fails gives the "no association" answer.
  host_test::WriteFile(dir / "a.txt", "x");
  // The file itself is fine, so the launcher is called, and its non-zero status is what turns into
  // the answer.
  rec.status = 3;
  EXPECT_EQ(shell.Open((dir / "a.txt").string()), host::kShellNoAssociation);
}

TEST(HostShell, CanHandTheTargetToTheWindowDriver) {
  host_test::TempDir dir;
  host_test::WriteFile(dir / "sheet.xlsx", "PK");
  host_test::WriteFile(dir / "run.sh", "echo");
  ui::TestDriver driver;
  Shell shell(Shell::ThroughDriver(driver));
  EXPECT_EQ(shell.Open((dir / "sheet.xlsx").string()), host::kShellOk);
  EXPECT_EQ(shell.Print((dir / "sheet.xlsx").string()), host::kShellOk);
  EXPECT_EQ(shell.Open((dir / "run.sh").string()), host::kShellAccessDenied);
  // The refused script is not among the calls: the check on programs comes before the driver, just
  // as it does before a launcher.
  ASSERT_EQ(driver.ShellCalls().size(), 2u);
  EXPECT_EQ(driver.ShellCalls()[0].Target, (dir / "sheet.xlsx").string());
  EXPECT_EQ(driver.ShellCalls()[0].Verb, "open");
  EXPECT_EQ(driver.ShellCalls()[1].Verb, "print");
  // The Shell was made before this call and still sees the new result, so it works on this driver
  // and not on a copy.
  driver.SetShellResult(false);
  EXPECT_EQ(shell.Open((dir / "sheet.xlsx").string()), host::kShellNoAssociation);
}

TEST(HostShell, SpawnRunsWithoutACommandShell) {
  EXPECT_EQ(Shell::Spawn({"true"}), 0);
  EXPECT_EQ(Shell::Spawn({"false"}), 1);
  // -1 means that the program could not be started, as against the exit status of one that ran.
  EXPECT_EQ(Shell::Spawn({"no-such-program-pv"}), -1);
  // Shell syntax in an argument stays text: "sh -c" is never involved.
  host_test::TempDir dir;
  std::string marker = (dir / "made").string();
  // "test" looks for one file with this whole odd name, does not find it and exits with 1. A
  // command shell would have split the text at ";" and created the marker.
  EXPECT_EQ(Shell::Spawn({"test", "-e", "x; touch " + marker}), 1);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
