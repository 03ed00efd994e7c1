// The payables vouchers of the demo ledger, every month of 2016 by dates and every
// batch, in both editions and on both charts' books: the amount in capital numerals
// on a voucher's last page is the amount of its totals, read back digit by digit.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "reports/payvchprint/edition.h"
#include "reports/payvchprint/template.h"
#include "tests/payvchprint/common.h"
#include "tests/support/support.h"

namespace payvchprint_test {
namespace {

// The amount in cents that a text in capital numerals states; -1 when the text holds
// anything else. Units 拾 佰 千 multiply the digit before them; 万 and 亿 multiply
// what stands before them in their group (万亿 is a 万 of 亿).
std::int64_t CapitalValue(std::string_view text) {
  // The position of a numeral in this array is its value.
  const std::string_view digits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
  bool negative = false;
  if (text.substr(0, std::string_view("（负）").size()) == "（负）") {
    negative = true;
    text.remove_prefix(std::string_view("（负）").size());
  }
  // A numeral waits in digit until its unit arrives; group adds up the places since the last 万 or
  // 亿, and wan and yi hold the larger parts already closed. 元 gathers all four into yuan.
  std::int64_t yi = 0, wan = 0, group = 0, digit = 0, yuan = 0, jiao = 0, fen = 0;
  while (!text.empty()) {
    const std::string_view c = text.substr(0, 3);  // every character here is 3 bytes
    text.remove_prefix(3);
    int d = -1;
    for (int i = 0; i < 10; ++i)
      if (c == digits[i]) d = i;
    if (d >= 0) {
      digit = d;
    } else if (c == "拾" || c == "佰" || c == "千") {
      // 肆佰伍拾 adds 4 * 100 and then 5 * 10, so group is 450. Clearing digit keeps the next unit
      // from counting it again.
      group += digit * (c == "拾" ? 10 : c == "佰" ? 100 : 1000);
      digit = 0;
    } else if (c == "万") {
      wan = (wan + group + digit) * 10000;
      group = digit = 0;
    } else if (c == "亿") {
      // 万 has already moved its group into wan, so 壹万亿 arrives here as wan = 10000 and gives 10000
      // * 100000000. Clearing wan keeps 元 from adding it a second time.
      yi = (yi + wan + group + digit) * 100000000;
      wan = group = digit = 0;
    } else if (c == "元") {
      // A text without 元 leaves yuan at 0, so 伍角整 is 50 cents.
      yuan = yi + wan + group + digit;
      yi = wan = group = digit = 0;
    } else if (c == "角") {
      jiao = digit;
      digit = 0;
    } else if (c == "分") {
      fen = digit;
      digit = 0;
    } else if (c != "整") {
      return -1;
    }
  }
  const std::int64_t cents = yuan * 100 + jiao * 10 + fen;
  return negative ? -cents : cents;
}

// "1,234.50" in cents.
std::int64_t FigureValue(std::string text) {
  // The comma and the point are dropped, so the result is in cents only for a figure with two
  // decimals: "1,234.50" becomes 123450. Text without a digit gives -1.
  std::string digits;
  bool negative = false;
  for (char ch : text) {
    if (ch == '-') negative = true;
    if (ch >= '0' && ch <= '9') digits += ch;
  }
  if (digits.empty()) return -1;
  const std::int64_t v = std::stoll(digits);
  return negative ? -v : v;
}

// The first memo of that name on the page; a missing memo and an empty one both give an empty
// string.
std::string TextOn(const report::PreparedPage& page, const char* memo) {
  for (const auto& o : page.objects)
    if (o.memo_name() == memo) return std::string(o.text());
  return {};
}

// These cases cover 零 between places, 万 before 亿, cents without jiao, an amount below one yuan,
// the negative mark and zero. 叁万元零柒分 is 30000 yuan and 7 cents, hence 3000007.
TEST(CapitalValue, ReadsTheWrittenForms) {
  EXPECT_EQ(CapitalValue("壹亿零壹千元整"), 10000100000);
  EXPECT_EQ(CapitalValue("壹万亿零壹千元整"), 100000000100000);
  EXPECT_EQ(CapitalValue("叁万元零柒分"), 3000007);
  EXPECT_EQ(CapitalValue("伍角整"), 50);
  EXPECT_EQ(CapitalValue("（负）壹拾贰元叁角整"), -1230);
  EXPECT_EQ(CapitalValue("零元整"), 0);
}

// The reference supplies only the batch ids here. The figures and the capitals both come from the
// printed page, so this checks that they agree with each other, not that the totals are right.
TEST(DemoLedger, CapitalNumeralsStateTheVoucherTotals) {
  const std::string path = testsupport::DemoLedger();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "demo ledger not built";
  frame::ResetGlobals();
  int capitals = 0;
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    auto dm = ConnectedDM(path, ed);
    for (bool jj : {false, true}) {
      frame::RESP_ID = jj ? ledger::kRespJJ : ledger::kRespMain;
      frame::ORG_ID = jj ? ledger::kOrgJJ : ledger::kOrgMain;
      frame::SEGMENT = jj ? "SEGMENT2" : "SEGMENT5";
      ASSERT_TRUE(dm->OpenBookSets());
      for (int m = 1; m <= 12; ++m) {
        const std::string month = (m < 10 ? "0" : "") + std::to_string(m);
        Request r = BooksRequest(jj);
        r.period = "2016-" + month;
        std::vector<Request> requests;
        Request by_dates = r;
        by_dates.date1 = r.period + "-01";
        // Day 31 is used for every month, February included, so it is an upper bound and not
        // necessarily a date that exists.
        by_dates.date2 = r.period + "-31";
        requests.push_back(by_dates);
        for (const Row& b : ReferenceAPHead(path, r)) {
          Request by_batch = r;
          // The cast to a whole number keeps decimals out of the id's text.
          by_batch.batch_id = std::to_string(static_cast<long long>(b[0].value));
          requests.push_back(by_batch);
        }
        for (const Request& q : requests) {
          SetGlobals(q);
          const payvchprint::VoucherQuery vq{!q.date1.empty(), jj};
          dm->OpenVoucher(vq);
          dm->frxDBDataset2.SetDataSet(&dm->VoucherQueryOf(vq));
          report::Report rep("frxReport1");
          payvchprint::BuildPayVoucherForm(rep, dm->frxDBDataset2, dm->BookSetsF);
          const report::PreparedReport out = rep.PrepareReport();
          const std::string what = payvchprint::QueryName(vq) + " " + r.period + " " + q.batch_id;
          for (size_t p = 0; p < out.pages.size(); ++p) {
            const report::PreparedPage& page = out.pages[p];
            // A voucher may run over several pages. With numbers 7, 7, 8 on three pages, the
            // second and the third are last pages and are checked.
            const bool last = p + 1 == out.pages.size() ||
                              TextOn(out.pages[p + 1], "VNoM") != TextOn(page, "VNoM");
            if (!last) continue;
            const std::string dr = TextOn(page, "Memo20"), cr = TextOn(page, "Memo21");
            const std::string capital = TextOn(page, "TotalMemo");
            const std::string prefix = "人民币（大写）：";
            // Where debit and credit differ the capital amount must be blank, and the voucher is
            // not counted in capitals.
            if (dr != cr) {
              EXPECT_EQ(capital, "") << what << " " << TextOn(page, "VNoM");
              continue;
            }
            ASSERT_EQ(capital.rfind(prefix, 0), 0u) << what << " " << TextOn(page, "VNoM");
            // The size of the prefix is in bytes, which is what substr needs to cut between whole
            // characters.
            EXPECT_EQ(CapitalValue(capital.substr(prefix.size())), FigureValue(dr))
                << what << " " << TextOn(page, "VNoM") << " " << dr << " " << capital;
            ++capitals;
          }
        }
      }
    }
  }
  // Guards against a pass in which the loops found few or no vouchers to compare.
  EXPECT_GT(capitals, 100);
}

}  // namespace
}  // namespace payvchprint_test
