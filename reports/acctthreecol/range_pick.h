#pragma once
// The account range pick of the subsidiary ledgers (Acctthreecol, Acctmulticol,
// Projthreecol, Projmulticol): two fields showing the first and last account of the
// range, each with a button that opens the code dictionary; the handler that drops the
// range when the fiscal year changes; and the four checks of a request.
//
// A dialog holds one RangePick with its controls on the dialog's panel and forwards its
// handlers to it: SpeedButton1Click -> PickFirst, SpeedButton2Click -> PickLast,
// YearCBChange -> ClearRange, CheckInput -> CheckRange. The picked values live in the
// frame's globals SeleCode1, SeleName1, SeleCode2, SeleName2; the dictionary's last
// pick in SeleCode, SeleName. Link the static library acct_range_pick.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"

namespace acctrange {

// Messages of the checks, in the order they run.
inline constexpr const char* kMsgMonthRange = "会计期间范围错误！";
inline constexpr const char* kMsgNoAccount = "没有选择起始或终止科目！";
inline constexpr const char* kMsgLevel = "起始和终止科目应选择同一级别！";
inline constexpr const char* kMsgOrder = "起始科目应小于终止科目！";

// The labels to the left of the two fields.
inline constexpr const char* kLabelFirst = "起始科目：";
inline constexpr const char* kLabelLast = "终止科目：";

// The failed checks' messages for the given month texts and picked codes, in order
// (every check runs; texts compare by character code, equal values pass).
std::vector<std::string> RangeFaults(const std::string& month1, const std::string& month2,
                                     const std::string& code1, const std::string& code2);

class RangePick {
 public:
  // Creates CodeE1, SpeedButton1, CodeE2 and SpeedButton2 on `parent`. The fields take
  // typing when `editable` (the _N editions), else they are read-only.
  RangePick(forms::Control* parent, bool editable);

  forms::Edit CodeE1;              // first account: code "-" name
  forms::SpeedButton SpeedButton1;  // 23 x 22, right of CodeE1
  forms::Edit CodeE2;              // last account
  forms::SpeedButton SpeedButton2;

  // Places the fields at (left, top1) and (left, top2) with the given width, and their
  // buttons at button_left.
  void Place(int left, int top1, int top2, int width, int button_left);

  // SpeedButton1Click / SpeedButton2Click: runs `set_sql_param` (the dialog's
  // SetSQLParam, so the dictionary sees the chosen set of books and year), shows the
  // code dictionary modally, and takes its pick into SeleCode1/SeleName1 (or
  // SeleCode2/SeleName2) and the field; without a pick the earlier one stays.
  void PickFirst(const std::function<void()>& set_sql_param);
  void PickLast(const std::function<void()>& set_sql_param);

  // YearCBChange: empties both fields and the four picked values, and makes the
  // dictionary rebuild its tree and list at its next showing.
  void ClearRange();

  // CheckInput: the four checks on the month lists' texts and the picked values; each
  // failure shows its message; true when none failed.
  static bool CheckRange(const std::string& month1, const std::string& month2);

 private:
  void Pick(const std::function<void()>& set_sql_param, forms::Edit& field,
            std::string& code, std::string& name);
};

}  // namespace acctrange
