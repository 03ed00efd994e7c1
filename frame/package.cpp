/*
 * Registers the package's dialog class and query list on initialization and withdraws them on
 * finalization. The identity is stored first because ThisPackageQueries reads it whenever it is
 * called. Unit counters keep repeated initializations from registering again, so each
 * PackageInitialize needs its matching PackageFinalize.
 */
#include "frame/package.h"

#include "frame/catalog.h"
#include "platform/forms/form.h"
#include "platform/runtime/package.h"
#include "platform/runtime/registry.h"

namespace frame {
namespace {

PackageIdentity& Identity() {
  static PackageIdentity identity;
  return identity;
}

// The counters of the package's units: the dialog unit registers the dialog class; the
// data module and code dictionary units count the same way and register nothing.
rt::UnitCounter g_dialog_unit;
rt::UnitCounter g_datamodule_unit;
rt::UnitCounter g_codedict_unit;
std::string g_registered_name;

std::vector<QueryText> ThisPackageQueries() { return FamilyQueries(Identity()); }

}  // namespace

const PackageIdentity& ThisPackage() { return Identity(); }
void SetThisPackage(const PackageIdentity& package) { Identity() = package; }

bool ParseEdition(std::string_view text, Edition& edition) {
  if (text == "N") {
    edition = Edition::N;
  } else if (text == "J") {
    edition = Edition::J;
  } else if (text == "plain") {
    edition = Edition::Plain;
  } else {
    // An unknown text leaves edition as the caller set it.
    return false;
  }
  return true;
}

std::string_view EditionSuffix(Edition edition) {
  switch (edition) {
    case Edition::N: return "_N";
    case Edition::J: return "_J";
    case Edition::Plain: return "";
  }
  return "";
}

std::string DialogClassName(std::string_view package) {
  return "TFrm_" + std::string(package);
}

void InitializeDialogUnit(const PackageIdentity& package) {
  if (!g_dialog_unit.Enter()) return;
  // Kept so that finalization unregisters the very name registered here, whatever the identity is
  // by then.
  g_registered_name = DialogClassName(package.name);
  // The factory holds its own copy, because it can run after the caller's package object is gone.
  const PackageIdentity identity = package;
  rt::RegisterClass(g_registered_name, [identity] { return CreateFamilyDialog(identity); });
}

void FinalizeDialogUnit() {
  if (!g_dialog_unit.Leave()) return;
  rt::UnRegisterClass(g_registered_name);
  g_registered_name.clear();
}

std::int32_t RegistrationCounter() { return g_dialog_unit.value; }

void PackageInitialize(const PackageIdentity& package) {
  SetThisPackage(package);
  if (g_datamodule_unit.Enter()) SetPackageQueries(package.name, &ThisPackageQueries);
  InitializeDialogUnit(package);
  g_codedict_unit.Enter();
}

void PackageFinalize() {
  g_codedict_unit.Leave();
  FinalizeDialogUnit();
  // The entry is cleared under the current identity's name, so that name must not change after
  // PackageInitialize.
  if (g_datamodule_unit.Leave()) SetPackageQueries(Identity().name, nullptr);
}

}  // namespace frame
