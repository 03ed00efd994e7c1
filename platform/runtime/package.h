#pragma once
// Plug-in packages: the C interface every package library exports, and the loader.
//
// A package is a shared library lib<Package>.so that exports, with C linkage and nothing
// else (version script platform/runtime/package.map, -fvisibility=hidden):
//   void Initialize();                                  runs the units' initializations
//   void Finalize();                                    runs the units' finalizations
//   const rt::PackageInfoTable* GetPackageInfoTable();  contents and requires
// The CMake function nrv_package_options(<target>) (defined by platform/runtime) applies
// these link settings to a package target.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/api.h"

namespace rt {

extern "C" {

// Contents and requires table of a package. All pointers refer to static data of the
// package and stay valid while it is loaded.
struct PackageInfoTable {
  const char* name;            // package name, e.g. "Trialbal_N"
  const char* const* units;    // unit names, in the package's order
  std::int32_t unit_count;
  const char* const* required;  // libraries and layers the package requires
  std::int32_t require_count;
};

using PackageInitializeProc = void (*)();
using PackageFinalizeProc = void (*)();
using GetPackageInfoTableProc = const PackageInfoTable* (*)();

}  // extern "C"

// Marks a package entry point: C linkage, exported.
#define NRV_PACKAGE_ENTRY extern "C" __attribute__((visibility("default")))

// The counting initialization of a unit: the first Enter (counter 0 -> -1) and the
// Leave that brings it back to 0 return true, so a package initialized twice acts once
// and undoes it only when both initializations are undone.
struct UnitCounter {
  std::int32_t value = 0;
  bool Enter() { return value-- == 0; }
  bool Leave() { return ++value == 0; }
};

// A loaded package. Destroying it (or Unload) runs Finalize and closes the library.
class NRV_API LoadedPackage {
 public:
  ~LoadedPackage();
  LoadedPackage(const LoadedPackage&) = delete;
  LoadedPackage& operator=(const LoadedPackage&) = delete;

  const std::string& Path() const { return path_; }
  // Name from the info table (falls back to the file name without lib and .so).
  const std::string& Name() const { return name_; }
  std::vector<std::string> Units() const;
  std::vector<std::string> Requires() const;
  const PackageInfoTable* Info() const { return info_; }
  bool Loaded() const { return handle_ != nullptr; }
  // Runs Finalize and closes the library; harmless when already unloaded.
  void Unload();

 private:
  friend NRV_API std::unique_ptr<LoadedPackage> LoadPackage(const std::string& path);
  LoadedPackage() = default;
  std::string path_, name_;
  void* handle_ = nullptr;
  PackageFinalizeProc finalize_ = nullptr;
  const PackageInfoTable* info_ = nullptr;
};

// Loads the package library at `path` (dlopen RTLD_NOW | RTLD_LOCAL), checks the three
// entry points, runs Initialize and reads the info table. Loading the same file twice
// runs Initialize twice (each LoadedPackage finalizes once). Raises EPackageError naming
// what is missing: the file, a library it needs, or an entry point.
NRV_API std::unique_ptr<LoadedPackage> LoadPackage(const std::string& path);

// Folders searched for packages: the folder of the running program, then the folders of
// NRV_PACKAGE_PATH (colon-separated), without duplicates.
NRV_API std::vector<std::string> PackageSearchPath();

// The file of package `name` ("lib<name>.so") in the search path, or "" when absent.
// A name holding anything but letters, digits and '_' is never looked up.
NRV_API std::string FindPackageFile(const std::string& name);

// The folder of the running program.
NRV_API std::string ProgramDir();

}  // namespace rt
