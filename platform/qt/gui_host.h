#pragma once
// The interactive host: a dialog of the forms model shown as a real Qt window, with
// message boxes, modal sub-dialogs and the report preview window behind the
// application object's frontend.
//
// Use from the host program, after the package is loaded:
//   auto outcome = qtui::RunInteractive(argc, argv, [&] { return CreateDialog(); });
// RunInteractive creates the QApplication (unless one exists), installs the Qt frontend
// into rt::App(), creates the dialog through the factory (so FormCreate already sees the
// Qt frontend), shows it as a window (which fires the model's OnShow) and runs the event
// loop until the dialog closes or the application is ended with Terminate. It also
// installs render's font-backed text measurer, so reports prepared from the dialog
// measure texts with the fonts they print in.
#include <functional>
#include <memory>

namespace forms { class Form; }

namespace qtui {

enum class Outcome {
  Closed,      // the dialog was closed (by the user, "退出", or the dialog itself)
  Terminated,  // a handler ended the application (Application.Terminate)
  Failed,      // the dialog could not be created (an error escaped the factory; it was shown),
               // or the process already has a Qt application without widgets
};

using DialogFactory = std::function<std::unique_ptr<forms::Form>()>;

// Creates the dialog with `create_dialog` and runs it as described above. The form is
// destroyed before the function returns; the previously installed frontend is restored.
Outcome RunInteractive(int& argc, char** argv, const DialogFactory& create_dialog);

// The same for a dialog the caller owns (it must outlive the call).
Outcome RunInteractive(int& argc, char** argv, forms::Form& dialog);

// True when a Qt platform can be opened (a display, or QT_QPA_PLATFORM set), so the host
// can decide between the interactive and the batch front end.
bool DisplayAvailable();

}  // namespace qtui
