#include "host/frontend_choice.h"

#include <cstdlib>
#include <iostream>

#include <unistd.h>

#include "platform/forms/form.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/registry.h"

#if defined(NRV_HAVE_QTUI) && __has_include("platform/qt/gui_host.h")
#include "platform/qt/gui_host.h"
#define NRV_GUI 1
#else
#define NRV_GUI 0
#endif

namespace host {
namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool DisplaySet() { return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }

// Whether Qt can open its windows: a display for the X11 and Wayland platforms, none
// for the others (offscreen, vnc, ...) named in QT_QPA_PLATFORM.
bool WindowsCanOpen() {
  const char* p = std::getenv("QT_QPA_PLATFORM");
  const std::string platform = p ? p : "";
  if (platform.empty()) return DisplaySet();
  if (platform.rfind("xcb", 0) == 0) return EnvSet("DISPLAY");
  if (platform.rfind("wayland", 0) == 0) return EnvSet("WAYLAND_DISPLAY");
  return true;
}

}  // namespace

FrontendKind ChooseFrontend(const HostOptions& opt, std::string& error) {
  error.clear();
  if (opt.gui) {
    if (!NRV_GUI) error = "this host was built without the interactive front end";
    else if (opt.has_steps) error = "steps need the batch front end";
    else if (!WindowsCanOpen())
      error = "--gui needs a display, and DISPLAY (or WAYLAND_DISPLAY) is not set";
    return FrontendKind::Gui;
  }
  if (opt.batch || opt.has_steps) return FrontendKind::Batch;
  if (!DisplaySet() || !NRV_GUI) {
    // Nothing to do: without steps the batch host would only open and close the dialog.
    error = "no display and no steps: run it where a display is set (DISPLAY), or give the "
            "steps of a batch run (--batch; see --help)";
    return FrontendKind::Batch;
  }
  return opt.has_outputs ? FrontendKind::Batch : FrontendKind::Gui;
}

int RunDialog(const HostOptions& opt, const std::string& class_name, std::vector<Step> steps,
              const OutputOptions& out, int& argc, char** argv) {
  std::string error;
  FrontendKind kind = ChooseFrontend(opt, error);
  if (!error.empty()) {
    std::cerr << "nrvhost: " << error << std::endl;
    return kExitBadArguments;
  }
#if NRV_GUI
  if (kind == FrontendKind::Gui) {
    auto outcome = qtui::RunInteractive(argc, argv, [&] { return rt::CreateRegisteredForm(class_name); });
    switch (outcome) {
      case qtui::Outcome::Closed: return kExitSuccess;
      case qtui::Outcome::Terminated: return kExitTerminated;
      case qtui::Outcome::Failed: return kExitFailure;
    }
    return kExitFailure;
  }
#else
  (void)argc;
  (void)argv;
  (void)kind;
#endif
  BatchFrontend fe(std::move(steps), out, std::cout, std::cerr);
  // Progress of long work is for a person watching a terminal, never for a log.
  fe.SetProgressShown(::isatty(STDERR_FILENO) == 1);
  rt::Frontend* previous = rt::App().SetFrontend(&fe);
  int code;
  try {
    std::unique_ptr<forms::Form> dialog = rt::CreateRegisteredForm(class_name);
    if (!dialog) throw rt::Exception("the class " + class_name + " created no dialog");
    code = fe.Run(*dialog);
  } catch (const std::exception& e) {
    std::cerr << "nrvhost: " << e.what() << std::endl;
    code = kExitFailure;
  }
  rt::App().SetFrontend(previous);
  return code;
}

}  // namespace host
