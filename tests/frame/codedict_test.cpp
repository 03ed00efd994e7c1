// The code dictionary dialog over a fixture chart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "platform/runtime/application.h"
#include "tests/frame/fixture.h"

namespace frametest {
namespace {

// Gives each test its own database and session. The dialog also reads and writes globals in frame
// (COA_ID, YEAR, NeedLoadCode, SeleCode, SeleName) that outlive a test, so SetUp resets them
// before it fills the chart.
class CodeDictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::ResetGlobals();
    frame::ResetCodeDictGlobals();
    rt::App().Reset();
    // Levels 1, 2, 3, 3, 2, 6, 6, 1 in code order; level 6 has no hierarchy row.
    fixture_.Exec(R"SQL(
INSERT INTO FND_FLEX_HIERARCHIES (FLEX_VALUE_SET_ID, HIERARCHY_ID, HIERARCHY_CODE) VALUES
  (1001, 1, '一级科目'), (1001, 2, '二级科目'), (1001, 3, '三级科目');
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ATTRIBUTE5,
  ATTRIBUTE6, ENABLED_FLAG, SUMMARY_FLAG, STRUCTURED_HIERARCHY_LEVEL,
  COMPILED_VALUE_ATTRIBUTES) VALUES
  (1001, '1001', '现金', '旧现金', NULL, 'Y', 'Y', 1, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '100101', '人民币', NULL, NULL, 'Y', 'Y', 2, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '10010101', '甲', NULL, NULL, 'Y', 'N', 3, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '10010102', '乙', NULL, NULL, 'Y', 'N', 3, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '100102', '外币', NULL, NULL, 'Y', 'Y', 2, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '1001020001', '美元', NULL, NULL, 'Y', 'N', NULL, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '1001020002', '日元', NULL, NULL, 'Y', 'N', NULL, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '2001', '短期借款', NULL, NULL, 'Y', 'N', 1, 'Y' || char(10) || 'Y' || char(10) || 'L'),
  (1001, '2002', '停用科目', NULL, NULL, 'N', 'N', 1, 'Y' || char(10) || 'Y' || char(10) || 'L'),
  (1001, '000000000', '空', NULL, NULL, 'Y', 'N', 1, 'Y' || char(10) || 'Y' || char(10) || 'A');
)SQL");
    session_.SetConnectString(fixture_.Logon());
    session_.Connect();
    // These follow the resets so that they hold when a form is shown. COA_ID names the value set
    // of the rows inserted above, and YEAR 2016 selects the current names, such as 现金 instead of
    // 旧现金.
    frame::COA_ID = 1001;
    frame::YEAR = "2016";
  }

  // Showing the form is what fills it, so a test sets YEAR, NeedLoadCode or extra rows before
  // calling this. The form works on session_ and must go before the fixture does.
  std::unique_ptr<frame::TCodeDictForm> Open(frame::CodeDictSettings settings = {}) {
    auto form = forms::CreateForm<frame::TCodeDictForm>(&session_, settings);
    form->Show();
    return form;
  }

  // Lists direct children only, in tree order, so comparing the whole vector also catches a
  // missing, extra or misplaced node.
  static std::vector<std::string> Children(const forms::TreeNode* node) {
    std::vector<std::string> out;
    for (int i = 0; i < node->Count(); ++i) out.push_back(node->Item(i)->Text());
    return out;
  }

  // Members are destroyed in reverse order, so the session goes first, while the database it is
  // connected to still exists.
  LedgerFixture fixture_;
  data::Session session_;
};

// The last line of COMPILED_VALUE_ATTRIBUTES picks the type root: A puts 1001 under the first, L
// puts 2001 under the second. Deeper accounts hang under the code they extend, even with a NULL
// level: 1001020001 goes under 100102. The disabled 2002 and 000000000 must not appear.
TEST_F(CodeDictTest, TreeByTypeAndLevel) {
  auto form = Open();
  EXPECT_EQ(form->Caption(), "会计科目字典");
  const auto& roots = form->CodeTree.Items().Roots();
  ASSERT_EQ(roots.size(), 5u);
  EXPECT_EQ(roots[0]->Text(), "（A）资产类");
  EXPECT_EQ(Children(roots[0].get()), (std::vector<std::string>{"1001-现金"}));
  const forms::TreeNode* cash = roots[0]->Item(0);
  EXPECT_EQ(Children(cash), (std::vector<std::string>{"100101-人民币", "100102-外币"}));
  EXPECT_EQ(Children(cash->Item(0)), (std::vector<std::string>{"10010101-甲", "10010102-乙"}));
  EXPECT_EQ(Children(cash->Item(1)),
            (std::vector<std::string>{"1001020001-美元", "1001020002-日元"}));
  EXPECT_EQ(Children(roots[1].get()), (std::vector<std::string>{"2001-短期借款"}));
  EXPECT_TRUE(form->CodeTree.Focused());
}

