// The attachment arrays and their loader: the rows of a task, of the order
// being edited, of a closed order and of the associated-orders window's
// order, and the answer after a failure.
#include "workorders/attachments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/lookup_site.h"
#include "workorders/woparts.h"

namespace {

using Strings = std::vector<std::string>;

struct AttachSite : test::LookupSite {
  AttachSite() {
    p().Get<workorders::PartHooks>().editedWONum = [this] { return editing; };
    p().Get<workorders::PartHooks>().remoteWONum = [this] { return remote; };
  }
  Strings Entries() {
    const workorders::AttachArrays& a = p().Get<workorders::AttachArrays>();
    Strings out;
    for (int i = 1; i <= a.AttachCount; ++i)
      out.push_back(a.AttachTitles[i] + "|" + a.AttachPaths[i] + "|" + a.AttachPics[i]);
    return out;
  }
  std::string editing = " 000041 ";
  std::string remote;
};

TEST(WorkOrderAttachments, LoadingByMode) {
  AttachSite f;
  Add(f.site, test::Attach{.TaskNum = "000007",
                           .AttachTitle = " MANUAL ",
                           .AttachPath = "/DOCS/M.PDF",
                           .AttachPic = "6"});
  Add(f.site,
      test::Attach{
          .TaskNum = "000007", .AttachTitle = "PLAN", .AttachPath = vb::Null, .AttachPic = "7"});
  Add(f.site,
      test::WOAttach{
          .WONum = "000041", .AttachTitle = "PHOTO", .AttachPath = "/P/1.JPG", .AttachPic = "2"});
  Add(f.site,
      test::cAttach{
          .WONum = "000009", .AttachTitle = "REPORT", .AttachPath = "/R.DOCX", .AttachPic = "8"});

  const struct {
    std::string key;
    int mode;
    std::string remote;
    Strings entries;
  } kCases[] = {
      {"000007", 0, "", {"MANUAL|/DOCS/M.PDF|6", "PLAN||7"}},
      {"ignored", 1, "", {"PHOTO|/P/1.JPG|2"}},
      {"000009", 2, "", {"REPORT|/R.DOCX|8"}},
      {"", 3, " 000041", {"PHOTO|/P/1.JPG|2"}},
      {"", 4, "000009", {"REPORT|/R.DOCX|8"}},
      {"000099", 0, "", {}},
  };
  for (const auto& c : kCases) {
    f.remote = c.remote;
    EXPECT_TRUE(workorders::LoadAttachments(f.p(), c.key, c.mode)) << c.mode;
    EXPECT_EQ(f.Entries(), c.entries) << c.mode << " " << c.key;
  }
}

TEST(WorkOrderAttachments, AFailedLoadAnswersFalseAfterItsReport) {
  AttachSite f;
  test::Broken qtasks(f.site.qtasks());
  f.driver.ExpectMsgBox("PV188 : Retrieval Failure");
  EXPECT_FALSE(workorders::LoadAttachments(f.p(), "000007", 0));
  EXPECT_EQ(f.p().Get<workorders::AttachArrays>().AttachCount, 0);
}

}  // namespace
