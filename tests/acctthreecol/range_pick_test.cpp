// The account range pick: the four checks with their messages in order, and the pick
// through the code dictionary, its cancel, and the year change, on the Acctthreecol
// dialog over the small ledger.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/acctthreecol/dialog.h"
#include "reports/acctthreecol/range_pick.h"
#include "tests/acctthreecol/common.h"
#include "tests/acctthreecol/dialog_fixture.h"

namespace acct3_test {
namespace {

using Texts = std::vector<std::string>;

TEST(RangeChecks, MessagesInOrder) {
  using namespace acctrange;
  struct Case {
    const char* what;
    const char *m1, *m2, *code1, *code2;
    Texts messages;
  };
  const Case cases[] = {
      {"only the first account", "01", "12", "1001", "", {kMsgNoAccount, kMsgLevel, kMsgOrder}},
      {"only the last account", "01", "12", "", "1001", {kMsgNoAccount, kMsgLevel}},
      {"months reversed, nothing picked", "05", "03", "", "", {kMsgMonthRange, kMsgNoAccount}},
      {"first and last equal", "01", "01", "1001", "1001", {}},
      {"level 2 then level 1, sorting after", "01", "12", "100101", "1001", {kMsgLevel, kMsgOrder}},
      {"level 2 then level 1, sorting before", "01", "12", "100101", "1002", {kMsgLevel}},
      {"single-digit month typed", "9", "10", "1001", "1002", {kMsgMonthRange}},
      {"two-digit months", "09", "10", "1001", "1002", {}},
      {"first after last", "13", "13", "1002", "1001", {kMsgOrder}},
      {"everything wrong", "12", "01", "2001", "1001", {kMsgMonthRange, kMsgOrder}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::App().Reset();
    frame::SeleCode1 = c.code1;
    frame::SeleCode2 = c.code2;
    EXPECT_EQ(RangePick::CheckRange(c.m1, c.m2), c.messages.empty());
    EXPECT_EQ(rt::App().MessageTexts(), c.messages);
    EXPECT_EQ(RangeFaults(c.m1, c.m2, c.code1, c.code2), c.messages);
  }
  frame::ResetGlobals();
  rt::App().Reset();
}

class RangePickTest : public DialogFixture {};

TEST_F(RangePickTest, PickCancelAndYearChange) {
  acctthreecol::TFrm_Acctthreecol& d = Open(frame::Edition::N);
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(d.CodeE1.Text(), "");
  PickFirst("1002");
  EXPECT_EQ(frame::SeleCode1, "1002");
  EXPECT_EQ(frame::SeleName1, "银行存款");
  EXPECT_EQ(d.CodeE1.Text(), "1002-银行存款");
  EXPECT_EQ(frame::CodeDictForm->AcctCode.ParamByName("YEAR").AsString(), "2015");
  // Closed without a pick: the earlier pick stays.
  capture_.picks.push_back("");
  d.SpeedButton1.UserClick();
  EXPECT_EQ(frame::SeleCode1, "1002");
  EXPECT_EQ(d.CodeE1.Text(), "1002-银行存款");
  PickLast("2302");
  EXPECT_EQ(d.CodeE2.Text(), "2302-应付账款");
  // Typing into an _N field changes only its text.
  d.CodeE1.UserSetText("9999-别的");
  EXPECT_EQ(frame::SeleCode1, "1002");
  // The set of books changes: the range stays, the dictionary rebuilds its lists.
  frame::NeedLoadCode = false;
  d.sobCB->UserChoose(1);
  EXPECT_TRUE(frame::NeedLoadCode);
  EXPECT_EQ(frame::SeleCode2, "2302");
  // The year changes: both ends are dropped.
  frame::NeedLoadCode = false;
  d.YearCB.UserChoose("2016");
  EXPECT_EQ(d.CodeE1.Text(), "");
  EXPECT_EQ(d.CodeE2.Text(), "");
  EXPECT_EQ(frame::SeleCode1 + frame::SeleName1 + frame::SeleCode2 + frame::SeleName2, "");
  EXPECT_TRUE(frame::NeedLoadCode);
  d.Button1.UserClick();
  EXPECT_EQ(capture_.messages, (Texts{acctrange::kMsgNoAccount}));
  EXPECT_TRUE(capture_.reports.empty());
}

TEST_F(RangePickTest, FieldsReadOnlyOutsideTheNEdition) {
  struct Case { frame::Edition ed; bool read_only; };
  for (const Case& c : {Case{frame::Edition::N, false}, Case{frame::Edition::J, true},
                        Case{frame::Edition::Plain, true}}) {
    acctthreecol::TFrm_Acctthreecol& d = Open(c.ed);
    EXPECT_EQ(d.CodeE1.ReadOnly(), c.read_only);
    EXPECT_EQ(d.CodeE2.ReadOnly(), c.read_only);
    Close();
  }
}

}  // namespace
}  // namespace acct3_test
