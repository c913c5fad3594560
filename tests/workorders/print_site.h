// The zoom window's site with the program's print templates in its program
// folder and the print clock recorded instead of waited: the printout,
// costs, bulk print and attachment printing tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frmPrint.h"
#include "core/option_store.h"
#include "core/print_templates.h"
#include "core/shared.h"
#include "max_site.h"
#include "workorders/printout.h"

namespace print_test {

using max_test::Strings;

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct PrintSite : max_test::MaxSite {
  explicit PrintSite(test::SiteOptions o = {}) : MaxSite(std::move(o)) {
    core::WriteProgramTemplates(p().AppFolder);
    p().Get<core::PrintClock>().wait = [this](int ms) { waits.push_back(ms); };
  }

  std::filesystem::path App(const std::string& file) {
    return std::filesystem::path(p().AppFolder) / file;
  }

  // The page of an order printed for e-mail through a template of our own.
  std::string Page(const std::string& wo, const std::string& templ, int mode = 0) {
    std::ofstream(App("tblpnt.htm"), std::ios::binary | std::ios::trunc) << templ;
    core::PrintFlags& flags = p().Get<core::PrintFlags>();
    flags.PrintForMail = true;
    workorders::PrintWO(p(), wo, mode);
    flags.PrintForMail = false;
    std::string page = ReadFile(App("tbltmp.htm"));
    if (page.size() >= 2 && page.substr(page.size() - 2) == "\r\n") page.resize(page.size() - 2);
    return page;
  }
  // One field of an order's page ("4" for F4).
  std::string Field(const std::string& wo, const std::string& field, int mode = 0) {
    return Page(wo, "&middot;F" + field + "&middot;", mode);
  }

  void Direct(bool on) { p().Get<core::OptionStore>().SetChecked(core::kBoxNoPrintPreview, on); }

  std::vector<int> waits;  // the print clock's pauses, in milliseconds
};

}  // namespace print_test
