// clsMain, the program's one automation class ("Palveron.clsMain"): what the
// host console and the sibling add-ins call. Its thirty members stand in
// their slot order. The host hands over folders, user and flags (R_PATH,
// R_USER, R_FLAG), then starts the program with M_Execute or M_ExecAlert;
// the other members answer at any time.
//
// Members never throw, except DR_EXTDC and the six Retrieve... members,
// which raise the database error to their caller. The access tag and the
// override key they check are the host profile's.
#pragma once

#include <cstdint>
#include <string>

#include "core/hooks.h"
#include "host/automation.h"
#include "jet/recordset.h"

namespace vb {
class Collection;
}

namespace core {

class Program;

// The windows that clsMain's members start.
struct ClsMainHooks : HookGroup<ClsMainHooks> {
  // Enables the main window's 10 ms start timer (M_Execute, M_ExecAlert).
  Hook<void()> enableStartTimer{this, "ClsMainHooks::enableStartTimer"};
  // The associated-orders views of the history subsystem (item, date
  // format): 1 when the window was shown, 0 otherwise.
  using View = Hook<uint8_t(const std::string& item, const std::string& dateFmt)>;
  View showContactWOs{this, "ClsMainHooks::showContactWOs"};
  View showEquipWOs{this, "ClsMainHooks::showEquipWOs"};
  View showPartWOs{this, "ClsMainHooks::showPartWOs"};
  View showOneWO{this, "ClsMainHooks::showOneWO"};
};

// Compacts "<folder>/<stem>.MDB" in place, under its write lock: other
// workstations' writes wait for it instead of going into a file about to be
// replaced, and the file keeps its owner, group and permissions. A killed
// run leaves the file whole (SQLite's journal) and nothing that stops the
// next one. Super-journals that killed processes left in the folder go
// first. The one compaction of RRP and of the administrator's repair.
void CompactFile(const std::string& folder, const std::string& stem);

// The logo picture file in the program folder, copied by coLogPic.
inline constexpr const char* kLogoFile = "logo.png";

class clsMain : public host::AutomationObject {
 public:
  explicit clsMain(Program& p) : p_(p) {}

  std::string Identify();                                                             // 1
  vb::Collection Author();                                                            // 2
  std::string coLogPic();                                                             // 3
  void Drop();                                                                        // 4
  vb::Collection Register();                                                          // 5
  void M_Execute();                                                                   // 6
  void R_PATH(const vb::Collection& qPaths);                                          // 7
  void R_USER(const vb::Collection& strUinfo);                                        // 8
  void R_FLAG(const vb::Collection& strFlag);                                         // 9
  std::string CLOC();                                                                 // 10
  std::string DLOC();                                                                 // 11
  std::string ELOC();                                                                 // 12
  int16_t RRP();                                                                      // 13
  std::string Cert();                                                                 // 14
  std::string CertDet();                                                              // 15
  std::string Ping();                                                                 // 16
  void M_ExecAlert(const std::string& strOX);                                         // 17
  std::string DI_EXTDC(const std::string& strSQL, const std::string& strTag);         // 18
  jet::Recordset DR_EXTDC(const std::string& strSQL, const std::string& strTag);      // 19
  jet::Recordset RetrieveWO(const std::string& strWONum, const std::string& strTag);  // 20
  jet::Recordset RetrieveWOParts(const std::string& strWONum, const std::string& strTag);
  jet::Recordset RetrieveWOAttach(const std::string& strWONum, const std::string& strTag);
  jet::Recordset RetrieveClosedWO(const std::string& strWONum, const std::string& strTag);
  jet::Recordset RetrieveClosedWOParts(const std::string& strWONum, const std::string& strTag);
  jet::Recordset RetrieveClosedWOAttach(const std::string& strWONum,
                                        const std::string& strTag);  // 25
  // The view members open the associated-work-orders window (RemoteMode 1,
  // so that its close button ends the program); a blank item, or for
  // ShowCWO a wrong access tag, opens nothing. While their hook is unset
  // they answer 0 and show nothing.
  uint8_t eView(const std::string& strCode, const std::string& strName, const std::string& strUName,
                const std::string& strRole, const std::string& strDateFM = {});  // 26
  uint8_t eqView(const std::string& strEqCode, const std::string& strUName,
                 const std::string& strRole, const std::string& strDateFormat = {});  // 27
  uint8_t inView(const std::string& strPartName, const std::string& strUName,
                 const std::string& strRole, const std::string& strDateFM = {});  // 28
  void ShowCWO(const std::string& strWO, const std::string& strDateFormat,
               const std::string& strKey);                                      // 29
  void SetOverride(const std::string& strSitePath, const std::string& strKey);  // 30

 private:
  // The folder of a column of mPath: the site folder, the column's folder,
  // the program folder, or "ERROR".
  std::string FolderOf(const char* sql, const char* column);
  bool TagMatches(const std::string& tag) const;
  jet::Recordset Retrieve(const char* file, const char* table, const std::string& woNum,
                          const std::string& tag);

  Program& p_;
};

}  // namespace core
