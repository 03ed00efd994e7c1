#pragma once
// Telling a report package from any other shared library without loading it: a
// package is an ELF shared object whose dynamic symbol table defines the three entry
// points Initialize, Finalize and GetPackageInfoTable. Loading a library runs its
// initializers, so the host looks first.
#include <string>

namespace host {

// "" when the file at `path` is a package; else why it is not ("not an ELF shared
// object", "exports no GetPackageInfoTable", ...).
std::string WhyNotAPackage(const std::string& path);

}  // namespace host