TEST_F(CodeDictTest, LevelOneAccountOfUnknownTypeGoesToTheTop) {
  // The row has to be in place before the form is shown. Its type X fits none of the five type
  // roots, so the account becomes a sixth root, at index 5.
  fixture_.Exec(
      "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG,"
      " SUMMARY_FLAG, STRUCTURED_HIERARCHY_LEVEL, COMPILED_VALUE_ATTRIBUTES) VALUES"
      " (1001, '8001', '其他', 'Y', 'N', 1, 'Y' || char(10) || 'Y' || char(10) || 'X');");
  auto form = Open();
  const auto& roots = form->CodeTree.Items().Roots();
  ASSERT_EQ(roots.size(), 6u);
  EXPECT_EQ(roots[5]->Text(), "8001-其他");
}

TEST_F(CodeDictTest, YearUpTo2006BindsThe2006Names) {
  struct Case {
    const char* year;
    const char* bound;
    const char* first;
  };
  // The bound year never falls below 2006 here: 2005 is raised to 2006, 2006 stays, and 2016
  // passes through and brings the current name.
  for (const Case& c : {Case{"2005", "2006", "1001-旧现金"}, Case{"2006", "2006", "1001-旧现金"},
                        Case{"2016", "2016", "1001-现金"}}) {
    SCOPED_TRACE(c.year);
    frame::YEAR = c.year;
    // Asks for a fresh load, because the codes of the pass before were read for another year.
    frame::NeedLoadCode = true;
    auto form = Open();
    EXPECT_EQ(form->AcctCode.ParamByName("YEAR").AsString(), c.bound);
    EXPECT_EQ(form->CodeTree.Items().Roots()[0]->Item(0)->Text(), c.first);
  }
}

TEST_F(CodeDictTest, SearchAndSearchNext) {
  auto form = Open();
  // The blanks around the text do not count, and the match may lie anywhere in the code: 0102 is
  // found at the end of 10010102 and in the middle of 1001020001. Hits come in tree order, so
  // 10010102 precedes its parent's sibling 100102.
  form->EditCode1.UserSetText(" 0102 ");
  form->FindCodeBtn1.UserClick();
  const char* expected[] = {"10010102-乙", "100102-外币", "1001020001-美元", "1001020002-日元",
                            "1001020002-日元"};  // after the last match it stays
  for (const char* text : expected) {
    ASSERT_NE(form->CodeTree.Selected(), nullptr);
    EXPECT_EQ(form->CodeTree.Selected()->Text(), text);
    // Moves on for the next pass. The click in the fourth pass finds nothing further, which is why
    // the fifth expects 1001020002 again.
    form->FindCodeBtn2.UserClick();
  }
  // An empty search text matches nothing.
  form->CodeTree.SetSelected(nullptr);
  // The selection was cleared first; otherwise the last hit would still be selected and hide what
  // the empty search did.
  form->EditCode1.UserSetText("");
  form->FindCodeBtn1.UserClick();
  EXPECT_EQ(form->CodeTree.Selected(), nullptr);
}

TEST_F(CodeDictTest, ListItemsArePadded) {
  struct Case {
    int width;
    std::string first;
  };
  // The code is padded to code_length and one more space precedes the name: 1001 takes 9 blanks
  // for width 13 and 10 for width 14.
  for (const Case& c : {Case{13, "1001" + std::string(9, ' ') + " 现金"},
                        Case{14, "1001" + std::string(10, ' ') + " 现金"}}) {
    frame::NeedLoadCode = true;
    frame::CodeDictSettings s;
    s.code_length = c.width;
    auto form = Open(s);
    form->PageControl1.UserChoose(1);
    ASSERT_GT(form->CodeList.Items().Count(), 0);
    EXPECT_EQ(form->CodeList.Items()[0], c.first);
    EXPECT_EQ(form->CodeList.Items().Count(), 8);  // disabled and 000000000 left out
    // Index 2 counts from 0 over parents and leaves alike: 1001, 100101, 10010101. The code handed
    // back must carry no padding.
    form->CodeList.UserChoose(2);
    form->Button1.UserClick();
    EXPECT_EQ(frame::SeleCode, "10010101");
    EXPECT_EQ(frame::SeleName, "甲");
    EXPECT_FALSE(form->Visible());
  }
}

