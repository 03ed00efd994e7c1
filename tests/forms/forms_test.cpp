/*
 * Drives form controls from two sides and checks what each side sets off: plain setters act as
 * program code, while the User calls act as a person at the screen. A user call first checks that
 * the control can be used, then changes its state and runs the handler, which adds to a map of
 * counters that the tests compare. Modal dialogs are answered by a scripted frontend set in
 * rt::App(). That application object also gathers messages and is shared by the tests, so it is
 * reset before and after each one.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/forms/forms.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"

namespace {

// A small dialog with one control of each kind the reports use, counting its events.
class TestDialog : public forms::Form {
 public:
  // The handlers are attached before the first radio button is checked, but setters fire nothing,
  // so a new dialog starts with no counts.
  TestDialog() : forms::Form("TestDialog") {
    // The handlers capture this, so they work only while the dialog stays at its address.
    auto count = [this](const char* what) { return [this, what](forms::Control&) { ++events[what]; }; };
    Edit1.OnChange = count("Edit1.Change");
    YearCB.OnChange = count("YearCB.Change");
    YearCB.OnClick = count("YearCB.Click");
    ListCB.OnChange = count("ListCB.Change");
    CheckBox1.OnClick = count("CheckBox1.Click");
    RadioButton1.OnClick = count("RadioButton1.Click");
    RadioButton2.OnClick = count("RadioButton2.Click");
    RadioButton3.OnClick = count("RadioButton3.Click");
    Picker.OnChange = count("Picker.Change");
    Pages.OnChange = count("Pages.Change");
    Tree.OnExpanded = [this](forms::Control&, forms::TreeNode& n) { ++events["Tree.Expanded:" + n.Text()]; };
    Button1.OnClick = [this](forms::Control&) {
      // Counted before the throw, so a failing click still shows up in events.
      ++events["Button1.Click"];
      if (button_throws) throw std::runtime_error("起始月份应小于终止月份！");
    };
    ListCB.SetStyle(forms::ComboStyle::DropDownList);
    for (const char* y : {"2015", "2016", "2017"}) YearCB.Items().Add(y);
    for (const char* y : {"a", "b"}) ListCB.Items().Add(y);
    RadioButton1.SetChecked(true);
  }
  // Members are built in declaration order, so a parent must stand before the controls that
  // receive its address.
  forms::Panel Panel1{this, "Panel1"};
  forms::Edit Edit1{&Panel1, "Edit1"};
  forms::ComboBox YearCB{&Panel1, "YearCB"};
  forms::ComboBox ListCB{&Panel1, "ListCB"};
  forms::CheckBox CheckBox1{&Panel1, "CheckBox1"};
  forms::RadioButton RadioButton1{&Panel1, "RadioButton1"};
  forms::RadioButton RadioButton2{&Panel1, "RadioButton2"};
  // A second parent, so RadioButton3 forms a group of its own.
  forms::Panel Panel2{this, "Panel2"};
  forms::RadioButton RadioButton3{&Panel2, "RadioButton3"};
  forms::Button Button1{&Panel2, "Button1"};
  forms::DateTimePicker Picker{&Panel1, "Picker"};
  forms::PageControl Pages{&Panel1, "Pages"};
  forms::TabSheet Sheet1{&Pages, "Sheet1"};
  forms::Edit EditOnSheet1{&Sheet1, "EditOnSheet1"};
  forms::TabSheet Sheet2{&Pages, "Sheet2"};
  forms::Edit EditOnSheet2{&Sheet2, "EditOnSheet2"};
  forms::TreeView Tree{&Panel1, "Tree"};
  std::map<std::string, int> events;
  bool button_throws = false;
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::App().Reset(); }
  void TearDown() override { rt::App().Reset(); }
};

TEST_F(FormsTest, CodeChangesFireNothingUserActionsFireOnce) {
  TestDialog d;
  // Code: items, item index, text, checked, date, page: no events.
  d.Edit1.SetText("x");
  d.YearCB.SetItemIndex(1);
  d.YearCB.SetText("2017");
  d.YearCB.Items().Add("2018");
  d.ListCB.SetItemIndex(0);
  // This also prepares the table below: with the box already checked, the user's click clears it,
  // and setting it to false after that changes nothing.
  d.CheckBox1.SetChecked(true);
  d.RadioButton2.SetChecked(true);
  d.Picker.SetDate(rt::EncodeDate(2016, 1, 1));
  d.Pages.SetActivePageIndex(1);
  d.Tree.Items().AddChild(nullptr, "root");
  EXPECT_TRUE(d.events.empty());

  // The user: one event per action (a chosen item fires OnClick and OnChange).
  struct Case {
    const char* what;
    std::function<void()> act;
    std::map<std::string, int> expect;
  };
  // The cases run in order on one dialog and build on each other: typing "1002" and then the key 3
  // leaves "10023", and Enter adds no character.
  const Case cases[] = {
      {"type", [&] { d.Edit1.UserSetText("1002"); }, {{"Edit1.Change", 1}}},
      {"key", [&] { d.Edit1.UserKeyPress(U'3'); }, {{"Edit1.Change", 1}}},
      {"enter", [&] { d.Edit1.UserKeyPress(forms::kKeyEnter); }, {}},
      {"choose", [&] { d.YearCB.UserChoose("2016"); }, {{"YearCB.Click", 1}, {"YearCB.Change", 1}}},
      {"type combo", [&] { d.YearCB.UserSetText("2020"); }, {{"YearCB.Change", 1}}},
      {"click check", [&] { d.CheckBox1.UserClick(); }, {{"CheckBox1.Click", 1}}},
      {"check same", [&] { d.CheckBox1.UserCheck(false); }, {}},
      {"radio", [&] { d.RadioButton1.UserClick(); }, {{"RadioButton1.Click", 1}}},
      {"radio again", [&] { d.RadioButton1.UserClick(); }, {}},
      {"date", [&] { d.Picker.UserSetDate(rt::EncodeDate(2016, 5, 1)); }, {{"Picker.Change", 1}}},
      {"page", [&] { d.Pages.UserChoose(0); }, {{"Pages.Change", 1}}},
  };
  for (const auto& c : cases) {
    d.events.clear();
    c.act();
    EXPECT_EQ(d.events, c.expect) << c.what;
  }
  EXPECT_EQ(d.Edit1.Text(), "10023");
  EXPECT_FALSE(d.CheckBox1.Checked());
}

TEST_F(FormsTest, ComboItemIndexFollowsTypedText) {
  TestDialog d;
  struct Case {
    const char* typed;
    int index;
  };
  // The index follows an exact match of the whole text: the beginning "201" and the blank in "
  // 2015" both give -1.
  const Case cases[] = {{"2016", 1}, {"2019", -1}, {"2015", 0}, {"", -1}, {"201", -1}, {" 2015", -1}};
  for (const auto& c : cases) {
    d.YearCB.UserSetText(c.typed);
    EXPECT_EQ(d.YearCB.ItemIndex(), c.index) << c.typed;
    EXPECT_EQ(d.YearCB.Text(), c.typed);
    d.YearCB.SetText(c.typed);
    EXPECT_EQ(d.YearCB.ItemIndex(), c.index) << c.typed;
  }
  // A text shown with no item chosen; the item appears later.
  d.YearCB.Items().Clear();
  // Clearing the items wipes the shown text too, here the " 2015" left by the loop.
  EXPECT_EQ(d.YearCB.Text(), "");
  d.YearCB.SetText("2015");
  EXPECT_EQ(d.YearCB.ItemIndex(), -1);
  d.YearCB.Items().Add("2014");
  d.YearCB.Items().Add("2015");
  // The index is worked out again when items change, so the text "2015" is found once it is added
  // behind "2014".
  EXPECT_EQ(d.YearCB.ItemIndex(), 1);
  EXPECT_THROW(d.YearCB.SetItemIndex(5), rt::EInvalidOperation);
  // A list-only combo: no typing, and a text that is no item chooses nothing.
  EXPECT_THROW(d.ListCB.UserSetText("a"), rt::EInvalidOperation);
  d.ListCB.SetText("zz");
  EXPECT_EQ(d.ListCB.ItemIndex(), -1);
  EXPECT_EQ(d.ListCB.Text(), "");
  d.ListCB.SetText("b");
  EXPECT_EQ(d.ListCB.ItemIndex(), 1);
  EXPECT_THROW(d.ListCB.UserChoose("c"), rt::EInvalidOperation);
  EXPECT_THROW(d.ListCB.UserChoose(2), rt::EInvalidOperation);
}

TEST_F(FormsTest, RadioButtonsOfOneParentAreExclusive) {
  TestDialog d;
  d.RadioButton3.SetChecked(true);  // another parent: independent
  EXPECT_TRUE(d.RadioButton1.Checked());
  d.RadioButton2.UserClick();
  EXPECT_FALSE(d.RadioButton1.Checked());
  EXPECT_TRUE(d.RadioButton2.Checked());
  EXPECT_TRUE(d.RadioButton3.Checked());
  d.RadioButton1.SetChecked(true);
  EXPECT_FALSE(d.RadioButton2.Checked());
  // A user can leave a radio button only by choosing another one.
  EXPECT_THROW(d.RadioButton1.UserCheck(false), rt::EInvalidOperation);
  EXPECT_EQ(d.events["RadioButton2.Click"], 1);
  // It was cleared by its neighbour and checked again by code; neither counts as a click.
  EXPECT_EQ(d.events["RadioButton1.Click"], 0);
}

TEST_F(FormsTest, ExceptionInHandlerBecomesOneMessageAndFormLivesOn) {
  TestDialog d;
  d.Show();
  d.button_throws = true;
  // The exception does not leave UserClick; its text is added to the application's messages.
  d.Button1.UserClick();
  EXPECT_EQ(rt::App().MessageTexts(), std::vector<std::string>{"起始月份应小于终止月份！"});
  EXPECT_TRUE(d.Visible());
  d.button_throws = false;
  d.Button1.UserClick();
  EXPECT_EQ(d.events["Button1.Click"], 2);
  EXPECT_EQ(rt::App().MessageTexts().size(), 1u);
  d.Close();
}

TEST_F(FormsTest, RefusesActionsOnDisabledOrHiddenControls) {
  TestDialog d;
  struct Case {
    const char* what;
    std::function<void()> prepare, act, undo;
  };
  const Case cases[] = {
      {"disabled edit", [&] { d.Edit1.SetEnabled(false); }, [&] { d.Edit1.UserSetText("x"); },
       [&] { d.Edit1.SetEnabled(true); }},
      {"hidden combo", [&] { d.YearCB.SetVisible(false); }, [&] { d.YearCB.UserChoose(0); },
       [&] { d.YearCB.SetVisible(true); }},
      {"disabled parent", [&] { d.Panel2.SetEnabled(false); }, [&] { d.Button1.UserClick(); },
       [&] { d.Panel2.SetEnabled(true); }},
      {"inactive page", [&] { d.Pages.SetActivePageIndex(0); }, [&] { d.EditOnSheet2.UserSetText("x"); },
       [] {}},
      {"read-only edit", [&] { d.Edit1.SetReadOnly(true); }, [&] { d.Edit1.UserSetText("x"); },
       [&] { d.Edit1.SetReadOnly(false); }},
  };
  for (const auto& c : cases) {
    c.prepare();
    // Cleared after prepare, so only the refused action is measured; undo then gives the next case
    // a usable dialog.
    d.events.clear();
    EXPECT_THROW(c.act(), rt::EInvalidOperation) << c.what;
    EXPECT_TRUE(d.events.empty()) << c.what;
    c.undo();
  }
  EXPECT_EQ(d.Edit1.Text(), "");
  // Page 0 is still active from the inactive page case, whose undo is empty; EditOnSheet2 works
  // once the user has switched to page 1.
  d.EditOnSheet1.UserSetText("ok");
  d.Pages.UserChoose(1);
  d.EditOnSheet2.UserSetText("ok");
}

TEST_F(FormsTest, CloseInsideOnShowTakesEffectAfterTheHandler) {
  TestDialog d;
  bool visible_after_close_call = false;
  int closes = 0;
  d.OnShow = [&](forms::Control&) {
    d.Close();
    visible_after_close_call = d.Visible();
  };
  d.OnClose = [&](forms::Control&, forms::CloseAction&) { ++closes; };
  d.Show();
  // While OnShow runs, Close is only noted: the form hides after the handler returns, and OnClose
  // runs once.
  EXPECT_TRUE(visible_after_close_call);
  EXPECT_FALSE(d.Visible());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rt::App().TopForm(), nullptr);
  d.Close();  // closing a closed form does nothing
  EXPECT_EQ(closes, 1);

  TestDialog m;
  m.OnShow = [&](forms::Control&) { m.Close(); };
  // Closed without a result being set, a modal form reports mrCancel.
  EXPECT_EQ(m.ShowModal(), forms::mrCancel);
  EXPECT_FALSE(m.Visible());
}

// A frontend that answers a modal dialog by acting on it.
class ScriptFrontend : public rt::Frontend {
 public:
  std::function<void(forms::Form&)> on_modal;
  void ShowMessage(const std::string&) override {}
  rt::MsgResult MessageBox(const std::string&, const std::string&, rt::MsgButtons) override {
    return rt::MsgResult::OK;
  }
  // There is no message loop: the script does everything a user would do, and the result it left
  // on the form is returned at once.
  int RunModal(forms::Form& f) override {
    if (on_modal) on_modal(f);
    return f.ModalResult();
  }
  void ShowReport(const report::PreparedReport&, const rt::PreviewOptions&) override {}
};

TEST_F(FormsTest, ModalResultsAndCloseActions) {
  ScriptFrontend fe;
  rt::App().SetFrontend(&fe);
  TestDialog d;
  // A click on a button with a modal result passes that result to the form, which then closes.
  d.Button1.SetModalResult(forms::mrOk);
  fe.on_modal = [&](forms::Form&) { d.Button1.UserClick(); };
  EXPECT_EQ(d.ShowModal(), forms::mrOk);
  EXPECT_FALSE(d.Visible());

  // OnClose may refuse; a frontend that gives up leaves the form cancelled.
  bool refuse = true;
  d.OnClose = [&](forms::Control&, forms::CloseAction& a) {
    if (refuse) a = forms::CloseAction::None;
  };
  fe.on_modal = [&](forms::Form&) {
    d.Close();
    EXPECT_TRUE(d.Visible());
    refuse = false;
  };
  // The script ended with its Close refused and no result set, so ShowModal itself hides the form
  // and returns mrCancel.
  EXPECT_EQ(d.ShowModal(), forms::mrCancel);
  EXPECT_FALSE(d.Visible());

  // Without a frontend nobody can answer: cancelled at once.
  rt::App().SetFrontend(nullptr);
  TestDialog e;
  EXPECT_EQ(e.ShowModal(), forms::mrCancel);
}

TEST_F(FormsTest, TreeNodesAndEvents) {
  TestDialog d;
  auto& items = d.Tree.Items();
  forms::TreeNode* a = items.AddChild(nullptr, "（A）资产类");
  forms::TreeNode* l = items.AddChild(nullptr, "（L）负债类");
  forms::TreeNode* a1 = items.AddChild(a, "1001-现金");
  forms::TreeNode* a11 = items.AddChild(a1, "100101-人民币");
  // Add makes a sibling of the given node, so a2 lands under a, whereas AddChild would put it
  // under a1.
  forms::TreeNode* a2 = items.Add(a1, "1002-银行存款");
  EXPECT_EQ(items.Count(), 5);
  // Indexes run depth first, each node before its children: l was created second but comes last,
  // at 4.
  EXPECT_EQ(a->AbsoluteIndex(), 0);
  EXPECT_EQ(a1->AbsoluteIndex(), 1);
  EXPECT_EQ(a11->AbsoluteIndex(), 2);
  EXPECT_EQ(a2->AbsoluteIndex(), 3);
  EXPECT_EQ(l->AbsoluteIndex(), 4);
  EXPECT_EQ(items[3], a2);
  EXPECT_EQ(a11->Level(), 2);
  EXPECT_EQ(a2->Parent(), a);
  d.Tree.UserExpand(a);
  d.Tree.UserExpand(a);   // already expanded
  d.Tree.UserExpand(a2);  // no children: stays collapsed
  EXPECT_EQ(d.events["Tree.Expanded:（A）资产类"], 1);
  EXPECT_FALSE(a2->Expanded());
  d.Tree.UserSelectNode("1002-银行存款");
  EXPECT_EQ(d.Tree.Selected(), a2);
  EXPECT_THROW(d.Tree.UserSelectNode(9), rt::EInvalidOperation);
  items.Clear();
  // The selection is dropped along with the node it pointed to.
  EXPECT_EQ(d.Tree.Selected(), nullptr);
  EXPECT_EQ(items.Count(), 0);
}

TEST_F(FormsTest, FindControlTabOrderAndObservers) {
  TestDialog d;
  EXPECT_EQ(d.FindControl("YearCB"), &d.YearCB);
  EXPECT_EQ(d.FindControl("EditOnSheet2"), &d.EditOnSheet2);
  EXPECT_EQ(d.FindControl("yearcb"), nullptr);
  EXPECT_EQ(d.FindControl("TestDialog"), &d);
  // Puts CheckBox1 ahead of Edit1 and the combo boxes, which were created before it.
  d.CheckBox1.SetTabOrder(-5);
  auto order = d.TabOrderList();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), &d.CheckBox1);

  std::vector<std::string> seen;
  // The name is copied into a string, as the view may not outlast the call. Observers hear of
  // changes by code too, unlike the event handlers.
  int id = d.YearCB.AddObserver([&](forms::Control&, std::string_view p) { seen.emplace_back(p); });
  d.YearCB.Items().Add("2030");
  d.YearCB.SetItemIndex(0);
  d.YearCB.UserSetText("2016");
  d.YearCB.RemoveObserver(id);
  d.YearCB.SetText("x");
  // One name per change: typing "2016" also moves the index from 0 to 1, but reports Text alone.
  EXPECT_EQ(seen, (std::vector<std::string>{"Items", "ItemIndex", "Text"}));
  EXPECT_EQ(d.ActiveControl(), &d.YearCB);
}


TEST_F(FormsTest, KeyPressesListsAndLookups) {
  TestDialog d;
  // A handler may change the key or swallow it (0); Backspace removes one character.
  d.Edit1.OnKeyPress = [](forms::Control&, char32_t& k) {
    if (k == U'x') k = 0;
    if (k == U'a') k = U'A';
  };
  d.Edit1.SetText("科目");
  // Each text is the result after that key, carried on to the next. Backspace removes a whole
  // Chinese character, not one byte of it.
  const std::pair<char32_t, const char*> keys[] = {
      {U'a', "科目A"}, {U'x', "科目A"}, {forms::kKeyBack, "科目"}, {forms::kKeyBack, "科"},
      {U'表', "科表"}, {forms::kKeyEnter, "科表"}, {forms::kKeyEscape, "科表"},
  };
  for (const auto& [k, text] : keys) {
    d.Edit1.UserKeyPress(k);
    EXPECT_EQ(d.Edit1.Text(), text) << static_cast<int>(k);
  }
  d.Edit1.SetMaxLength(3);
  d.Edit1.UserSetText("12345");
  EXPECT_EQ(d.Edit1.Text(), "123");
  d.Edit1.UserKeyPress(U'4');
  EXPECT_EQ(d.Edit1.Text(), "123");

  // Declared after d, so it is destroyed before its parent panel.
  forms::ListBox list(&d.Panel1, "List");
  int clicks = 0;
  list.OnClick = [&](forms::Control&) { ++clicks; };
  list.Items().Assign({"1001          现金", "1002          银行存款"});
  list.SetItemIndex(0);
  EXPECT_EQ(clicks, 0);
  list.UserChoose(1);
  list.UserChoose("1001          现金");
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(list.ItemIndex(), 0);
  list.Items().Delete(0);
  // The remaining item moves up to index 0 but is not chosen in its place.
  EXPECT_EQ(list.ItemIndex(), -1);

  forms::LookupComboBox users(&d.Panel1, "UserCB");
  int changes = 0;
  users.OnChange = [&](forms::Control&) { ++changes; };
  users.SetRows({{"1001", "张三"}, {"1002", "李四"}});
  users.SetKeyValue("1002");
  EXPECT_EQ(users.Text(), "李四");
  EXPECT_EQ(changes, 0);
  users.UserChoose("张三");
  EXPECT_EQ(users.KeyValue(), "1001");
  EXPECT_EQ(changes, 1);
  EXPECT_THROW(users.UserChoose("王五"), rt::EInvalidOperation);
  // An unknown key set by code clears the choice quietly, while an unknown name chosen by the user
  // throws.
  users.SetKeyValue("9");
  EXPECT_EQ(users.Text(), "");
  EXPECT_EQ(users.RowIndex(), -1);

  d.Sheet1.SetCaption(" 分层方式 ");
  d.Sheet2.SetCaption(" 列表方式 ");
  // The captions carry blanks on both sides, and the lookup ignores them.
  d.Pages.UserChoose("列表方式");
  EXPECT_EQ(d.Pages.ActivePageIndex(), 1);
  d.Pages.UserChoose(1);  // already active: no change event
  EXPECT_EQ(d.events["Pages.Change"], 1);
}

}  // namespace
