#pragma once
// Forms: top-level dialogs of the control model.
//
// Life: construct (controls are members), AfterConstruction() fires OnCreate once (the
// registry's factories use CreateForm<T>(), which does it), Show() or ShowModal() makes
// the form visible and fires OnShow, Close() runs OnClose and hides it.
// - Close() called while OnShow runs takes effect after the handler returns.
// - ShowModal() runs the form through rt::App().RunModal and returns its ModalResult;
//   setting a non-zero ModalResult on a modal form closes it; Close() on a modal form
//   sets mrCancel when no result was set.
// - The OnClose handler may change the close action; CloseAction::None keeps the form
//   open. The form never deletes itself: CloseAction::Free is recorded for the owner.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class Position { Designed, Default, ScreenCenter, DesktopCenter, MainFormCenter,
                      OwnerFormCenter };
enum class CloseAction { None, Hide, Free, Minimize };

// What a sizeable window's frame adds to its client area: a border of 8 pixels on each
// side and a caption of 31 pixels with the top border. A form designed by its outer size
// has a client area this much smaller.
inline constexpr int kSizeableFrameWidth = 16, kSizeableFrameHeight = 39;

using CloseEvent = std::function<void(Control& sender, CloseAction& action)>;

class NRV_API Form : public Control {
 public:
  // `name` is the form's component name (e.g. "Frm_Trialbal_N", "CodeDictForm").
  // Forms start hidden; the font defaults to 宋体 12 px, border Sizeable, position
  // Designed.
  explicit Form(std::string name);
  ~Form() override;
  const char* ClassName() const override { return "Form"; }

  // Fires OnCreate (once; later calls do nothing).
  void AfterConstruction();
  bool Created() const { return created_; }

  int ClientWidth() const { return client_width_; }
  int ClientHeight() const { return client_height_; }
  // Fires OnResize when the size changes (by code too, as the old platform did).
  void SetClientSize(int width, int height);
  void SetClientWidth(int v) { SetClientSize(v, client_height_); }
  void SetClientHeight(int v) { SetClientSize(client_width_, v); }
  BorderStyle GetBorderStyle() const { return border_style_; }
  void SetBorderStyle(BorderStyle v);
  Position GetPosition() const { return position_; }
  void SetPosition(Position v);

  NotifyEvent OnCreate, OnShow, OnResize;
  CloseEvent OnClose;

  // Makes the form visible and fires OnShow (fires OnCreate first if it has not run).
  // Showing a visible form does nothing.
  void Show();
  // Show, then run modally; returns the modal result (mrCancel when cancelled).
  int ShowModal();
  // Runs OnClose and hides the form (deferred while OnShow runs).
  void Close();
  // The user closes the window (title-bar close button). Refused while another modal
  // form is above this one.
  void UserClose();
  // Hides without OnClose.
  void Hide();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int v);
  // The close action of the last close (Hide when none ran yet).
  CloseAction LastCloseAction() const { return last_close_action_; }

  // Focus.
  Control* ActiveControl() const { return active_control_; }
  void SetActiveControl(Control* c);
  // The controls that take focus, in tab order (by TabOrder among siblings, parents
  // before their children).
  std::vector<Control*> TabOrderList() const;
  // Moves the focus to the next (or previous) control in tab order that a user can act
  // on; returns it (null when none).
  Control* SelectNext(bool forward = true);

  // The control named exactly `name` on this form (the form itself for its own name),
  // or null.
  Control* FindControl(std::string_view name) const;
  // Every control of the form, depth first.
  std::vector<Control*> AllControls() const;

  // The user resizes the window (sizable forms); fires OnResize.
  void UserResize(int client_width, int client_height);

 private:
  friend class Control;
  void DoClose();
  void ForgetControl(Control* c);

  bool created_ = false;
  int client_width_ = 0, client_height_ = 0;
  BorderStyle border_style_ = BorderStyle::Sizeable;
  Position position_ = Position::Designed;
  bool modal_ = false;
  bool in_show_ = false;
  bool close_pending_ = false;
  bool closing_ = false;
  int modal_result_ = mrNone;
  CloseAction last_close_action_ = CloseAction::Hide;
  Control* active_control_ = nullptr;
};

// Constructs a form and fires its OnCreate (what a registered factory does).
template <class T, class... A>
std::unique_ptr<T> CreateForm(A&&... args) {
  auto f = std::make_unique<T>(std::forward<A>(args)...);
  f->AfterConstruction();
  return f;
}

}  // namespace forms
