#pragma once
// The headless control model: controls with the old platform's properties and events,
// shown through Qt by the interactive host and driven directly by the batch host and
// tests.
//
// Event semantics the dialogs rely on:
// - Handlers fire on the user's actions only: the User...() entry points (typing,
//   choosing, clicking, key presses), each firing its event once. Setting Items,
//   ItemIndex, Text or Checked from code fires nothing.
// - An exception escaping a handler is shown through rt::App().ShowException and ends
//   that handler only; the form lives on.
// - A user action on a control that is disabled or not showing (hidden itself, inside a
//   hidden or disabled parent, or on a tab sheet that is not the active page) is refused
//   with rt::EInvalidOperation, before anything changes.
// - Observers (AddObserver) hear every property change, by code or by user action, so
//   a view can refresh its widget without firing the model's handlers.
//
// Controls are members of their dialog class, each constructed with its parent; a
// parent does not own its children. Controls cannot be copied or moved.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/api.h"

namespace forms {

class Control;
class Form;

// Modal results (the old platform's numbers).
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
              mrYes = 6, mrNo = 7;

// Keys as characters, for OnKeyPress.
constexpr char32_t kKeyBack = 8, kKeyTab = 9, kKeyEnter = 13, kKeyEscape = 27;

enum class Align { None, Top, Bottom, Left, Right, Client };

struct Anchors {
  bool left = true, top = true, right = false, bottom = false;
  friend bool operator==(const Anchors&, const Anchors&) = default;
};

struct FontInfo {
  std::string family = "宋体";
  int height_px = 12;  // character height in pixels (a font height of -12)
  bool bold = false;
  friend bool operator==(const FontInfo&, const FontInfo&) = default;
};

using NotifyEvent = std::function<void(Control& sender)>;
// `key` may be changed by the handler; 0 swallows the key.
using KeyPressEvent = std::function<void(Control& sender, char32_t& key)>;
// Observer: the control and the name of the property that changed ("Text", "Items",
// "ItemIndex", "Checked", "Enabled", "Visible", "Caption", "Bounds", "Font", "Nodes"
// (tree nodes added or removed), "Node" (a tree node's text or pictures), "Selected",
// "Expanded", "ActivePage", "Date", "KeyValue", "ReadOnly", ...).
using Observer = std::function<void(Control& sender, std::string_view property)>;

// Runs `handler` the way the event dispatcher does: an exception that escapes it is
// shown through rt::App().ShowException and goes no further.
NRV_API void RunHandler(const std::function<void()>& handler);

class NRV_API Control {
 public:
  // `parent` may be null (forms, or a control not yet placed).
  Control(Control* parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Kind of control, e.g. "Edit", "ComboBox" (for messages and views).
  virtual const char* ClassName() const { return "Control"; }

  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  // Moves the control under another parent (null: none).
  void SetParent(Control* parent);
  const std::vector<Control*>& Controls() const { return children_; }
  // The form this control belongs to (itself for a form), or null.
  Form* OwnerForm() const;
  // The descendant named exactly `name` (depth first), or null.
  Control* FindChild(std::string_view name) const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // Visible and enabled up to the form (the form's own visibility aside), and on the
  // active page of any page control above it: what a user can act on.
  bool CanUserAct() const;
  // Visible itself and in every parent (the form included), on active pages.
  bool Showing() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  const FontInfo& Font() const { return font_; }
  void SetFont(const FontInfo& v);
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int v);
  // Whether the control takes part in tab order and focus.
  virtual bool TabStop() const { return false; }
  Align GetAlign() const { return align_; }
  void SetAlign(Align v);
  const Anchors& GetAnchors() const { return anchors_; }
  void SetAnchors(const Anchors& v);
  std::intptr_t Tag() const { return tag_; }
  void SetTag(std::intptr_t v) { tag_ = v; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& v);

  // Focus: makes this control the form's active control (no events; never raises).
  void SetFocus();
  bool Focused() const;

  // Observers; the id removes one.
  int AddObserver(Observer observer);
  void RemoveObserver(int id);

 protected:
  // Tells the observers that `property` changed.
  void Changed(std::string_view property);
  // Raises rt::EInvalidOperation naming `action` when a user cannot act on the control.
  void RequireUserAction(std::string_view action) const;
  // Fires an event handler if set, as RunHandler does.
  template <class F, class... A>
  void Fire(const F& handler, A&&... args) {
    if (handler) RunHandler([&] { handler(std::forward<A>(args)...); });
  }
  // A user action gives the control the focus (when it takes focus).
  void UserFocus();

 private:
  void AddChild(Control* c);
  void RemoveChild(Control* c);

  std::string name_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true, visible_ = true;
  std::string caption_, hint_;
  FontInfo font_;
  int tab_order_ = -1;
  Align align_ = Align::None;
  Anchors anchors_;
  std::intptr_t tag_ = 0;
  struct ObserverEntry { int id; Observer fn; };
  std::vector<ObserverEntry> observers_;
  int next_observer_id_ = 1;
};

// A list of texts with change notification (Items of combo and list boxes).
class NRV_API Strings {
 public:
  explicit Strings(std::function<void()> on_change = {}) : on_change_(std::move(on_change)) {}
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises rt::EInvalidOperation ("List index out of bounds (<i>)") when out of range.
  const std::string& operator[](int i) const;
  int Add(const std::string& s);
  void Insert(int i, const std::string& s);
  void Delete(int i);
  void Clear();
  // Replaces every item.
  void Assign(const std::vector<std::string>& items);
  // Position of the first item equal to `s` (exact), or -1.
  int IndexOf(std::string_view s) const;
  const std::vector<std::string>& Values() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  friend class ComboBox;
  friend class ListBox;
  std::vector<std::string> items_;
  std::function<void()> on_change_;
  std::function<void(int pos, int delta)> on_shift_;  // insert (+1) / delete (-1) at pos
};

}  // namespace forms
