// Writes screenshots of a dialog window and of the preview window as PNG files into the
// folder given as the first argument (default: the current folder), for looking at the
// real layout. Not a test: nothing is checked here. Besides the dialog and the preview,
// the preview as it opens on an A4 landscape and an A3 report (run it under Xvfb with a
// screen of the size to look at).
//   qt_screenshots <folder> [<package library> <dialog class> [--run [--dict]]]
// With a package, its registered dialog is shown too (created, not started: no logon).
// With --run, the dialog runs in the interactive host with the host's settings (logon
// text and ids from NRV_LOGON, NRV_RESP_ID, NRV_ORG_ID): shown, "显示" pressed, the
// preview captured and closed, then "退出". With --dict, first the code dictionary of
// the account range pick ("SpeedButton1"): a search for 1002, the pick, the dialog after.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/forms/forms.h"
#include "platform/qt/form_window.h"
#include "platform/qt/gui_host.h"
#include "platform/qt/preview_window.h"
#include "platform/qt/qt_frontend.h"
#include "platform/runtime/application.h"
#include "platform/runtime/package.h"
#include "platform/runtime/registry.h"
#include "tests/qt/fixtures.h"

namespace {

// The account activity dialog's layout: controls at their designed places.
struct ActivityDialog : forms::Form {
  // Members are constructed in the order written here, so Panel1 and Panel2 each come before the
  // controls that are given their address as parent. Keep that order when adding a control;
  // destruction then runs the other way, children first.
  forms::Bevel Bevel2{this, "Bevel2"};
  forms::Panel Panel1{this, "Panel1"};
  forms::Bevel Bevel1{&Panel1, "Bevel1"};
  forms::Label Label1{&Panel1, "Label1"}, Label2{&Panel1, "Label2"}, Label6{&Panel1, "Label6"},
      Label7{&Panel1, "Label7"}, Label4{&Panel1, "Label4"}, Label8{&Panel1, "Label8"}, Label9{&Panel1, "Label9"},
      Label3{&Panel1, "Label3"}, Label5{&Panel1, "Label5"}, Label10{&Panel1, "Label10"},
      Label11{&Panel1, "Label11"}, Label12{&Panel1, "Label12"};
  forms::ComboBox sobCB{&Panel1, "sobCB"}, YearCB{&Panel1, "YearCB"}, MonthCB1{&Panel1, "MonthCB1"},
      MonthCB2{&Panel1, "MonthCB2"}, CodeCB1{&Panel1, "CodeCB1"}, CodeCB2{&Panel1, "CodeCB2"}, CB5{&Panel1, "CB5"},
      CB6{&Panel1, "CB6"}, ComboBox1{&Panel1, "ComboBox1"}, ComboBox2{&Panel1, "ComboBox2"};
  forms::CheckBox CheckBox1{&Panel1, "CheckBox1"};
  forms::RadioButton RadioButton1{&Panel1, "RadioButton1"}, RadioButton2{&Panel1, "RadioButton2"};
  forms::Panel Panel2{this, "Panel2"};
  forms::Button Button1{&Panel2, "Button1"}, Button2{&Panel2, "Button2"};

