/*
 * Carries out what setters and simulated user actions do to the standard dialog controls. A
 * property setter stores the value and tells observers through Changed, without firing a handler.
 * A user entry point first refuses through RequireUserAction, then takes the focus, changes the
 * state, calls Changed and only then fires the handler, so handlers and observers read the new
 * state. Combo and list boxes also hook into their Strings to keep the chosen index on the same
 * item while the list is edited. Tab sheets and their page control hold pointers to each other,
 * which both destructors untangle.
 */
#include "platform/forms/controls.h"

#include "platform/forms/form.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/sysutils.h"

namespace forms {
namespace {

// A key that types a character (not a control key).
bool Printable(char32_t key) { return key >= 32 && key != 127; }

// Encodes one code point as one to four UTF-8 bytes: the lead byte carries the length mark and top
// bits, each following byte six more bits. U+5B8B gives E5 AE 8B: 5 from the top four bits, then
// 2E and 0B, each with 80 added.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return s;
}

// The text without its last character.
std::string DropLast(const std::string& s) {
  // Copy counts from position 1, so taking n - 1 characters leaves out the last. One character or
  // none gives an empty string.
  int n = rt::Length(s);
  return n <= 1 ? std::string() : rt::Copy(s, 1, n - 1);
}

// Never returns, so callers can go on to use the index or simply end after calling it.
[[noreturn]] void NoSuchItem(const Control& c, const std::string& what) {
  throw rt::EInvalidOperation(std::string(c.ClassName()) + " " + c.Name() + " has no item " + what);
}

}  // namespace

// ---- Panel, Bevel ----

void Panel::SetBevelOuter(BevelCut v) {
  // An unchanged value returns early, so observers hear real changes only; the other Panel and
  // Bevel setters do the same.
  if (v == bevel_outer_) return;
  bevel_outer_ = v;
  Changed("BevelOuter");
}
void Panel::SetBevelInner(BevelCut v) {
  if (v == bevel_inner_) return;
  bevel_inner_ = v;
  Changed("BevelInner");
}
void Panel::SetBorderWidth(int v) {
  if (v == border_width_) return;
  border_width_ = v;
  Changed("BorderWidth");
}
void Bevel::SetShape(BevelShape v) {
  if (v == shape_) return;
  shape_ = v;
  Changed("Shape");
}
void Bevel::SetStyle(BevelStyle v) {
  if (v == style_) return;
  style_ = v;
  Changed("Style");
}

// ---- Button ----

void Button::Click() {
  Fire(OnClick, *this);
  // Read after OnClick has run, so a handler can still change the button's modal result for this
  // very click. mrNone leaves the form's result alone.
  if (modal_result_ != mrNone)
    if (Form* f = OwnerForm()) f->SetModalResult(modal_result_);
}

void Button::UserClick() {
  RequireUserAction("click");
  UserFocus();
  Click();
}

// ---- Edit ----

void Edit::SetText(const std::string& v) {
  if (v == text_) return;
  text_ = v;
  Changed("Text");
}

void Edit::SetReadOnly(bool v) {
  if (v == read_only_) return;
  read_only_ = v;
  Changed("ReadOnly");
}

void Edit::SetMaxLength(int v) {
  if (v == max_length_) return;
  // The present text is not cut to the new limit; the limit takes effect at the next user input.
  max_length_ = v;
  Changed("MaxLength");
}

void Edit::UserSetText(const std::string& v) {
  RequireUserAction("type into");
  // Both refusals come before UserFocus, so a refused action leaves focus and text as they were.
  if (read_only_) throw rt::EInvalidOperation("Cannot type into " + Name() + ": the Edit is read-only");
  UserFocus();
  text_ = max_length_ > 0 ? rt::Copy(v, 1, max_length_) : v;
  // There is no test for equal text, so entering the same text again still notifies and fires
  // OnChange.
  Changed("Text");
  Fire(OnChange, *this);
}

void Edit::UserKeyPress(char32_t key) {
  RequireUserAction("press a key in");
  UserFocus();
  // The handler gets this local key by reference, so whatever it writes there is what the code
  // below acts on.
  Fire(OnKeyPress, *this, key);
  if (key == 0 || read_only_) return;
  if (key == kKeyBack) {
    if (text_.empty()) return;
    text_ = DropLast(text_);
  } else if (Printable(key)) {
    // A full edit ignores the character without an error and without OnChange. Backspace is
    // handled above, so it still works at the limit.
    if (max_length_ > 0 && rt::Length(text_) >= max_length_) return;
    text_ += Utf8(key);
  } else {
    return;
  }
  Changed("Text");
  Fire(OnChange, *this);
}

