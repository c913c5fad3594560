// The pictures and print templates in the program folder across program
// versions: what an earlier program wrote and nobody changed is updated,
// what a site changed is kept for good, what is missing is written, and a
// start with everything in place writes nothing.
#include "core/program_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/pictures.h"
#include "core/print_templates.h"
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

}  // namespace
