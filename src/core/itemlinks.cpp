// The item links and the readers of the windows they ask.
#include "core/itemlinks.h"

#include <memory>

#include "core/failure.h"
#include "core/program.h"
#include "host/addins.h"
#include "host/automation.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace core {

ItemReader& ItemLinkHooks::At(ItemLinkPlace place) {
  // The table must list the readers in the order of ItemLinkPlace, since the place number is the
  // only link between them. A new place needs its entry at the same position here.
  ItemReader* const byPlace[] = {&activitySnap, &miRoutine, &viewAssoc,        &addRoutine,
                                 &workRequest,  &bulkCopy,  &bulkCopyAllType1, &bulkCopyAllType2,
                                 &woSetup,      &approvals, &searchInv,        &tools,
                                 &max,          &balWO,     &editHistory,      &routineXtra,
                                 &autoApprove,  &main};
  // Places count from 1 and the array from 0, so kLinkMIRoutine (2) reads byPlace[1]. The index is
  // not checked: place must lie between kLinkActivitySnap and kLinkMain.
  return *byPlace[place - 1];
}

std::optional<std::string> ItemLinkHooks::Find(ItemKind kind) {
  for (int place = kLinkActivitySnap; place <= kLinkMain; ++place) {
    const ItemReader& reader = At(static_cast<ItemLinkPlace>(place));
    // Calling an unset reader would also answer nullopt, but a debug build would then write a line
    // for it on every link.
    if (!reader) continue;
    // Only nullopt passes the question on. An empty text is an answer and ends the search, so a
    // window in front that shows no item keeps the main window's order from being used.
    if (std::optional<std::string> item = reader(kind)) return item;
  }
  return std::nullopt;
}

namespace {

// The messages of one link: add-in not installed, add-in not reachable,
// record gone.
struct LinkTexts {
  const char* missing;
  const char* invalid;
  const char* removed;
};

// The steps every link shares; `view` calls the add-in's viewer.
template <class Addin>
void ShowDetails(Program& p, ItemKind kind, const std::string& installFolder,
                 std::string_view progId, const LinkTexts& texts,
                 bool (*view)(Addin&, const std::string&)) {
  ui::Driver& d = p.Driver();
  // The folder is tested before the windows are asked, so a user without the add-in gets the
  // message even when no item is shown.
  if (vb::Trim(installFolder).empty()) {
    Guard(p, [&] { d.MsgBox(texts.missing, ui::vbOKOnly | ui::vbCritical, "Missing Add-In"); });
    return;
  }
  std::string item;
  // No answer and a failing reader both leave item empty, and the link then ends without a
  // message.
  Guard(p, [&] { item = p.Get<ItemLinkHooks>().Find(kind).value_or(""); });
  if (vb::Trim(item).empty()) return;
  // Item lists show the key with its description: "p-100 : Pump" has its colon at 7, is cut to
  // "p-100 " and becomes "P-100". A contact skips this, so a colon within its name survives.
  if (kind != ItemKind::Contact) {
    const long colon = vb::InStr(item, ":");
    if (colon > 0) item = vb::Left(item, colon - 1);
    item = vb::UCase(vb::Trim(item));
  }

  std::unique_ptr<Addin> addin;
  try {
    // The site folder's override is set before the viewer is called. A failure in setting it is
    // reported with the same message as an add-in that cannot be created.
    addin = p.Automation().CreateObjectAs<Addin>(progId);
    if (!vb::Trim(p.Paths.SiteFolder).empty())
      addin->SetOverride(p.Paths.SiteFolder, p.Profile().constants.overrideKey);
  } catch (...) {
    // The exception can be read only while it is being handled, so it is recorded here, ahead of
    // the message.
    p.Err.SetFromCurrentException();
    Guard(p, [&] { d.MsgBox(texts.invalid, ui::vbOKOnly | ui::vbCritical, "Invalid Link"); });
    return;
  }
  // A false answer, or a failing call, means the record is gone.
  bool shown = false;
  Guard(p, [&] { shown = view(*addin, item); });
  if (!shown) {
    Guard(p,
          [&] { d.MsgBox(texts.removed, ui::vbOKOnly | ui::vbCritical, "Missing Information"); });
  }
}

}  // namespace

void ShowEquipDetails(Program& p) {
  static constexpr LinkTexts kTexts{
      "To view details of an Equipment Item, you must have\r\nthe QUENMAR add-in installed.",
      "To select or assign equipment to an item, you must\r\nhave the QUENMAR add-in installed.",
      "Information for this item has been removed."};
  // The lambda captures nothing, because ShowDetails takes the viewer as a plain function pointer.
  ShowDetails<host::EquipmentAddin>(
      p, ItemKind::Equipment, p.EquipCLOC, host::kEquipmentProgId, kTexts,
      [](host::EquipmentAddin& a, const std::string& item) { return a.iView(item); });
}

void ShowContactDetails(Program& p) {
  static constexpr LinkTexts kTexts{
      "To view the details of a Contact Item, you must have\r\nthe DASTREL add-in installed.",
      "To select or assign a MANUFACTURER to a record,\r\nyou must have the DASTREL add-in "
      "installed.",
      "Information for this manufacturer does not exist."};
  // cView takes two arguments where the shared steps pass one, so the lambda fills in the first
  // and hands the contact on as the second.
  ShowDetails<host::ContactAddin>(
      p, ItemKind::Contact, p.ContactCLOC, host::kContactsProgId, kTexts,
      [](host::ContactAddin& a, const std::string& item) { return a.cView("", item); });
}

void ShowInvDetails(Program& p) {
  static constexpr LinkTexts kTexts{
      "To view details of an Inventory Item, you must have\r\nthe TARVENCE add-in installed.",
      "To select or assign inventory to an item, you must\r\nhave the TARVENCE add-in installed.",
      "Information for this item has been removed."};
  // The steps are those of the equipment link, but the kind passed on lets readers that answer for
  // inventory only take part.
  ShowDetails<host::InventoryAddin>(
      p, ItemKind::Inventory, p.InvCLOC, host::kInventoryProgId, kTexts,
      [](host::InventoryAddin& a, const std::string& item) { return a.iView(item); });
}

}  // namespace core
