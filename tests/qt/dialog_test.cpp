// Dialogs of the control model as real windows: user actions through the widgets reach
// the model once; handlers' changes reach the widgets without firing handlers; layout,
// fonts and captions; message boxes, modal sub-dialogs, Terminate, errors in handlers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <string>

#include "platform/forms/forms.h"
#include "platform/qt/form_window.h"
#include "platform/qt/gui_host.h"
#include "platform/qt/pages_view.h"
#include "platform/qt/preview_window.h"
#include "platform/report/prepared.h"
#include "platform/qt/qt_frontend.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"

namespace {

// Counts every event the dialog's handlers see, by "Control.Event".
using Counts = std::map<std::string, int>;

// A dialog shaped like the report dialogs: a client panel with a framed bevel, a
// bottom panel with "显示" and "退出", a typed-text combo, a check box, two radio
// buttons, an edit, a list and a tree.
struct TestDialog : forms::Form {
  // A child control takes the address of its parent in its initializer, so Panel1 must be declared
  // before the controls that stand on it. The string names are the keys that the tests pass to
  // WidgetOf.
  forms::Panel Panel1{this, "Panel1"};
  forms::Bevel Bevel1{&Panel1, "Bevel1"};
  forms::Label Label2{&Panel1, "Label2"};
  forms::ComboBox YearCB{&Panel1, "YearCB"};
  forms::ComboBox ListCB{&Panel1, "ListCB"};
  forms::CheckBox CheckBox1{&Panel1, "CheckBox1"};
  forms::RadioButton RadioButton1{&Panel1, "RadioButton1"};
  forms::RadioButton RadioButton2{&Panel1, "RadioButton2"};
  forms::Edit Edit1{&Panel1, "Edit1"};
  forms::ListBox CodeList{&Panel1, "CodeList"};
  forms::TreeView CodeTree{&Panel1, "CodeTree"};
  forms::Panel Panel2{this, "Panel2"};
  forms::Button Button1{&Panel2, "Button1"};
  forms::Button Button2{&Panel2, "Button2"};
  // Filled by the handlers through operator[], so merely reading a missing key in a check adds a
  // zero entry; ExpectCounts drops such entries before it compares.
  Counts counts;
  // The extra work of Button1's click, set by a test; while it is empty the click is just counted.
  std::function<void()> on_button1;

  TestDialog() : forms::Form("Frm_Test") {
    SetCaption("打印《科目发生额及余额表》");
    // The later geometry checks follow from this size: the bottom panel takes 41 of the 257
    // pixels, which leaves 562 x 216 for Panel1.
    SetClientSize(562, 257);
    SetBorderStyle(forms::BorderStyle::Dialog);
    SetPosition(forms::Position::ScreenCenter);
    Panel1.SetAlign(forms::Align::Client);
    Panel1.SetBevelOuter(forms::BevelCut::None);
    // The border insets the client-aligned bevel by 6 pixels on each side, so it measures 562 - 12
    // = 550 by 216 - 12 = 204.
    Panel1.SetBorderWidth(6);
    Bevel1.SetAlign(forms::Align::Client);
    Bevel1.SetShape(forms::BevelShape::Frame);
    Label2.SetCaption("会计期间：");
    Label2.SetBounds(40, 60, 60, 12);
    YearCB.SetBounds(104, 56, 51, 20);
    // An item's index is its year minus 2015: 2016 has index 1, 2018 index 3 and 2019 index 4. The
    // combo tests rely on this.
    for (int y = 2015; y <= 2025; ++y) YearCB.Items().Add(std::to_string(y));
    YearCB.SetText("2015");
    ListCB.SetBounds(175, 56, 60, 20);
    ListCB.SetStyle(forms::ComboStyle::DropDownList);
    ListCB.Items().Assign({"现金", "银行存款"});
    // Starts on the first item so that one Down key can move to the second.
    ListCB.SetItemIndex(0);
    CheckBox1.SetCaption("包含未过帐");
    CheckBox1.SetBounds(104, 189, 97, 17);
    RadioButton1.SetCaption("不按课题/项目查");
    RadioButton1.SetBounds(436, 87, 109, 17);
    RadioButton1.SetChecked(true);
    RadioButton2.SetCaption("按课题/项目查询");
    RadioButton2.SetBounds(436, 126, 117, 17);
    Edit1.SetBounds(104, 85, 149, 20);
    CodeList.SetBounds(260, 85, 160, 60);
    CodeList.Items().Assign({"1001          库存现金", "1002          银行存款"});
    CodeTree.SetBounds(260, 150, 160, 60);
    // The root is the first node in Items() and stays collapsed, which the expansion tests need as
    // their starting state.
    auto* root = CodeTree.Items().Add(nullptr, "（A）资产类");
    CodeTree.Items().AddChild(root, "1001-库存现金");
    CodeTree.Items().AddChild(root, "1002-银行存款");
    Panel2.SetAlign(forms::Align::Bottom);
    Panel2.SetHeight(41);
    Button1.SetCaption("显示");
    Button1.SetBounds(150, 6, 75, 25);
    Button2.SetCaption("退出");
    Button2.SetBounds(229, 6, 75, 25);

    // Makes a handler that bumps one counter. Its generic parameter list accepts the arguments of
    // any event signature, and the captured pointer stays valid because the names are string
    // literals.
    auto count = [this](const char* what) { return [this, what](auto&&...) { ++counts[what]; }; };
    // The handlers are attached after the controls have been filled, so nothing the set-up above
    // does can end up in the counts.
    YearCB.OnChange = count("YearCB.OnChange");
    YearCB.OnClick = count("YearCB.OnClick");
    YearCB.OnKeyPress = count("YearCB.OnKeyPress");
    ListCB.OnChange = count("ListCB.OnChange");
    ListCB.OnClick = count("ListCB.OnClick");
    CheckBox1.OnClick = count("CheckBox1.OnClick");
    RadioButton1.OnClick = count("RadioButton1.OnClick");
    RadioButton2.OnClick = count("RadioButton2.OnClick");
    Edit1.OnChange = count("Edit1.OnChange");
    CodeList.OnClick = count("CodeList.OnClick");
    CodeTree.OnChange = count("CodeTree.OnChange");
    CodeTree.OnClick = count("CodeTree.OnClick");
    CodeTree.OnExpanded = count("CodeTree.OnExpanded");
    // The click is counted before on_button1 runs, so a click whose handler throws is still in the
    // counts.
    Button1.OnClick = [this](forms::Control&) {
      ++counts["Button1.OnClick"];
      if (on_button1) on_button1();
    };
    Button2.OnClick = [this](forms::Control&) {
      ++counts["Button2.OnClick"];
      Close();
    };
    OnShow = count("Form.OnShow");
    // The close action is left as it came in, so the form's own default decides what closing does.
    OnClose = [this](forms::Control&, forms::CloseAction&) { ++counts["Form.OnClose"]; };
  }
};

// The Qt frontend with message boxes recorded instead of shown, so tests do not wait.
struct RecordingFrontend : qtui::QtFrontend {
  // The texts in the order they came. Yes/No questions and the report preview are not overridden
  // and still go to the real Qt frontend.
  std::vector<std::string> messages, errors;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowException(const std::exception& e) override { errors.push_back(e.what()); }
};

// Installs the recording frontend around each test and holds one TestDialog that the test shows
// when it is ready. Tests act on the widgets through QTest and then compare three things: the
// widgets, the model and the event counts.
struct DialogFixture : ::testing::Test {
  void SetUp() override {
    rt::App().Reset();
    // SetFrontend hands back the frontend it replaces, which is kept so that TearDown can put it
    // back.
    previous = rt::App().SetFrontend(&frontend);
  }
  void TearDown() override {
    // A test may leave the dialog open; its window has to go while the frontend that made it is
    // still installed.
    if (dialog.Visible()) dialog.Hide();
    QApplication::processEvents();
    // processEvents alone does not deliver deferred deletions posted at this level, so they are
    // sent explicitly. Closed windows are then really destroyed before the frontend is taken away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The frontend is a member of this fixture and dies with it, so the application must point
    // elsewhere before that happens.
    rt::App().SetFrontend(previous);
    rt::App().Reset();
  }
  // Shows the model and waits until its window is on screen, since simulated mouse input and
  // geometry checks need an exposed window. The reference ends with the window: after the dialog
  // is hidden and shown again, fetch a new one.
  qtui::FormWindow& ShowDialog() {
    dialog.Show();
    qtui::FormWindow* w = frontend.WindowOf(dialog);
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return *w;
  }
  // Finds a control's widget by the control's name, as the Qt class the test expects. The cast
  // gives null for a widget of another class, and the failure then prints the name. EXPECT is used
  // because ASSERT cannot return from a function with a result.
  template <class W>
  W* Widget(qtui::FormWindow& w, const char* name) {
    auto* x = qobject_cast<W*>(w.WidgetOf(name));
    EXPECT_NE(x, nullptr) << name;
    return x;
  }
  // Only the listed counts may differ from zero.
  void ExpectCounts(const Counts& expected) {
    // Works on a copy, from which OnShow is removed because ShowDialog raises it before the test
    // has done anything.
    Counts actual = dialog.counts;
    actual.erase("Form.OnShow");
    // Erasing from a map invalidates the erased iterator, so the loop goes on from the one that
    // erase returns.
    for (auto it = actual.begin(); it != actual.end();) it = it->second == 0 ? actual.erase(it) : std::next(it);
    EXPECT_EQ(actual, expected);
    // Starts the next step from zero: each call checks the events since the previous call, not
    // since the dialog opened.
    dialog.counts.clear();
  }

