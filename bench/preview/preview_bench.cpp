// Time from "显示" to page 1 on screen in the window host (offscreen platform).
//
//   preview_bench [--whole] PACKAGE STEP...
//
// Loads the package from the folder of this program, shows its dialog as a window, applies
// the steps (batch-host steps; the last one clicks "显示"), and times the last step: the
// queries until the report is handed to the preview, the first paint of page 1, and the
// end of the preparation. --whole prepares every page before the preview opens (as a host
// without incremental preparation would). The logon text and ids come from NRV_LOGON,
// NRV_RESP_ID and NRV_ORG_ID, as for the host. Prints one line:
//   pages=N handed=S first_paint=S prepared=S   (seconds from the click)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "host/steps.h"
#include "platform/forms/form.h"
#include "platform/qt/pages_view.h"
#include "platform/qt/preview_window.h"
#include "platform/qt/qt_frontend.h"
#include "platform/report/prepared.h"
#include "platform/report/report.h"
#include "platform/runtime/application.h"
#include "platform/runtime/package.h"
#include "platform/runtime/registry.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct Times {
  Clock::time_point click;
  double handed = -1, first_paint = -1, prepared = -1;
  size_t pages = 0;
};

// The window host, with modal sub-dialogs answered from the steps and messages printed.
class BenchFrontend : public qtui::QtFrontend {
 public:
  BenchFrontend(std::vector<host::Step> steps, bool whole, Times& times)
      : steps_(std::move(steps)), whole_(whole), t_(times) {}

  bool HasNext() const { return next_ < steps_.size(); }
  bool NextIsLast() const { return next_ + 1 == steps_.size(); }
  void ApplyNext() { host::ApplyStep(steps_[next_++]); }

  int RunModal(forms::Form& form) override {
    while (form.Visible() && form.ModalResult() == forms::mrNone && HasNext()) ApplyNext();
    if (form.Visible() && form.ModalResult() == forms::mrNone) form.Close();
    return form.ModalResult();
  }
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }

  void PrepareAndShow(rt::ReportJob& job, const rt::PreviewOptions& options) override {
    t_.handed = Since(t_.click);
    if (whole_) {
      const report::PreparedReport& rep = job.Prepare(nullptr);
      t_.prepared = Since(t_.click);
      t_.pages = rep.pages.size();
      QtFrontend::ShowReport(rep, options);
      return;
    }
    // Times the end of the preparation around the real job.
    struct Timed : rt::ReportJob {
      rt::ReportJob& inner;
      Times& t;
      Timed(rt::ReportJob& j, Times& times) : inner(j), t(times) {}
      const report::PreparedReport& Prepare(report::PreparationObserver* o) override {
        const report::PreparedReport& rep = inner.Prepare(o);
        t.prepared = Since(t.click);
        t.pages = rep.pages.size();
        return rep;
      }
    } timed(job, t_);
    QtFrontend::PrepareAndShow(timed, options);
  }

 private:
  std::vector<host::Step> steps_;
  size_t next_ = 0;
  bool whole_;
  Times& t_;
};

// Notes the end of the first paint of a page view, and closes the preview once its
// report is complete.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(Times& t) : t_(t) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || inside_ || t_.first_paint >= 0) return false;
    auto* view = watched->parent() ? qobject_cast<qtui::PagesView*>(watched->parent()) : nullptr;
    if (!view || watched != view->viewport()) return false;
    inside_ = true;
    QCoreApplication::sendEvent(watched, event);
    inside_ = false;
    if (!view->LastPaintedPages().empty() && view->LastPaintedPages().front() == 0) t_.first_paint = Since(t_.click);
    return true;
  }

 private:
  Times& t_;
  bool inside_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int first = 1;
  bool whole = false;
  if (argc > 1 && std::string(argv[1]) == "--whole") {
    whole = true;
    first = 2;
  }
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: preview_bench [--whole] PACKAGE STEP...\n");
    return 2;
  }
  const std::string package = argv[first];
  std::vector<host::Step> steps;
  for (int i = first + 1; i < argc; ++i) steps.push_back(host::ParseStep(argv[i]));

  QApplication app(argc, argv);
  const auto dir = std::filesystem::canonical("/proc/self/exe").parent_path();
  auto pkg = rt::LoadPackage((dir / ("lib" + package + ".so")).string());
  Times times;
  BenchFrontend fe(steps, whole, times);
  rt::App().SetFrontend(&fe);
  PaintWatch watch(times);
  app.installEventFilter(&watch);
  QTimer close_when_done;
  close_when_done.setInterval(10);
  QObject::connect(&close_when_done, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<qtui::PreviewWindow*>(w); p && p->isVisible() && !p->Preparing() && times.first_paint >= 0)
        p->close();
  });
  close_when_done.start();

  int rc = 0;
  try {
    std::unique_ptr<forms::Form> dialog = rt::CreateRegisteredForm("TFrm_" + package);
    dialog->Show();
    QApplication::processEvents();
    while (fe.HasNext()) {
      if (fe.NextIsLast()) times.click = Clock::now();
      fe.ApplyNext();
    }
    if (dialog->Visible()) dialog->Close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "preview_bench: %s\n", e.what());
    rc = 1;
  }
  rt::App().SetFrontend(nullptr);
  std::printf("pages=%zu handed=%.3f first_paint=%.3f prepared=%.3f\n", times.pages, times.handed,
              times.first_paint, times.prepared);
  return rc;
}