  ActivityDialog() : forms::Form("Frm_Trialbal_N") {
    SetCaption("打印《科目发生额及余额表》");
    SetClientSize(562, 257);
    SetBorderStyle(forms::BorderStyle::Dialog);
    SetPosition(forms::Position::ScreenCenter);
    Bevel2.SetAlign(forms::Align::Client);
    Bevel2.SetShape(forms::BevelShape::Frame);
    Panel1.SetAlign(forms::Align::Client);
    Panel1.SetBevelOuter(forms::BevelCut::None);
    Panel1.SetBorderWidth(6);
    Bevel1.SetAlign(forms::Align::Client);
    Bevel1.SetShape(forms::BevelShape::Frame);
    auto label = [](forms::Label& l, const char* text, int x, int y) {
      l.SetCaption(text);
      l.SetBounds(x, y, 0, 12);
    };
    label(Label1, "帐套名称：", 40, 32);
    label(Label2, "会计期间：", 40, 60);
    label(Label6, "年", 160, 60);
    label(Label7, "月—", 219, 60);
    label(Label4, "月", 289, 60);
    label(Label8, "科目范围：", 40, 89);
    label(Label9, "—", 259, 89);
    label(Label3, "课题/项目起始：", 16, 114);
    label(Label5, "课题/项目终止：", 16, 139);
    label(Label10, "科目级数：", 40, 168);
    label(Label11, "—", 152, 168);
    label(Label12, "过帐状态：", 40, 192);
    // A combo is 20 high and a label 12, so each combo's y is 4 less than that of its label to
    // share one centre line: the first row has 28 + 10 = 32 + 6 = 38.
    auto combo = [](forms::ComboBox& c, int x, int y, int w) { c.SetBounds(x, y, w, 20); };
    combo(sobCB, 104, 28, 354);
    combo(YearCB, 104, 56, 51);
    combo(MonthCB1, 175, 56, 40);
    combo(MonthCB2, 245, 56, 40);
    combo(CodeCB1, 104, 85, 149);
    combo(CodeCB2, 276, 85, 149);
    combo(CB5, 104, 110, 321);
    combo(CB6, 104, 135, 321);
    combo(ComboBox1, 103, 164, 40);
    combo(ComboBox2, 175, 164, 40);
    sobCB.Items().Add("研究所帐套（01）");
    // The row is added before it is chosen, so that index 0 names an existing item; the lists
    // below keep the same order.
    sobCB.SetItemIndex(0);
    for (int y = 2015; y <= 2025; ++y) YearCB.Items().Add(std::to_string(y));
    YearCB.SetText("2015");
    for (int m = 1; m <= 13; ++m) {
      // Two digits and the terminator fill the three bytes exactly: 3 becomes "03", and the last
      // value, 13, still fits.
      char b[3];
      std::snprintf(b, sizeof b, "%02d", m);
      MonthCB1.Items().Add(b);
      MonthCB2.Items().Add(b);
    }
    MonthCB1.SetItemIndex(0);
    MonthCB2.SetItemIndex(0);
    CodeCB1.Items().Add("1001-库存现金");
    CodeCB2.Items().Add("1001-库存现金");
    CodeCB1.SetItemIndex(0);
    CodeCB2.SetItemIndex(0);
    CB5.Items().Add("2015001-课题甲");
    CB6.Items().Add("2015001-课题甲");
    CB5.SetItemIndex(0);
    CB6.SetItemIndex(0);
    // This form has no handlers, so the state is set by hand: both project combos are disabled to
    // agree with RadioButton1, checked below, whose caption says the query is not by project.
    CB5.SetEnabled(false);
    CB6.SetEnabled(false);
    ComboBox1.SetText("1");
    ComboBox2.SetText("1");
    CheckBox1.SetCaption("包含未过帐");
    CheckBox1.SetBounds(104, 189, 97, 17);
    RadioButton1.SetCaption("不按课题/项目查");
    RadioButton1.SetBounds(436, 87, 109, 17);
    RadioButton1.SetChecked(true);
    RadioButton2.SetCaption("按课题/项目查询");
    RadioButton2.SetBounds(436, 126, 117, 17);
    // The panel takes 41 of the client height of 257 and leaves 216 above it. The lowest control
    // there, CheckBox1, ends at 189 + 17 = 206, so a further row would need a taller form.
    Panel2.SetAlign(forms::Align::Bottom);
    Panel2.SetHeight(41);
    Button1.SetCaption("显示");
    Button1.SetBounds(184, 6, 75, 25);
    Button2.SetCaption("退出");
    Button2.SetBounds(263, 6, 75, 25);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Without buffering each path appears as soon as it is printed, and those already written are
  // not lost if a later step ends the process abruptly.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Qt picks its platform when the QApplication is constructed, so this has to come first. A value
  // already in the environment wins; a run under Xvfb must therefore set the variable itself, to
  // xcb for instance, or it draws offscreen.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The folder is not created here. If it does not exist, the first save fails and the program
  // ends with status 1.
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  qtui::QtFrontend frontend;
  // Set before dialog.Show(), because WindowOf() below asks this frontend for the window that
  // belongs to the dialog.
  rt::App().SetFrontend(&frontend);

  ActivityDialog dialog;
  dialog.Show();
  qtui::FormWindow* w = frontend.WindowOf(dialog);
  if (!w || !QTest::qWaitForWindowExposed(w)) return 1;
  // Exposed only means that the window has reached the screen; running the pending events lets
  // queued updates arrive before the picture is taken.
  QApplication::processEvents();
  const QString dialog_png = out.filePath("dialog.png");
  if (!w->grab().save(dialog_png)) return 1;
  std::printf("%s\n", qPrintable(dialog_png));
  // The --run part takes the first visible FormWindow it finds, so this one must not be left
  // showing.
  dialog.Hide();

  qtui::PreviewWindow preview(qttest::SampleReport(3), qtui::PreviewConfig{});
  preview.resize(1000, 700);
  preview.show();
  if (!QTest::qWaitForWindowExposed(&preview)) return 1;
  preview.FindNext("库存现金");
  QApplication::processEvents();
  const QString preview_png = out.filePath("preview.png");
  if (!preview.grab().save(preview_png)) return 1;
  std::printf("%s\n", qPrintable(preview_png));
  // Zoom is a factor, not a percentage: 0.5 is the 50 of the file name, and the printout further
  // down multiplies Zoom() by 100.
  preview.SetZoom(0.5);
  QApplication::processEvents();
  const QString half_png = out.filePath("preview-50.png");
  if (!preview.grab().save(half_png)) return 1;
  std::printf("%s\n", qPrintable(half_png));

  // The preview as it opens (the session's first), on an A4 landscape and an A3 report.
  struct Paper {
    const char* file;
    // Millimetres, already turned to landscape, so the larger side is the width.
    double w, h;
  };
  for (const Paper& paper : {Paper{"preview-open-a4-landscape.png", 297, 210}, Paper{"preview-open-a3.png", 420, 297}}) {
    // Forgotten on each pass, otherwise the A3 window would open with what the A4 one left behind.
    qtui::PreviewWindow::ForgetSession();
    report::PreparedReport rep = qttest::SampleReport(3);
    for (auto& pg : rep.pages) {
      pg.width_mm = paper.w;
      pg.height_mm = paper.h;
      pg.landscape = true;
      // Centres the title on the new width: one 100 wide on a 297 page goes to 148.5 - 50 = 98.5.
      for (auto& o : pg.objects)
        if (o.memo_name() == "TitleM") o.set_x(paper.w / 2 - o.w() / 2);
      // A right-hand cell marks the page's right edge.
      report::PreparedObject edge = pg.objects[1];
      // Leaves a margin of 20 on the right: a cell 30 wide on a 420 page starts at 370 and ends at
      // 400. The cell is a copy of the page's second object, so a page needs at least two.
      edge.set_x(paper.w - 20 - edge.w());
      edge.set_text("右边");
      edge.set_memo_name("EdgeM");
      pg.objects.push_back(edge);
    }
    qtui::PreviewWindow opening(rep, qtui::PreviewConfig{});
    // No resize() here, unlike the first preview: the size and zoom the window chooses for itself
    // are what this shot is for, and both are printed with its path.
    opening.ShowAtSessionSize();
    if (!QTest::qWaitForWindowExposed(&opening)) return 1;
    QApplication::processEvents();
    const QString png = out.filePath(QLatin1String(paper.file));
    if (!opening.grab().save(png)) return 1;
    std::printf("%s (window %dx%d, zoom %.0f%%)\n", qPrintable(png), opening.width(), opening.height(),
                opening.Zoom() * 100);
    opening.close();
  }
  // Clears what the A3 window left, so that a preview opened by --run starts fresh as well.
  qtui::PreviewWindow::ForgetSession();

  if (argc > 4 && std::string(argv[4]) == "--run") {
    // From here on windows are found through Qt's list of top-level widgets, no longer through
    // WindowOf() of the local frontend.
    rt::App().SetFrontend(nullptr);
    // Held until the branch returns: the class is looked up only when RunInteractive calls the
    // factory, and the dialog needs its library loaded while it runs.
    auto pkg = rt::LoadPackage(argv[2]);
    const QString cls = QString::fromLocal8Bit(argv[3]);
    auto top_window = [] () -> qtui::FormWindow* {
      for (QWidget* tl : QApplication::topLevelWidgets())
        if (auto* fw = qobject_cast<qtui::FormWindow*>(tl); fw && fw->isVisible()) return fw;
      return nullptr;
    };
    // Queued before RunInteractive, which returns only when the dialog has ended; the timer fires
    // inside its event loop. Capturing by reference works because main's locals outlive that call.
    QTimer::singleShot(200, [&] {
      qtui::FormWindow* w = top_window();
      if (!w) return;
      w->grab().save(out.filePath(cls + "-run.png"));
      std::printf("%s\n", qPrintable(out.filePath(cls + "-run.png")));
      // The preview opens inside the click; it is captured and closed from a timer.
      auto capture_preview = [&] {
        // The click may end in a message instead of a preview. Accepting the box lets the waiting
        // click return; the timer fires once, so a run captures either the message or the preview.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          std::printf("message: %s\n", qPrintable(box->text()));
          box->grab().save(out.filePath(cls + "-message.png"));
          box->accept();
          return;
        }
        auto* p = qobject_cast<qtui::PreviewWindow*>(QApplication::activeModalWidget());
        if (!p) return;
        p->grab().save(out.filePath(cls + "-preview.png"));
        std::printf("%s\n", qPrintable(out.filePath(cls + "-preview.png")));
        p->close();
      };
      if (argc > 5 && std::string(argv[5]) == "--dict") {
        // The code dictionary from the account range pick: search, pick, close.
        QTimer::singleShot(300, [&] {
          // The dialog itself is a visible FormWindow too, so top_window() could return the wrong
          // one; the object name tells the dictionary apart.
          qtui::FormWindow* dict = nullptr;
          for (QWidget* tl : QApplication::topLevelWidgets())
            if (auto* fw = qobject_cast<qtui::FormWindow*>(tl); fw && fw->isVisible() && fw->objectName() == "CodeDictForm")
              dict = fw;
          if (!dict) return;
          dict->grab().save(out.filePath(cls + "-dict.png"));
          if (auto* edit = dict->WidgetOf("EditCode1")) QTest::keyClicks(edit, "1002");
          if (auto* find = dict->WidgetOf("FindCodeBtn1")) QTest::mouseClick(find, Qt::LeftButton);
          QApplication::processEvents();
          dict->grab().save(out.filePath(cls + "-dict-found.png"));
          std::printf("%s\n", qPrintable(out.filePath(cls + "-dict-found.png")));
          if (auto* tabs = qobject_cast<QTabWidget*>(dict->WidgetOf("PageControl1"))) {
            tabs->tabBar()->setCurrentIndex(1);
            QApplication::processEvents();
            dict->grab().save(out.filePath(cls + "-dict-list.png"));
            std::printf("%s\n", qPrintable(out.filePath(cls + "-dict-list.png")));
            // Back to the first page, so that Button1 is pressed with that page in front.
            tabs->tabBar()->setCurrentIndex(0);
          }
          if (auto* ok = dict->WidgetOf("Button1")) QTest::mouseClick(ok, Qt::LeftButton);
        });
        // Returns once the timer above has closed the dictionary, so the next shot shows the
        // dialog after the pick.
        QTest::mouseClick(w->WidgetOf("SpeedButton1"), Qt::LeftButton);
        QApplication::processEvents();
        w->grab().save(out.filePath(cls + "-picked.png"));
        std::printf("%s\n", qPrintable(out.filePath(cls + "-picked.png")));
      }
      // Started after the dictionary part is over, so the 300 ms count from the click on Button1.
      QTimer::singleShot(300, capture_preview);
      QTest::mouseClick(qobject_cast<QWidget*>(w->WidgetOf("Button1")), Qt::LeftButton);
      // The window is looked up again, since the click may have changed which form is showing.
      // Pressing Button2 ends the dialog and lets RunInteractive return.
      if (auto* again = top_window()) QTest::mouseClick(again->WidgetOf("Button2"), Qt::LeftButton);
    });
    auto outcome = qtui::RunInteractive(argc, argv, [&] { return rt::CreateRegisteredForm(argv[3]); });
    // The outcome is printed as its number and does not affect the exit status, which is 0 in this
    // branch.
    std::printf("outcome %d; messages:", static_cast<int>(outcome));
    for (const std::string& m : rt::App().MessageTexts()) std::printf(" [%s]", m.c_str());
    std::printf("\n");
    return 0;
  }
  if (argc > 3) {
    try {
      auto pkg = rt::LoadPackage(argv[2]);
      // Declared after pkg and so destroyed before it, also when an exception leaves the block:
      // the form must not outlive the library its class comes from.
      std::unique_ptr<forms::Form> form = rt::CreateRegisteredForm(argv[3]);
      if (form) {
        auto win = std::make_unique<qtui::FormWindow>(*form);
        win->PlaceOnScreen();
        win->show();
        if (QTest::qWaitForWindowExposed(win.get())) {
          QApplication::processEvents();
          const QString png = out.filePath(QStringLiteral("%1.png").arg(QString::fromLocal8Bit(argv[3])));
          if (win->grab().save(png)) std::printf("%s\n", qPrintable(png));
        }
        // The window was built on a reference to the form, so it goes first.
        win.reset();
        form.reset();
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "qt_screenshots: %s\n", e.what());
      return 1;
    }
  }
  // The runtime holds the address of a local that dies with main, so it is cleared beforehand.
  rt::App().SetFrontend(nullptr);
  return 0;
}