  // Declared before the dialog so that it outlives it: members are destroyed in reverse order.
  RecordingFrontend frontend;
  rt::Frontend* previous = nullptr;
  TestDialog dialog;
};

// Compares the top-level window with the form's properties: caption, client size, fixed border,
// font and centred position.
TEST_F(DialogFixture, WindowHasTheFormsCaptionSizeFontAndPlace) {
  qtui::FormWindow& w = ShowDialog();
  EXPECT_EQ(w.windowTitle(), QString("打印《科目发生额及余额表》"));
  // QWidget::size leaves out the window frame, so it equals the form's client size.
  EXPECT_EQ(w.size(), QSize(562, 257));
  EXPECT_EQ(w.minimumSize(), w.maximumSize());  // fixed dialog border
  EXPECT_EQ(w.font().family(), QString("AR PL UMing CN"));
  EXPECT_EQ(w.font().pixelSize(), 12);
  // QFont holds the family that was asked for, while QFontInfo tells which one is really used.
  // This check therefore fails on a machine without the font, where the one on the family above
  // would still pass.
  EXPECT_EQ(QFontInfo(w.font()).family(), QString("AR PL UMing CN"));  // installed, not a fallback
  const QRect avail = w.screen()->availableGeometry();
  // The whole frame is centred in the screen area left free by panels and task bars; two pixels
  // are allowed for rounding.
  EXPECT_NEAR(w.frameGeometry().center().x(), avail.center().x(), 2);
  EXPECT_NEAR(w.frameGeometry().center().y(), avail.center().y(), 2);
  EXPECT_EQ(dialog.counts["Form.OnShow"], 1);
}

// Checks the layout twice, in the widgets' geometry and in the bounds the model reports after
// alignment.
TEST_F(DialogFixture, ControlsStandWhereTheModelPutsThem) {
  qtui::FormWindow& w = ShowDialog();
  struct Case {
    const char* name;
    QRect rect;
  };
  // Each rectangle is relative to the widget's parent, not to the window: Button1 has y = 6 inside
  // Panel2, although Panel2 itself starts at y = 216.
  const Case cases[] = {
      {"Panel2", QRect(0, 257 - 41, 562, 41)},   // aligned to the bottom
      {"Panel1", QRect(0, 0, 562, 257 - 41)},    // the rest of the client area
      {"Bevel1", QRect(6, 6, 562 - 12, 257 - 41 - 12)},  // inside the panel's border
      {"Button1", QRect(150, 6, 75, 25)},
      {"Button2", QRect(229, 6, 75, 25)},
      {"YearCB", QRect(104, 56, 51, 20)},
      {"RadioButton2", QRect(436, 126, 117, 17)},
      {"CheckBox1", QRect(104, 189, 97, 17)},
  };
  for (const Case& c : cases) {
    QWidget* x = w.WidgetOf(c.name);
    // Stops at the first missing widget, because the next line dereferences it.
    ASSERT_NE(x, nullptr) << c.name;
    EXPECT_EQ(x->geometry(), c.rect) << c.name;
  }
  // The model holds the laid-out bounds too.
  EXPECT_EQ(dialog.Panel2.Top(), 257 - 41);
  // Panel1 was never given a height; 216 is what the alignment left over, written back into the
  // model.
  EXPECT_EQ(dialog.Panel1.Height(), 257 - 41);
  EXPECT_EQ(Widget<QPushButton>(w, "Button1")->text(), QString("显示"));
  EXPECT_EQ(Widget<QLabel>(w, "Label2")->text(), QString("会计期间："));
  EXPECT_EQ(Widget<QRadioButton>(w, "RadioButton1")->text(), QString("不按课题/项目查"));
  EXPECT_EQ(Widget<QComboBox>(w, "YearCB")->currentText(), QString("2015"));
  EXPECT_EQ(Widget<QComboBox>(w, "YearCB")->font().family(), QString("AR PL UMing CN"));
}

// Follows an editable combo through single keystrokes: after each group of keys the text, the
// index of the equal item and the number of events must agree.
TEST_F(DialogFixture, TypingIntoTheComboFiresOnChangePerKeystroke) {
  qtui::FormWindow& w = ShowDialog();
  QComboBox* combo = Widget<QComboBox>(w, "YearCB");
  // With the old text selected the first key replaces it, so \"2016\" is typed from scratch and
  // its four characters make four changes.
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "2016");
  ExpectCounts({{"YearCB.OnChange", 4}});
  EXPECT_EQ(dialog.YearCB.Text(), "2016");
  EXPECT_EQ(dialog.YearCB.ItemIndex(), 1);  // the item equal to the text
  // Enter is a key press for the handler, not another change or a choice.
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  ExpectCounts({{"YearCB.OnKeyPress", 1}});
  // A text that is no item: no item chosen, the text stays.
  QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
  // The Backspace before this cut \"2016\" to \"201\", and the 9 makes it \"2019\": two changes,
  // ending on the item with index 2019 - 2015 = 4.
  QTest::keyClicks(combo->lineEdit(), "9");
  ExpectCounts({{"YearCB.OnChange", 2}});
  EXPECT_EQ(dialog.YearCB.Text(), "2019");
  EXPECT_EQ(dialog.YearCB.ItemIndex(), 4);
  QTest::keyClicks(combo->lineEdit(), "9");
  EXPECT_EQ(dialog.YearCB.Text(), "20199");
  // Five digits match no year in the list, so the index falls back to -1 while the typed text is
  // kept in model and widget.
  EXPECT_EQ(dialog.YearCB.ItemIndex(), -1);
  EXPECT_EQ(combo->currentText(), QString("20199"));
}

