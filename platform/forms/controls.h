#pragma once
// The standard controls of the dialogs. See control.h for the event rules: code-set
// properties fire nothing, User...() entry points fire their event once and are refused
// on a control the user cannot act on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/runtime/sysutils.h"

namespace forms {

enum class BevelCut { None, Lowered, Raised, Space };

class NRV_API Panel : public Control {
 public:
  using Control::Control;
  const char* ClassName() const override { return "Panel"; }
  BevelCut BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(BevelCut v);
  BevelCut BevelInner() const { return bevel_inner_; }
  void SetBevelInner(BevelCut v);
  int BorderWidth() const { return border_width_; }
  void SetBorderWidth(int v);

 private:
  BevelCut bevel_outer_ = BevelCut::Raised, bevel_inner_ = BevelCut::None;
  int border_width_ = 0;
};

enum class BevelShape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };
enum class BevelStyle { Lowered, Raised };

class NRV_API Bevel : public Control {
 public:
  using Control::Control;
  const char* ClassName() const override { return "Bevel"; }
  BevelShape Shape() const { return shape_; }
  void SetShape(BevelShape v);
  BevelStyle Style() const { return style_; }
  void SetStyle(BevelStyle v);

 private:
  BevelShape shape_ = BevelShape::Box;
  BevelStyle style_ = BevelStyle::Lowered;
};

class NRV_API Label : public Control {
 public:
  using Control::Control;
  const char* ClassName() const override { return "Label"; }
};

class NRV_API Button : public Control {
 public:
  using Control::Control;
  const char* ClassName() const override { return "Button"; }
  bool TabStop() const override { return true; }
  NotifyEvent OnClick;
  // A non-zero modal result is given to the form when the button is clicked.
  int GetModalResult() const { return modal_result_; }
  void SetModalResult(int v) { modal_result_ = v; }
  bool Default() const { return default_; }
  void SetDefault(bool v) { default_ = v; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  // The user clicks: OnClick, then the modal result (if any) goes to the form.
  void UserClick();
  // Code clicks (the old platform's Click): the same without the user-action check.
  void Click();

 private:
  int modal_result_ = mrNone;
  bool default_ = false, cancel_ = false;
};

class NRV_API SpeedButton : public Button {
 public:
  using Button::Button;
  const char* ClassName() const override { return "SpeedButton"; }
  bool TabStop() const override { return false; }
  bool Flat() const { return flat_; }
  void SetFlat(bool v) { flat_ = v; }

 private:
  bool flat_ = false;
};

class NRV_API Edit : public Control {
 public:
  using Control::Control;
  const char* ClassName() const override { return "Edit"; }
  bool TabStop() const override { return true; }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& v);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool v);
  // Characters a user may type (0: no limit). Text set by code is not cut.
  int MaxLength() const { return max_length_; }
  void SetMaxLength(int v);
  NotifyEvent OnChange;
  KeyPressEvent OnKeyPress;
  // The user replaces the text (cut to MaxLength): OnChange once. Refused when
  // read-only.
  void UserSetText(const std::string& v);
  // The user presses a key: OnKeyPress, then (unless the handler made it 0) a
  // printable character is appended, Backspace removes the last character, each with
  // OnChange; Enter, Escape and Tab change nothing. A read-only edit gets OnKeyPress
  // only.
  void UserKeyPress(char32_t key);

 private:
  std::string text_;
  bool read_only_ = false;
  int max_length_ = 0;
};

enum class ComboStyle { DropDown, DropDownList };