// ---- ComboBox ----

ComboBox::ComboBox(Control* parent, std::string name)
    : Control(parent, std::move(name)), items_([this] { ItemsChanged(); }) {
  // Keeps item_index_ on the same item while the list changes around it. With item 3 chosen, an
  // insert at 1 or at 3 moves the index to 4, a delete at 1 moves it to 2, and a delete at 3 gives
  // -1. An index of -1 lies below any position, so it stays.
  items_.on_shift_ = [this](int pos, int delta) {
    if (delta == 0) {
      // Clear / Assign: nothing chosen, and Clear empties the text too.
      item_index_ = -1;
      // A list that is not empty keeps the text, for ItemsChanged to match against the new items.
      if (items_.Count() == 0) text_.clear();
    } else if (item_index_ >= pos) {
      if (delta < 0 && item_index_ == pos) item_index_ = -1;
      else item_index_ += delta;
    }
  };
}

void ComboBox::ItemsChanged() {
  // A typed text becomes the chosen item when an item equal to it appears.
  if (style_ == ComboStyle::DropDown && item_index_ < 0 && !text_.empty())
    item_index_ = items_.IndexOf(text_);
  // This style can show only an item's text, so when the chosen item goes, its text goes too.
  if (style_ == ComboStyle::DropDownList && item_index_ < 0) text_.clear();
  Changed("Items");
}

// Ties the index to the text after typing. With duplicates the first match wins: for items a, b, a
// the text "a" gives index 0, even if item 2 was chosen before.
void ComboBox::TextChanged() {
  item_index_ = items_.IndexOf(text_);
}

void ComboBox::SetStyle(ComboStyle v) {
  if (v == style_) return;
  style_ = v;
  // Typed text that matches no item cannot stay in a list-only combo; text with a chosen item is
  // kept.
  if (style_ == ComboStyle::DropDownList && item_index_ < 0) text_.clear();
  Changed("Style");
}

void ComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= items_.Count())
    throw rt::EInvalidOperation("List index out of bounds (" + std::to_string(i) + ")");
  item_index_ = i;
  text_ = i < 0 ? std::string() : items_[i];
  // Sent even when the index is the same as before, unlike in ListBox::SetItemIndex.
  Changed("ItemIndex");
}

void ComboBox::SetText(const std::string& v) {
  if (style_ == ComboStyle::DropDownList) {
    int i = items_.IndexOf(v);
    item_index_ = i;
    text_ = i < 0 ? std::string() : v;
  } else {
    text_ = v;
    TextChanged();
  }
  Changed("Text");
}

void ComboBox::UserChoose(int index) {
  RequireUserAction("choose in");
  if (index < 0 || index >= items_.Count()) NoSuchItem(*this, "#" + std::to_string(index));
  UserFocus();
  // Stores the given index itself instead of looking up the text, so a later duplicate can be
  // chosen.
  item_index_ = index;
  text_ = items_[index];
  Changed("ItemIndex");
  Fire(OnClick, *this);
  Fire(OnChange, *this);
}

void ComboBox::UserChoose(const std::string& item_text) {
  int i = items_.IndexOf(item_text);
  if (i < 0) {
    // Checked before the missing item is reported, so a disabled or hidden combo gives that as the
    // reason. When the item is found, the overload by index makes this check.
    RequireUserAction("choose in");
    NoSuchItem(*this, "\"" + item_text + "\"");
  }
  UserChoose(i);
}

void ComboBox::UserSetText(const std::string& v) {
  RequireUserAction("type into");
  if (style_ == ComboStyle::DropDownList)
    throw rt::EInvalidOperation("Cannot type into " + Name() + ": the ComboBox offers only its items");
  UserFocus();
  text_ = v;
  TextChanged();
  Changed("Text");
  Fire(OnChange, *this);
}

void ComboBox::UserKeyPress(char32_t key) {
  RequireUserAction("press a key in");
  UserFocus();
  Fire(OnKeyPress, *this, key);
  // A list-only combo passes the key to OnKeyPress but never edits its text.
  if (key == 0 || style_ == ComboStyle::DropDownList) return;
  if (key == kKeyBack) {
    if (text_.empty()) return;
    text_ = DropLast(text_);
  } else if (Printable(key)) {
    text_ += Utf8(key);
  } else {
    return;
  }
  TextChanged();
  Changed("Text");
  Fire(OnChange, *this);
}

// ---- CheckBox ----

void CheckBox::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Changed("Checked");
}