TEST_F(CodeDictTest, PickFromTree) {
  auto form = Open();
  // "确定" on a type root leaves the dialog open with no code.
  form->CodeTree.UserSelectNode(0);
  form->Button1.UserClick();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(frame::SeleCode, "");
  EXPECT_EQ(frame::SeleName, "（A）资产类");
  // An account closes it with its code and name.
  form->CodeTree.UserSelectNode("100101-人民币");
  form->Button1.UserClick();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(frame::SeleCode, "100101");
  EXPECT_EQ(frame::SeleName, "人民币");
  // The next showing clears the pick and keeps the tree it built.
  const forms::TreeNode* first = form->CodeTree.Items()[1];
  // NeedLoadCode is not set again, so the same node address at index 1 shows that the tree was
  // kept.
  form->Show();
  EXPECT_EQ(frame::SeleCode, "");
  EXPECT_EQ(form->CodeTree.Items()[1], first);
}

TEST_F(CodeDictTest, ExpandSetsImages) {
  auto form = Open();
  forms::TreeNode* cash = form->CodeTree.Items()[1];
  // The node opened is 100101, which has children: its image is 1 while open and 0 once closed,
  // and its leaf 10010101 shows 2.
  form->CodeTree.UserExpand(cash->Item(0));
  EXPECT_EQ(cash->Item(0)->ImageIndex(), 1);
  EXPECT_EQ(cash->Item(0)->Item(0)->ImageIndex(), 2);
  form->CodeTree.UserCollapse(cash->Item(0));
  EXPECT_EQ(cash->Item(0)->ImageIndex(), 0);
}

// 385 x 593 (363 x 547 in the Projmulticol packages) is the window's outer size: a
// sizeable frame's 8-pixel borders and 31-pixel caption come off it for the client
// area, which the panels and the tree fill.
TEST_F(CodeDictTest, OuterSizeIsTheWindowsSize) {
  struct Case {
    const char* family;
    int outer_w, outer_h;
  };
  for (const Case c : {Case{"Acctthreecol", 385, 593}, Case{"Projmulticol", 363, 547}}) {
    SCOPED_TRACE(c.family);
    auto form = Open(frame::CodeDictSettingsFor(c.family, frame::Edition::N));
    EXPECT_EQ(form->Width(), c.outer_w);
    EXPECT_EQ(form->Height(), c.outer_h);
    // Both side borders take 16, and the caption with the bottom border 31 + 8 = 39, so 385 x 593
    // leaves 369 x 554.
    EXPECT_EQ(form->ClientWidth(), c.outer_w - 16);
    EXPECT_EQ(form->ClientHeight(), c.outer_h - 39);
    EXPECT_EQ(form->Panel2.Top() + form->Panel2.Height(), c.outer_h - 39);
    // The button's right edge keeps 6 pixels from the client edge: at 363 for the wide window, 341
    // for the narrow one.
    EXPECT_EQ(form->Button2.Left() + form->Button2.Width(), c.outer_w - 16 - 6);
    EXPECT_EQ(form->GetBorderStyle(), forms::BorderStyle::Sizeable);
    form->Close();
  }
}

// Needs no database or form, as the settings follow from family and edition alone.
TEST(CodeDictSettings, PerPackage) {
  struct Case {
    const char* family;
    frame::Edition edition;
    int length;
    frame::Parity parity;
  };
  // Neither key is enough by itself: Acctthreecol goes from None to EvenOr9 to OddOr9 with the
  // edition, and within edition J it differs from Acctmulticol, which has Odd.
  const Case cases[] = {
      {"Trialbal", frame::Edition::N, 13, frame::Parity::None},
      {"Trialbal", frame::Edition::J, 13, frame::Parity::None},
      {"Acctthreecol", frame::Edition::Plain, 13, frame::Parity::None},
      {"Projthreecol", frame::Edition::Plain, 13, frame::Parity::None},
      {"Acctthreecol", frame::Edition::N, 14, frame::Parity::EvenOr9},
      {"Acctmulticol", frame::Edition::N, 14, frame::Parity::EvenOr9},
      {"Projthreecol", frame::Edition::N, 14, frame::Parity::EvenOr9},
      {"Projmulticol", frame::Edition::N, 14, frame::Parity::EvenOr9},
      {"Acctthreecol", frame::Edition::J, 13, frame::Parity::OddOr9},
      {"Acctmulticol", frame::Edition::J, 13, frame::Parity::Odd},
      {"Projthreecol", frame::Edition::J, 13, frame::Parity::Odd},
      {"Projmulticol", frame::Edition::J, 13, frame::Parity::Odd},
  };
  for (const Case& c : cases) {
    const frame::CodeDictSettings s = frame::CodeDictSettingsFor(c.family, c.edition);
    EXPECT_EQ(s.code_length, c.length) << c.family;
    EXPECT_EQ(s.parity, c.parity) << c.family;
  }
  EXPECT_EQ(frame::CodeDictSettingsFor("Projmulticol", frame::Edition::J).width, 363);
}

}  // namespace
}  // namespace frametest
