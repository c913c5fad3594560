// The pictures and print templates in the program folder across program
// versions: what an earlier program wrote and nobody changed is updated,
// what a site changed is kept for good, what is missing is written, and a
// start with everything in place writes nothing.
#include "core/program_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/kill_points.h"
#include "core/pictures.h"
#include "core/print_templates.h"
#include "jet/safe_files.h"
#include "support/site.h"

namespace {

namespace fs = std::filesystem;

using Manifest = std::map<std::string, std::string>;  // file name -> hash or "site"

Manifest ReadManifest(const fs::path& file) {
  Manifest m;
  std::istringstream in(test::ReadFile(file));
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    if (key != "version" && key != "#") m[line.substr(space + 1)] = key;
  }
  return m;
}

// The manifest as an earlier program would have left it.
void WriteManifest(const fs::path& file, const Manifest& m) {
  std::string text = "version earlier\n";
  for (const auto& [name, hash] : m) text += hash + " " + name + "\n";
  test::WriteFile(file, text);
}

ino_t Inode(const fs::path& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  return st.st_ino;
}

std::set<std::string> Names(const std::vector<fs::path>& paths) {
  std::set<std::string> names;
  for (const fs::path& p : paths) names.insert(p.filename().string());
  return names;
}

std::string Template(const std::string& name) {
  for (const core::EmbeddedFile& f : core::ProgramTemplateFiles())
    if (f.name == name) return std::string(reinterpret_cast<const char*>(f.data), f.size);
  throw std::runtime_error("no template " + name);
}

TEST(ProgramFiles, PicturesOfAnEarlierProgramAreRedrawnUnlessTheSiteChangedThem) {
  test::TempDir dir;
  const fs::path manifest = dir / core::kPicturesManifest;
  const std::string button = core::ButtonPicture("select");
  ASSERT_EQ(core::WriteProgramPictures(dir.path()).size(), core::ProgramPictureFiles().size());
  const std::string drawnButton = test::ReadFile(dir / button);
  const std::string drawnCheck = test::ReadFile(dir / core::kPicCheckYes);
  Manifest m = ReadManifest(manifest);
  EXPECT_EQ(m.size(), core::ProgramPictureFiles().size());
  EXPECT_EQ(m[button], core::ContentHash(drawnButton));

  // A second start writes nothing, not even the manifest.
  const ino_t inode = Inode(manifest);
  EXPECT_TRUE(core::WriteProgramPictures(dir.path()).empty());
  EXPECT_EQ(Inode(manifest), inode);

  // The folder as an earlier program left it: the select button as it drew
  // it, a logo the site has drawn over since, the tick gone.
  test::WriteFile(dir / button, "earlier button");
  m[button] = core::ContentHash("earlier button");
  test::WriteFile(dir / core::kPicLogo, "the site's logo");
  m[core::kPicLogo] = core::ContentHash("earlier logo");
  fs::remove(dir / core::kPicCheckYes);
  WriteManifest(manifest, m);
  EXPECT_EQ(Names(core::WriteProgramPictures(dir.path())),
            (std::set<std::string>{button, core::kPicCheckYes}));
  EXPECT_EQ(test::ReadFile(dir / button), drawnButton);
  EXPECT_EQ(test::ReadFile(dir / core::kPicCheckYes), drawnCheck);
  EXPECT_EQ(test::ReadFile(dir / core::kPicLogo), "the site's logo");
  m = ReadManifest(manifest);
  EXPECT_EQ(m[core::kPicLogo], "site");
  EXPECT_EQ(m[button], core::ContentHash(drawnButton));

  // The site's logo stays its own through later programs, until it is gone.
  WriteManifest(manifest, m);
  EXPECT_TRUE(core::WriteProgramPictures(dir.path()).empty());
  EXPECT_EQ(test::ReadFile(dir / core::kPicLogo), "the site's logo");
  fs::remove(dir / core::kPicLogo);
  EXPECT_EQ(Names(core::WriteProgramPictures(dir.path())), (std::set<std::string>{core::kPicLogo}));
  EXPECT_NE(ReadManifest(manifest)[core::kPicLogo], "site");

  // A rewrite replaces them all, the site's or not.
  test::WriteFile(dir / core::kPicLogo, "the site's logo");
  EXPECT_EQ(core::WriteProgramPictures(dir.path(), true).size(),
            core::ProgramPictureFiles().size());
  EXPECT_NE(test::ReadFile(dir / core::kPicLogo), "the site's logo");
}

