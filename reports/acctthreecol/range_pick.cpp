/*
 * Lets a user pick the two ends of an account range and tests them. PickFirst and PickLast differ
 * just in the field and globals they hand to Pick, which copies the dictionary's shared last pick
 * into that end. CheckRange later reads those globals, not the field texts, and passes them with
 * the months to RangeFaults, which decides without touching any control. ClearRange must empty
 * fields and globals together, or an end from the earlier year could still pass the checks.
 */
#include "reports/acctthreecol/range_pick.h"

#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"

namespace acctrange {

std::vector<std::string> RangeFaults(const std::string& month1, const std::string& month2,
                                     const std::string& code1, const std::string& code2) {
  // std::string compares by unsigned character code, as the checks require.
  std::vector<std::string> faults;
  if (month1 > month2) faults.push_back(kMsgMonthRange);
  if (code1.empty() || code2.empty()) faults.push_back(kMsgNoAccount);
  // An empty code can fail several checks at once: for "1001" and "" the missing account, the
  // length (4 against 0) and the order are reported together.
  if (rt::Length(code1) != rt::Length(code2)) faults.push_back(kMsgLevel);
  if (code1 > code2) faults.push_back(kMsgOrder);
  return faults;
}

RangePick::RangePick(forms::Control* parent, bool editable)
    : CodeE1(parent, "CodeE1"),
      SpeedButton1(parent, "SpeedButton1"),
      CodeE2(parent, "CodeE2"),
      SpeedButton2(parent, "SpeedButton2") {
  CodeE1.SetReadOnly(!editable);
  CodeE2.SetReadOnly(!editable);
  SpeedButton1.SetCaption("…");
  SpeedButton2.SetCaption("…");
}

void RangePick::Place(int left, int top1, int top2, int width, int button_left) {
  CodeE1.SetBounds(left, top1, width, 20);
  // Two units taller than the field and one higher, the button stands centred on it: a field at 28
  // to 48 gets a button at 27 to 49.
  SpeedButton1.SetBounds(button_left, top1 - 1, 23, 22);
  CodeE2.SetBounds(left, top2, width, 20);
  SpeedButton2.SetBounds(button_left, top2 - 1, 23, 22);
}

void RangePick::Pick(const std::function<void()>& set_sql_param, forms::Edit& field,
                     std::string& code, std::string& name) {
  // An empty std::function would throw when called, hence the test.
  if (set_sql_param) set_sql_param();
  frame::TCodeDictForm* dict = frame::CodeDictForm;
  if (!dict) return;
  dict->ShowModal();  // the modal result is not examined: a pick fills SeleCode
  if (frame::SeleCode.empty()) return;
  code = frame::SeleCode;
  name = frame::SeleName;
  field.SetText(frame::SeleCode + "-" + frame::SeleName);
}

void RangePick::PickFirst(const std::function<void()>& set_sql_param) {
  Pick(set_sql_param, CodeE1, frame::SeleCode1, frame::SeleName1);
}

void RangePick::PickLast(const std::function<void()>& set_sql_param) {
  Pick(set_sql_param, CodeE2, frame::SeleCode2, frame::SeleName2);
}

void RangePick::ClearRange() {
  CodeE1.SetText("");
  CodeE2.SetText("");
  frame::SeleCode1.clear();
  frame::SeleName1.clear();
  frame::SeleCode2.clear();
  frame::SeleName2.clear();
  frame::NeedLoadCode = true;
}

bool RangePick::CheckRange(const std::string& month1, const std::string& month2) {
  const std::vector<std::string> faults =
      RangeFaults(month1, month2, frame::SeleCode1, frame::SeleCode2);
  for (const std::string& message : faults) rt::App().ShowMessage(message);
  return faults.empty();
}

}  // namespace acctrange
