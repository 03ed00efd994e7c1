// nrvhost: loads a report package, creates its dialog by registered name and runs it,
// interactively (Qt) or from steps (batch).
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/batch.h"
#include "host/frontend_choice.h"
#include "host/package_file.h"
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
    "       close  answer:yes|no|ok|cancel     (FORM.NAME names a control of a sub-dialog)\n"
    "nrvhost --help tells more.\n";

const char kHelp[] =
    "\n"
    "Runs a report package's dialog: in a window (needs a display), or from steps\n"
    "(--batch, or whenever steps are given), writing each report to files.\n"
    "\n"
    "  --list          the report packages found (program folder, NRV_PACKAGE_PATH)\n"
    "  --out DIR       folder of the report files, named PACKAGE-N.pdf, ... (default .)\n"
    "  --pdf --xlsx --png --txt   formats to write, all at the same time; without one no file\n"
    "                  is written\n"
    "  --steps FILE    the steps from a UTF-8 file, one a line (// starts a comment)\n"
    "  --now TIME      the clock of the reports and queries, \"YYYY-MM-DD HH:MM:SS\" (or NRV_NOW)\n"
    "  --settings FILE the settings file (or NRV_SETTINGS; default ~/.config/norvale/host.ini)\n"
    "\n"
    "Settings: key=value lines of the settings file, each overridden by its variable:\n"
    "  logon=    NRV_LOGON    the database: sqlite:/path/ledger.db or odbc:<connection string>\n"
    "  resp_id=  NRV_RESP_ID  the user's responsibility id (decimal)\n"
    "  org_id=   NRV_ORG_ID   the user's operating unit id (decimal)\n"
    "  odbc_login_timeout=  NRV_ODBC_LOGIN_TIMEOUT  seconds an ODBC logon may take (15)\n"
    "  odbc_query_timeout=  NRV_ODBC_QUERY_TIMEOUT  seconds an ODBC query may take (600)\n"
    "\n"
    "Exit codes:\n"
    "  0  success\n"
    "  1  an error: in a dialog's handler (a database error, a report), or writing a file\n"
    "  2  bad arguments, an unknown package, bad settings, no display and no steps\n"
    "  3  a step failed, or a dialog waited for input with no steps left\n"
    "  4  the dialog closed by itself (or with steps left)\n"
    "  5  the application was ended (for example: no connection, no access right)\n"
    "\n"
    "Example: the 2016 trial balance of the demo ledger as PDF and Excel in out/:\n"
    "  NRV_LOGON=sqlite:$PWD/build/ledger/demo.db NRV_RESP_ID=50601 NRV_ORG_ID=101 \\\n"
    "  nrvhost --batch --out out --pdf --xlsx Trialbal_N set:YearCB=2016 \\\n"
    "      choose:MonthCB1=01 choose:MonthCB2=12 set:CodeCB2=9999 click:Button1 click:Button2\n";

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

// lib*.so files of the search path that are packages and load.
int ListPackages() {
  std::vector<std::string> names;
  for (const std::string& dir : rt::PackageSearchPath()) {
    std::vector<std::string> files;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string f = e->d_name;
        if (f.size() > 6 && f.rfind("lib", 0) == 0 && f.compare(f.size() - 3, 3, ".so") == 0) files.push_back(f);
      }
      ::closedir(d);
    }
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
      const std::string path = dir + "/" + f;
      // Other libraries are passed over unloaded: loading runs their initializers.
      if (!host::WhyNotAPackage(path).empty()) continue;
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