TEST(ProgramFiles, PicturesOfAFolderWithoutManifestAreTheProgramsOwn) {
  test::TempDir dir;
  core::WriteProgramPictures(dir.path());
  const std::string drawn = test::ReadFile(dir / core::kPicLogo);
  fs::remove(dir / core::kPicturesManifest);
  test::WriteFile(dir / core::kPicLogo, "earlier logo");
  EXPECT_EQ(Names(core::WriteProgramPictures(dir.path())), (std::set<std::string>{core::kPicLogo}));
  EXPECT_EQ(test::ReadFile(dir / core::kPicLogo), drawn);
  EXPECT_EQ(ReadManifest(dir / core::kPicturesManifest).size(), core::ProgramPictureFiles().size());
}

// A later program knows this one's templates in a folder without manifest.
TEST(ProgramFiles, EveryTemplateCarriedIsListedAsShipped) {
  for (const core::EmbeddedFile& f : core::ProgramTemplateFiles()) {
    const std::string hash = core::ContentHash(Template(f.name));
    EXPECT_TRUE(core::ShippedTemplate(f.name, hash))
        << "list {\"" << f.name << "\", \"" << hash << "\"} in kShippedTemplates";
  }
}

// Folders an earlier program wrote before it kept a manifest: a template
// still as it shipped then is updated in place (in whatever letter case),
// an edited one is the site's.
TEST(ProgramFiles, TemplatesOfAFolderWithoutManifest) {
  const std::string earlier =
      test::ReadFile(fs::path(PALVERON_SOURCE_DIR) / "tests/core/data/tblpnt_earlier.htm");
  ASSERT_FALSE(earlier.empty());
  const std::string current = Template("tblpnt.htm");
  std::string edited = earlier;
  edited.insert(edited.find("</table>"), "<tr><td>Checked by the supervisor</td></tr>\n");
  struct Case {
    const char* file;
    std::string content;
    bool updated;
  };
  const Case cases[] = {
      {"tblpnt.htm", earlier, true},
      {"TBLPNT.HTM", earlier, true},
      {"tblpnt.htm", edited, false},
      {"tblpnt.htm", current, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.updated ? " updated" : " kept"));
    test::TempDir dir;
    test::WriteFile(dir / c.file, c.content);
    test::WriteFile(dir / "cmp.jpg", "the site's header");
    std::set<std::string> expected{"rptpnt.htm", "tblrpt.htm"};
    if (c.updated) expected.insert(c.file);
    EXPECT_EQ(Names(core::WriteProgramTemplates(dir.path())), expected);
    EXPECT_EQ(test::ReadFile(dir / c.file), c.updated ? current : c.content);
    EXPECT_EQ(test::ReadFile(dir / "cmp.jpg"), "the site's header");
    EXPECT_FALSE(fs::exists(dir / "CMP.JPG"));
    // Not two spellings of one template.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 5);
    const Manifest m = ReadManifest(dir / core::kTemplatesManifest);
    EXPECT_EQ(m.at("tblpnt.htm"), c.content == edited ? "site" : core::ContentHash(current));
    EXPECT_EQ(m.at("CMP.JPG"), "site");
    EXPECT_TRUE(core::WriteProgramTemplates(dir.path()).empty());
  }
}

TEST(ProgramFiles, TemplatesAnEarlierProgramRecorded) {
  test::TempDir dir;
  core::WriteProgramTemplates(dir.path());
  const fs::path manifest = dir / core::kTemplatesManifest;
  Manifest m = ReadManifest(manifest);
  // The earlier work-order template, unchanged, and a header the site chose.
  const std::string earlier =
      test::ReadFile(fs::path(PALVERON_SOURCE_DIR) / "tests/core/data/tblpnt_earlier.htm");
  test::WriteFile(dir / "tblpnt.htm", earlier);
  m["tblpnt.htm"] = core::ContentHash(earlier);
  test::WriteFile(dir / "CMP.JPG", "the site's header");
  WriteManifest(manifest, m);
  EXPECT_EQ(Names(core::WriteProgramTemplates(dir.path())), (std::set<std::string>{"tblpnt.htm"}));
  EXPECT_EQ(test::ReadFile(dir / "tblpnt.htm"), Template("tblpnt.htm"));
  EXPECT_EQ(test::ReadFile(dir / "CMP.JPG"), "the site's header");
  EXPECT_EQ(ReadManifest(manifest).at("CMP.JPG"), "site");
}

// Workstations sharing the program folder start at once: each writes whole
// files under temporary names of its own, and none fails.
TEST(ProgramFiles, StartsAtOnceWriteWholeFiles) {
  for (int round = 0; round < 20; ++round) {
    test::TempDir dir;
    std::atomic<int> failed = 0;
    std::vector<std::thread> starts;
    for (int i = 0; i < 4; ++i) {
      starts.emplace_back([&] {
        try {
          core::WriteProgramTemplates(dir.path());
        } catch (const std::exception& e) {
          ADD_FAILURE() << e.what();
          ++failed;
        }
      });
    }
    for (std::thread& t : starts) t.join();
    ASSERT_EQ(failed, 0);
    for (const core::EmbeddedFile& f : core::ProgramTemplateFiles())
      EXPECT_EQ(test::ReadFile(dir / f.name), Template(f.name)) << f.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              static_cast<long>(core::ProgramTemplateFiles().size()) + 1);
    EXPECT_TRUE(core::WriteProgramTemplates(dir.path()).empty());
  }
}

