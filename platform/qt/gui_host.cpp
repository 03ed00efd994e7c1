#include "platform/qt/gui_host.h"

#include <cstdlib>
#include <exception>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/forms/form.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_frontend.h"
#include "platform/render/paint.h"
#include "platform/report/measure.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"

namespace qtui {
namespace {

// The QApplication for the interactive host: the one that exists, or a new one.
// A plain QGuiApplication (made by an export before any window) cannot show widgets.
QApplication* EnsureApplication(int& argc, char** argv, std::unique_ptr<QApplication>& owned) {
  QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app && QCoreApplication::instance()) return nullptr;
  if (!app) {
    owned = std::make_unique<QApplication>(argc, argv);
    app = owned.get();
    // Qt's own dialogs (print, page setup, files) in Chinese where the translations are
    // installed; in English otherwise.
    static QTranslator qt_zh;
    if (qt_zh.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(&qt_zh);
  }
  // Reports prepared from the dialog measure their texts with the fonts they print in.
  render::InstallQtTextMeasurer();
  return app;
}

void ShowError(const std::exception& e) { rt::App().ShowException(e); }

// The measurer holds font metrics of the application it was made in: when that
// application goes (the one made here), the engine returns to its own approximation.
void ReleaseMeasurer(const std::unique_ptr<QApplication>& owned) {
  if (owned) report::SetTextMeasurer(nullptr);
}

// Installs the Qt frontend for the lifetime of a run and restores the previous one.
class FrontendScope {
 public:
  FrontendScope() { previous_ = rt::App().SetFrontend(&frontend_); }
  ~FrontendScope() { rt::App().SetFrontend(previous_); }
  QtFrontend& Get() { return frontend_; }

 private:
  QtFrontend frontend_;
  rt::Frontend* previous_ = nullptr;
};

Outcome Run(forms::Form& dialog, QtFrontend& frontend) {
  if (rt::App().Terminated()) return Outcome::Terminated;
  try {
    dialog.Show();  // the window opens through FormOpened; OnShow runs here
  } catch (const std::exception& e) {
    ShowError(e);
  }
  if (!rt::App().Terminated() && dialog.Visible()) frontend.RunUntilClosed(dialog);
  if (rt::App().Terminated()) return Outcome::Terminated;
  if (dialog.Visible()) {
    // The loop ended with the dialog still open (cannot happen without Terminate);
    // close it quietly so its OnClose releases what it holds.
    try {
      dialog.Close();
    } catch (const std::exception& e) {
      ShowError(e);
    }
  }
  return Outcome::Closed;
}

}  // namespace

Outcome RunInteractive(int& argc, char** argv, const DialogFactory& create_dialog) {
  std::unique_ptr<QApplication> owned;
  QApplication* app = EnsureApplication(argc, argv, owned);
  if (!app) return Outcome::Failed;
  app->setQuitOnLastWindowClosed(false);
  Outcome outcome = Outcome::Failed;
  {
    FrontendScope scope;
    std::unique_ptr<forms::Form> dialog;
    try {
      dialog = create_dialog();  // OnCreate runs here, already with the Qt frontend
    } catch (const std::exception& e) {
      ShowError(e);
    }
    if (dialog) {
      outcome = Run(*dialog, scope.Get());
    } else if (rt::App().Terminated()) {
      outcome = Outcome::Terminated;
    }
    // Windows go before the form they show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog.reset();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ReleaseMeasurer(owned);
  return outcome;
}

Outcome RunInteractive(int& argc, char** argv, forms::Form& dialog) {
  std::unique_ptr<QApplication> owned;
  QApplication* app = EnsureApplication(argc, argv, owned);
  if (!app) return Outcome::Failed;
  app->setQuitOnLastWindowClosed(false);
  Outcome outcome;
  {
    FrontendScope scope;
    outcome = Run(dialog, scope.Get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ReleaseMeasurer(owned);
  return outcome;
}

bool DisplayAvailable() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa && *qpa) return true;
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

}  // namespace qtui
