#pragma once
// A form of the control model shown as a real window. Every control gets a Qt widget at
// its pixel position and size, with its caption and font, bound both ways:
// - a user's action on a widget reaches the model through the control's User...() entry
//   point, once (only user-action signals are listened to: activated, textEdited,
//   clicked, ...);
// - a change of the model (by a handler or by code) is pushed to the widget with the
//   widget's signals blocked, so no handler fires again.
// Alignment (Top, Bottom, Left, Right, Client), panel borders and anchors are laid out
// here and the resulting bounds are written back to the model, so handlers that read a
// control's size (OnResize) see what is on screen.
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QRect>

namespace forms {
class Control;
class Form;
struct FontInfo;
}  // namespace forms

class QWidget;

namespace qtui {

class Binding;

// The Qt font for a model font: 宋体 -> "AR PL UMing CN", 黑体 -> "WenQuanYi Micro Hei",
// sizes in pixels.
QFont QtFont(const forms::FontInfo& font);

// The tree pictures of the code dictionary's image list: 0 a closed folder, 1 an open
// folder, 2 a folder with a red mark; an empty icon for other indexes.
QIcon TreeImage(int index);

class FormWindow : public QDialog {
  Q_OBJECT

 public:
  explicit FormWindow(forms::Form& form, QWidget* parent = nullptr);
  ~FormWindow() override;

  forms::Form& Form() const { return form_; }
  // The widget that shows `control` (the client area for the form), or null.
  QWidget* WidgetOf(const forms::Control& control) const;
  QWidget* WidgetOf(std::string_view control_name) const;
  // Places the window as the form's position asks (centred on the screen, or where
  // designed).
  void PlaceOnScreen();
  // Pushes every pending model change to the widgets now.
  void Flush();
  // The same for every open window.
  static void FlushAll();
  // Lets go of the model (observers removed); the window shows nothing new after this
  // and passes no user action on. Used when the form is closed, as it may be destroyed
  // before the window is.
  // `model_alive` false: the form is being destroyed; nothing of it is touched.
  void DetachFromModel(bool model_alive);
  bool Detached() const { return detached_; }

  // Called by the bindings.
  void MarkDirty(Binding* b);
  // Lays the form out again after `parent`'s children or size changed (the whole form:
  // a dialog has a few dozen controls).
  void ScheduleLayout(forms::Control* parent);
  // Runs a model call for a user action: an error that escapes it is shown and the
  // window lives on; afterwards pending changes are pushed.
  template <class F>
  void UserAction(F&& f);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;

 private:
  friend class Binding;
  void Build(forms::Control& control, QWidget* parent_widget);
  void SyncFormProperties();
  void LayoutChildren(forms::Control& parent);
  void LayoutAll();
  void CaptureAnchors(forms::Control& parent);
  QRect ClientRectOf(forms::Control& parent) const;
  void ScheduleFlush();
  void ShowError(const std::exception& e);
  void RunGuarded(const std::function<void()>& f);

  forms::Form& form_;
  QWidget* client_ = nullptr;
  std::vector<std::unique_ptr<Binding>> bindings_;
  std::map<const forms::Control*, Binding*> by_control_;
  std::set<Binding*> dirty_;
  bool flush_scheduled_ = false;
  bool laying_out_ = false;
  bool detached_ = false;  // bounds written by the layout are not new design bounds
  int form_observer_ = 0;
  QMetaObject::Connection focus_connection_;
  std::shared_ptr<bool> form_alive_ = std::make_shared<bool>(true);
  int applied_client_w_ = -1, applied_client_h_ = -1;

 public:
  // Anchor distances of a control to its parent's right and bottom edges, taken when
  // its bounds were set (by code or the first layout).
  struct AnchorInfo {
    int right = 0, bottom = 0;
    bool valid = false;
  };
  std::map<const forms::Control*, AnchorInfo> anchors_;
  bool LayingOut() const { return laying_out_; }
};

template <class F>
void FormWindow::UserAction(F&& f) {
  RunGuarded(std::function<void()>(std::forward<F>(f)));
}

}  // namespace qtui