// Unlike typing, choosing an item fires OnClick as well as OnChange, once each, whether it is done
// with the mouse or the keyboard.
TEST_F(DialogFixture, ChoosingAnItemFiresClickAndChangeOnce) {
  qtui::FormWindow& w = ShowDialog();
  // From the drop-down list, with the mouse.
  QComboBox* combo = Widget<QComboBox>(w, "YearCB");
  combo->showPopup();
  QAbstractItemView* popup = combo->view();
  // The list opens in a window of its own, which must be on screen before it can take the click.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
  const QModelIndex idx = popup->model()->index(3, 0);
  // Row 3 may lie outside the visible part of the list; scrolling first makes its rectangle a
  // place that can be clicked.
  popup->scrollTo(idx);
  // Item views take mouse input in their viewport, and visualRect is given in the viewport's
  // coordinates.
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(idx).center());
  ExpectCounts({{"YearCB.OnClick", 1}, {"YearCB.OnChange", 1}});
  EXPECT_EQ(dialog.YearCB.ItemIndex(), 3);
  EXPECT_EQ(dialog.YearCB.Text(), "2018");
  // In a list-only combo, with the keyboard.
  QComboBox* list = Widget<QComboBox>(w, "ListCB");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  ExpectCounts({{"ListCB.OnClick", 1}, {"ListCB.OnChange", 1}});
  EXPECT_EQ(dialog.ListCB.ItemIndex(), 1);
  EXPECT_EQ(dialog.ListCB.Text(), "银行存款");
}

// Goes through the button, the radio buttons, the check box and the edit, and expects each user
// action to be counted once, with the model and the widget in the same state.
TEST_F(DialogFixture, ClicksReachTheModelOnce) {
  qtui::FormWindow& w = ShowDialog();
  QTest::mouseClick(Widget<QPushButton>(w, "Button1"), Qt::LeftButton);
  ExpectCounts({{"Button1.OnClick", 1}});

  QRadioButton* r1 = Widget<QRadioButton>(w, "RadioButton1");
  QRadioButton* r2 = Widget<QRadioButton>(w, "RadioButton2");
  QTest::mouseClick(r2, Qt::LeftButton);
  // RadioButton1 is unchecked as a side effect, and that must not run its own OnClick.
  ExpectCounts({{"RadioButton2.OnClick", 1}});
  EXPECT_TRUE(dialog.RadioButton2.Checked());
  EXPECT_FALSE(dialog.RadioButton1.Checked());
  EXPECT_TRUE(r2->isChecked());
  EXPECT_FALSE(r1->isChecked());
  // Clicking the checked one does nothing, and it stays checked.
  QTest::mouseClick(r2, Qt::LeftButton);
  ExpectCounts({});
  EXPECT_TRUE(r2->isChecked());

  QCheckBox* cb = Widget<QCheckBox>(w, "CheckBox1");
  QTest::mouseClick(cb, Qt::LeftButton);
  ExpectCounts({{"CheckBox1.OnClick", 1}});
  EXPECT_TRUE(dialog.CheckBox1.Checked());
  // Space toggles a focused check box like a click, so the box goes back to unchecked with one
  // more OnClick.
  QTest::keyClick(cb, Qt::Key_Space);
  ExpectCounts({{"CheckBox1.OnClick", 1}});
  EXPECT_FALSE(dialog.CheckBox1.Checked());

  QTest::keyClicks(Widget<QLineEdit>(w, "Edit1"), "10");
  // One change per typed character, so \"10\" gives two.
  ExpectCounts({{"Edit1.OnChange", 2}});
  EXPECT_EQ(dialog.Edit1.Text(), "10");
}

// Selects in the list by mouse and by key and in the tree by mouse, checking the event counts and
// the selection in the model after each step.
TEST_F(DialogFixture, ListAndTreeSelectionsReachTheModelOnce) {
  qtui::FormWindow& w = ShowDialog();
  auto* list = Widget<QListWidget>(w, "CodeList");
  EXPECT_EQ(list->visualItemRect(list->item(1)).height(), 16);  // the list's item height
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  ExpectCounts({{"CodeList.OnClick", 1}});
  EXPECT_EQ(dialog.CodeList.ItemIndex(), 1);
  // Clicking the chosen item again is a click too.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  ExpectCounts({{"CodeList.OnClick", 1}});
  // Moving the selection with the arrow keys counts as a click too; Up goes from item 1 to item 0.
  QTest::keyClick(list, Qt::Key_Up);
  ExpectCounts({{"CodeList.OnClick", 1}});
  EXPECT_EQ(dialog.CodeList.ItemIndex(), 0);

  auto* tree = Widget<QTreeWidget>(w, "CodeTree");
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), QString("（A）资产类"));
  // The branch must be open before the click below: a child of a collapsed node has no visible
  // rectangle to aim at.
  tree->expandItem(root);  // as the user's click on the branch sign does
  ExpectCounts({{"CodeTree.OnExpanded", 1}});
  EXPECT_TRUE(dialog.CodeTree.Items()[0]->Expanded());
  QTreeWidgetItem* child = root->child(1);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(child).center());
  // A new selection made with the mouse gives both events, one for the changed node and one for
  // the click.
  ExpectCounts({{"CodeTree.OnChange", 1}, {"CodeTree.OnClick", 1}});
  ASSERT_NE(dialog.CodeTree.Selected(), nullptr);
  EXPECT_EQ(dialog.CodeTree.Selected()->Text(), "1002-银行存款");
}

