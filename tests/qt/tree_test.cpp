// A tree of the control model in a real window, driven by every key and mouse action a
// user has on a tree. The handlers do what the code dictionary's do: an expanded node
// shows the open picture and its leaf children the marked one, a collapsed node the
// closed picture. After every action the view and the model agree (selection, expanded
// branches, texts, pictures) and the window lives on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QListWidget>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_frontend.h"
#include "platform/runtime/application.h"

namespace {

struct TreeDialog : forms::Form {
  forms::TreeView CodeTree{this, "CodeTree"};
  forms::Edit Edit1{this, "Edit1"};
  std::map<std::string, int> counts;
  // Runs inside the tree's OnKeyPress for Enter, and on a double click.
  std::function<void()> on_enter, on_dblclick;

  TreeDialog() : forms::Form("CodeDictForm") {
    SetCaption("会计科目字典");
    SetClientSize(369, 554);
    CodeTree.SetBounds(0, 0, 369, 520);
    CodeTree.SetReadOnly(true);
    Edit1.SetBounds(4, 528, 200, 20);
    Fill();
    CodeTree.OnExpanded = [this](forms::Control&, forms::TreeNode& n) {
      ++counts["OnExpanded"];
      n.SetImageIndex(1);
      n.SetSelectedIndex(1);
      for (int i = 0; i < n.Count(); ++i)
        if (!n.Item(i)->HasChildren()) n.Item(i)->SetImageIndex(2);
    };
    CodeTree.OnCollapsed = [this](forms::Control&, forms::TreeNode& n) {
      ++counts["OnCollapsed"];
      n.SetImageIndex(0);
    };
    CodeTree.OnChange = [this](forms::Control&, forms::TreeNode&) { ++counts["OnChange"]; };
    CodeTree.OnKeyPress = [this](forms::Control&, char32_t& key) {
      if (key != forms::kKeyEnter) return;
      ++counts["Enter"];
      if (on_enter) on_enter();
    };
    CodeTree.OnDblClick = [this](forms::Control&) {
      ++counts["OnDblClick"];
      if (on_dblclick) on_dblclick();
    };
  }
  // Five type roots, accounts of three levels under the first two, enough rows to page.
  void Fill(const std::string& prefix = "") {
    forms::TreeNodes& nodes = CodeTree.Items();
    nodes.Clear();
    const char* roots[] = {"（A）资产类", "（L）负债类", "（O）权益类", "（R）收入类", "（E）损益类"};
    for (const char* r : roots) nodes.AddChild(nullptr, prefix + r);
    for (int a = 0; a < 2; ++a) {
      for (int i = 1; i <= 20; ++i) {
        const std::string code = std::to_string(1000 + a * 1000 + i);
        forms::TreeNode* l1 = nodes.AddChild(nodes.Roots()[a].get(), prefix + code + "-科目" + std::to_string(i));
        if (i % 4 == 1)
          for (int j = 1; j <= 3; ++j) {
            forms::TreeNode* l2 = nodes.AddChild(l1, prefix + code + "0" + std::to_string(j) + "-明细");
            if (j == 2) nodes.AddChild(l2, prefix + code + "0" + std::to_string(j) + "01-子目");
          }
      }
    }
  }
};

struct RecordingFrontend : qtui::QtFrontend {
  std::vector<std::string> errors;
  void ShowMessage(const std::string&) override {}
  void ShowException(const std::exception& e) override { errors.push_back(e.what()); }
};

struct TreeFixture : ::testing::Test {
  void SetUp() override {
    rt::App().Reset();
    previous = rt::App().SetFrontend(&frontend);
    dialog.Show();
    window = frontend.WindowOf(dialog);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    view = qobject_cast<QTreeWidget*>(window->WidgetOf("CodeTree"));
    ASSERT_NE(view, nullptr);
    view->setFocus();
  }
  void TearDown() override {
    if (dialog.Visible()) dialog.Hide();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rt::App().SetFrontend(previous);
    rt::App().Reset();
  }
  // Lets the queued pushes run, then compares every item with its node.
  void ExpectViewShowsModel(const std::string& step) {
    QApplication::processEvents();
    SCOPED_TRACE(step);
    ASSERT_EQ(view->topLevelItemCount(), static_cast<int>(dialog.CodeTree.Items().Roots().size()));
    int compared = 0;
    std::function<void(QTreeWidgetItem*, const forms::TreeNode&)> check = [&](QTreeWidgetItem* it,
                                                                              const forms::TreeNode& n) {
      ++compared;
      EXPECT_EQ(it->text(0).toStdString(), n.Text());
      EXPECT_EQ(it->isExpanded(), n.Expanded()) << n.Text();
      EXPECT_EQ(it->icon(0).pixmap(16, 16).toImage(), qtui::TreeImage(n.ImageIndex()).pixmap(16, 16).toImage())
          << n.Text() << " picture " << n.ImageIndex();
      ASSERT_EQ(it->childCount(), n.Count()) << n.Text();
      for (int i = 0; i < n.Count(); ++i) check(it->child(i), *n.Item(i));
    };
    for (int i = 0; i < view->topLevelItemCount(); ++i)
      check(view->topLevelItem(i), *dialog.CodeTree.Items().Roots()[static_cast<size_t>(i)]);
    EXPECT_EQ(compared, dialog.CodeTree.Items().Count());
    const forms::TreeNode* sel = dialog.CodeTree.Selected();
    QTreeWidgetItem* cur = view->currentItem();
    if (sel) {
      ASSERT_NE(cur, nullptr);
      EXPECT_EQ(cur->text(0).toStdString(), sel->Text());
    }
    EXPECT_TRUE(frontend.errors.empty()) << frontend.errors.front();
  }
  // A double click as a window system sends it: press, release, double click, release.
  void DoubleClickCurrent() {
    const QPoint at = view->visualItemRect(view->currentItem()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  }
  void Select(const std::string& text) {
    QList<QTreeWidgetItem*> found = view->findItems(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text;
    for (QTreeWidgetItem* p = found[0]->parent(); p; p = p->parent()) view->expandItem(p);
    QApplication::processEvents();
    view->scrollToItem(found[0]);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(found[0]).center());
    QApplication::processEvents();
  }

  RecordingFrontend frontend;
  rt::Frontend* previous = nullptr;
  TreeDialog dialog;
  qtui::FormWindow* window = nullptr;
  QTreeWidget* view = nullptr;
};

// Every key a tree takes, on a node that has children and on one that has none; each
// leaves a live window whose view shows the model.
TEST_F(TreeFixture, EveryKeyKeepsViewAndModelTogether) {
  struct Key {
    const char* name;
    Qt::Key key;
  };
  const Key keys[] = {
      {"Right", Qt::Key_Right},     {"Right again", Qt::Key_Right}, {"Left", Qt::Key_Left},
      {"Left again", Qt::Key_Left}, {"Down", Qt::Key_Down},         {"Up", Qt::Key_Up},
      {"End", Qt::Key_End},         {"Home", Qt::Key_Home},         {"PageDown", Qt::Key_PageDown},
      {"PageUp", Qt::Key_PageUp},   {"Space", Qt::Key_Space},       {"Plus", Qt::Key_Plus},
      {"Minus", Qt::Key_Minus},     {"Asterisk", Qt::Key_Asterisk}, {"Enter", Qt::Key_Return},
      {"Keypad Enter", Qt::Key_Enter},
  };
  for (const char* start : {"（A）资产类", "1001-科目1", "100102-明细", "1002-科目2"}) {
    for (const Key& k : keys) {
      Select(start);
      ExpectViewShowsModel(std::string("select ") + start);
      QTest::keyClick(view, k.key);
      ExpectViewShowsModel(std::string(start) + " + " + k.name);
    }
  }
  EXPECT_GT(dialog.counts["OnExpanded"], 0);
  EXPECT_GT(dialog.counts["OnCollapsed"], 0);
  EXPECT_GT(dialog.counts["Enter"], 0);
}

// "*" expands the whole branch below the node: OnExpanded once for every node in it that
// has children, each showing the open picture.
TEST_F(TreeFixture, AsteriskExpandsTheBranchThroughTheModel) {
  Select("（A）资产类");
  dialog.counts.clear();
  QTest::keyClick(view, Qt::Key_Asterisk);
  ExpectViewShowsModel("*");
  forms::TreeNode* root = dialog.CodeTree.Items()[0];
  int with_children = 0;
  std::function<void(forms::TreeNode&)> walk = [&](forms::TreeNode& n) {
    if (n.HasChildren()) {
      ++with_children;
      EXPECT_TRUE(n.Expanded()) << n.Text();
      EXPECT_EQ(n.ImageIndex(), 1) << n.Text();
    } else {
      EXPECT_EQ(n.ImageIndex(), 2) << n.Text();
    }
    for (int i = 0; i < n.Count(); ++i) walk(*n.Item(i));
  };
  walk(*root);
  EXPECT_EQ(dialog.counts["OnExpanded"], with_children);
}

// Typing into the tree searches by the first characters, "*", "+" and "-" included.
TEST_F(TreeFixture, TypingKeepsViewAndModelTogether) {
  for (const char* typed : {"1002", "1*0+1-", "*+-*", "20", "-"}) {
    Select("1001-科目1");
    QTest::keyClicks(view, typed);
    ExpectViewShowsModel(std::string("typed ") + typed);
  }
}

// Mouse: a click selects, a click on the branch sign or a double click expands and
// collapses, a double click also reaches OnDblClick.
TEST_F(TreeFixture, MouseActionsKeepViewAndModelTogether) {
  Select("1001-科目1");
  EXPECT_EQ(dialog.CodeTree.Selected()->Text(), "1001-科目1");
  QTreeWidgetItem* item = view->currentItem();
  const QRect r = view->visualItemRect(item);
  // The branch sign lies left of the item's text, one indentation in.
  const QPoint sign(r.left() - view->indentation() / 2, r.center().y());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, sign);
  ExpectViewShowsModel("click on the sign");
  EXPECT_TRUE(dialog.CodeTree.Selected()->Expanded());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, sign);
  ExpectViewShowsModel("click on the sign again");
  EXPECT_FALSE(dialog.CodeTree.Selected()->Expanded());
  dialog.counts.clear();
  DoubleClickCurrent();
  ExpectViewShowsModel("double click");
  EXPECT_EQ(dialog.counts["OnDblClick"], 1);
  EXPECT_EQ(dialog.counts["OnExpanded"], 1);
  DoubleClickCurrent();
  ExpectViewShowsModel("double click again");
  EXPECT_EQ(dialog.counts["OnCollapsed"], 1);
  for (const char* text : {"100102-明细", "（E）损益类", "1005-科目5"}) {
    Select(text);
    ExpectViewShowsModel(std::string("click ") + text);
    EXPECT_EQ(dialog.CodeTree.Selected()->Text(), text);
  }
}