class NRV_API ComboBox : public Control {
 public:
  ComboBox(Control* parent, std::string name);
  const char* ClassName() const override { return "ComboBox"; }
  bool TabStop() const override { return true; }
  // Items: changing them fires nothing. Clear also clears the text.
  Strings& Items() { return items_; }
  const Strings& Items() const { return items_; }
  // DropDown: the text may be typed, and ItemIndex is the position of the item equal
  // to the text, else -1 (a text with no item chosen). DropDownList: only items.
  ComboStyle Style() const { return style_; }
  void SetStyle(ComboStyle v);
  int ItemIndex() const { return item_index_; }
  // Chooses item `i` (-1: none, text cleared); raises rt::EInvalidOperation when out
  // of range.
  void SetItemIndex(int i);
  const std::string& Text() const { return text_; }
  // DropDown: any text; DropDownList: the item equal to it, or none and empty text.
  void SetText(const std::string& v);
  int DropDownCount() const { return drop_down_count_; }
  void SetDropDownCount(int v) { drop_down_count_ = v; }
  NotifyEvent OnChange, OnClick;
  KeyPressEvent OnKeyPress;
  // The user chooses an item from the list: OnClick, then OnChange (once each).
  // By text: the first item equal to it; an unknown text or index is refused.
  void UserChoose(int index);
  void UserChoose(const std::string& item_text);
  // The user types a text (DropDown only; refused for DropDownList): OnChange once.
  void UserSetText(const std::string& v);
  // A key press: OnKeyPress; in a DropDown combo a printable key is appended to the
  // text and Backspace removes a character, with OnChange.
  void UserKeyPress(char32_t key);

 private:
  void ItemsChanged();
  void TextChanged();
  Strings items_;
  ComboStyle style_ = ComboStyle::DropDown;
  int item_index_ = -1;
  std::string text_;
  int drop_down_count_ = 8;
};

class NRV_API CheckBox : public Control {
 public:
  using Control::Control;
  const char* ClassName() const override { return "CheckBox"; }
  bool TabStop() const override { return true; }
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  NotifyEvent OnClick;
  // The user clicks: the state toggles, OnClick once.
  void UserClick();
  // The user brings the box to state `v`: a click when it differs, nothing otherwise.
  void UserCheck(bool v);

 private:
  bool checked_ = false;
};

// Radio buttons with one parent are exclusive: checking one (by code or user)
// unchecks the others, without events.
class NRV_API RadioButton : public Control {
 public:
  using Control::Control;
  const char* ClassName() const override { return "RadioButton"; }
  bool TabStop() const override { return true; }
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  NotifyEvent OnClick;
  // The user clicks: an unchecked button becomes checked and OnClick fires once;
  // clicking the checked one does nothing.
  void UserClick();
  // UserCheck(true) is UserClick; UserCheck(false) is refused (a user cannot uncheck
  // a radio button) unless it is already unchecked.
  void UserCheck(bool v);

 private:
  bool checked_ = false;
};

enum class DateTimeKind { Date, Time };

class NRV_API DateTimePicker : public Control {
 public:
  DateTimePicker(Control* parent, std::string name);
  const char* ClassName() const override { return "DateTimePicker"; }
  bool TabStop() const override { return true; }
  // The chosen day (time of day kept as set). Starts at Today().
  const rt::DateTime& Date() const { return date_; }
  void SetDate(const rt::DateTime& v);
  DateTimeKind Kind() const { return kind_; }
  void SetKind(DateTimeKind v) { kind_ = v; }
  NotifyEvent OnChange;
  // The user picks a day: OnChange once (also when it is the same day).
  void UserSetDate(const rt::DateTime& v);

 private:
  rt::DateTime date_;
  DateTimeKind kind_ = DateTimeKind::Date;
};

// One row of a lookup list: the key field's value and the display field's text.
struct LookupItem {
  std::string key;
  std::string text;
};

// Where a lookup combo takes its rows from (the data layer can adapt a query).
class NRV_API LookupSource {
 public:
  virtual ~LookupSource();
  virtual std::vector<LookupItem> LookupRows() const = 0;
};

