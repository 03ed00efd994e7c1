/*
 * Finds, loads and unloads package libraries through the dynamic loader. FindPackageFile turns a
 * name into a path using PackageSearchPath, and LoadPackage opens that file, resolves its entry
 * points, initializes it and hands the library handle to a LoadedPackage. From then on the object
 * owns the handle, and its Unload pairs the initialization with one finalization and one close.
 */
#include "platform/runtime/package.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/runtime/exceptions.h"

namespace rt {
namespace {

std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "libTrialbal_N.so" -> "Trialbal_N".
std::string PackageNameOfFile(const std::string& path) {
  std::string base = BaseName(path);
  if (base.rfind("lib", 0) == 0) base = base.substr(3);
  if (base.size() > 3 && base.compare(base.size() - 3, 3, ".so") == 0) base.resize(base.size() - 3);
  return base;
}

// stat follows symbolic links, so a link to a regular file counts, while a folder does not.
bool IsFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string DlError() {
  const char* e = ::dlerror();
  return e ? e : "unknown error";
}

}  // namespace

LoadedPackage::~LoadedPackage() { Unload(); }

std::vector<std::string> LoadedPackage::Units() const {
  std::vector<std::string> v;
  if (info_ && info_->units)
    for (std::int32_t i = 0; i < info_->unit_count; ++i)
      if (info_->units[i]) v.emplace_back(info_->units[i]);
  return v;
}

std::vector<std::string> LoadedPackage::Requires() const {
  std::vector<std::string> v;
  if (info_ && info_->required)
    for (std::int32_t i = 0; i < info_->require_count; ++i)
      if (info_->required[i]) v.emplace_back(info_->required[i]);
  return v;
}

void LoadedPackage::Unload() {
  if (!handle_) return;
  void* h = handle_;
  // The members are cleared first, so a nested Unload returns at once and nobody is handed a table
  // about to disappear. The finalizer must run before dlclose, since its code lives in the
  // library.
  handle_ = nullptr;
  info_ = nullptr;
  if (finalize_) finalize_();
  finalize_ = nullptr;
  ::dlclose(h);
}

std::unique_ptr<LoadedPackage> LoadPackage(const std::string& path) {
  if (path.empty()) throw EPackageError("Package file name is empty");
  if (!IsFile(path)) throw EPackageError("Package file not found: " + path);
  ::dlerror();
  void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    // dlerror names the library that could not be found, or the unresolved symbol.
    throw EPackageError("Cannot load package " + path + ": " + DlError());
  }
  // No LoadedPackage owns the handle yet, so a missing entry point has to close the library here
  // before raising the error.
  auto sym = [&](const char* name) -> void* {
    ::dlerror();
    void* p = ::dlsym(h, name);
    if (!p) {
      ::dlclose(h);
      throw EPackageError("Package " + path + " does not export the entry point " + name);
    }
    return p;
  };
  auto init = reinterpret_cast<PackageInitializeProc>(sym("Initialize"));
  auto fini = reinterpret_cast<PackageFinalizeProc>(sym("Finalize"));
  auto table = reinterpret_cast<GetPackageInfoTableProc>(sym("GetPackageInfoTable"));

  std::unique_ptr<LoadedPackage> pkg(new LoadedPackage());
  pkg->path_ = path;
  try {
    init();
  } catch (...) {
    // A failed initialization leaves nothing loaded; its units finalize what they did.
    fini();
    ::dlclose(h);
    throw;
  }
  // The handle is stored only after Initialize has succeeded. On the failure path above, the
  // package object is therefore still unloaded, and its destructor does not finalize or close a
  // second time.
  pkg->handle_ = h;
  pkg->finalize_ = fini;
  pkg->info_ = table();
  pkg->name_ = pkg->info_ && pkg->info_->name && *pkg->info_->name ? pkg->info_->name
                                                                   : PackageNameOfFile(path);
  return pkg;
}

std::string ProgramDir() {
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string p(buf, static_cast<size_t>(n));
  auto slash = p.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
}

std::vector<std::string> PackageSearchPath() {
  std::vector<std::string> dirs;
  // Trailing slashes go before the comparison, so "/a/:/b::/a" adds just "/a" and "/b"; the root
  // "/" is kept.
  auto add = [&](std::string d) {
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    if (!d.empty() && std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
  };
  add(ProgramDir());
  if (const char* env = std::getenv("NRV_PACKAGE_PATH")) {
    std::string s = env;
    size_t start = 0;
    while (start <= s.size()) {
      size_t colon = s.find(':', start);
      if (colon == std::string::npos) colon = s.size();
      add(s.substr(start, colon - start));
      start = colon + 1;
    }
  }
  return dirs;
}

std::string FindPackageFile(const std::string& name) {
  if (name.empty()) return "";
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return "";
  // The first match wins, so a package beside the program hides one of the same name in
  // NRV_PACKAGE_PATH.
  for (const auto& dir : PackageSearchPath()) {
    std::string p = dir + "/lib" + name + ".so";
    if (IsFile(p)) return p;
  }
  return "";
}

}  // namespace rt
