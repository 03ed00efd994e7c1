#include "frame/dialog_util.h"

#include "platform/forms/controls.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"

namespace frame {

bool IsMonthText(std::string_view s) {
  return s.size() == 2 && ((s[0] == '0' && s[1] >= '1' && s[1] <= '9') ||
                           (s[0] == '1' && s[1] >= '0' && s[1] <= '3'));
}

bool IsYearText(const forms::ComboBox& year_list) {
  const std::string& text = year_list.Text();
  return !text.empty() && year_list.Items().IndexOf(text) >= 0;
}

std::string BadYearMessage(const forms::ComboBox& year_list) {
  std::string first, last;
  for (const std::string& y : year_list.Items()) {
    if (y.empty()) continue;
    if (first.empty()) first = y;
    last = y;
  }
  std::string message = kMsgBadYear;
  auto put = [&message](std::string_view name, const std::string& value) {
    const size_t at = message.find(name);
    if (at != std::string::npos) message.replace(at, name.size(), value);
  };
  put("{first}", first);
  put("{last}", last);
  return message;
}

bool CheckPeriodTexts(const forms::ComboBox& year_list,
                      std::initializer_list<const forms::ComboBox*> month_lists) {
  bool ok = true;
  if (!IsYearText(year_list)) {
    rt::App().ShowMessage(BadYearMessage(year_list));
    ok = false;
  }
  for (const forms::ComboBox* m : month_lists) {
    if (!IsMonthText(m->Text())) {
      rt::App().ShowMessage(kMsgBadMonth);
      ok = false;
      break;
    }
  }
  return ok;
}

bool CheckTypedTexts(const forms::ComboBox& sob_list, const forms::ComboBox& year_list,
                     std::initializer_list<const forms::ComboBox*> month_lists) {
  bool ok = true;
  if (sob_list.ItemIndex() < 0) {
    rt::App().ShowMessage(kMsgNoSetOfBooks);
    ok = false;
  }
  return CheckPeriodTexts(year_list, month_lists) && ok;
}

bool IsDebitType(std::string_view acct_type) { return acct_type == "A" || acct_type == "E"; }

bool RoundsToZero(double amount) {
  // Formatting and reading back ties the test to the printed text: 0.004 counts as zero, 0.01 does
  // not.
  return rt::StrToFloat(rt::FormatFloat("0.00", amount)) == 0;
}

std::string DirectionByType(std::string_view acct_type, double balance) {
  if (RoundsToZero(balance)) return "平";
  return IsDebitType(acct_type) ? "借" : "贷";
}

std::string DirectionBySide(std::string_view side, double balance) {
  if (RoundsToZero(balance)) return "平";
  // Any side text other than exactly "借", an empty one included, gives "贷".
  return side == "借" ? "借" : "贷";
}

void PlaceLabel(forms::Label& label, const char* caption, int left, int top) {
  label.SetCaption(caption);
  label.SetBounds(left, top, 12 * static_cast<int>(rt::Length(caption)), 12);
}

void PlaceLabelRight(forms::Label& label, const char* caption, int right, int top) {
  // For a length of 4 and right 200, the width is 48 and the left edge 152.
  const int width = 12 * static_cast<int>(rt::Length(caption));
  label.SetCaption(caption);
  label.SetBounds(right - width, top, width, 12);
}

std::vector<std::string> YearRange(int from, int to) {
  std::vector<std::string> years;
  // When from is greater than to, the list stays empty.
  for (int y = from; y <= to; ++y) years.push_back(std::to_string(y));
  return years;
}

void FillYearList(forms::ComboBox& list, const std::vector<std::string>& years,
                  const std::string& default_year, bool default_chosen) {
  list.Items().Assign(years);
  if (default_chosen)
    list.SetItemIndex(list.Items().IndexOf(default_year));
  else
    list.SetText(default_year);
}

void FillMonthList(forms::ComboBox& list) {
  std::vector<std::string> months;
  // The leading zero below 10 gives the two-character form IsMonthText accepts.
  for (int m = 1; m <= 13; ++m) months.push_back((m < 10 ? "0" : "") + std::to_string(m));
  list.Items().Assign(months);
  list.SetItemIndex(0);
}

void SetTabOrder(std::initializer_list<forms::Control*> controls) {
  int order = 0;
  for (forms::Control* c : controls) c->SetTabOrder(order++);
}

}  // namespace frame
