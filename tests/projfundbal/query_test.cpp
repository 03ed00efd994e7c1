// Every funds balance query and list query of every edition, on the small ledger,
// against the tables computed by plain loops over the raw rows.
#include <gtest/gtest.h>

#include <sstream>

#include "frame/datamodule.h"
#include "platform/runtime/sysutils.h"
#include "reports/projfundbal/edition.h"
#include "tests/projfundbal/common.h"
#include "tests/support/support.h"

namespace projfundbal_test {
namespace {

using projfundbal::EditionOf;
using projfundbal::FundsQuery;

// One period and set of books with three ranges. A query uses just one of the ranges, chosen by
// the selection kind in its rules; jj switches from the main books to the JJ books.
struct Case {
  frame::Edition edition;
  bool jj;
  const char* year;
  const char* month;
  // Ranges by funding source, by department and by project.
  const char* s1; const char* s2;
  const char* d1; const char* d2;
  const char* p1; const char* p2;
};

const char* kAllS1 = "0";
// Sources and departments are compared as "code-name" text. Since "~" sorts after "-", a text such
// as "99999-name" still lies below "99999~". Projects are compared by bare code, so their bound
// needs no such ending.
const char* kAllS2 = "99999~";
const char* kAllD2 = "999999~";
const char* kAllP2 = "99999999";

// Full ranges alternate with narrow ones, among them the placeholder texts for projects without a
// source or department. Bounds may be shorter than the codes: "1101" to "1102" takes in 11010104,
// because the comparison is by text and not by number.
const Case kCases[] = {
    {frame::Edition::N, false, "2016", "12", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    {frame::Edition::N, false, "2016", "13", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    {frame::Edition::N, false, "2015", "01", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    {frame::Edition::N, false, "2016", "06", "10003-院级课题", "10004-横向合作",
     "110101-理论物理研究室", "110102-实验物理研究室", "11010101", "11010204"},
    {frame::Edition::N, false, "2016", "03", "00000-虚拟课题", "00000-虚拟课题",
     "000000-虚拟课题组", "000000-虚拟课题组", "11010104", "11010104"},
    {frame::Edition::N, true, "2016", "12", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    {frame::Edition::J, false, "2014", "13", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    {frame::Edition::J, false, "2014", "06", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    {frame::Edition::J, false, "2007", "12", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    {frame::Edition::J, false, "2006", "01", "10001", "10005~", "110101", "110103~", "1101",
     "1102"},
    {frame::Edition::Plain, false, "2014", "13", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    {frame::Edition::Plain, false, "2016", "05", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    {frame::Edition::Plain, false, "2006", "12", kAllS1, kAllS2, kAllS1, kAllD2, kAllS1, kAllP2},
    // A project range bound without a code (the dialog took nothing before a "-").
    {frame::Edition::Plain, false, "2016", "12", "", kAllS2, "", kAllD2, "", kAllP2},
};

std::string Describe(const Case& c, FundsQuery q) {
  std::ostringstream s;
  s << "edition '" << frame::EditionSuffix(c.edition) << "'" << (c.jj ? " JJ" : "") << " "
    << c.year << "-" << c.month << " " << projfundbal::QueryName(q);
  return s.str();
}

// Opens the prebuilt small ledger, and skips when it does not exist. The clock is pinned so that
// the queries and the reference, which is given kNow, agree on what is current.
class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testsupport::SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    FixClock();
  }
  void TearDown() override { rt::SetClock({}); }
  std::string path_;
};

TEST_F(QueryTest, EveryFundsQueryEqualsThePlainLoopTable) {
  int non_empty = 0;
  for (const Case& c : kCases) {
    const projfundbal::Edition& e = EditionOf(c.edition);
    auto dm = ConnectedDM(e, path_);
    const Books b = c.jj ? JJBooks() : MainBooks();
    // Relies on the FundsQuery values running from 0 without gaps; a new query kind is then
    // covered here as soon as the count includes it.
    for (int i = 0; i < projfundbal::kFundsQueryCount; ++i) {
      const auto q = static_cast<FundsQuery>(i);
      const Rules rules = RulesOf(e, q);
      // Selection 1 is by funding source, 2 by department, and anything else falls through to the
      // project range.
      const char* lo = rules.selection == 1 ? c.s1 : rules.selection == 2 ? c.d1 : c.p1;
      const char* hi = rules.selection == 1 ? c.s2 : rules.selection == 2 ? c.d2 : c.p2;
      const Request r = RequestOf(b, c.year, c.month, lo, hi);
      SetGlobals(r);
      const bool has_rows = dm->OpenFunds(q);
      const std::vector<Row> got = Fetch(*dm, q);
      // The return value tells the caller whether there is anything to show, so it has to agree
      // with the rows fetched.
      EXPECT_EQ(has_rows, !got.empty());
      const std::vector<Row> want = ReferenceFunds(path_, r, rules, kNow);
      ExpectSameRows(got, want, projfundbal::IsGrouped(q), Describe(c, q));
      // Counts the reference tables that have rows, because two empty tables would also compare as
      // equal.
      if (!want.empty()) ++non_empty;
    }
  }
  // The cases are not vacuous: most of them list projects.
  EXPECT_GT(non_empty, 40);
}

TEST_F(QueryTest, ListsEqualThePlainLoopLists) {
  struct Case { const char* what; Books books; };
  // The second set of books has no project value set, so it exercises the lists with a PROJ_ID of
  // zero.
  for (const Case& c : {Case{"main", MainBooks()}, Case{"JJ, no project value set", JJBooks()}}) {
    auto dm = ConnectedDM(EditionOf(frame::Edition::N), path_);
    frame::PROJ_ID = c.books.proj_id;
    frame::ACCT_ID = c.books.acct_id;
    frame::INS_CODE = c.books.ins_code;
    auto items = [](data::Query& q, const char* code, const char* name) {
      std::vector<Item> out;
      for (q.First(); !q.Eof(); q.Next())
        out.push_back({q.FieldByName(code).AsString(), q.FieldByName(name).AsString()});
      return out;
    };
    // Compares position by position, so the order counts as well. The size assertion leaves only
    // this lambda: a list of the wrong length is reported and the remaining lists are still
    // checked.
    auto same = [&](const std::vector<Item>& got, const std::vector<Item>& want,
                    const char* list) {
      ASSERT_EQ(got.size(), want.size()) << c.what << " " << list;
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].code, want[i].code) << c.what << " " << list << " " << i;
        EXPECT_EQ(got[i].name, want[i].name) << c.what << " " << list << " " << i;
      }
    };
    dm->OpenSeleList1();
    same(items(dm->SeleList1, "TypeCode", "TypeName"), ReferenceSources(path_, kNow), "SeleList1");
    dm->OpenSeleList2();
    same(items(dm->SeleList2, "DeptCode", "DeptName"),
         ReferenceDepartments(path_, c.books.proj_id), "SeleList2");
    // Without a project value set the call has to report false; the list is walked all the same
    // and must match the reference.
    EXPECT_EQ(dm->OpenSeleList3(), c.books.proj_id != 0);
    same(items(dm->SeleList3, "ProjCode", "ProjName"),
         ReferenceProjects(path_, c.books.acct_id, c.books.ins_code, c.books.proj_id),
         "SeleList3");
  }
}

}  // namespace
}  // namespace projfundbal_test