// A combo bound to a list of (key, display text) rows: the user chooses a row, the
// dialog reads KeyValue. Only rows can be chosen (no typed text).
class NRV_API LookupComboBox : public Control {
 public:
  using Control::Control;
  const char* ClassName() const override { return "LookupComboBox"; }
  bool TabStop() const override { return true; }
  // Sets the rows directly (clears the source); the key value is kept, its text looked
  // up again.
  void SetRows(std::vector<LookupItem> rows);
  // Reads the rows from `source` now and at every Refresh (not owned; null: none).
  void SetListSource(const LookupSource* source);
  void Refresh();
  const std::vector<LookupItem>& Rows() const { return rows_; }
  // Names of the fields, kept for views and messages (e.g. "USER_ID", "USER_NAME").
  std::string key_field, list_field;
  // The chosen key ("" for none) and its display text ("" when no row has it).
  const std::string& KeyValue() const { return key_value_; }
  void SetKeyValue(const std::string& key);
  bool HasKey() const { return !key_value_.empty(); }
  std::string Text() const;
  // Position of the chosen row, or -1.
  int RowIndex() const;
  NotifyEvent OnClick, OnChange;
  // The user chooses a row (by index or display text; unknown ones are refused):
  // OnClick, then OnChange.
  void UserChoose(int index);
  void UserChoose(const std::string& text);

 private:
  std::vector<LookupItem> rows_;
  const LookupSource* source_ = nullptr;
  std::string key_value_;
};

class NRV_API ListBox : public Control {
 public:
  ListBox(Control* parent, std::string name);
  const char* ClassName() const override { return "ListBox"; }
  bool TabStop() const override { return true; }
  Strings& Items() { return items_; }
  const Strings& Items() const { return items_; }
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int i);
  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int v) { item_height_ = v; }
  NotifyEvent OnClick, OnDblClick;
  KeyPressEvent OnKeyPress;
  // The user selects an item (by index or exact text): OnClick once.
  void UserChoose(int index);
  void UserChoose(const std::string& item_text);
  void UserDblClick();
  void UserKeyPress(char32_t key);

 private:
  Strings items_;
  int item_index_ = -1;
  int item_height_ = 16;
};

class TreeView;
class TreeNodes;

class NRV_API TreeNode {
 public:
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;
  ~TreeNode();
  const std::string& Text() const { return text_; }
  void SetText(const std::string& v);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int v);
  int SelectedIndex() const { return selected_index_; }
  void SetSelectedIndex(int v);
  TreeNode* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  bool HasChildren() const { return !children_.empty(); }
  TreeNode* Item(int i) const;
  // Position in tree order (pre-order, collapsed branches included), from 0.
  int AbsoluteIndex() const;
  // 0 for top-level nodes.
  int Level() const;
  // Position among its siblings.
  int Index() const;
  bool Expanded() const { return expanded_; }
  // Expanding or collapsing by code fires the tree's OnExpanded / OnCollapsed, as the
  // old platform did; a node without children stays collapsed.
  void Expand(bool recurse = false);
  void Collapse(bool recurse = false);
  void SetExpanded(bool v) { v ? Expand() : Collapse(); }
  bool Selected() const;
  TreeView* Tree() const { return tree_; }
  void* data = nullptr;  // free for the dialog

 private:
  friend class TreeNodes;
  friend class TreeView;
  TreeNode(TreeView* tree, TreeNode* parent, std::string text)
      : tree_(tree), parent_(parent), text_(std::move(text)) {}
  TreeView* tree_;
  TreeNode* parent_;
  std::string text_;
  int image_index_ = 0, selected_index_ = 0;
  bool expanded_ = false;
  mutable int absolute_index_ = -1;  // set when the tree's flat order is rebuilt
  std::vector<std::unique_ptr<TreeNode>> children_;
};

