/*
 * Keeps the tree of controls, their common properties and the rules for when a user may act on
 * them. Parent and child point at each other without ownership, and the links are changed through
 * AddChild and RemoveChild so both sides agree. Property setters ignore an unchanged value, store
 * a new one and then call Changed, which tells the observers. Questions about focus, visibility
 * and user action are answered by walking up the parents. Strings is a list that reports its edits
 * through callbacks.
 */
#include "platform/forms/control.h"

#include <algorithm>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"

namespace forms {

// Exceptions end here and are shown by the application, so the caller continues as if the handler
// had returned normally.
void RunHandler(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& e) {
    rt::App().ShowException(e);
  } catch (...) {
    rt::App().ShowException(rt::Exception("Unknown error"));
  }
}

Control::Control(Control* parent, std::string name) : name_(std::move(name)) {
  if (parent) parent->AddChild(this);
}

// Children are detached, not deleted. Their parent pointers must be cleared, or their own
// destructors would later call into this dead object.
Control::~Control() {
  for (Control* c : children_) c->parent_ = nullptr;
  children_.clear();
  if (parent_) parent_->RemoveChild(this);
}

void Control::AddChild(Control* c) {
  c->parent_ = this;
  children_.push_back(c);
  // A negative order means none was given. The control then goes after the siblings that are tab
  // stops: with two of them it gets 2. An order already set survives a move to another parent.
  if (c->tab_order_ < 0) {
    int n = 0;
    for (Control* s : children_)
      if (s != c && s->TabStop()) ++n;
    c->tab_order_ = n;
  }
}

void Control::RemoveChild(Control* c) {
  auto it = std::find(children_.begin(), children_.end(), c);
  if (it != children_.end()) children_.erase(it);
  c->parent_ = nullptr;
  // The form is looked up from this side, as c has just lost its parent link. When the call comes
  // from ~Control, the derived parts of c are already destroyed.
  if (Form* f = OwnerForm()) f->ForgetControl(c);
}

void Control::SetParent(Control* parent) {
  if (parent == parent_) return;
  // The old parent must let go first, because AddChild overwrites parent_ without touching the
  // previous parent's list.
  if (parent_) parent_->RemoveChild(this);
  if (parent) parent->AddChild(this);
  Changed("Parent");
}

// The walk starts at the control itself, so a form is its own owner form, and the nearest form
// wins when forms are nested.
Form* Control::OwnerForm() const {
  for (const Control* c = this; c; c = c->parent_)
    if (auto f = dynamic_cast<const Form*>(c)) return const_cast<Form*>(f);
  return nullptr;
}

// Searches depth first: a child's whole subtree comes before its next sibling, and the first exact
// match wins. The control itself is not considered.
Control* Control::FindChild(std::string_view name) const {
  for (Control* c : children_) {
    if (c->name_ == name) return c;
    if (Control* d = c->FindChild(name)) return d;
  }
  return nullptr;
}

void Control::SetBounds(int left, int top, int width, int height) {
  // Besides saving work, this ends the recursion when an observer sets the same bounds again.
  // Observers get one notice after all four values are in place.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed("Bounds");
}

void Control::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed("Enabled");
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed("Visible");
}

namespace {
// False when `c` is a tab sheet that is not its page control's active page.
bool OnActivePage(const Control* c) {
  if (auto sheet = dynamic_cast<const TabSheet*>(c)) {
    PageControl* pc = sheet->GetPageControl();
    // A sheet without a page control counts as active.
    return !pc || pc->ActivePage() == sheet;
  }
  return true;
}
}  // namespace

// The walk ends at the first form, where only enabled counts; its visibility is not asked.
// RequireUserAction applies the same tests, so the two must change together.
bool Control::CanUserAct() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (dynamic_cast<const Form*>(c)) return c->enabled_;
    if (!c->visible_ || !c->enabled_ || !OnActivePage(c)) return false;
  }
  return true;
}

// Unlike CanUserAct, this ignores enabled and also requires the form, and anything above it, to be
// visible.
bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_ || !OnActivePage(c)) return false;
  return true;
}

void Control::SetCaption(const std::string& v) {
  if (v == caption_) return;
  caption_ = v;
  Changed("Caption");
}

