// The dialog start-up of the seventeen families, over the recording family.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/dialog.h"
#include "frame/package.h"
#include "ledger/facts.h"
#include "tests/frame/fixture.h"
#include "tests/frame/recording_family.h"

namespace frametest {
namespace {

using Events = std::vector<std::string>;

// Installs the recording frontend and host link; resets the frame's globals.
class StartupTest : public ::testing::Test {
 protected:
  // Clears the ids and the data module pointer that an earlier dialog may have left in the
  // globals. The previous frontend and host link are kept so that TearDown can put them back.
  void SetUp() override {
    frame::ResetGlobals();
    frame::ResetCodeDictGlobals();
    Log().clear();
    rt::App().Reset();
    previous_frontend_ = rt::App().SetFrontend(&frontend_);
    logon_ = fixture_.Logon();
    // The callbacks read logon_, resp_ and org_ when called, not now, so a test may change these
    // members after SetUp and the next dialog sees the new values. Each also logs its name, which
    // fixes its place in the recorded order.
    previous_link_ = frame::SetHostLink(
        {[this] { Log().push_back("Sessgrab"); return logon_; },
         [this] { Log().push_back("ctxq_res"); return resp_; },
         [this] { Log().push_back("ctxq_org"); return org_; }});
  }
  // Must undo SetUp before the fixture goes away: the callbacks hold this and the application
  // holds the address of frontend_, and both would dangle for the next test.
  void TearDown() override {
    frame::SetHostLink(previous_link_);
    rt::App().SetFrontend(previous_frontend_);
    rt::App().Reset();
  }

  // One chart, one set of books the responsibility may use.
  void StandardLedger(const std::string& structure = "NRVCOA") {
    fixture_.AddUserContext("0101");
    // In the tests below, 1001 comes back as COA_ID and 3005, on SEGMENT5, as PROJ_ID. The grant
    // goes to 50001, the default of resp_.
    fixture_.AddChart(1, structure, "0101", 1001, "SEGMENT5", 3005);
    fixture_.AddSetOfBooks(11, "研究所账套", 1);
    fixture_.GrantSetOfBooks(50001, 11);
  }

  std::unique_ptr<RecordingDialog> Create(std::string_view family,
                                          frame::Edition edition = frame::Edition::N) {
    frame::PackageIdentity id{std::string(family) + "_N", std::string(family), edition};
    return forms::CreateForm<RecordingDialog>(id, family);
  }

  // Shows the dialog and appends how the start-up ended.
  Events Run(RecordingDialog& dialog) {
    dialog.Show();
    // Termination is tested first, so a terminated run ends with the frontend's own entry and gets
    // neither Closed nor Open, whether or not the dialog is still visible.
    if (rt::App().Terminated()) {
      // "Terminate" is already recorded by the frontend.
    } else if (!dialog.Visible()) {
      Log().push_back("Closed");
    } else {
      Log().push_back("Open");
    }
    return Log();
  }