// What a handler changes shows in the widgets, and fires no handler.
TEST_F(DialogFixture, HandlersChangesReachTheWidgetsSilently) {
  qtui::FormWindow& w = ShowDialog();
  // Runs inside a real button click, so model changes are pushed to the widgets while Qt is still
  // handling the user's input. Widget signals caused by the push must not come back as user
  // events.
  dialog.on_button1 = [this] {
    dialog.YearCB.Items().Clear();
    for (const char* y : {"2005", "2006", "2007"}) dialog.YearCB.Items().Add(y);
    // After the list is rebuilt, index 1 means \"2006\", which is the text the widget has to show.
    dialog.YearCB.SetItemIndex(1);
    dialog.ListCB.SetItemIndex(1);
    dialog.CheckBox1.SetChecked(true);
    // Checking this button in the model also unchecks RadioButton1, both in the model and in its
    // widget.
    dialog.RadioButton2.SetChecked(true);
    dialog.Edit1.SetText("1001");
    dialog.Edit1.SetEnabled(false);
    dialog.CodeList.Items().Add("1003          其他");
    dialog.CodeList.SetItemIndex(2);
    auto* n = dialog.CodeTree.Items().Add(nullptr, "（L）负债类");
    dialog.CodeTree.SetSelected(n);
    dialog.Button2.SetCaption("关闭");
    dialog.Label2.SetVisible(false);
  };
  QTest::mouseClick(Widget<QPushButton>(w, "Button1"), Qt::LeftButton);
  // The click itself is the single event allowed here, although the handler changed a value in
  // nearly all the controls.
  ExpectCounts({{"Button1.OnClick", 1}});
  auto* year = Widget<QComboBox>(w, "YearCB");
  EXPECT_EQ(year->count(), 3);
  EXPECT_EQ(year->currentText(), QString("2006"));
  EXPECT_EQ(Widget<QComboBox>(w, "ListCB")->currentIndex(), 1);
  EXPECT_TRUE(Widget<QCheckBox>(w, "CheckBox1")->isChecked());
  EXPECT_TRUE(Widget<QRadioButton>(w, "RadioButton2")->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>(w, "RadioButton1")->isChecked());
  EXPECT_EQ(Widget<QLineEdit>(w, "Edit1")->text(), QString("1001"));
  EXPECT_FALSE(Widget<QLineEdit>(w, "Edit1")->isEnabled());
  EXPECT_EQ(Widget<QListWidget>(w, "CodeList")->currentRow(), 2);
  auto* tree = Widget<QTreeWidget>(w, "CodeTree");
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
  EXPECT_EQ(Widget<QPushButton>(w, "Button2")->text(), QString("关闭"));
  EXPECT_FALSE(w.WidgetOf("Label2")->isVisible());
  // Gives updates that were posted rather than done at once their chance to run, so that a late
  // handler call would also be caught.
  QApplication::processEvents();
  ExpectCounts({});
  // The user goes on from the new state.
  QTest::keyClick(year, Qt::Key_Down);
  // The widget took over index 1 of the new list, so Down reaches \"2007\" and fires handlers
  // again: the silence ended with the update.
  ExpectCounts({{"YearCB.OnClick", 1}, {"YearCB.OnChange", 1}});
  EXPECT_EQ(dialog.YearCB.Text(), "2007");
}

TEST_F(DialogFixture, AnErrorInAHandlerIsShownAndTheDialogLivesOn) {
  qtui::FormWindow& w = ShowDialog();
  // The exception must be caught between the handler and Qt's event code and passed to
  // ShowException, where the recording frontend keeps its text.
  dialog.on_button1 = [] { throw rt::Exception("ORA-00942: 表或视图不存在"); };
  QTest::mouseClick(Widget<QPushButton>(w, "Button1"), Qt::LeftButton);
  ASSERT_EQ(frontend.errors.size(), 1u);
  EXPECT_EQ(frontend.errors[0], "ORA-00942: 表或视图不存在");
  EXPECT_TRUE(w.isVisible());
  dialog.on_button1 = nullptr;
  QTest::mouseClick(Widget<QPushButton>(w, "Button1"), Qt::LeftButton);
  // Both clicks are counted here, since the counts were not checked after the first one and
  // counting comes before the throw.
  ExpectCounts({{"Button1.OnClick", 2}});
  EXPECT_EQ(frontend.errors.size(), 1u);
}

