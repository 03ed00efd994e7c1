// The entry points of one package, compiled once per package with its name, family
// and edition (NRV_PACKAGE_NAME, NRV_PACKAGE_FAMILY, NRV_PACKAGE_EDITION).
#include "frame/dialog.h"
#include "frame/package.h"
#include "platform/runtime/package.h"

#ifndef NRV_PACKAGE_NAME
#error "NRV_PACKAGE_NAME must name the package"
#endif

namespace {

frame::PackageIdentity Identity() {
  frame::PackageIdentity id;
  id.name = NRV_PACKAGE_NAME;
  id.family = NRV_PACKAGE_FAMILY;
  frame::ParseEdition(NRV_PACKAGE_EDITION, id.edition);
  return id;
}

// A family without a startup variant gives false, which leaves the _CodeDict unit out of the
// table.
bool HasCodeDict() {
  const frame::StartupVariant* row = frame::FindStartupVariant(NRV_PACKAGE_FAMILY);
  return row && row->has_code_dict;
}

// The _CodeDict name must stay last: Table passes a count of 3 to drop it and 4 to include it.
const char* const kUnitsWithDict[] = {
    NRV_PACKAGE_NAME, NRV_PACKAGE_NAME "_DatModle", NRV_PACKAGE_NAME "_RepMain",
    NRV_PACKAGE_NAME "_CodeDict"};

const char* const kRequires[] = {"nrv_runtime", "nrv_forms", "nrv_data", "nrv_report",
                                 "nrv_framecat", "Sessgate", "Ctxinfo"};

const rt::PackageInfoTable* Table() {
  // Built on the first call and kept for later ones, so the variant lookup runs once and the
  // returned pointer stays valid after the call.
  static const rt::PackageInfoTable table = {
      NRV_PACKAGE_NAME, kUnitsWithDict, HasCodeDict() ? 4 : 3, kRequires,
      static_cast<std::int32_t>(sizeof kRequires / sizeof kRequires[0])};
  return &table;
}

}  // namespace

NRV_PACKAGE_ENTRY void Initialize() { frame::PackageInitialize(Identity()); }

NRV_PACKAGE_ENTRY void Finalize() { frame::PackageFinalize(); }

NRV_PACKAGE_ENTRY const rt::PackageInfoTable* GetPackageInfoTable() { return Table(); }