void CheckBox::UserClick() {
  RequireUserAction("click");
  UserFocus();
  checked_ = !checked_;
  Changed("Checked");
  Fire(OnClick, *this);
}

void CheckBox::UserCheck(bool v) {
  // Checked even when the box already has state v, so a control the user cannot act on refuses
  // either way.
  RequireUserAction(v ? "check" : "uncheck");
  if (v != checked_) UserClick();
}

// ---- RadioButton ----

void RadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  // Set before the loop, so observers of the buttons being unchecked already see this one checked.
  checked_ = v;
  if (v && Parent()) {
    for (Control* c : Parent()->Controls())
      if (auto r = dynamic_cast<RadioButton*>(c); r && r != this && r->checked_) {
        // Written directly, with its own Changed call, so the siblings' observers are told but no
        // OnClick fires. Only direct children of the same parent are searched.
        r->checked_ = false;
        r->Changed("Checked");
      }
  }
  Changed("Checked");
}

void RadioButton::UserClick() {
  RequireUserAction("click");
  UserFocus();
  if (checked_) return;
  SetChecked(true);
  Fire(OnClick, *this);
}

void RadioButton::UserCheck(bool v) {
  if (v) {
    UserClick();
    return;
  }
  RequireUserAction("uncheck");
  if (checked_)
    throw rt::EInvalidOperation("Cannot uncheck " + Name() + ": choose another radio button instead");
}

// ---- DateTimePicker ----

DateTimePicker::DateTimePicker(Control* parent, std::string name)
    : Control(parent, std::move(name)), date_(rt::Today()) {}

void DateTimePicker::SetDate(const rt::DateTime& v) {
  if (v == date_) return;
  date_ = v;
  Changed("Date");
}

void DateTimePicker::UserSetDate(const rt::DateTime& v) {
  RequireUserAction("set the date of");
  // Only the user path checks validity; SetDate stores what it is given.
  if (!v.Valid()) throw rt::EInvalidOperation("Cannot set " + Name() + " to an invalid date");
  UserFocus();
  date_ = v;
  Changed("Date");
  Fire(OnChange, *this);
}

// ---- LookupComboBox ----

LookupSource::~LookupSource() = default;

void LookupComboBox::SetRows(std::vector<LookupItem> rows) {
  source_ = nullptr;
  rows_ = std::move(rows);
  Changed("Items");
}

void LookupComboBox::SetListSource(const LookupSource* source) {
  // The pointer is kept for later Refresh calls, so the source must live until it is replaced or
  // SetRows clears it.
  source_ = source;
  Refresh();
}

void LookupComboBox::Refresh() {
  // With no source the list becomes empty, which is how a null SetListSource clears it. The key
  // value stays, so its text shows again once a row with that key returns.
  rows_ = source_ ? source_->LookupRows() : std::vector<LookupItem>{};
  Changed("Items");
}

void LookupComboBox::SetKeyValue(const std::string& key) {
  if (key == key_value_) return;
  key_value_ = key;
  Changed("KeyValue");
}

// Searched on each call instead of stored, so it stays right when the rows change. An empty key
// means no choice and matches no row, even one whose key is empty; among equal keys the first row
// wins.
int LookupComboBox::RowIndex() const {
  if (key_value_.empty()) return -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].key == key_value_) return static_cast<int>(i);
  return -1;
}

std::string LookupComboBox::Text() const {
  int i = RowIndex();
  return i < 0 ? std::string() : rows_[static_cast<size_t>(i)].text;
}

void LookupComboBox::UserChoose(int index) {
  RequireUserAction("choose in");
  if (index < 0 || index >= static_cast<int>(rows_.size())) NoSuchItem(*this, "#" + std::to_string(index));
  UserFocus();
  key_value_ = rows_[static_cast<size_t>(index)].key;
  Changed("KeyValue");
  Fire(OnClick, *this);
  Fire(OnChange, *this);
}

void LookupComboBox::UserChoose(const std::string& text) {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].text == text) return UserChoose(static_cast<int>(i));
  RequireUserAction("choose in");
  NoSuchItem(*this, "\"" + text + "\"");
}

// ---- ListBox ----

ListBox::ListBox(Control* parent, std::string name)
    : Control(parent, std::move(name)), items_([this] { Changed("Items"); }) {
  // Same index rule as in ComboBox, but with no text to keep in step.
  items_.on_shift_ = [this](int pos, int delta) {
    if (delta == 0) item_index_ = -1;
    else if (item_index_ >= pos) {
      if (delta < 0 && item_index_ == pos) item_index_ = -1;
      else item_index_ += delta;
    }
  };
}

