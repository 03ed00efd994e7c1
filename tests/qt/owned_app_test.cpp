// The interactive host in a process without a Qt application: it makes its own, runs
// the dialog, and leaves nothing behind that needs the application afterwards (the text
// measurer of that application is released with it).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>

#include "platform/forms/form.h"
#include "platform/qt/gui_host.h"
#include "platform/report/measure.h"
#include "platform/runtime/application.h"

namespace {

struct SelfClosing : forms::Form {
  double measured = 0;
  SelfClosing() : forms::Form("Frm_Self") {
    SetClientSize(200, 100);
    OnShow = [this](forms::Control&) {
      report::Font f;
      measured = report::GetTextMeasurer().TextWidthMm("科目编码", f);
      Close();
    };
  }
};

TEST(OwnedApplication, EachRunMakesAndEndsItsOwnApplication) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  int argc = 1;
  char arg0[] = "nrvhost";
  char* argv[] = {arg0, nullptr};
  for (int run = 0; run < 2; ++run) {
    double measured = 0;
    auto create = [&] {
      auto d = forms::CreateForm<SelfClosing>();
      d->OnClose = [&measured, raw = d.get()](forms::Control&, forms::CloseAction&) { measured = raw->measured; };
      return std::unique_ptr<forms::Form>(std::move(d));
    };
    EXPECT_EQ(qtui::RunInteractive(argc, argv, create), qtui::Outcome::Closed) << run;
    EXPECT_GT(measured, 0) << run;
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << run;
    // Measuring after the application is gone uses the engine's own approximation.
    EXPECT_GT(report::GetTextMeasurer().TextWidthMm("科目编码", report::Font{}), 0);
  }
  rt::App().Reset();
}

}  // namespace