// A small set of three files, as the pictures and templates are.
core::ProgramFileSet SmallSet() {
  core::ProgramFileSet set{"files.txt", "1", {}, {}, false};
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    set.files.push_back({name, [name] { return std::string(4000, name[0]); }});
  return set;
}

// The parts of the small set's files that an update writes:
// "<name>.<16 hex digits>.part".
std::set<std::string> Parts(const fs::path& folder) {
  std::set<std::string> parts;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    for (const char* file : {"a.txt", "b.txt", "c.txt", "files.txt"}) {
      const std::string prefix = std::string(file) + ".";
      if (name.starts_with(prefix) && name.ends_with(".part") &&
          name.size() == prefix.size() + 16 + 5 &&
          name.find_first_not_of("0123456789abcdef", prefix.size()) == prefix.size() + 16)
        parts.insert(name);
    }
  }
  return parts;
}

void ExpectWhole(const fs::path& folder, const core::ProgramFileSet& set) {
  for (const core::ProgramFileSet::File& f : set.files)
    EXPECT_EQ(test::ReadFile(folder / f.name), f.content()) << f.name;
  EXPECT_EQ(ReadManifest(folder / set.manifest).size(), set.files.size());
}

// An update killed at each of its file steps, then the program started
// again: the parts the killed one left are gone and every file is whole;
// files of the site's own that end in ".part" are no parts of the set's
// files and stay.
TEST(ProgramFiles, TheNextStartRemovesThePartsAKilledUpdateLeft) {
  const core::ProgramFileSet set = SmallSet();
  test::TempDir dir;
  const fs::path folder = dir / "app";
  const std::vector<std::string> sitesOwn = {"notes.part", "a.txt.part",
                                             "other.txt.0123456789abcdef.part"};
  // A part as a killed start leaves it.
  fs::create_directories(folder);
  test::WriteFile(folder / "b.txt.00000000deadbeef.part", "bbb");
  core::RefreshProgramFiles(folder, set);
  EXPECT_EQ(Parts(folder), std::set<std::string>{});
  int partsLeft = 0;
  long point = 1;
  for (;; ++point) {
    SCOPED_TRACE("killed at point " + std::to_string(point));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& name : sitesOwn) test::WriteFile(folder / name, "the site's " + name);
    const auto outcome = kill_points::RunKilledAt(point, [&] {
      core::RefreshProgramFiles(folder, set);
      return true;
    });
    if (outcome == kill_points::Outcome::Finished) break;
    ASSERT_EQ(outcome, kill_points::Outcome::Killed);
    partsLeft += static_cast<int>(Parts(folder).size());
    core::RefreshProgramFiles(folder, set);
    EXPECT_EQ(Parts(folder), std::set<std::string>{});
    ExpectWhole(folder, set);
    for (const std::string& name : sitesOwn)
      EXPECT_EQ(test::ReadFile(folder / name), "the site's " + name);
  }
  // Each of the four files (the manifest too) is created and written.
  EXPECT_EQ(point - 1, 8);
  EXPECT_GT(partsLeft, 0);
  testing::Test::RecordProperty("points", static_cast<int>(point - 1));
  testing::Test::RecordProperty("parts left", partsLeft);
}

// Another workstation's start is writing a part when this one starts: the
// part stays, and both starts end with whole files and no parts.
TEST(ProgramFiles, APartAnotherStartIsWritingStays) {
  const core::ProgramFileSet set = SmallSet();
  test::TempDir dir;
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    ::close(ready[0]);
    ::close(go[1]);
    bool stopped = false;
    jet::SetFileStepHook([&](const char* step) {
      if (stopped || std::string(step) != "part created") return;
      stopped = true;
      char x = 0;
      if (::write(ready[1], "x", 1) != 1 || ::read(go[0], &x, 1) != 1) ::_exit(3);
    });
    try {
      core::RefreshProgramFiles(dir.path(), set);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(go[0]);
  char x = 0;
  ASSERT_EQ(::read(ready[0], &x, 1), 1);
  const std::set<std::string> writing = Parts(dir.path());
  ASSERT_EQ(writing.size(), 1u);
  core::RefreshProgramFiles(dir.path(), set);
  EXPECT_EQ(Parts(dir.path()), writing);
  ExpectWhole(dir.path(), set);
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  ::close(ready[0]);
  ::close(go[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Parts(dir.path()), std::set<std::string>{});
  ExpectWhole(dir.path(), set);
}

}  // namespace