// Closing removes the window but not the form: the same dialog object can be shown again and then
// gets a fresh window.
TEST_F(DialogFixture, ClosingRunsOnCloseAndHidesTheWindow) {
  qtui::FormWindow& w = ShowDialog();
  // QPointer becomes null when its object is destroyed, so it can tell a deleted window from a
  // hidden one.
  QPointer<qtui::FormWindow> win(&w);
  w.close();  // the title bar's close button
  ExpectCounts({{"Form.OnClose", 1}});
  EXPECT_FALSE(dialog.Visible());
  // The frontend forgets the window as soon as it closes, while the window object itself lives on
  // until its deferred deletion is delivered below.
  EXPECT_EQ(frontend.WindowOf(dialog), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(win.isNull());
  // Shown again, it gets a new window; "退出" closes it.
  qtui::FormWindow& again = ShowDialog();
  QTest::mouseClick(Widget<QPushButton>(again, "Button2"), Qt::LeftButton);
  // The button's handler calls Close, so one click leads to both events.
  ExpectCounts({{"Button2.OnClick", 1}, {"Form.OnClose", 1}});
  EXPECT_FALSE(dialog.Visible());
}

// A sub-dialog shown modally from a handler, like the code dictionary.
struct SubDialog : forms::Form {
  // The edit whose text the modal test reads after the form has closed.
  forms::Edit EditCode1{this, "EditCode1"};
  forms::Button Button1{this, "Button1"};
  forms::Button Button2{this, "Button2"};
  SubDialog() : forms::Form("CodeDictForm") {
    SetCaption("会计科目字典");
    SetClientSize(377, 559);
    EditCode1.SetBounds(8, 8, 200, 21);
    Button1.SetCaption("确定");
    Button1.SetBounds(200, 520, 75, 25);
    // No handler is needed: a button with a modal result ends ShowModal and returns that result.
    Button1.SetModalResult(forms::mrOk);
    Button2.SetCaption("取消");
    Button2.SetBounds(290, 520, 75, 25);
    // This button has no modal result. Closing a modal form this way makes ShowModal return
    // mrCancel.
    Button2.OnClick = [this](forms::Control&) { Close(); };
  }
};

// Opens the sub-dialog from a handler of the main dialog, once for each way of leaving it, and
// checks the result, the typed text and that the sub-dialog's window is gone afterwards.
TEST_F(DialogFixture, ModalSubDialogRunsUntilItCloses) {
  qtui::FormWindow& w = ShowDialog();
  SubDialog sub;
  struct Case {
    const char* button;
    int result;
  };
  const Case cases[] = {{"Button1", forms::mrOk}, {"Button2", forms::mrCancel}};
  for (const Case& c : cases) {
    // A value that differs from both expected results, so a handler that did not run would be
    // noticed.
    int result = -1;
    std::string typed;
    dialog.on_button1 = [&] {
      result = sub.ShowModal();
      // Read after the window is gone: the model keeps the text that was typed.
      typed = sub.EditCode1.Text();
    };
    bool acted = false;
    // ShowModal blocks, so the user's part is queued beforehand. The timer fires once an event
    // loop runs, which is the modal one started by the handler.
    QTimer::singleShot(0, [&] {
      qtui::FormWindow* sw = frontend.WindowOf(sub);
      ASSERT_NE(sw, nullptr);
      EXPECT_TRUE(sw->isModal());
      EXPECT_EQ(sw->windowTitle(), QString("会计科目字典"));
      // No designed place: it opens over the dialog it belongs to.
      EXPECT_NEAR(sw->frameGeometry().center().x(), w.frameGeometry().center().x(), 2);
      EXPECT_NEAR(sw->frameGeometry().center().y(), w.frameGeometry().center().y(), 2);
      QTest::keyClicks(qobject_cast<QLineEdit*>(sw->WidgetOf("EditCode1")), "1002");
      QTest::mouseClick(qobject_cast<QPushButton*>(sw->WidgetOf(c.button)), Qt::LeftButton);
      acted = true;
    });
    // Does not return until the sub-dialog has closed, because the handler waits in ShowModal.
    QTest::mouseClick(Widget<QPushButton>(w, "Button1"), Qt::LeftButton);
    // A failed ASSERT in the timer leaves just the lambda, so this flag shows that its body ran to
    // the end.
    EXPECT_TRUE(acted) << c.button;
    EXPECT_EQ(result, c.result) << c.button;
    EXPECT_EQ(typed, "1002") << c.button;
    EXPECT_FALSE(sub.Visible());
    EXPECT_EQ(frontend.WindowOf(sub), nullptr);
    // The same form object serves the second round and would otherwise open with the text of the
    // first.
    sub.EditCode1.SetText("");
  }
  EXPECT_TRUE(w.isVisible());
}

// The real message boxes: the text in a modal box with an OK button.
TEST(QtFrontendBoxes, MessageBoxesAreRealModalBoxes) {
  // Uses the real frontend without installing it in the application, so the calls below go
  // straight to Qt's message boxes.
  qtui::QtFrontend frontend;
  QString seen_text, seen_button;
  // Queues the click that will close the next box, so it has to be called before the blocking call
  // that opens the box. The button is captured by value because the timer fires after this
  // function has returned.
  auto answer = [&](QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [&, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen_text = box->text();
      // The label is stored before the click, as the box may be gone afterwards; it stays empty if
      // the box has no such button.
      seen_button = box->button(button) ? box->button(button)->text() : QString();
      box->button(button)->click();
    });
  };
  answer(QMessageBox::Ok);
  frontend.ShowMessage("无法连接数据库!");
  EXPECT_EQ(seen_text, QString("无法连接数据库!"));
  // The standard button must carry the Chinese label.
  EXPECT_EQ(seen_button, QString("确定"));

  answer(QMessageBox::No);
  EXPECT_EQ(frontend.MessageBox("覆盖吗？", "", rt::MsgButtons::YesNo), rt::MsgResult::No);
  answer(QMessageBox::Cancel);
  EXPECT_EQ(frontend.MessageBox("继续吗？", "", rt::MsgButtons::OKCancel), rt::MsgResult::Cancel);
  answer(QMessageBox::Ok);
  frontend.ShowException(rt::Exception("出错了"));
  EXPECT_EQ(seen_text, QString("出错了"));
}

// The interactive host's whole run: the dialog opens, the user closes it, or a handler
// ends the application.
TEST(RunInteractive, EndsWhenTheDialogClosesOrTheApplicationTerminates) {
  rt::App().Reset();
  int argc = 1;
  // argv needs modifiable characters, so the name is an array and not a string literal.
  char arg0[] = "nrvhost";
  char* argv[] = {arg0, nullptr};
  {
    TestDialog dialog;
    // Queued before the host starts and run by the host's own event loop, where it plays the user.
    QTimer::singleShot(0, [&] {
      auto* w = qobject_cast<qtui::FormWindow*>(QApplication::activeWindow());
      if (!w) {
        // activeWindow is null while the window system has not activated the window yet, so a
        // visible form window is looked up instead.
        for (QWidget* tl : QApplication::topLevelWidgets())
          if (auto* fw = qobject_cast<qtui::FormWindow*>(tl); fw && fw->isVisible()) w = fw;
      }
      ASSERT_NE(w, nullptr);
      QTest::mouseClick(qobject_cast<QPushButton*>(w->WidgetOf("Button2")), Qt::LeftButton);
    });
    EXPECT_EQ(qtui::RunInteractive(argc, argv, dialog), qtui::Outcome::Closed);
    EXPECT_EQ(dialog.counts["Form.OnClose"], 1);
    EXPECT_FALSE(dialog.Visible());
  }
  // A start-up that shows a message and ends the application (a failed logon): the box
  // is answered, then the host ends.
  {
    bool answered = false;
    // The other way to start the host: it is given a factory instead of a form. The return type is
    // spelled out so that the lambda yields a pointer to the base class.
    auto create = [&]() -> std::unique_ptr<forms::Form> {
      auto d = forms::CreateForm<TestDialog>();
      // Replaces the counting OnShow. The message box blocks here until the timer below answers
      // it, and then the application is ended before the dialog has been used.
      d->OnShow = [](forms::Control&) {
        rt::App().ShowMessage("无法连接数据库!");
        rt::App().Terminate();
      };
      return d;
    };
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), QString("无法连接数据库!"));
      box->button(QMessageBox::Ok)->click();
      answered = true;
    });
    EXPECT_EQ(qtui::RunInteractive(argc, argv, create), qtui::Outcome::Terminated);
    // Shows that the box really appeared and was answered, which the outcome alone would not
    // prove.
    EXPECT_TRUE(answered);
  }
  // A dialog that closes itself from OnShow (the silent close).
  {
    // The block before ended in Terminate, so this run starts again from a reset application.
    rt::App().Reset();
    auto create = [] {
      auto d = forms::CreateForm<TestDialog>();
      // Captures the plain pointer because ownership leaves through the return value below; the
      // form keeps its address when the unique_ptr is moved.
      d->OnShow = [raw = d.get()](forms::Control&) { raw->Close(); };
      return std::unique_ptr<forms::Form>(std::move(d));
    };
    EXPECT_EQ(qtui::RunInteractive(argc, argv, create), qtui::Outcome::Closed);
  }
  // A factory that fails: the error is shown, the run fails.
  {
    rt::App().Reset();
    RecordingFrontend quiet;  // not installed: RunInteractive installs its own
    auto create = []() -> std::unique_ptr<forms::Form> { throw rt::Exception("找不到类 TFrm_X"); };
    QTimer::singleShot(0, [&] {
      // The cast result is tested instead of asserted: without a box the lambda does nothing, and
      // the checks below decide.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(qtui::RunInteractive(argc, argv, create), qtui::Outcome::Failed);
    // Calling back() on an empty list is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(rt::App().MessageTexts().empty());
    EXPECT_EQ(rt::App().MessageTexts().back(), "找不到类 TFrm_X");
  }
  rt::App().Reset();
}

}  // namespace

