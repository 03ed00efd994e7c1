// nrvhost: loads a report package, creates its dialog by registered name and runs it,
// interactively (Qt) or from steps (batch).
#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/batch.h"
#include "host/frontend_choice.h"
#include "host/settings.h"
#include "host/steps.h"
#include "platform/forms/form.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/package.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/sysutils.h"

namespace {

const char kUsage[] =
    "usage: nrvhost --list\n"
    "       nrvhost [--settings FILE] [--out DIR] [--pdf] [--xlsx] [--png] [--txt]\n"
    "               [--now \"YYYY-MM-DD HH:MM:SS\"] [--gui | --batch]\n"
    "               PACKAGE [STEP...] | PACKAGE --steps FILE\n"
    "steps: set:NAME=TEXT  choose:NAME=ITEM|#N  select:NAME=ITEM|#N  check:NAME  uncheck:NAME\n"
    "       click:NAME  dblclick:NAME  key:NAME=KEY  expand:NAME=ITEM  collapse:NAME=ITEM\n"
    "       close  answer:yes|no|ok|cancel     (FORM.NAME names a control of a sub-dialog)\n";

// A bad command line: the message and the usage.
int BadArguments(const std::string& message) {
  std::cerr << "nrvhost: " << message << "\n" << kUsage;
  return host::kExitBadArguments;
}

// Bad input other than the command line (package, settings, files): the message only.
int BadInput(const std::string& message) {
  std::cerr << "nrvhost: " << message << std::endl;
  return host::kExitBadArguments;
}

// lib*.so files of the search path that export GetPackageInfoTable and load.
int ListPackages() {
  // Names already printed. The search path is walked in order, so when two folders hold a package
  // of the same name, the first one is listed.
  std::vector<std::string> names;
  for (const std::string& dir : rt::PackageSearchPath()) {
    std::vector<std::string> files;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string f = e->d_name;
        // "lib" and ".so" take six characters, so the size test demands at least one more between
        // them: "libA.so" passes, "lib.so" does not. Names such as "libA.so.1" fail the suffix
        // test.
        if (f.size() > 6 && f.rfind("lib", 0) == 0 && f.compare(f.size() - 3, 3, ".so") == 0) files.push_back(f);
      }
      ::closedir(d);
    }
    // readdir gives no fixed order; sorting makes the listing the same from run to run within each
    // folder.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
      const std::string path = dir + "/" + f;
      // Look for the entry point without running anything of the library's own.
      void* h = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
      bool was_loaded = h != nullptr;
      if (!h) h = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
      if (!h) {
        const char* why = ::dlerror();
        std::cerr << "nrvhost: cannot load " << path << ": " << (why ? why : "unknown error") << std::endl;
        // One library that does not load is reported on stderr and skipped; the listing goes on
        // and still ends with success.
        continue;
      }
      // Both entry points must be there, which keeps ordinary shared libraries out of the list
      // before LoadPackage is tried on them.
      bool is_package = ::dlsym(h, "GetPackageInfoTable") && ::dlsym(h, "Initialize");
      ::dlclose(h);
      (void)was_loaded;
      if (!is_package) continue;
      try {
        auto pkg = rt::LoadPackage(path);
        if (std::find(names.begin(), names.end(), pkg->Name()) == names.end()) {
          names.push_back(pkg->Name());
          std::cout << pkg->Name() << "\t" << path << std::endl;
        }
      } catch (const std::exception& e) {
        std::cerr << "nrvhost: " << e.what() << std::endl;
      }
    }
  }
  return host::kExitSuccess;
}

}  // namespace

