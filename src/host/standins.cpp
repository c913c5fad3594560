// Registration of the stand-ins.
#include "host/standins.h"

#include "host/automation.h"
#include "host/excel.h"
#include "host/host_library.h"
#include "host/mail_addin.h"
#include "host/profile.h"
#include "host/siblings.h"
#include "host/system.h"

namespace host {

void RegisterStandIns(Automation& automation, const StandInContext& context) {
  std::shared_ptr<const HostProfile> profile = context.profile;
  ui::Driver* driver = context.driver;
  std::shared_ptr<Shell> shell = context.shell;
  automation.Register(kHostLibraryProgId, [profile, driver] {
    return std::make_unique<HostLibraryStandIn>(profile, driver);
  });
  // The date format and the export folder are worked out when an instance is created, not at
  // registration, so each new one follows the locale and HOME of that moment.
  automation.Register(kExcelProgId, [profile, shell, driver] {
    return std::make_unique<excel::Application>(
        shell, ShortDateFormat(profile.get()),
        excel::ShowPlace{ExportFolder(profile.get()).string(), driver});
  });
  if (profile->mailAddIn.installed()) {
    automation.Register(kMailProgId, [profile] { return std::make_unique<MailStandIn>(profile); });
  }
  if (profile->inventory.installed()) {
    automation.Register(kInventoryProgId, [profile, driver] {
      return std::make_unique<InventoryStandIn>(profile, driver);
    });
  }
  if (profile->equipment.installed()) {
    automation.Register(kEquipmentProgId, [profile, driver] {
      return std::make_unique<EquipmentStandIn>(profile, driver);
    });
  }
  if (profile->contacts.installed()) {
    automation.Register(kContactsProgId, [profile, driver] {
      return std::make_unique<ContactStandIn>(profile, driver);
    });
  }
  if (profile->purchasing.installed()) {
    automation.Register(kPurchasingProgId,
                        [profile] { return std::make_unique<PurchasingStandIn>(profile); });
  }
}

}  // namespace host