// "YYYY-MM-DD HH:MM:SS" exactly, a real date and time.
bool ParseNow(const std::string& text, rt::DateTime& d) {
  static const char kShape[] = "dddd-dd-dd dd:dd:dd";
  if (text.size() != sizeof kShape - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  return rt::TryParseDateTime(text, d);
}

// Qt wants a private runtime folder and warns on every run without one: a session
// outside a desktop (cron, ssh, CI) gets a folder of its own for this run.
class RuntimeFolder {
 public:
  RuntimeFolder() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set && *set) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nrvhost-runtime-XXXXXX";
    if (::mkdtemp(pattern.data())) {  // mode 0700, as Qt asks
      path_ = pattern;
      ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
  }
  ~RuntimeFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

 private:
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  // Static, so that it is removed also when the run ends through exit().
  static RuntimeFolder runtime_folder;
  host::HostOptions opt;
  host::OutputOptions out;
  std::vector<std::string> step_texts;
  std::string steps_file, package;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs " + what);
      return argv[++i];
    };
    try {
      if (a == "--help" || a == "-h") {
        std::cout << kUsage << kHelp;
        return host::kExitSuccess;
      } else if (a == "--list") list = true;
      else if (a == "--settings") ::setenv("NRV_SETTINGS", value("a file").c_str(), 1);
      else if (a == "--out") out.dir = value("a folder");
      else if (a == "--pdf") out.pdf = true;
      else if (a == "--xlsx") out.xlsx = true;
      else if (a == "--png") out.png = true;
      else if (a == "--txt") out.txt = true;
      else if (a == "--steps") steps_file = value("a file");
      else if (a == "--now") {
        opt.now = value("a date and time");
        if (opt.now.empty()) return BadArguments("--now needs a date and time, \"YYYY-MM-DD HH:MM:SS\"");
      }
      else if (a == "--gui") opt.gui = true;
      else if (a == "--batch") opt.batch = true;
      else if (a.rfind("--", 0) == 0) return BadArguments("unknown option " + a);
      else if (package.empty()) package = a;
      else step_texts.push_back(a);
    } catch (const std::invalid_argument& e) {
      return BadArguments(e.what());
    }
  }
  if (list) return ListPackages();
  if (package.empty()) return BadArguments("no package named");
  if (opt.gui && opt.batch) return BadArguments("--gui and --batch exclude each other");
  if (!steps_file.empty() && !step_texts.empty()) return BadArguments("steps on the command line and --steps FILE exclude each other");

  std::vector<host::Step> steps;
  try {
    if (!steps_file.empty()) steps = host::ReadStepFile(steps_file);
    for (const auto& t : step_texts) steps.push_back(host::ParseStep(t));
  } catch (const std::exception& e) {
    return BadArguments(e.what());
  }
  opt.has_steps = !steps.empty();
  opt.has_outputs = out.pdf || out.xlsx || out.png || out.txt;

  const char* now_source = "--now";
  if (opt.now.empty()) {
    if (const char* n = std::getenv("NRV_NOW")) {
      if (!*n) return BadInput("NRV_NOW is set but empty: give it a value or unset it");
      opt.now = n;
      now_source = "NRV_NOW";
    }
  }
  if (!opt.now.empty()) {
    rt::DateTime d;
    if (!ParseNow(opt.now, d))
      return BadArguments(std::string(now_source) + ": \"" + opt.now + "\" is not a date and time YYYY-MM-DD HH:MM:SS");
    rt::SetFixedClock(d);
  }

  std::string error;
  host::HostSettings settings = host::LoadHostSettings(error);
  if (!error.empty()) return BadInput(error);
  if (std::string m = host::CheckHostSettings(settings); !m.empty()) return BadInput(m);
  host::ExportOdbcTimeouts(settings);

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
  if (const std::string why = host::WhyNotAPackage(file); !why.empty())
    return BadInput(file + " is not a report package (" + why + ")");
  std::unique_ptr<rt::LoadedPackage> pkg;
  try {
    pkg = rt::LoadPackage(file);
  } catch (const std::exception& e) {
    return BadInput(e.what());
  }
  const std::string class_name = "TFrm_" + package;
  if (!rt::FindClass(class_name)) return BadInput("package " + package + " registers no class " + class_name);

  out.package = package;
  int code = host::RunDialog(opt, class_name, steps, out, argc, argv);
  pkg->Unload();
  return code;
}
