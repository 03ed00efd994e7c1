#pragma once
// Small rules several report dialogs and report scripts share: the year, month and
// set-of-books checks with their messages, the balance direction text, and label placement.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace forms {
class ComboBox;
class Control;
class Label;
}  // namespace forms

namespace frame {

// A typed set-of-books text that matches no item of the list.
inline constexpr const char* kMsgNoSetOfBooks = "没有选择帐套！";
// A typed month that is not one of the items "01" to "13".
inline constexpr const char* kMsgBadMonth = "月份应为01至13的两位数字！";

// A typed year that is not one of the edition's years; {first} and {last} stand for the
// first and last year of the list ("年份应为2015至2025的四位数字！").
inline constexpr const char* kMsgBadYear = "年份应为{first}至{last}的四位数字！";

// One of the month items "01" to "13".
bool IsMonthText(std::string_view s);
// The text of a year list is one of its items (exactly: no blanks, no other digits).
bool IsYearText(const forms::ComboBox& year_list);
// kMsgBadYear for the years of this list.
std::string BadYearMessage(const forms::ComboBox& year_list);

// The period checks of typed texts: the year text must be one of the list's years
// (kMsgBadYear) and each month text "01" to "13" (kMsgBadMonth, shown once). Shows the
// messages; true when both pass.
bool CheckPeriodTexts(const forms::ComboBox& year_list,
                      std::initializer_list<const forms::ComboBox*> month_lists);

// The checks of typed texts that follow a dialog's own checks: the set-of-books text
// must name an item ("没有选择帐套！"), then the period checks above. Shows the
// messages; true when all pass.
bool CheckTypedTexts(const forms::ComboBox& sob_list, const forms::ComboBox& year_list,
                     std::initializer_list<const forms::ComboBox*> month_lists);

// Debit-normal account types: "A" (asset) and "E" (expense).
bool IsDebitType(std::string_view acct_type);
// True when the amount prints as 0.00: the balance that shows "平".
bool RoundsToZero(double amount);
// The direction of a balance: "借" for debit-normal types, else "贷"; "平" when the
// balance rounds to 0.00. The sign of the balance does not change the direction.
std::string DirectionByType(std::string_view acct_type, double balance);
// The same for a query that already gives the account's normal side as "借" or "贷".
std::string DirectionBySide(std::string_view side, double balance);

// Gives a label its caption and places it, as wide as its text in the 12-pixel font.
void PlaceLabel(forms::Label& label, const char* caption, int left, int top);
// The same for a right-aligned label whose text ends at `right`.
void PlaceLabelRight(forms::Label& label, const char* caption, int right, int top);

// The fiscal years `from` to `to` as list items ("2015", "2016", ...).
std::vector<std::string> YearRange(int from, int to);
// The edition's year list: its items, and the default year either chosen as an item or
// only shown as the list's text (then no item is chosen until the user picks one).
void FillYearList(forms::ComboBox& list, const std::vector<std::string>& years,
                  const std::string& default_year, bool default_chosen);
// A month list: the items "01" to "13", the first chosen.
void FillMonthList(forms::ComboBox& list);
// Gives the controls their tab order, in the order listed.
void SetTabOrder(std::initializer_list<forms::Control*> controls);

}  // namespace frame
