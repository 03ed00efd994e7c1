// The expression language of memo texts, run through a one-memo report.
#include <gtest/gtest.h>

#include "platform/data/memtable.h"
#include "platform/report/report.h"
#include "platform/runtime/sysutils.h"
#include "tests/report/fixtures.h"

namespace {

using report::BandKind;

class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::SetFixedClock(rt::EncodeDateTime(2024, 3, 5, 14, 30, 0)); }
  void TearDown() override { rt::SetClock({}); }

  // The printed text of a page-header memo holding `text`, over a one-row dataset A.
  std::string Expand(const std::string& text) {
    data::MemTable a("A", {"S", "P", "X", "N", "D"},
                     {{data::Value("ab"), data::Value(2), data::Value(1.5), data::Value(), data::Value("2024-01-31 00:00:00")}});
    report::Report rep;
    rep.AddDataset("A", a);
    rep.Variable("V", "v");
    rep.Variable("Amount", 0.0);
    auto& page = rep.AddPage().Paper(210, 297);
    page.AddBand(BandKind::PageHeader, "PageHeader1", 20).AddMemo("M", {0, 0, 100, 10}).Text(text);
    auto out = rep.PrepareReport();
    auto texts = report_test::Texts(out, "M");
    return texts.size() == 1 ? texts[0] : "<" + std::to_string(texts.size()) + " memos>";
  }
};

struct ExprCase {
  const char* text;
  const char* expected;
};

TEST_F(ExprTest, ExpandsFieldsVariablesOperatorsAndFunctions) {
  const ExprCase cases[] = {
      {"[A.\"S\"]", "ab"},
      {"[<A.\"S\">]", "ab"},
      {"[a.\"s\"]", "ab"},                         // names ignore case
      {"[iIf(<a.\"p\">=2,<v>,'no')]", "v"},          // functions and variables too
      {"x[V]y", "xvy"},
      {"[<V>]", "v"},
      {"[1+2*3]", "7"},
      {"[(1+2)*3]", "9"},
      {"[7 div 2]-[7 mod 2]", "3-1"},
      {"[1.5 + 1]", "2.5"},
      {"[<A.\"N\">+1]", "1"},                      // NULL is 0 in arithmetic
      {"[<A.\"N\">+'t']", "t"},                    // and '' in text
      {"[<A.\"X\"> > 1]", "True"},
      {"[IIF(<A.\"P\">=2,'yes','no')]", "yes"},
      {"[IIF(<A.\"P\"><>2,'yes','no')]", "no"},
      {"[IIF(<A.\"P\">=<A.\"P\">,<A.\"X\">,0)]", "1.5"},
      {"[<A.\"S\">+IntToStr(<A.\"P\">)]", "ab2"},
      {"[Copy('记账凭证',2,2)]", "账凭"},           // characters, not bytes
      {"[FormatFloat('#,##0.00',1234.5)]", "1,234.50"},
      {"[Trim('  a ')]", "a"},
      {"['it''s']", "it's"},
      {"['a]b']", "a]b"},                           // a bracket inside a text
      {"[Date]", "2024-03-05"},
      {"打印时间：[Date]", "打印时间：2024-03-05"},
      {"[FormatDateTime('yyyy年mm月dd日',<A.\"D\">)]", "2024年01月31日"},
      {"[IIF(<A.\"P\">=2,\n'yes',\r\n'no')]", "yes"},  // an expression spanning line breaks
      {"[Page#]/[TotalPages#]", "1/1"},
      {"第[Page#]页  共[TotalPages]页", "第1页  共1页"},
      {"no brackets", "no brackets"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.text), c.expected) << c.text;
}

TEST_F(ExprTest, BadExpressionsAreErrors) {
  const char* cases[] = {
      "[A.\"MISSING\"]",   // no such field
      "[B.\"S\"]",         // no such dataset
      "[Undeclared]",      // no such variable
      "[NoSuchFn(1)]",     // no such function
      "[IntToStr(1,2)]",   // wrong argument count
      "[1 +]",             // syntax
      "[A.\"S\"",          // unclosed bracket
  };
  for (const char* c : cases) EXPECT_THROW(Expand(c), report::ReportError) << c;
}

}  // namespace