namespace {

// A sizeable dialog with pages, like the code dictionary: a top bar with an edit and
// buttons anchored to the right, a tree filling the rest, a bottom bar.
struct PagesDialog : forms::Form {
  // The three panels divide the client height: 8 at the top, 33 at the bottom and the remaining
  // 518 for Panel1 with the pages.
  forms::Panel Panel3{this, "Panel3"};
  forms::Panel Panel1{this, "Panel1"};
  forms::PageControl PageControl1{&Panel1, "PageControl1"};
  forms::TabSheet TabSheet1{&PageControl1, "TabSheet1"};
  forms::Panel Panel4{&TabSheet1, "Panel4"};
  forms::Edit EditCode1{&Panel4, "EditCode1"};
  forms::Button FindCodeBtn1{&Panel4, "FindCodeBtn1"};
  forms::TreeView CodeTree{&TabSheet1, "CodeTree"};
  forms::TabSheet TabSheet2{&PageControl1, "TabSheet2"};
  forms::ListBox CodeList{&TabSheet2, "CodeList"};
  forms::Panel Panel2{this, "Panel2"};
  forms::Button Button1{&Panel2, "Button1"};
  Counts counts;
  // The tree's width at the moment OnResize ran, kept to compare with its final width.
  int tree_width_seen = 0;

  PagesDialog() : forms::Form("CodeDictForm") {
    SetCaption("会计科目字典");
    SetClientSize(377, 559);
    SetBorderStyle(forms::BorderStyle::Sizeable);
    Panel3.SetAlign(forms::Align::Top);
    Panel3.SetHeight(8);
    Panel2.SetAlign(forms::Align::Bottom);
    Panel2.SetHeight(33);
    Panel1.SetAlign(forms::Align::Client);
    PageControl1.SetAlign(forms::Align::Client);
    PageControl1.SetBounds(0, 0, 377, 518);
    TabSheet1.SetCaption(" 分层方式 ");
    TabSheet2.SetCaption(" 列表方式 ");
    Panel4.SetAlign(forms::Align::Top);
    Panel4.SetBounds(0, 0, 369, 34);
    EditCode1.SetBounds(4, 6, 209, 20);
    FindCodeBtn1.SetCaption("开始查找");
    // Placed for a bar 369 wide: left 291 plus width 75 ends at 366, which is 3 pixels before the
    // right edge.
    FindCodeBtn1.SetBounds(369 - 78, 4, 75, 25);
    forms::Anchors right;
    // With the left anchor off and the right one on, a button moves with its parent's right edge
    // and keeps its width; both anchors together would stretch it.
    right.left = false;
    right.right = true;
    FindCodeBtn1.SetAnchors(right);
    CodeTree.SetAlign(forms::Align::Client);
    CodeList.SetAlign(forms::Align::Client);
    Button1.SetCaption("确定");
    // Ends at 296 + 75 = 371, a distance of 6 pixels from the right edge that must survive a
    // resize.
    Button1.SetBounds(377 - 81, 4, 75, 25);
    Button1.SetAnchors(right);
    PageControl1.OnChange = [this](forms::Control&) { ++counts["PageControl1.OnChange"]; };
    // Computes the edit's width from the tree, so the alignment has to be done before this handler
    // is called; otherwise it would use the old width.
    OnResize = [this](forms::Control&) {
      ++counts["Form.OnResize"];
      tree_width_seen = CodeTree.Width();
      EditCode1.SetWidth(CodeTree.Width() - 160);
    };
  }
};

// Adds the paged dialog to the base fixture, whose frontend it shares. As a member of the derived
// class it is destroyed before that frontend.
struct PagesFixture : DialogFixture {
  PagesDialog pages;
  void TearDown() override {
    // Hidden first, so that the base TearDown can delete its window together with the others and
    // then restore the frontend.
    if (pages.Visible()) pages.Hide();
    DialogFixture::TearDown();
  }
};

// Checks the paged dialog in three stages: the first layout, the layout after the user widens the
// window, and page changes by the user and by code.
TEST_F(PagesFixture, PagesAnchorsAndResize) {
  pages.Show();
  qtui::FormWindow* w = frontend.WindowOf(pages);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  auto* tabs = qobject_cast<QTabWidget*>(w->WidgetOf("PageControl1"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), QString(" 分层方式 "));
  EXPECT_EQ(tabs->currentIndex(), 0);
  // Only the current page shows.
  EXPECT_TRUE(w->WidgetOf("CodeTree")->isVisible());
  // A control on the page that is not chosen has a widget, but one that does not show.
  EXPECT_FALSE(w->WidgetOf("CodeList")->isVisible());
  // The bars and the client area as aligned.
  EXPECT_EQ(w->WidgetOf("Panel3")->geometry(), QRect(0, 0, 377, 8));
  EXPECT_EQ(w->WidgetOf("Panel2")->geometry(), QRect(0, 559 - 33, 377, 33));
  EXPECT_EQ(w->WidgetOf("Panel1")->geometry(), QRect(0, 8, 377, 559 - 41));
  EXPECT_EQ(w->WidgetOf("Button1")->geometry(), QRect(377 - 81, 4, 75, 25));
  // Inside the page, the button keeps its distance to the bar's right edge.
  const int bar_w = pages.Panel4.Width();
  // The bar's width is read from the model, since the frame of the tab widget decides how much of
  // the 377 pixels a page gets. The 3 pixels come from the constructor.
  EXPECT_EQ(pages.FindCodeBtn1.Left() + pages.FindCodeBtn1.Width(), bar_w - 3);

  // The user widens the window: OnResize sees the new sizes; anchored buttons follow.
  w->resize(477, 600);
  QApplication::processEvents();
  // Qt may deliver more than one resize event, so the number is not fixed.
  EXPECT_GE(pages.counts["Form.OnResize"], 1);
  EXPECT_EQ(pages.ClientWidth(), 477);
  // Equal widths prove that the handler saw the new layout, not the one before the resize.
  EXPECT_EQ(pages.tree_width_seen, pages.CodeTree.Width());
  EXPECT_EQ(pages.Panel4.Width(), bar_w + 100);
  EXPECT_EQ(pages.FindCodeBtn1.Left() + pages.FindCodeBtn1.Width(), bar_w + 100 - 3);
  // The window grew by 100, so the left edge moves from 296 to 396 while the size stays 75 x 25.
  EXPECT_EQ(w->WidgetOf("Button1")->geometry(), QRect(477 - 81, 4, 75, 25));
  EXPECT_EQ(w->WidgetOf("EditCode1")->width(), pages.CodeTree.Width() - 160);

  // Choosing the other page: OnChange once; choosing it again: nothing.
  tabs->tabBar()->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(pages.counts["PageControl1.OnChange"], 1);
  EXPECT_EQ(pages.PageControl1.ActivePageIndex(), 1);
  // The tab bar gives no change signal when the current page is set again, so the count stays at
  // one.
  tabs->tabBar()->setCurrentIndex(1);
  EXPECT_EQ(pages.counts["PageControl1.OnChange"], 1);
  // A page chosen by code shows without OnChange.
  pages.PageControl1.SetActivePageIndex(0);
  QApplication::processEvents();
  // The page set in the model has arrived in the widget, while the count below is still that of
  // the user's one change.
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(pages.counts["PageControl1.OnChange"], 1);
}

// Terminate from inside a modal sub-dialog ends every loop at once.
TEST_F(DialogFixture, TerminateEndsNestedLoops) {
  // Two loops wait here, the modal one inside the click handler and the test's own call; Terminate
  // has to end the inner one so that the click can return.
  qtui::FormWindow& w = ShowDialog();
  SubDialog sub;
  // Replaces the Close of SubDialog's constructor, so the modal loop can end through Terminate
  // alone.
  sub.Button2.OnClick = [](forms::Control&) { rt::App().Terminate(); };
  int result = -1;
  dialog.on_button1 = [&] { result = sub.ShowModal(); };
  QTimer::singleShot(0, [&] {
    qtui::FormWindow* sw = frontend.WindowOf(sub);
    ASSERT_NE(sw, nullptr);
    QTest::mouseClick(qobject_cast<QPushButton*>(sw->WidgetOf("Button2")), Qt::LeftButton);
  });
  QTest::mouseClick(Widget<QPushButton>(w, "Button1"), Qt::LeftButton);
  EXPECT_TRUE(rt::App().Terminated());
  // A modal form ended by Terminate reports mrCancel, so a caller treats it like a form the user
  // cancelled.
  EXPECT_EQ(result, forms::mrCancel);
  EXPECT_TRUE(frontend.TerminateRequested());
  // Nothing waits for the user any more.
  EXPECT_EQ(sub.ShowModal(), forms::mrCancel);
}

// ShowReport opens the preview modally with the edition's overwrite rule.
TEST_F(DialogFixture, ShowReportOpensThePreview) {
  report::PreparedReport rep;
  rep.title = "总分类帐";
  // Two empty pages are enough for the page count and the scaling checked below.
  rep.pages.resize(2);
  struct Case {
    bool overwrite_without_asking;
  };
  // Each setting of the flag gets a preview of its own, with the same window checks.
  for (const Case c : {Case{true}, Case{false}}) {
    rt::PreviewOptions opt;
    opt.title = "打印《总分类帐》";
    opt.overwrite_without_asking = c.overwrite_without_asking;
    bool seen = false;
    // ShowReport blocks while the preview is open, so the checks are queued first and end by
    // closing the window.
    QTimer::singleShot(0, [&] {
      auto* p = qobject_cast<qtui::PreviewWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->windowTitle(), QString("打印《总分类帐》"));
      EXPECT_EQ(p->PageCount(), 2);
      // 100 % at most, and the page's whole width on screen.
      auto* view = p->findChild<qtui::PagesView*>();
      ASSERT_NE(view, nullptr);
      EXPECT_LE(p->Zoom(), 1.0);
      // Turns the page width of 210 mm into pixels at the current scale; it must fit in the
      // viewport.
      EXPECT_LE(210 * view->PxPerMm(), view->viewport()->width());
      seen = true;
      p->close();
    });
    frontend.ShowReport(rep, opt);
    EXPECT_TRUE(seen);
  }
}

}  // namespace

