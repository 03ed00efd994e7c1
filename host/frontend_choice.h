#pragma once
// The host's one choice of front end (Qt windows or batch steps) and the run of the
// dialog through it.
#include <string>
#include <vector>

#include "host/batch.h"
#include "host/steps.h"

namespace host {

struct HostOptions {
  bool gui = false;    // --gui
  bool batch = false;  // --batch
  bool has_steps = false, has_outputs = false;
  std::string now;     // --now
};

enum class FrontendKind { Batch, Gui };

// --gui: Qt; --batch or steps: batch; otherwise Qt when it is built in, a display is
// set and no output files are asked for, else batch. `error` is set when --gui is
// asked for and cannot be had (no display), and when there is neither a display nor a
// step to run.
FrontendKind ChooseFrontend(const HostOptions& opt, std::string& error);

// Creates the dialog registered as `class_name` and runs it through the chosen front
// end; returns the process exit code.
int RunDialog(const HostOptions& opt, const std::string& class_name, std::vector<Step> steps,
              const OutputOptions& out, int& argc, char** argv);

}  // namespace host