void Control::SetFont(const FontInfo& v) {
  if (v == font_) return;
  font_ = v;
  Changed("Font");
}

void Control::SetTabOrder(int v) {
  if (v == tab_order_) return;
  tab_order_ = v;
  Changed("TabOrder");
}

void Control::SetAlign(Align v) {
  if (v == align_) return;
  align_ = v;
  Changed("Align");
}

void Control::SetAnchors(const Anchors& v) {
  if (v == anchors_) return;
  anchors_ = v;
  Changed("Anchors");
}

void Control::SetHint(const std::string& v) {
  if (v == hint_) return;
  hint_ = v;
  Changed("Hint");
}

void Control::SetFocus() {
  if (Form* f = OwnerForm()) f->SetActiveControl(this);
}

bool Control::Focused() const {
  Form* f = OwnerForm();
  return f && f->ActiveControl() == this;
}

int Control::AddObserver(Observer observer) {
  // Ids only count up, so removing an observer never hands its id to a later one.
  int id = next_observer_id_++;
  observers_.push_back({id, std::move(observer)});
  return id;
}

void Control::RemoveObserver(int id) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [id](const ObserverEntry& e) { return e.id == id; }),
                   observers_.end());
}

void Control::Changed(std::string_view property) {
  if (observers_.empty()) return;
  // Observers may add or remove observers while being told.
  auto copy = observers_;
  // Going through the copy means an observer removed during this round is still called once more,
  // and one added is first called on the next change.
  for (auto& e : copy)
    if (e.fn) e.fn(*this, property);
}

// The message names this control even when an ancestor is the cause: a button on a disabled panel
// is itself reported as disabled. Hidden is reported before disabled.
void Control::RequireUserAction(std::string_view action) const {
  auto refuse = [&](const char* why) {
    throw rt::EInvalidOperation(std::string("Cannot ") + std::string(action) + " " + name_ + ": the " +
                                ClassName() + " is " + why);
  };
  for (const Control* c = this; c; c = c->parent_) {
    if (dynamic_cast<const Form*>(c)) {
      if (!c->enabled_) refuse("disabled");
      break;
    }
    if (!c->visible_ || !OnActivePage(c)) refuse("not visible");
    if (!c->enabled_) refuse("disabled");
  }
}

void Control::UserFocus() {
  // Acting on a control that is not a tab stop leaves the focus where it was.
  if (TabStop()) SetFocus();
}

// ---- Strings ----

const std::string& Strings::operator[](int i) const {
  if (i < 0 || i >= Count())
    throw rt::EInvalidOperation("List index out of bounds (" + std::to_string(i) + ")");
  return items_[static_cast<size_t>(i)];
}

int Strings::Add(const std::string& s) {
  // No shift is reported, as appending moves no existing index.
  items_.push_back(s);
  if (on_change_) on_change_();
  return Count() - 1;
}

void Strings::Insert(int i, const std::string& s) {
  if (i < 0 || i > Count())
    throw rt::EInvalidOperation("List index out of bounds (" + std::to_string(i) + ")");
  items_.insert(items_.begin() + i, s);
  // The shift goes out before the change, so index holders can adjust first. Both callbacks
  // already see the new list.
  if (on_shift_) on_shift_(i, +1);
  if (on_change_) on_change_();
}

// Reads the item only for the range check in operator[], which throws before anything is erased.
void Strings::Delete(int i) {
  (void)(*this)[i];
  items_.erase(items_.begin() + i);
  if (on_shift_) on_shift_(i, -1);
  if (on_change_) on_change_();
}

void Strings::Clear() {
  items_.clear();
  // A shift of 0 at index 0 marks the whole list as replaced, as in Assign, rather than one item
  // moving.
  if (on_shift_) on_shift_(0, 0);
  if (on_change_) on_change_();
}

void Strings::Assign(const std::vector<std::string>& items) {
  items_ = items;
  if (on_shift_) on_shift_(0, 0);
  if (on_change_) on_change_();
}

// Compares exactly, case included, and gives the first of any duplicates, or -1.
int Strings::IndexOf(std::string_view s) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == s) return static_cast<int>(i);
  return -1;
}

}  // namespace forms
