// A real package in the interactive host: its dialog opens as a window on the small
// ledger, "显示" opens the preview with the prepared report, "退出" ends the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <filesystem>
#include <string>

#include "ledger/facts.h"
#include "platform/forms/form.h"
#include "platform/qt/form_window.h"
#include "platform/qt/gui_host.h"
#include "platform/qt/preview_window.h"
#include "platform/runtime/application.h"
#include "platform/runtime/package.h"
#include "platform/runtime/registry.h"

namespace {

namespace fs = std::filesystem;

#if defined(QT_PACKAGE_DIR) && defined(QT_SMALL_LEDGER)
// Loads a package for the interactive host on the small ledger (the host libraries read
// the logon text and the ids from the host's settings); null when either is not built.
std::unique_ptr<rt::LoadedPackage> LoadOnTheSmallLedger(const char* package) {
  const fs::path lib = fs::path(QT_PACKAGE_DIR) / (std::string("lib") + package + ".so");
  if (!fs::exists(lib) || !fs::exists(QT_SMALL_LEDGER)) return nullptr;
  // The final 1 makes setenv overwrite, so values left by an earlier test in this process give
  // way. The environment is complete before the reset and the load that follow.
  setenv("NRV_SETTINGS", "/dev/null", 1);
  setenv("NRV_LOGON", (std::string("sqlite:") + QT_SMALL_LEDGER).c_str(), 1);
  setenv("NRV_RESP_ID", std::to_string(ledger::kRespMain).c_str(), 1);
  setenv("NRV_ORG_ID", std::to_string(ledger::kOrgMain).c_str(), 1);
  rt::App().Reset();
  return rt::LoadPackage(lib.string());
}
#endif

// Returns the first visible form window in Qt's list, whose order is not defined, so the answer is
// certain just while a single one is showing. The tests therefore call it before they open a
// second window. Null when none is visible.
qtui::FormWindow* TopFormWindow() {
  for (QWidget* tl : QApplication::topLevelWidgets())
    if (auto* fw = qobject_cast<qtui::FormWindow*>(tl); fw && fw->isVisible()) return fw;
  return nullptr;
}

TEST(PackageInWindow, DialogPreviewAndExit) {
#if defined(QT_PACKAGE_DIR) && defined(QT_SMALL_LEDGER)
  auto pkg = LoadOnTheSmallLedger("Trialbal_N");
  if (!pkg) GTEST_SKIP() << "package or small ledger not built";

  // Results are copied out while the windows exist and checked after the run. The -1 defaults fail
  // the "at least 1" checks if a step was never reached, as when an ASSERT fails in a callback: it
  // returns from that lambda, not from the test.
  struct Seen {
    QString title;
    QSize size;
    int sets_of_books = -1;
    int preview_pages = -1;
    QString preview_title;
    bool preview_has_heading = false;
  } seen;
  // Queued ahead of RunInteractive because that call blocks until the dialog closes; the callback
  // runs from the event loop inside it, while the captured locals are still alive.
  QTimer::singleShot(0, [&] {
    qtui::FormWindow* w = TopFormWindow();
    ASSERT_NE(w, nullptr);
    seen.title = w->windowTitle();
    seen.size = w->size();
    if (auto* sob = qobject_cast<QComboBox*>(w->WidgetOf("sobCB"))) seen.sets_of_books = sob->count();
    // Has to be queued before the click on Button1: the click does not return while the preview's
    // modal loop runs, so this callback fires inside that loop. Closing the preview at its end
    // lets the click return.
    QTimer::singleShot(0, [&] {
      auto* p = qobject_cast<qtui::PreviewWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(p, nullptr);
      seen.preview_pages = p->PageCount();
      seen.preview_title = p->windowTitle();
      seen.preview_has_heading = p->FindNext("科目编码");
      p->close();
    });
    QTest::mouseClick(qobject_cast<QPushButton*>(w->WidgetOf("Button1")), Qt::LeftButton);
    // Reached once the preview has closed; this click ends the run and lets RunInteractive return.
    QTest::mouseClick(qobject_cast<QPushButton*>(w->WidgetOf("Button2")), Qt::LeftButton);
  });
  // argc counts the name alone, and the null entry terminates argv. QApplication keeps referring
  // to both, so they are locals that outlive the run; arg0 is an array because argv needs writable
  // characters.
  int argc = 1;
  char arg0[] = "nrvhost";
  char* argv[] = {arg0, nullptr};
  const auto outcome = qtui::RunInteractive(argc, argv, [] { return rt::CreateRegisteredForm("TFrm_Trialbal_N"); });
  EXPECT_EQ(outcome, qtui::Outcome::Closed);
  EXPECT_EQ(seen.title, QString("打印《科目发生额及余额表》"));
  // QWidget::size leaves out the window frame, so this is the size of the dialog's content.
  EXPECT_EQ(seen.size, QSize(562, 257));
  EXPECT_GE(seen.sets_of_books, 1);
  EXPECT_GE(seen.preview_pages, 1);
  EXPECT_FALSE(seen.preview_title.isEmpty());
  EXPECT_TRUE(seen.preview_has_heading);
  // The streamed front() is evaluated just when the check fails, that is when there is a first
  // message, so an empty list is never dereferenced.
  EXPECT_TRUE(rt::App().MessageTexts().empty()) << rt::App().MessageTexts().front();
  rt::App().Reset();
#else
  GTEST_SKIP() << "built without packages";
#endif
}

// The account range pick opens the code dictionary as a modal window over the dialog; a
// search selects the account in the tree, "确定" closes it and the pick shows in the
// dialog's account field.
TEST(PackageInWindow, CodeDictionaryPicksAnAccount) {
#if defined(QT_PACKAGE_DIR) && defined(QT_SMALL_LEDGER)
  auto pkg = LoadOnTheSmallLedger("Acctthreecol_N");
  if (!pkg) GTEST_SKIP() << "package or small ledger not built";

  struct Seen {
    bool dict_modal = false;
    QString dict_title, selected, field;
  } seen;
  QTimer::singleShot(0, [&] {
    qtui::FormWindow* w = TopFormWindow();
    ASSERT_NE(w, nullptr);
    QTimer::singleShot(0, [&] {
      auto* dict = qobject_cast<qtui::FormWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(dict, nullptr);
      seen.dict_modal = dict->isModal();
      seen.dict_title = dict->windowTitle();
      QTest::keyClicks(dict->WidgetOf("EditCode1"), "1002");
      QTest::mouseClick(dict->WidgetOf("FindCodeBtn1"), Qt::LeftButton);
      if (auto* tree = qobject_cast<QTreeWidget*>(dict->WidgetOf("CodeTree")); tree && tree->currentItem())
        seen.selected = tree->currentItem()->text(0);
      QTest::mouseClick(dict->WidgetOf("Button1"), Qt::LeftButton);
    });
    // Blocks until the callback above has clicked the dictionary's Button1. The account field is
    // read after it for that reason; read earlier, it would not show the pick yet.
    QTest::mouseClick(w->WidgetOf("SpeedButton1"), Qt::LeftButton);
    if (auto* field = qobject_cast<QLineEdit*>(w->WidgetOf("CodeE1"))) seen.field = field->text();
    QTest::mouseClick(w->WidgetOf("Button2"), Qt::LeftButton);
  });
  int argc = 1;
  char arg0[] = "nrvhost";
  char* argv[] = {arg0, nullptr};
  const auto outcome =
      qtui::RunInteractive(argc, argv, [] { return rt::CreateRegisteredForm("TFrm_Acctthreecol_N"); });
  EXPECT_EQ(outcome, qtui::Outcome::Closed);
  EXPECT_TRUE(seen.dict_modal);
  EXPECT_EQ(seen.dict_title, QString("会计科目字典"));
  // Also guards the next check: two empty strings would compare equal if nothing had been
  // selected.
  EXPECT_TRUE(seen.selected.startsWith("1002")) << seen.selected.toStdString();
  EXPECT_EQ(seen.field, seen.selected);
  EXPECT_TRUE(rt::App().MessageTexts().empty()) << rt::App().MessageTexts().front();
  rt::App().Reset();
#else
  GTEST_SKIP() << "built without packages";
#endif
}

// The dictionary's own tree under the keys that expand and collapse it (its handlers
// change the nodes' pictures): the host lives on, the dictionary still picks.
TEST(PackageInWindow, CodeDictionaryTreeTakesTheExpandKeys) {
#if defined(QT_PACKAGE_DIR) && defined(QT_SMALL_LEDGER)
  auto pkg = LoadOnTheSmallLedger("Acctthreecol_N");
  if (!pkg) GTEST_SKIP() << "package or small ledger not built";

  QString picked, field;
  int expanded_after_asterisk = 0;
  QTimer::singleShot(0, [&] {
    qtui::FormWindow* w = TopFormWindow();
    ASSERT_NE(w, nullptr);
    QTimer::singleShot(0, [&] {
      auto* dict = qobject_cast<qtui::FormWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(dict, nullptr);
      auto* tree = qobject_cast<QTreeWidget*>(dict->WidgetOf("CodeTree"));
      ASSERT_NE(tree, nullptr);
      // Focus and a current item come first, since the arrow and expand keys act on the current
      // node.
      tree->setFocus();
      tree->setCurrentItem(tree->topLevelItem(0));
      // The Home just before the asterisk brings the current item back to the top, so the asterisk
      // expands the branch that is counted below.
      for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Plus,
                        Qt::Key_Minus, Qt::Key_Down, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown,
                        Qt::Key_PageUp, Qt::Key_Home, Qt::Key_Asterisk}) {
        QTest::keyClick(tree, k);
        // Lets work queued by one key finish before the next key arrives.
        QApplication::processEvents();
      }
      // A std::function because the lambda calls itself by name. It visits children of collapsed
      // nodes too; a root expanded with one expanded child gives 2, the root alone gives 1 and
      // fails the check.
      std::function<void(QTreeWidgetItem*)> count = [&](QTreeWidgetItem* it) {
        if (it->isExpanded()) ++expanded_after_asterisk;
        for (int i = 0; i < it->childCount(); ++i) count(it->child(i));
      };
      count(tree->topLevelItem(0));
      // Sent after the count, because the minus can collapse nodes again. The typed 1 can move the
      // current item through the view's keyboard search, so Home follows to start the pick from a
      // known place.
      QTest::keyClicks(tree, "1*+-");
      QApplication::processEvents();
      QTest::keyClick(tree, Qt::Key_Home);
      // Right expands a collapsed root or may step into an open one; after Down the current item
      // lies below the root in either case. The final check accepts any text beginning with 1.
      QTest::keyClick(tree, Qt::Key_Right);
      QTest::keyClick(tree, Qt::Key_Down);
      QApplication::processEvents();
      // Read before Return, which closes the dictionary.
      if (tree->currentItem()) picked = tree->currentItem()->text(0);
      QTest::keyClick(tree, Qt::Key_Return);  // picks and closes the dictionary
    });
    QTest::mouseClick(w->WidgetOf("SpeedButton1"), Qt::LeftButton);
    if (auto* e = qobject_cast<QLineEdit*>(w->WidgetOf("CodeE1"))) field = e->text();
    QTest::mouseClick(w->WidgetOf("Button2"), Qt::LeftButton);
  });
  int argc = 1;
  char arg0[] = "nrvhost";
  char* argv[] = {arg0, nullptr};
  const auto outcome =
      qtui::RunInteractive(argc, argv, [] { return rt::CreateRegisteredForm("TFrm_Acctthreecol_N"); });
  EXPECT_EQ(outcome, qtui::Outcome::Closed);
  EXPECT_GT(expanded_after_asterisk, 1);  // the asset root and branches below it
  EXPECT_TRUE(picked.startsWith("1")) << picked.toStdString();
  EXPECT_EQ(field, picked);
  EXPECT_TRUE(rt::App().MessageTexts().empty()) << rt::App().MessageTexts().front();
  rt::App().Reset();
#else
  GTEST_SKIP() << "built without packages";
#endif
}

}  // namespace