// Works from cheap checks to costly ones: command line, steps, clock, settings, output folder, and
// only then the package and its class. Each failed check returns kExitBadArguments before a dialog
// exists; from RunDialog on, the exit code is the one it returns.
int main(int argc, char** argv) {
  host::HostOptions opt;
  host::OutputOptions out;
  std::vector<std::string> step_texts;
  std::string steps_file, package;
  bool list = false;
  // Options may stand anywhere. The first argument that is not an option is the package and the
  // others are steps: "Genledg close --txt" gives package Genledg, one step and text output.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs " + what);
      // Moves the loop's own index, so the value is not read again as an option or step. The next
      // argument is taken whatever it looks like.
      return argv[++i];
    };
    // The exception from value() is caught here, inside the loop, to turn a missing value into a
    // usage message.
    try {
      if (a == "--help" || a == "-h") {
        std::cout << kUsage;
        return host::kExitSuccess;
      } else if (a == "--list") list = true;
      else if (a == "--settings") ::setenv("NRV_SETTINGS", value("a file").c_str(), 1);
      else if (a == "--out") out.dir = value("a folder");
      else if (a == "--pdf") out.pdf = true;
      else if (a == "--xlsx") out.xlsx = true;
      else if (a == "--png") out.png = true;
      else if (a == "--txt") out.txt = true;
      else if (a == "--steps") steps_file = value("a file");
      else if (a == "--now") opt.now = value("a date and time");
      else if (a == "--gui") opt.gui = true;
      else if (a == "--batch") opt.batch = true;
      else if (a.rfind("--", 0) == 0) return BadArguments("unknown option " + a);
      else if (package.empty()) package = a;
      else step_texts.push_back(a);
    } catch (const std::invalid_argument& e) {
      return BadArguments(e.what());
    }
  }
  // Handled after the whole command line is read, so a wrong option next to --list is still
  // refused, but before settings are loaded: a listing needs no logon.
  if (list) return ListPackages();
  if (package.empty()) return BadArguments("no package named");
  if (opt.gui && opt.batch) return BadArguments("--gui and --batch exclude each other");
  if (!steps_file.empty() && !step_texts.empty()) return BadArguments("steps on the command line and --steps FILE exclude each other");

  std::vector<host::Step> steps;
  // All steps are parsed before anything is started, so a misspelt step is reported up front and
  // not halfway through a dialog.
  try {
    if (!steps_file.empty()) steps = host::ReadStepFile(steps_file);
    for (const auto& t : step_texts) steps.push_back(host::ParseStep(t));
  } catch (const std::exception& e) {
    return BadArguments(e.what());
  }
  // Taken from the parsed steps, not from the presence of --steps: a file that yields no steps
  // does not force the batch front end.
  opt.has_steps = !steps.empty();
  opt.has_outputs = out.pdf || out.xlsx || out.png || out.txt;

  // --now wins over NRV_NOW, and an empty variable counts as unset.
  if (opt.now.empty())
    if (const char* n = std::getenv("NRV_NOW"); n && *n) opt.now = n;
  if (!opt.now.empty()) {
    rt::DateTime d;
    if (!rt::TryParseDateTime(opt.now, d)) return BadArguments("--now: \"" + opt.now + "\" is not YYYY-MM-DD HH:MM:SS");
    // Set before the package is loaded, so its code and the dialog run with the fixed time from
    // the start.
    rt::SetFixedClock(d);
  }

  std::string error;
  // This copy serves only the check below. Sessgrab, ctxq_res and ctxq_org load the settings again
  // for themselves; --settings reaches them because it was stored in NRV_SETTINGS, so that has to
  // happen before their first call.
  host::HostSettings settings = host::LoadHostSettings(error);
  if (!error.empty()) return BadInput(error);
  if (std::string m = host::CheckHostSettings(settings); !m.empty()) return BadInput(m);

  // The folder is made only when a file output was asked for; one that already exists is accepted.
  if (opt.has_outputs) {
    std::error_code ec;
    std::filesystem::create_directories(out.dir, ec);
    if (ec || !std::filesystem::is_directory(out.dir)) return BadInput("cannot create the output folder " + out.dir);
  }

  const std::string file = rt::FindPackageFile(package);
  if (file.empty()) {
    std::string dirs;
    for (const auto& d : rt::PackageSearchPath()) dirs += (dirs.empty() ? "" : ", ") + d;
    return BadInput("unknown package " + package + " (no lib" + package + ".so in " + dirs + ")");
  }
  std::unique_ptr<rt::LoadedPackage> pkg;
  try {
    pkg = rt::LoadPackage(file);
  } catch (const std::exception& e) {
    return BadInput(e.what());
  }
  // Loading the package is what makes its classes known, so the lookup must come after it. The
  // name is built from the argument as typed: "Genledg" needs a class TFrm_Genledg.
  const std::string class_name = "TFrm_" + package;
  if (!rt::FindClass(class_name)) return BadInput("package " + package + " registers no class " + class_name);

  out.package = package;
  int code = host::RunDialog(opt, class_name, steps, out, argc, argv);
  // Unloaded only once RunDialog has returned, since the dialog's code lives in the package and
  // must stay mapped while the dialog exists.
  pkg->Unload();
  return code;
}