void ListBox::SetItemIndex(int i) {
  if (i < -1 || i >= items_.Count())
    throw rt::EInvalidOperation("List index out of bounds (" + std::to_string(i) + ")");
  // Setting the same index is silent here, while UserChoose notifies and fires OnClick even for
  // the item already chosen.
  if (i == item_index_) return;
  item_index_ = i;
  Changed("ItemIndex");
}

void ListBox::UserChoose(int index) {
  RequireUserAction("choose in");
  if (index < 0 || index >= items_.Count()) NoSuchItem(*this, "#" + std::to_string(index));
  UserFocus();
  item_index_ = index;
  Changed("ItemIndex");
  Fire(OnClick, *this);
}

void ListBox::UserChoose(const std::string& item_text) {
  int i = items_.IndexOf(item_text);
  if (i < 0) {
    RequireUserAction("choose in");
    NoSuchItem(*this, "\"" + item_text + "\"");
  }
  UserChoose(i);
}

void ListBox::UserDblClick() {
  RequireUserAction("double-click");
  UserFocus();
  Fire(OnDblClick, *this);
}

void ListBox::UserKeyPress(char32_t key) {
  RequireUserAction("press a key in");
  UserFocus();
  // The list does nothing with the key itself, so a change the handler makes to it has no effect
  // here.
  Fire(OnKeyPress, *this, key);
}

// ---- PageControl, TabSheet ----

TabSheet::TabSheet(PageControl* parent, std::string name)
    : Control(parent, std::move(name)), page_control_(parent) {
  // Pages are ordered by construction, and the first one becomes active without a Changed notice.
  // A null parent leaves the sheet without a page control.
  if (page_control_) {
    page_control_->pages_.push_back(this);
    if (page_control_->active_ < 0) page_control_->active_ = 0;
  }
}

TabSheet::~TabSheet() {
  if (!page_control_) return;
  auto& pages = page_control_->pages_;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i] != this) continue;
    pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(i));
    int& active = page_control_->active_;
    // Keeps the same page active when an earlier one goes: active 2, removing 0, gives 1. If the
    // active page itself goes, the next one takes its index; if it was the last of three, active 2
    // is past the end and drops to 1.
    if (active > static_cast<int>(i) || active >= static_cast<int>(pages.size()))
      --active;
    if (pages.empty()) active = -1;
    break;
  }
}

int TabSheet::PageIndex() const {
  if (!page_control_) return -1;
  for (int i = 0; i < page_control_->PageCount(); ++i)
    if (page_control_->pages_[static_cast<size_t>(i)] == this) return i;
  return -1;
}

PageControl::~PageControl() {
  // Sheets are not owned and may outlive the page control, so their pointers are cleared and
  // ~TabSheet then returns early.
  for (TabSheet* p : pages_) p->page_control_ = nullptr;
}

TabSheet* PageControl::Pages(int i) const {
  if (i < 0 || i >= PageCount())
    throw rt::EInvalidOperation("Page index out of bounds (" + std::to_string(i) + ")");
  return pages_[static_cast<size_t>(i)];
}

void PageControl::SetActivePageIndex(int i) {
  // -1 is accepted even when there are pages, and means that none is active;
  // SetActivePage(nullptr) relies on this.
  if (i < -1 || i >= PageCount())
    throw rt::EInvalidOperation("Page index out of bounds (" + std::to_string(i) + ")");
  if (i == active_) return;
  active_ = i;
  Changed("ActivePage");
}

void PageControl::SetActivePage(TabSheet* page) {
  SetActivePageIndex(page ? page->PageIndex() : -1);
}

void PageControl::UserChoose(int index) {
  RequireUserAction("choose a page of");
  if (index < 0 || index >= PageCount()) NoSuchItem(*this, "page #" + std::to_string(index));
  UserFocus();
  // Choosing the page already active still moves the focus, but fires no OnChange.
  if (index == active_) return;
  active_ = index;
  Changed("ActivePage");
  Fire(OnChange, *this);
}

void PageControl::UserChoose(const std::string& caption) {
  std::string want = rt::Trim(caption);
  // Both captions are trimmed before an exact comparison, and the first matching page is chosen.
  for (int i = 0; i < PageCount(); ++i)
    if (rt::Trim(pages_[static_cast<size_t>(i)]->Caption()) == want) return UserChoose(i);
  RequireUserAction("choose a page of");
  NoSuchItem(*this, "page \"" + caption + "\"");
}

}  // namespace forms