// The nodes of a tree (Items of a TreeView).
class NRV_API TreeNodes {
 public:
  // Every node (collapsed branches included).
  int Count() const;
  // The node at absolute index `i`; raises rt::EInvalidOperation when out of range.
  TreeNode* operator[](int i) const;
  TreeNode* Item(int i) const { return (*this)[i]; }
  TreeNode* GetFirstNode() const;
  // Adds a node as the last sibling of `sibling` (null: the last top-level node).
  TreeNode* Add(TreeNode* sibling, const std::string& text);
  // Adds a node as the last child of `parent` (null: the last top-level node).
  TreeNode* AddChild(TreeNode* parent, const std::string& text);
  void Clear();
  // The top-level nodes.
  const std::vector<std::unique_ptr<TreeNode>>& Roots() const { return roots_; }

 private:
  friend class TreeView;
  friend class TreeNode;
  explicit TreeNodes(TreeView* tree) : tree_(tree) {}
  void Invalidate();
  void Rebuild() const;
  TreeView* tree_;
  std::vector<std::unique_ptr<TreeNode>> roots_;
  mutable std::vector<TreeNode*> flat_;
  mutable bool flat_valid_ = true;
};

class NRV_API TreeView : public Control {
 public:
  TreeView(Control* parent, std::string name);
  ~TreeView() override;
  const char* ClassName() const override { return "TreeView"; }
  bool TabStop() const override { return true; }
  TreeNodes& Items() { return items_; }
  const TreeNodes& Items() const { return items_; }
  TreeNode* Selected() const { return selected_; }
  // Selects a node by code (null: none); fires nothing.
  void SetSelected(TreeNode* node);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool v) { read_only_ = v; }
  int Indent() const { return indent_; }
  void SetIndent(int v) { indent_ = v; }
  using NodeEvent = std::function<void(Control& sender, TreeNode& node)>;
  NodeEvent OnExpanded, OnCollapsed, OnChange;
  NotifyEvent OnClick, OnDblClick;
  KeyPressEvent OnKeyPress;
  // The user selects a node (by pointer, absolute index or exact text, the first
  // match in tree order): OnChange, then OnClick.
  void UserSelectNode(TreeNode* node);
  void UserSelectNode(int absolute_index);
  void UserSelectNode(const std::string& text);
  // The user expands / collapses a node: OnExpanded / OnCollapsed once (nothing when
  // it is already in that state or has no children).
  void UserExpand(TreeNode* node);
  void UserCollapse(TreeNode* node);
  void UserDblClick();
  void UserKeyPress(char32_t key);
  // The node with exactly this text, first in tree order, or null.
  TreeNode* FindNode(std::string_view text) const;

 private:
  friend class TreeNode;
  friend class TreeNodes;
  void NodeChanged(std::string_view property);
  void NodeRemoved(TreeNode* node);
  TreeNodes items_;
  TreeNode* selected_ = nullptr;
  bool read_only_ = false;
  int indent_ = 19;
};

class PageControl;

class NRV_API TabSheet : public Control {
 public:
  // A tab sheet's parent is its page control.
  TabSheet(PageControl* parent, std::string name);
  ~TabSheet() override;
  const char* ClassName() const override { return "TabSheet"; }
  PageControl* GetPageControl() const { return page_control_; }
  // Position among the pages.
  int PageIndex() const;

 private:
  friend class PageControl;
  PageControl* page_control_;
};

class NRV_API PageControl : public Control {
 public:
  using Control::Control;
  ~PageControl() override;
  const char* ClassName() const override { return "PageControl"; }
  bool TabStop() const override { return true; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TabSheet* Pages(int i) const;
  // The active page (the first added until set), -1 without pages.
  int ActivePageIndex() const { return active_; }
  TabSheet* ActivePage() const { return active_ < 0 ? nullptr : pages_[active_]; }
  // By code: fires nothing.
  void SetActivePageIndex(int i);
  void SetActivePage(TabSheet* page);
  NotifyEvent OnChange;
  // The user chooses a page (by index or caption, trimmed): OnChange once when the page
  // changes.
  void UserChoose(int index);
  void UserChoose(const std::string& caption);

 private:
  friend class TabSheet;
  std::vector<TabSheet*> pages_;
  int active_ = -1;
};

}  // namespace forms