// A handler that rebuilds the tree (as the dictionary does when its year changed) runs
// inside the key or mouse handler of the view; the view shows the new nodes after it.
TEST_F(TreeFixture, RebuildInsideAHandlerShowsTheNewNodes) {
  dialog.on_enter = [this] { dialog.Fill("新"); };
  dialog.on_dblclick = [this] { dialog.Fill("再"); };
  Select("1001-科目1");
  QTest::keyClick(view, Qt::Key_Return);
  ExpectViewShowsModel("Enter rebuilds");
  EXPECT_EQ(view->topLevelItem(0)->text(0), QString("新（A）资产类"));
  EXPECT_EQ(dialog.CodeTree.Selected(), nullptr);
  Select("新1001-科目1");
  EXPECT_EQ(dialog.CodeTree.Selected()->Text(), "新1001-科目1");
  DoubleClickCurrent();
  ExpectViewShowsModel("double click rebuilds");
  EXPECT_EQ(view->topLevelItem(0)->text(0), QString("再（A）资产类"));
  for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Asterisk, Qt::Key_End}) {
    QTest::keyClick(view, k);
    ExpectViewShowsModel("after the rebuild");
  }
}

// A list whose handlers refill it (as a dependent list does when its choice changes),
// under clicks and keys: the items change after Qt's handler, and view and model agree.
TEST_F(TreeFixture, ListRefilledInsideItsOwnHandlers) {
  struct ListDialog : forms::Form {
    forms::ListBox List{this, "List"};
    int refills = 0;
    ListDialog() : forms::Form("Frm_List") {
      SetClientSize(300, 300);
      List.SetBounds(0, 0, 300, 300);
      Refill();
      List.OnClick = [this](forms::Control&) { Refill(); };
      List.OnKeyPress = [this](forms::Control&, char32_t&) { Refill(); };
    }
    void Refill() {
      std::vector<std::string> items;
      for (int i = 0; i < 10 + refills % 3; ++i) items.push_back(std::to_string(refills) + "-" + std::to_string(i));
      List.Items().Assign(items);
      List.SetItemIndex(refills % 5);
      ++refills;
    }
  } d;
  d.Show();
  qtui::FormWindow* w = frontend.WindowOf(d);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  auto* list = qobject_cast<QListWidget*>(w->WidgetOf("List"));
  ASSERT_NE(list, nullptr);
  list->setFocus();
  auto expect_same = [&](const char* step) {
    QApplication::processEvents();
    SCOPED_TRACE(step);
    ASSERT_EQ(list->count(), d.List.Items().Count());
    for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->text().toStdString(), d.List.Items()[i]);
    EXPECT_EQ(list->currentRow(), d.List.ItemIndex());
  };
  for (int round = 0; round < 3; ++round) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(6)).center());
    expect_same("click");
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Return}) {
      QTest::keyClick(list, k);
      expect_same("key");
    }
  }
  EXPECT_GT(d.refills, 6);
  EXPECT_TRUE(frontend.errors.empty());
  d.Hide();
}

}  // namespace