namespace {

// Date pickers and lookup lists (the receivables dialogs and the user list).
struct PickerDialog : forms::Form {
  // Both controls sit directly on the form, and the picker is declared first, which matches the
  // Tab order the date test expects.
  forms::DateTimePicker DateCB1{this, "DateCB1"};
  forms::LookupComboBox UserCB{this, "UserCB"};
  Counts counts;
  PickerDialog() : forms::Form("Frm_Pickers") {
    SetClientSize(300, 120);
    DateCB1.SetBounds(10, 10, 120, 21);
    DateCB1.SetDate(rt::EncodeDate(2016, 3, 31));
    UserCB.SetBounds(10, 50, 120, 21);
    // Each row is a key and the text to show; KeyValue returns the key. No row is chosen yet.
    UserCB.SetRows({{"1001", "张三"}, {"1002", "李四"}});
    DateCB1.OnChange = [this](forms::Control&) { ++counts["DateCB1.OnChange"]; };
    UserCB.OnClick = [this](forms::Control&) { ++counts["UserCB.OnClick"]; };
    UserCB.OnChange = [this](forms::Control&) { ++counts["UserCB.OnChange"]; };
  }
};

// Changes both controls by keyboard and checks the model's value and the number of events; a date
// set by code must stay silent.
TEST_F(DialogFixture, DatePickerAndLookupList) {
  PickerDialog d;
  d.Show();
  qtui::FormWindow* w = frontend.WindowOf(d);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  auto* date = qobject_cast<QDateEdit*>(w->WidgetOf("DateCB1"));
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->date(), QDate(2016, 3, 31));
  date->setFocus();
  // The arrow keys step the current section of a date edit, so with the day chosen Down goes from
  // the 31st to the 30th.
  date->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(date, Qt::Key_Down);
  EXPECT_EQ(d.counts["DateCB1.OnChange"], 1);
  EXPECT_EQ(d.DateCB1.Date().DateText(), "2016-03-30");
  // A date set by code shows without OnChange.
  d.DateCB1.SetDate(rt::EncodeDate(2015, 1, 1));
  QApplication::processEvents();
  EXPECT_EQ(date->date(), QDate(2015, 1, 1));
  EXPECT_EQ(d.counts["DateCB1.OnChange"], 1);

  auto* users = qobject_cast<QComboBox*>(w->WidgetOf("UserCB"));
  ASSERT_NE(users, nullptr);
  EXPECT_FALSE(users->isEditable());
  EXPECT_EQ(users->count(), 2);
  users->setFocus();
  QTest::keyClick(users, Qt::Key_Down);
  EXPECT_EQ(d.counts["UserCB.OnClick"], 1);
  EXPECT_EQ(d.counts["UserCB.OnChange"], 1);
  // Nothing was chosen before, so the first Down lands on the first row and gives its key, not the
  // name shown.
  EXPECT_EQ(d.UserCB.KeyValue(), "1001");
  // The dialog is local to the test, so it is hidden before it goes out of scope.
  d.Hide();
}

