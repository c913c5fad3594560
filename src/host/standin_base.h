// What the sibling add-in stand-ins share: the site override, and the
// folders that the host profile gives them.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "host/addins.h"
#include "host/profile.h"
#include "host/text.h"

namespace host {

template <class Interface>
class SiblingStandIn : public Interface {
 public:
  SiblingStandIn(std::shared_ptr<const HostProfile> profile, AddInFolders folders)
      : profile_(std::move(profile)), folders_(std::move(folders)) {}

  void SetOverride(const std::string& sitePath, const std::string& key) override {
    if (SameNoCase(TrimBlanks(key), profile_->constants.overrideKey)) {
      siteFolder_ = WithoutTrailingSlash(TrimBlanks(sitePath));
    }
  }
  std::string CLOC() override { return WithoutTrailingSlash(folders_.programFolder); }
  std::string DLOC() override { return DataFolder(); }

 protected:
  // The site's folder after an override, else the add-in's own data folder.
  std::string DataFolder() const {
    return siteFolder_.empty() ? WithoutTrailingSlash(folders_.dataFolder) : siteFolder_;
  }
  const HostProfile& profile() const { return *profile_; }

 private:
  std::shared_ptr<const HostProfile> profile_;
  AddInFolders folders_;
  std::string siteFolder_;
};

}  // namespace host
