/*
 * Takes a form from creation through showing to closing, and moves its focus in tab order.
 * Close(), SetModalResult() and the tail of ShowModal() lead to DoClose(), which asks the OnClose
 * handler and then hides the form. The flags in_show_, close_pending_ and closing_ decide whether
 * a close asked for inside a handler waits or is ignored. Show() and Hide() also tell rt::App()
 * which forms are open.
 */
#include "platform/forms/form.h"

#include <algorithm>

#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/registry.h"

namespace rt {

std::unique_ptr<forms::Form> CreateRegisteredForm(const std::string& name) {
  const FormFactory* f = FindClass(name);
  if (!f) throw EInvalidOperation("Class " + name + " not found");
  return (*f)();
}

}  // namespace rt

namespace forms {

Form::Form(std::string name) : Control(nullptr, std::move(name)) {
  SetVisible(false);
}

Form::~Form() {
  if (Visible()) rt::App().FormClosed(*this);
}

void Form::AfterConstruction() {
  if (created_) return;
  // Set before the event fires, so an OnCreate handler that calls Show() does not start OnCreate a
  // second time.
  created_ = true;
  Fire(OnCreate, *this);
}

void Form::SetClientSize(int width, int height) {
  if (width == client_width_ && height == client_height_) return;
  client_width_ = width;
  client_height_ = height;
  Changed("ClientSize");
  Fire(OnResize, *this);
}

void Form::UserResize(int client_width, int client_height) {
  RequireUserAction("resize");
  if (border_style_ != BorderStyle::Sizeable && border_style_ != BorderStyle::SizeToolWin)
    throw rt::EInvalidOperation("Cannot resize " + Name() + ": the form has a fixed border");
  SetClientSize(client_width, client_height);
}

void Form::SetBorderStyle(BorderStyle v) {
  if (v == border_style_) return;
  border_style_ = v;
  Changed("BorderStyle");
}

void Form::SetPosition(Position v) {
  if (v == position_) return;
  position_ = v;
  Changed("Position");
}

void Form::Show() {
  if (Visible()) return;
  if (!created_) AfterConstruction();
  close_pending_ = false;
  SetVisible(true);
  rt::App().FormOpened(*this);
  in_show_ = true;
  Fire(OnShow, *this);
  in_show_ = false;
  // A close asked for during OnShow was just recorded; it runs here, once in_show_ is off. A modal
  // form without a result gets mrCancel first, as in Close().
  if (close_pending_) {
    close_pending_ = false;
    if (modal_ && modal_result_ == mrNone) modal_result_ = mrCancel;
    DoClose();
  }
}

int Form::ShowModal() {
  if (Visible() || modal_) throw rt::EInvalidOperation("Cannot make a visible window modal");
  modal_ = true;
  modal_result_ = mrNone;
  Show();
  // OnShow may already have closed the form or set a result, and then no modal loop is entered.
  if (Visible() && modal_result_ == mrNone && !rt::App().Terminated()) rt::App().RunModal(*this);
  if (Visible()) {
    // Nobody answered the dialog (or the application ended): it is cancelled.
    if (modal_result_ == mrNone) modal_result_ = mrCancel;
    DoClose();
    // An OnClose handler may have answered None, but ShowModal() must not return with the form
    // still on screen.
    if (Visible()) Hide();
  }
  modal_ = false;
  return modal_result_;
}

void Form::Close() {
  if (closing_ || !Visible()) return;
  if (in_show_) {
    close_pending_ = true;
    return;
  }
  if (modal_ && modal_result_ == mrNone) modal_result_ = mrCancel;
  DoClose();
}

void Form::UserClose() {
  RequireUserAction("close");
  if (rt::App().TopForm() != this && Visible())
    throw rt::EInvalidOperation("Cannot close " + Name() + ": another dialog is open above it");
  Close();
}

void Form::DoClose() {
  if (!Visible()) return;
  closing_ = true;
  CloseAction action = CloseAction::Hide;
  Fire(OnClose, *this, action);
  closing_ = false;
  last_close_action_ = action;
  if (action == CloseAction::None) {
    // The refused close takes its result back; otherwise the next Close() would find the old value
    // and not set mrCancel.
    if (modal_) modal_result_ = mrNone;
    return;
  }
  Hide();
}

void Form::Hide() {
  if (!Visible()) return;
  SetVisible(false);
  rt::App().FormClosed(*this);
}

void Form::SetModalResult(int v) {
  modal_result_ = v;
  if (!modal_ || v == mrNone || !Visible() || closing_) return;
  if (in_show_) {
    close_pending_ = true;
    return;
  }
  DoClose();
}

void Form::SetActiveControl(Control* c) {
  if (c == active_control_) return;
  active_control_ = c;
  Changed("ActiveControl");
}

void Form::ForgetControl(Control* c) {
  if (active_control_ == c) active_control_ = nullptr;
}

namespace {
void CollectTabOrder(const Control* parent, std::vector<Control*>& out) {
  std::vector<Control*> kids = parent->Controls();
  // Sorts a copy, so the parent's own order stays as it is; controls with equal TabOrder keep that
  // order.
  std::stable_sort(kids.begin(), kids.end(),
                   [](const Control* a, const Control* b) { return a->TabOrder() < b->TabOrder(); });
  for (Control* c : kids) {
    if (c->TabStop()) out.push_back(c);
    CollectTabOrder(c, out);
  }
}
void CollectAll(const Control* parent, std::vector<Control*>& out) {
  for (Control* c : parent->Controls()) {
    out.push_back(c);
    CollectAll(c, out);
  }
}
}  // namespace

std::vector<Control*> Form::TabOrderList() const {
  std::vector<Control*> out;
  CollectTabOrder(this, out);
  return out;
}

Control* Form::SelectNext(bool forward) {
  std::vector<Control*> list = TabOrderList();
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  int cur = -1;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)] == active_control_) cur = i;
  for (int step = 1; step <= n; ++step) {
    // With four entries and the first focused, one step back gives ((0 - 1) % 4 + 4) % 4 = 3, the
    // last; the added n is needed because % keeps the minus sign. With nothing focused the search
    // starts at 0 going forward and at n - 1 going back. Step n comes round to the current control
    // itself.
    int i = cur < 0 ? (forward ? step - 1 : n - step) : ((cur + (forward ? step : -step)) % n + n) % n;
    Control* c = list[static_cast<size_t>(i)];
    if (c->CanUserAct()) {
      SetActiveControl(c);
      return c;
    }
  }
  return nullptr;
}

Control* Form::FindControl(std::string_view name) const {
  if (name == Name()) return const_cast<Form*>(this);
  return FindChild(name);
}

std::vector<Control*> Form::AllControls() const {
  std::vector<Control*> out;
  CollectAll(this, out);
  return out;
}

}  // namespace forms