// A speed button beside an edit takes no focus: Tab goes from the edit to the next
// edit, a click on the button runs its handler and leaves the focus where it was.
TEST_F(DialogFixture, SpeedButtonsTakeNoFocus) {
  struct PickDialog : forms::Form {
    forms::Edit CodeE1{this, "CodeE1"};
    forms::SpeedButton SpeedButton1{this, "SpeedButton1"};
    forms::Edit CodeE2{this, "CodeE2"};
    int clicks = 0;
    PickDialog() : forms::Form("Frm_Pick") {
      SetClientSize(300, 80);
      CodeE1.SetBounds(10, 10, 200, 21);
      SpeedButton1.SetBounds(216, 9, 23, 22);
      SpeedButton1.SetCaption("…");
      CodeE2.SetBounds(10, 40, 200, 21);
      // Counted in a plain field, as this is the only event the test looks at.
      SpeedButton1.OnClick = [this](forms::Control&) { ++clicks; };
    }
  } d;
  d.Show();
  qtui::FormWindow* w = frontend.WindowOf(d);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QWidget* e1 = w->WidgetOf("CodeE1");
  QWidget* sb = w->WidgetOf("SpeedButton1");
  EXPECT_EQ(sb->focusPolicy(), Qt::NoFocus);
  e1->setFocus();
  QTest::keyClick(e1, Qt::Key_Tab);
  // Tab skipped the speed button, although it was created between the two edits. The window's
  // focusWidget is asked, which does not depend on the window being active.
  EXPECT_EQ(w->focusWidget(), w->WidgetOf("CodeE2"));
  e1->setFocus();
  QTest::mouseClick(sb, Qt::LeftButton);
  EXPECT_EQ(d.clicks, 1);
  // The click ran the handler, but the caret is still in the first edit.
  EXPECT_EQ(w->focusWidget(), e1);
  d.Hide();
}

// Date fields: the calendar speaks Chinese on a machine of any locale; Tab leaves the
// field from any part of the date (one stop, not three), and a whole date can be typed.
TEST_F(DialogFixture, DateFieldIsOneTabStopWithAChineseCalendar) {
  // A default-constructed QLocale is the current default, kept here to be restored at the end.
  const QLocale machine;
  // Set before the dialog is created, so that Chinese names in the calendar cannot come from the
  // machine's own locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  PickerDialog d;
  d.Show();
  qtui::FormWindow* w = frontend.WindowOf(d);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  auto* date = qobject_cast<QDateEdit*>(w->WidgetOf("DateCB1"));
  auto* users = w->WidgetOf("UserCB");
  ASSERT_NE(date, nullptr);
  QCalendarWidget* cal = date->calendarWidget();
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->locale().language(), QLocale::Chinese);
  EXPECT_EQ(cal->firstDayOfWeek(), Qt::Monday);
  // Puts the calendar on March, whose name is expected on the month button.
  cal->setSelectedDate(QDate(2016, 3, 31));
  // The calendar's inner widgets can be reached just by the object names Qt gives them, so this
  // depends on Qt's internals.
  auto* month = cal->findChild<QToolButton*>("qt_calendar_monthbutton");
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text(), QString("三月"));
  auto* days = cal->findChild<QTableView*>("qt_calendar_calendarview");
  ASSERT_NE(days, nullptr);
  // The first cell of the view's model is the heading of the first column, here the first day of
  // the week.
  const QString monday = days->model()->data(days->model()->index(0, 0)).toString();
  // Two spellings are accepted, the short and the narrow form of the weekday name.
  EXPECT_TRUE(monday == "周一" || monday == "一") << monday.toStdString();

  // By default Tab would go from the year to the month and then to the day; here it must leave the
  // field from each of the three, and Shift+Tab must come back.
  for (auto section : {QDateTimeEdit::YearSection, QDateTimeEdit::MonthSection, QDateTimeEdit::DaySection}) {
    date->setFocus();
    date->setCurrentSection(section);
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget(), users) << section;
    QTest::keyClick(users, Qt::Key_Backtab);
    EXPECT_EQ(w->focusWidget(), date) << section;
  }
  date->setFocus();
  // Typing has to start at the year with its old digits selected, so that they are replaced: 2017,
  // then 05, then 09.
  date->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClicks(date, "20170509");  // each part moves on to the next when full
  EXPECT_EQ(date->date(), QDate(2017, 5, 9));
  EXPECT_EQ(d.DateCB1.Date().DateText(), "2017-05-09");
  d.Hide();
  // The default locale belongs to the whole process, so later tests would otherwise run with the
  // English one.
  QLocale::setDefault(machine);
}

}  // namespace

namespace {

// Enter clicks the form's default button and Escape its cancel button, as in the old
// platform's dialogs; without them the keys do nothing.
TEST_F(DialogFixture, EnterAndEscapeReachDefaultAndCancelButtons) {
  // Set on the model before the window exists, so the window has to take the roles over when it is
  // created.
  dialog.Button1.SetDefault(true);
  dialog.Button2.SetCancel(true);
  qtui::FormWindow& w = ShowDialog();
  QWidget* check = w.WidgetOf("CheckBox1");
  // The focus is on a control that is neither of the two buttons, so the keys have to be passed on
  // by the window.
  check->setFocus();
  QTest::keyClick(check, Qt::Key_Return);
  ExpectCounts({{"Button1.OnClick", 1}});
  QTest::keyClick(check, Qt::Key_Escape);
  // Escape runs the button's own handler, and it is that handler's Close which raises OnClose.
  ExpectCounts({{"Button2.OnClick", 1}, {"Form.OnClose", 1}});
  EXPECT_FALSE(dialog.Visible());
}

// The counterpart of the test above: no button has a role here, so Escape must not close the
// window in the way a plain QDialog would.
TEST_F(DialogFixture, EnterAndEscapeWithoutSuchButtonsDoNothing) {
  qtui::FormWindow& w = ShowDialog();
  QWidget* check = w.WidgetOf("CheckBox1");
  check->setFocus();
  QTest::keyClick(check, Qt::Key_Return);
  QTest::keyClick(check, Qt::Key_Escape);
  ExpectCounts({});
  EXPECT_TRUE(dialog.Visible());
  EXPECT_TRUE(w.isVisible());
}

}  // namespace

namespace {

// A node selected by code inside a collapsed branch is made visible: its parents are
// expanded through the model (OnExpanded once each), so view and model agree.
TEST_F(DialogFixture, NodeSelectedByCodeIsRevealed) {
  qtui::FormWindow& w = ShowDialog();
  auto* tree = Widget<QTreeWidget>(w, "CodeTree");
  // The single parent of the node to be selected; it has to be collapsed at the start or there
  // would be nothing to reveal.
  forms::TreeNode* root = dialog.CodeTree.Items()[0];
  ASSERT_FALSE(root->Expanded());
  dialog.on_button1 = [this] { dialog.CodeTree.SetSelected(dialog.CodeTree.FindNode("1002-银行存款")); };
  QTest::mouseClick(Widget<QPushButton>(w, "Button1"), Qt::LeftButton);
  // One collapsed parent gives one OnExpanded. The selection itself was made by code and so fires
  // neither OnChange nor OnClick.
  ExpectCounts({{"Button1.OnClick", 1}, {"CodeTree.OnExpanded", 1}});
  EXPECT_TRUE(root->Expanded());
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  // Child 1 is the node that the handler looked up by its text.
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(1));
  // Pushing again keeps it so.
  QApplication::processEvents();
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  // Processing the remaining events neither collapsed the branch nor raised OnExpanded a second
  // time.
  ExpectCounts({});
}

}  // namespace