  LedgerFixture fixture_;
  RecordingFrontend frontend_;
  rt::Frontend* previous_frontend_ = nullptr;
  frame::HostLink previous_link_;
  std::string logon_, resp_ = "50001", org_ = "81";
};

struct StartupCase {
  const char* family;
  Events events;
};

const Events kIds = {"ctxq_res", "ctxq_org"};

// Flattens the lists in order: kLogon, kIds and {BookSets, Lists, Open} give the seven events
// Sessgrab, ConnDB, ctxq_res, ctxq_org, BookSets, Lists, Open.
Events Join(std::initializer_list<Events> parts) {
  Events out;
  for (const Events& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Projmulticol cannot use this pair, because it asks for the two ids between taking the logon and
// connecting.
const Events kLogon = {"Sessgrab", "ConnDB"};

// The table is built on the first call, by which time kLogon and kIds have been initialised. A new
// family needs a row here, or the size check in EveryFamilyRunsItsSequence fails.
const std::vector<StartupCase>& Cases() {
  static const std::vector<StartupCase> cases = {
      {"Trialbal", Join({kLogon, kIds, {"BookSets", "BookSet", "BookSets", "Script", "Lists", "Open"}})},
      {"Genledg", Join({kLogon, kIds, {"BookSets", "Script", "Lists", "Open"}})},
      {"Acctthreecol", Join({kLogon, kIds, {"BookSets", "BookSets", "Script", "Lists", "Open"}})},
      {"Acctmulticol",
       Join({kLogon, kIds, {"BookSets", "BookSets", "Script", "BookSets", "Lists", "Open"}})},
      {"Projthreecol",
       Join({kLogon, kIds, {"BookSets", "BookSet", "BookSets", "Script", "Lists", "Open"}})},
      {"Projmulticol",
       Join({{"Sessgrab"}, kIds, {"ConnDB", "BookSet", "BookSets", "Script", "Lists", "Open"}})},
      {"Projfundbal", Join({kLogon, kIds, {"BookSets", "Lists", "Open"}})},
      {"Jevchprint", Join({kLogon, kIds, {"BookSet", "BookSets", "Lists", "Open"}})},
      {"Jesumvch", Join({kLogon, kIds, {"BookSets", "Lists", "Open"}})},
      {"Vchsummary", Join({kLogon, kIds, {"BookSets", "Script", "Lists", "Open"}})},
      {"Cashbankjnl", Join({kLogon, kIds, {"BookSets", "Script", "Lists", "Open"}})},
      {"Cashdaily", Join({kLogon, kIds, {"BookSets", "Script", "Lists", "Open"}})},
      {"Recvdetail", Join({kLogon, kIds, {"BookSets", "FamilyStep", "Script", "Lists", "Open"}})},
      {"Paydetail",
       Join({kLogon, kIds, {"BookSets", "FamilyStep", "Script", "BookSets", "Lists", "Open"}})},
      {"Recvdunning",
       Join({kLogon, kIds, {"BookSets", "FamilyStep", "Script", "BookSets", "Lists", "Open"}})},
      {"Paydunning",
       Join({kLogon, kIds, {"BookSets", "FamilyStep", "Script", "BookSets", "Lists", "Open"}})},
      {"Payvchprint", Join({kLogon, kIds, {"BookSet", "BookSets", "Lists", "Open"}})},
  };
  return cases;
}

// The six families that close silently when the logon fails.
bool ClosesSilently(std::string_view family) {
  for (const char* f :
       {"Acctmulticol", "Projmulticol", "Projfundbal", "Jevchprint", "Jesumvch", "Payvchprint"})
    if (family == f) return true;
  return false;
}

TEST_F(StartupTest, EveryFamilyRunsItsSequence) {
  StandardLedger();
  ASSERT_EQ(Cases().size(), frame::StartupVariants().size());
  for (const StartupCase& c : Cases()) {
    SCOPED_TRACE(c.family);
    Log().clear();
    rt::App().Reset();
    frame::ResetGlobals();
    auto dialog = Create(c.family);
    EXPECT_EQ(Run(*dialog), c.events);
    if (dialog->sobCB) {
      ASSERT_EQ(dialog->sobCB->Items().Count(), 1);
      EXPECT_EQ(dialog->sobCB->Items()[0], "研究所账套（0101）");
    }
    EXPECT_EQ(frame::RESP_ID, 50001);
    EXPECT_EQ(frame::ORG_ID, 81);
  }
}

TEST_F(StartupTest, RejectedLogon) {
  StandardLedger();
  // The path has no file behind it, so ConnDB is attempted and fails. The ledger itself is
  // complete, which leaves the logon as the sole cause of failure.
  logon_ = "sqlite:" + fixture_.Path() + ".missing";
  for (const StartupCase& c : Cases()) {
    SCOPED_TRACE(c.family);
    Log().clear();
    rt::App().Reset();
    frame::ResetGlobals();
    auto dialog = Create(c.family);
    const Events events = Run(*dialog);
    Events expected;
    // Three endings are possible. Projmulticol has fetched the ids by the time the connection
    // fails, so they appear in its log; the other silent families stop with no ids. Both kinds
    // free the data module and close, whereas the rest show a message and terminate without
    // logging CloseDB.
    if (std::string_view(c.family) == "Projmulticol")
      expected = Join({{"Sessgrab"}, kIds, {"ConnDB", "CloseDB", "Freed", "Closed"}});
    else if (ClosesSilently(c.family))
      expected = Join({kLogon, {"CloseDB", "Freed", "Closed"}});
    else
      expected = Join({kLogon, {"Message:无法连接数据库!", "Terminate"}});
    EXPECT_EQ(events, expected);
  }
}

TEST_F(StartupTest, NoSetOfBooks) {
  fixture_.AddUserContext("0101");
  fixture_.AddChart(1, "NRVCOA", "0101", 1001);
  fixture_.AddSetOfBooks(11, "研究所账套", 1);
  // A value of another level whose LEVEL_VALUE equals the responsibility grants nothing.
  fixture_.GrantSetOfBooks(50001, 11, 10004);
  // Level 10001 grants nothing here either; ThreeSetsOfBooks gets its rows from grants at level
  // 10003. Unit, chart and set of books are all present, so the level alone decides the refusal.
  fixture_.GrantSetOfBooks(50001, 11, 10001);
  for (const StartupCase& c : Cases()) {
    SCOPED_TRACE(c.family);
    Log().clear();
    rt::App().Reset();
    frame::ResetGlobals();
    auto dialog = Create(c.family);
    const Events events = Run(*dialog);
    const std::string_view family = c.family;
    if (family == "Projmulticol" || family == "Projfundbal") {
      // These two do not test and go on with an empty list.
      EXPECT_EQ(events.back(), "Open");
      if (dialog->sobCB) {
        EXPECT_EQ(dialog->sobCB->Items().Count(), 0);
      }
      continue;
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "Message:您没有访问权限!"), 1);
    EXPECT_EQ(events.back(), "Terminate");
    // A refusal stops the start-up before these two steps, although sobCB has already been created
    // and stays empty.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Lists"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Script"), 0);
    ASSERT_NE(dialog->sobCB, nullptr);
    EXPECT_EQ(dialog->sobCB->Items().Count(), 0);
  }
}

TEST_F(StartupTest, ProfileIdThatIsNotANumber) {
  StandardLedger();
  struct Case {
    std::string resp, org, message;
  };
  // Letters, an empty value and overflow are all refused: 99999999999 is digits only but exceeds
  // the 32-bit maximum of 2147483647. The message repeats the raw value, so the empty one ends at
  // the colon.
  const Case cases[] = {
      {"abc", "81", "Message:职责编号无效：abc"},
      {"50001", "8x1", "Message:业务实体编号无效：8x1"},
      {"", "81", "Message:职责编号无效："},
      {"99999999999", "81", "Message:职责编号无效：99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resp + "/" + c.org);
    Log().clear();
    rt::App().Reset();
    frame::ResetGlobals();
    resp_ = c.resp;
    org_ = c.org;
    auto dialog = Create("Genledg");
    const Events events = Run(*dialog);
    // Guards the index below, which would wrap round with fewer than two events. Run appends Open
    // after the message, so the message is the last but one.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], c.message);
    EXPECT_EQ(events.back(), "Open");  // start-up stopped; the dialog lives on
    EXPECT_EQ(std::count(events.begin(), events.end(), "BookSets"), 0);
  }
}

TEST_F(StartupTest, JjcoaChartChoosesSegment2) {
  StandardLedger("NRVJJCOA");
  // Chart 1 now has both segments, 3005 on SEGMENT5 and 3002 on SEGMENT2, so the PROJ_ID read
  // below tells which one start-up chose.
  fixture_.Exec(
      "" + LedgerFixture::Segment(1, "SEGMENT2", 3002) + "");
  struct Case {
    const char* family;
    bool stores_coa_name;
  };
  for (const Case& c : {Case{"Trialbal", true}, Case{"Projmulticol", true},
                        Case{"Jevchprint", true}, Case{"Acctthreecol", false}}) {
    SCOPED_TRACE(c.family);
    Log().clear();
    rt::App().Reset();
    frame::ResetGlobals();
    auto dialog = Create(c.family);
    Run(*dialog);
    EXPECT_EQ(frame::SEGMENT, "SEGMENT2");
    EXPECT_EQ(frame::COA_NAME, c.stores_coa_name ? "NRVJJCOA_INS" : "");
    if (dialog->Variant().booksets == frame::BookSetsText::WithSegment) {
      frame::DM->BookSets.First();
      EXPECT_EQ(frame::DM->BookSets.FieldByName("PROJ_ID").AsInteger(), 3002);
    }
  }
}

// The counterpart of the previous test: the segment rows are the same and only the chart's
// structure code differs, so that code, not the presence of SEGMENT2, makes the choice.
TEST_F(StartupTest, OtherChartKeepsSegment5) {
  StandardLedger("NRVCOA");
  fixture_.Exec(
      "" + LedgerFixture::Segment(1, "SEGMENT2", 3002) + "");
  auto dialog = Create("Trialbal");
  Run(*dialog);
  EXPECT_EQ(frame::SEGMENT, "SEGMENT5");
  frame::DM->BookSets.First();
  EXPECT_EQ(frame::DM->BookSets.FieldByName("PROJ_ID").AsInteger(), 3005);
}

// The sets are added as 13, 11, 12 but listed as 11, 12, 13, so the list does not follow insertion
// order.
TEST_F(StartupTest, ThreeSetsOfBooks) {
  fixture_.AddUserContext("0101");
  fixture_.AddChart(1, "NRVCOA", "0101", 1001);
  fixture_.AddSetOfBooks(13, "丙账套", 1);
  fixture_.AddSetOfBooks(11, "甲账套", 1);
  fixture_.AddSetOfBooks(12, "乙账套", 1);
  // One value per application the responsibility id occurs in.
  fixture_.GrantSetOfBooks(50001, 11, 10003, 101);
  fixture_.GrantSetOfBooks(50001, 12, 10003, 102);
  fixture_.GrantSetOfBooks(50001, 13, 10003, 103);
  // Acts as a leftover choice that start-up must replace by 1. SOB_NO counts from 1 while
  // ItemIndex counts from 0, so both name the first entry.
  frame::SOB_NO = 3;
  auto dialog = Create("Genledg");
  Run(*dialog);
  ASSERT_NE(dialog->sobCB, nullptr);
  EXPECT_EQ(dialog->sobCB->Items().Values(),
            (std::vector<std::string>{"甲账套（0101）", "乙账套（0101）", "丙账套（0101）"}));
  EXPECT_EQ(dialog->sobCB->ItemIndex(), 0);
  EXPECT_EQ(frame::SOB_NO, 1);
  // The chosen row's columns go to the globals.
  for (int no : {2, 1, 3}) {
    // Row numbers start at 1, so 2 gives SOB_ID 12. The order 2, 1, 3 moves backwards as well as
    // forwards, which a take that only steps on from the current row would fail.
    frame::DM->TakeSetOfBooks(no);
    EXPECT_EQ(frame::SOB_ID, 10 + no);
    EXPECT_EQ(frame::ACCT_ID, 1);
    EXPECT_EQ(frame::INS_CODE, "0101");
    EXPECT_EQ(frame::INS_NAME, "单位0101");
    EXPECT_EQ(frame::COA_ID, 1001);
  }
  EXPECT_EQ(frame::SOB_NAME, "丙账套");
}

// A chart with no project segment must not drop the set of books: the row is still returned, with
// PROJ_ID null, and start-up ends normally.
TEST_F(StartupTest, ProjectSegmentMissingLeavesProjIdEmpty) {
  fixture_.AddUserContext("0101");
  fixture_.AddChart(1, "NRVCOA", "0101", 1001, "");  // no project segment
  fixture_.AddSetOfBooks(11, "研究所账套", 1);
  fixture_.GrantSetOfBooks(50001, 11);
  auto dialog = Create("Trialbal");
  EXPECT_EQ(Run(*dialog).back(), "Open");
  frame::DM->BookSets.First();
  EXPECT_TRUE(frame::DM->BookSets.FieldByName("PROJ_ID").IsNull());
}

TEST_F(StartupTest, ClosingRightAfterStartUp) {
  StandardLedger();
  for (const char* family : {"Trialbal", "Genledg", "Projfundbal"}) {
    SCOPED_TRACE(family);
    Log().clear();
    frame::ResetGlobals();
    auto dialog = Create(family);
    Run(*dialog);
    // Without this check, the null tests after closing would also pass for a dialog that had not
    // created a data module.
    ASSERT_NE(frame::DM, nullptr);
    Log().clear();
    dialog->Button2.UserClick();
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(Log(), (Events{"CloseDB", "Freed"}));
    EXPECT_EQ(frame::DM, nullptr);
    EXPECT_EQ(dialog->DataModule(), nullptr);
  }
}

// The dialogs are not shown here, so dictionary, caption, width and name have to be in place after
// creation alone.
TEST_F(StartupTest, CodeDictionaryCreatedInFiveFamilies) {
  for (const frame::StartupVariant& row : frame::StartupVariants()) {
    SCOPED_TRACE(std::string(row.family));
    frame::ResetCodeDictGlobals();
    auto dialog = Create(row.family);
    EXPECT_EQ(dialog->CodeDict() != nullptr, row.has_code_dict);
    // Covers both kinds of family: the same object where a dictionary exists, null on both sides
    // where none does.
    EXPECT_EQ(frame::CodeDictForm, dialog->CodeDict());
    EXPECT_EQ(dialog->Caption(), row.caption);
    EXPECT_EQ(dialog->ClientWidth(), row.client_width);
    EXPECT_EQ(dialog->Name(), std::string("Frm_") + std::string(row.family) + "_N");
  }
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// A structure is identified by application, flex code and number together. The extra rows share
// number 1 and the structure code with the real chart, so a join on the number alone could double
// the list entry or return 9999 as COA_ID instead of 1001.
TEST_F(StartupTest, AnotherFlexfieldWithTheSameNumberDoesNotJoin) {
  StandardLedger();
  fixture_.Exec(
      "INSERT INTO FND_ID_FLEX_STRUCTURES (APPLICATION_ID, ID_FLEX_CODE, ID_FLEX_NUM,"
      " ID_FLEX_STRUCTURE_CODE) VALUES (401, 'MSTK', 1, 'NRVCOA');"
      "INSERT INTO FND_ID_FLEX_SEGMENTS (APPLICATION_ID, ID_FLEX_CODE, ID_FLEX_NUM,"
      " APPLICATION_COLUMN_NAME, FLEX_VALUE_SET_ID) VALUES (401, 'MSTK', 1, 'SEGMENT3', 9999),"
      " (401, 'MSTK', 1, 'SEGMENT5', 9998);");
  for (const char* family : {"Genledg", "Trialbal"}) {
    SCOPED_TRACE(family);
    frame::ResetGlobals();
    auto dialog = Create(family);
    Run(*dialog);
    ASSERT_EQ(dialog->sobCB->Items().Count(), 1);
    frame::DM->BookSets.First();
    EXPECT_EQ(frame::DM->BookSets.FieldByName("COA_ID").AsInteger(), 1001);
  }
}

// The data module's own operations.
TEST_F(StartupTest, ConnDBAndOpenBookSets) {
  struct Case {
    const char* what;
    std::string logon;
    bool connects;
  };
  const Case cases[] = {
      {"the fixture", fixture_.Logon(), true},
      {"a missing file", "sqlite:" + fixture_.Path() + ".none", false},
      {"another logon form", "scott/tiger@ORCL", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame::TDM dm;
    EXPECT_EQ(dm.ConnDB(c.logon), c.connects);
    EXPECT_EQ(dm.OraSession1.Connected(), c.connects);
  }
  StandardLedger();
  struct Access {
    const char* what;
    std::int32_t resp, org;
    bool rows;
  };
  // The ledger links 50001 to unit 81. Changing either id alone must empty the result, which shows
  // that the query filters by both.
  const Access access[] = {
      {"granted", 50001, 81, true},
      {"another responsibility", 50002, 81, false},
      {"another operating unit", 50001, 82, false},
  };
  for (const Access& a : access) {
    SCOPED_TRACE(a.what);
    frame::TDM dm;
    ASSERT_TRUE(dm.ConnDB(fixture_.Logon()));
    frame::RESP_ID = a.resp;
    frame::ORG_ID = a.org;
    EXPECT_EQ(dm.OpenBookSets(), a.rows);
    // Despite its name, DataIsEmpty is expected to return true when the query has rows, the same
    // value as OpenBookSets.
    EXPECT_EQ(frame::TDM::DataIsEmpty(dm.BookSets), a.rows);
    dm.CloseDB();
    EXPECT_FALSE(dm.BookSets.Active());
  }
}

// The unit is inserted by hand with an id and a name alone, while the grant, chart and set of
// books are complete. With no code to match the chart's 0101, the query must yield no row.
TEST_F(StartupTest, UnitWithoutCodeOrOnAnotherChartYieldsNoSetOfBooks) {
  fixture_.Exec(
      "INSERT INTO HR_ALL_ORGANIZATION_UNITS (ORGANIZATION_ID, NAME) VALUES (81, '无代码');"
      "INSERT INTO FND_RESPONSIBILITY (APPLICATION_ID, RESPONSIBILITY_ID) VALUES (101, 50001);"
      "INSERT INTO FND_PROFILE_OPTIONS (APPLICATION_ID, PROFILE_OPTION_ID, PROFILE_OPTION_NAME)"
      " VALUES (101, 1001, 'GL_SET_OF_BKS_ID');");
  fixture_.AddChart(1, "NRVCOA", "0101", 1001);
  fixture_.AddSetOfBooks(11, "研究所账套", 1);
  fixture_.GrantSetOfBooks(50001, 11);
  frame::TDM dm;
  ASSERT_TRUE(dm.ConnDB(fixture_.Logon()));
  frame::RESP_ID = 50001;
  frame::ORG_ID = 81;
  EXPECT_FALSE(dm.OpenBookSets());
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// Removing the view breaks the BookSets query after a successful logon, so the failure arises in
// the middle of start-up. The exception is shown and ends the sequence, but the application is not
// terminated.
TEST_F(StartupTest, DatabaseErrorDuringStartUpIsShownAndEndsIt) {
  StandardLedger();
  fixture_.Exec("DROP VIEW FND_RESPONSIBILITY_VL;");
  auto dialog = Create("Genledg");
  const Events events = Run(*dialog);
  ASSERT_GE(events.size(), 2u);
  // rfind at position 0 is a prefix test, so the rest of the error text may vary.
  EXPECT_EQ(events[events.size() - 2].rfind("Exception:BookSets", 0), 0u) << events[events.size() - 2];
  EXPECT_EQ(events.back(), "Open");
  EXPECT_EQ(std::count(events.begin(), events.end(), "Lists"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Script"), 0);
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// Start-up on the generated small ledger, for the logon contexts it is made with.
TEST_F(StartupTest, SmallLedgerContexts) {
#ifndef NRV_SMALL_LEDGER_PATH
  GTEST_SKIP() << "no small ledger in this build";
#else
  struct stat sb {};
  if (stat(NRV_SMALL_LEDGER_PATH, &sb) != 0) GTEST_SKIP() << "small ledger not built";
  logon_ = std::string("sqlite:") + NRV_SMALL_LEDGER_PATH;
  const std::string main_item = std::string(ledger::kSobMainName) + "（" +
                                std::string(ledger::kUnitMain) + "）";
  const std::string second_item = std::string(ledger::kSobSecondName) + "（" +
                                  std::string(ledger::kUnitMain) + "）";
  const std::string jj_item =
      std::string(ledger::kSobJJName) + "（" + std::string(ledger::kUnitJJ) + "）";
  struct Case {
    const char* what;
    int resp, org;
    std::vector<std::string> items;  // empty: access refused
    const char* segment;
    int proj_id;
  };
  // In refused cases, the segment and project id are fillers and are not compared. The main
  // context expects its two entries in this order.
  const Case cases[] = {
      {"main", ledger::kRespMain, ledger::kOrgMain, {main_item, second_item}, "SEGMENT5",
       ledger::kVsProject},
      {"JJCOA", ledger::kRespJJ, ledger::kOrgJJ, {jj_item}, "SEGMENT2", ledger::kVsProjectJJ},
      {"user and site values only", ledger::kRespNone, ledger::kOrgMain, {}, "", 0},
      {"other chart", ledger::kRespOtherChart, ledger::kOrgMain, {}, "", 0},
      {"unit without code", ledger::kRespMain, ledger::kOrgNoUnit, {}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    rt::App().Reset();
    frame::ResetGlobals();
    resp_ = std::to_string(c.resp);
    org_ = std::to_string(c.org);
    auto dialog = Create("Trialbal");
    const Events events = Run(*dialog);
    EXPECT_EQ(dialog->sobCB->Items().Values(), c.items);
    if (c.items.empty()) {
      EXPECT_EQ(events.back(), "Terminate");
      EXPECT_EQ(std::count(events.begin(), events.end(), "Message:您没有访问权限!"), 1);
      continue;
    }
    EXPECT_EQ(events.back(), "Open");
    EXPECT_EQ(frame::SEGMENT, c.segment);
    frame::DM->BookSets.First();
    EXPECT_EQ(frame::DM->BookSets.FieldByName("PROJ_ID").AsInteger(), c.proj_id);
  }
#endif
}

}  // namespace
}  // namespace frametest
