#include "platform/qt/form_window.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <unordered_map>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/forms/forms.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"

namespace qtui {

QFont QtFont(const forms::FontInfo& f) {
  // Two Chinese font names and their Latin aliases are replaced by fixed substitutes, the Latin
  // ones whatever their case; other families go to Qt unchanged.
  QString family = QString::fromStdString(f.family);
  if (family == QStringLiteral("宋体") || family.compare(QLatin1String("SimSun"), Qt::CaseInsensitive) == 0)
    family = QStringLiteral("AR PL UMing CN");
  else if (family == QStringLiteral("黑体") || family.compare(QLatin1String("SimHei"), Qt::CaseInsensitive) == 0)
    family = QStringLiteral("WenQuanYi Micro Hei");
  QFont font(family);
  // Qt refuses a pixel size of zero or less, so such a height becomes 1.
  font.setPixelSize(std::max(1, f.height_px));
  font.setBold(f.bold);
  font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
  return font;
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Every open window, so that after a user action all of them show the model's state.
std::set<FormWindow*>& AllWindows() {
  // Holds plain pointers and owns nothing: the constructor inserts a window and DetachFromModel()
  // erases it, so a detached window gets no more flushes from FlushAll().
  static std::set<FormWindow*> all;
  return all;
}

// The key a model handler sees for a Qt key event, or 0 for keys it does not see.
char32_t ModelKey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return forms::kKeyEnter;
    case Qt::Key_Escape:
      return forms::kKeyEscape;
    default:
      return 0;
  }
}

// Draws the old platform's 3-D edges: light top-left and dark bottom-right for a raised
// edge, the other way round for a lowered one.
void DrawEdge(QPainter& p, const QRect& r, bool raised, const QPalette& pal) {
  const QColor tl = raised ? pal.color(QPalette::Light) : pal.color(QPalette::Dark);
  const QColor br = raised ? pal.color(QPalette::Dark) : pal.color(QPalette::Light);
  // The second pair of lines is drawn over the first, so the bottom-left and top-right corner
  // pixels take the bottom-right colour.
  p.setPen(tl);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(br);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

class BevelWidget : public QWidget {
 public:
  BevelWidget(forms::Bevel& b, QWidget* parent) : QWidget(parent), bevel_(b) {
    // The bevel is decoration: mouse events pass through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    const bool raised = bevel_.Style() == forms::BevelStyle::Raised;
    const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
    const QColor first = raised ? light : dark, second = raised ? dark : light;
    auto hline = [&](int y) {
      p.setPen(first);
      p.drawLine(0, y, r.width() - 1, y);
      p.setPen(second);
      p.drawLine(0, y + 1, r.width() - 1, y + 1);
    };
    auto vline = [&](int x) {
      p.setPen(first);
      p.drawLine(x, 0, x, r.height() - 1);
      p.setPen(second);
      p.drawLine(x + 1, 0, x + 1, r.height() - 1);
    };
    switch (bevel_.Shape()) {
      case forms::BevelShape::Box:
        DrawEdge(p, r.adjusted(0, 0, -1, -1), raised, palette());
        break;
      case forms::BevelShape::Frame:
        // An etched frame: two rectangles one pixel apart.
        p.setPen(first);
        // A one-pixel drawRect() reaches one pixel past the rectangle's width. For a widget 100
        // wide the first rectangle covers columns 0 to 98 and the second 1 to 99, so the pair just
        // fits.
        p.drawRect(r.adjusted(0, 0, -2, -2));
        p.setPen(second);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
      case forms::BevelShape::TopLine: hline(0); break;
      // The line is two pixels thick, so it starts two above the end: with a height of 20 it fills
      // rows 18 and 19.
      case forms::BevelShape::BottomLine: hline(r.height() - 2); break;
      case forms::BevelShape::LeftLine: vline(0); break;
      case forms::BevelShape::RightLine: vline(r.width() - 2); break;
      case forms::BevelShape::Spacer: break;
    }
  }

 private:
  forms::Bevel& bevel_;
};

class PanelWidget : public QFrame {
 public:
  PanelWidget(forms::Panel& p, QWidget* parent) : QFrame(parent), panel_(p) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    if (panel_.BevelOuter() == forms::BevelCut::Raised || panel_.BevelOuter() == forms::BevelCut::Lowered) {
      DrawEdge(p, r, panel_.BevelOuter() == forms::BevelCut::Raised, palette());
      r.adjust(1, 1, -1, -1);
    }
    // BorderWidth is the gap between the outer and the inner edge. ClientRectOf() adds up the same
    // parts for the layout, so a change to either has to be matched in the other.
    r.adjust(panel_.BorderWidth(), panel_.BorderWidth(), -panel_.BorderWidth(), -panel_.BorderWidth());
    if (panel_.BevelInner() == forms::BevelCut::Raised || panel_.BevelInner() == forms::BevelCut::Lowered)
      DrawEdge(p, r, panel_.BevelInner() == forms::BevelCut::Raised, palette());
    if (!panel_.Caption().empty()) {
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(rect(), Qt::AlignCenter, Q(panel_.Caption()));
    }
  }

 private:
  forms::Panel& panel_;
};

}  // namespace

QIcon TreeImage(int index) {
  // Made once and kept to the end of the process (never destroyed after the
  // application object is gone).
  static QIcon* icons = new QIcon[3];
  // The icons come from the application's style, so they are made at the first call, when the
  // application object exists, and not at program start.
  static bool made = false;
  if (!made) {
    QStyle* st = QApplication::style();
    icons[0] = st->standardIcon(QStyle::SP_DirClosedIcon);
    icons[1] = st->standardIcon(QStyle::SP_DirOpenIcon);
    QPixmap marked = icons[0].pixmap(16, 16);
    {
      // The painter lives in its own block so that it has finished with the pixmap before the icon
      // is built from it.
      QPainter p(&marked);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(220, 0, 0));
      p.drawEllipse(QRectF(9, 9, 6, 6));
    }
    icons[2] = QIcon(marked);
    made = true;
  }
  return index >= 0 && index < 3 ? icons[index] : QIcon();
}

// ---------------------------------------------------------------------------------------
// Bindings: one per control.

class Binding : public QObject {
 public:
  Binding(FormWindow& win, forms::Control& c, QWidget* w)
      : win_(win), control_(c), widget_(w), alive_(std::make_shared<bool>(true)) {
    // The callback holds its own copy of the shared flag. If it is still called after Detach(),
    // even once the binding is gone, it reads false there and does not touch the binding.
    observer_ = c.AddObserver([this, alive = alive_](forms::Control&, std::string_view prop) {
      if (*alive) OnModelChange(prop);
    });
  }
  ~Binding() override { Detach(true); }
  // Stops listening. `model_alive` false: the control is being destroyed and must not be
  // touched (its observer list goes with it).
  void Detach(bool model_alive) {
    // The flag also makes a second call harmless: after Detach(false) the destructor's
    // Detach(true) returns here and leaves the dead control alone.
    if (!*alive_) return;
    *alive_ = false;
    if (model_alive && observer_) control_.RemoveObserver(observer_);
    observer_ = 0;
  }

  forms::Control& Control() const { return control_; }
  QWidget* Widget() const { return widget_; }

  // Writes the whole model state to the widget, signals blocked.
  void Push() {
    // Blocking keeps the widget's own signals from reporting model values back as user input. The
    // earlier state is put back afterwards, so a Push() inside an already blocked stretch does not
    // unblock it too soon.
    const bool was = widget_->blockSignals(true);
    PushGeometry();
    widget_->setEnabled(control_.Enabled());
    // A tab sheet's visibility belongs to its tab widget (only the current page shows).
    if (!geometry_managed_) widget_->setVisible(control_.Visible());
    // The font is set just when it changed, not at each push. The flag starts as true, so the
    // first push sets it.
    if (font_dirty_) {
      widget_->setFont(QtFont(control_.Font()));
      font_dirty_ = false;
    }
    widget_->setToolTip(Q(control_.Hint()));
    PushContent();
    widget_->blockSignals(was);
    content_dirty_ = false;
    AfterPush();
  }

  // True when the widget cannot take a push now; the binding asks again itself.
  virtual bool HoldPush() { return false; }

  virtual void PushGeometry() {
    if (geometry_managed_) return;
    QRect r(control_.Left(), control_.Top(), control_.Width(), control_.Height());
    const QSize hint = widget_->sizeHint();
    // A size that was never given falls back to what the widget asks for: a control with Width 120
    // and Height 0 keeps its 120 and takes the hinted height.
    if (r.width() <= 0) r.setWidth(hint.width());
    if (r.height() <= 0) r.setHeight(hint.height());
    widget_->setGeometry(r);
  }
  // The widget's geometry belongs to Qt (tab sheets inside a tab widget).
  bool geometry_managed_ = false;

 protected:
  virtual void PushContent() {}
  // Runs after a push, with the widget's signals live again.
  virtual void AfterPush() {}
  // Called for a property change; the default marks the binding for the next flush.
  virtual void OnModelChange(std::string_view prop) {
    if (prop == "Bounds") {
      // A layout pass sets bounds itself and comes back through here. Dropping the anchor
      // distances then would measure them against the half-finished layout, and the control would
      // lose its place at the next resize.
      if (!win_.LayingOut()) {
        win_.anchors_[&control_].valid = false;  // new design bounds: take new distances
        win_.ScheduleLayout(control_.Parent());
      }
      // The children depend on this control's size. During a layout pass the request is ignored,
      // because LayoutChildren() goes down to them itself.
      if (!control_.Controls().empty()) win_.ScheduleLayout(&control_);
      PushGeometry();
      return;
    }
    if (prop == "Font") font_dirty_ = true;
    // An aligned control takes room from its siblings, so showing or hiding it moves them; an
    // unaligned one takes none.
    if (prop == "Visible" && control_.GetAlign() != forms::Align::None) win_.ScheduleLayout(control_.Parent());
    if (prop == "Align" || prop == "Anchors") {
      win_.anchors_[&control_].valid = false;
      win_.ScheduleLayout(control_.Parent());
    }
    // These three set how far the aligned children are inset, so the children have to move when
    // one changes.
    if (prop == "BorderWidth" || prop == "BevelOuter" || prop == "BevelInner") win_.ScheduleLayout(&control_);
    Dirty(prop);
  }
  virtual void Dirty(std::string_view) { win_.MarkDirty(this); }
  // Runs a user action on this control.
  template <class F>
  void User(F&& f) {
    // A signal that arrives while the binding writes to its widget comes from the model, not from
    // a person, and is dropped.
    if (pushing_) return;
    win_.UserAction(std::forward<F>(f));
  }

  FormWindow& win_;
  forms::Control& control_;
  QWidget* widget_;
  int observer_ = 0;
  std::shared_ptr<bool> alive_;
  bool font_dirty_ = true;
  bool content_dirty_ = true;
  bool pushing_ = false;
};

namespace {

// Key presses a model handler sees (Enter, Escape) go to the control's UserKeyPress;
// the handler may swallow them. Everything else is left to the widget.
class KeyFilter : public QObject {
 public:
  KeyFilter(QObject* parent, std::function<bool(char32_t&)> on_key)
      : QObject(parent), on_key_(std::move(on_key)) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      char32_t key = ModelKey(static_cast<QKeyEvent*>(e));
      // A true result stops the event here; false lets the widget handle the key as usual, after
      // the model has seen it.
      if (key != 0) return on_key_(key);
    }
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<bool(char32_t&)> on_key_;  // returns true when the key is consumed
};

class LabelBinding : public Binding {
 public:
  LabelBinding(FormWindow& w, forms::Label& c, QWidget* parent)
      : Binding(w, c, new QLabel(parent)), label_(static_cast<QLabel*>(widget_)) {
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void PushGeometry() override {
    // Labels size themselves to their text, as the old platform's auto-size labels do.
    const QSize hint = label_->sizeHint();
    // The designed size is a lower limit: a label 40 wide whose text needs 65 becomes 65, while
    // one 200 wide stays at 200.
    widget_->setGeometry(control_.Left(), control_.Top(), std::max(control_.Width(), hint.width()),
                         std::max(control_.Height(), hint.height()));
  }
  void PushContent() override {
    label_->setText(Q(control_.Caption()));
    // Push() set the geometry before the text was written, so the size is taken again now that the
    // hint fits the new text.
    PushGeometry();
  }
  QLabel* label_;
};

class BevelBinding : public Binding {
 public:
  BevelBinding(FormWindow& w, forms::Bevel& c, QWidget* parent) : Binding(w, c, new BevelWidget(c, parent)) {}
  // Nothing is copied: paintEvent() reads shape and style from the model, so a repaint is enough.
  // Panels work the same way.
  void PushContent() override { widget_->update(); }
};

class PanelBinding : public Binding {
 public:
  PanelBinding(FormWindow& w, forms::Panel& c, QWidget* parent) : Binding(w, c, new PanelWidget(c, parent)) {
    widget_->setAutoFillBackground(true);
  }
  void PushContent() override { widget_->update(); }
};

class ButtonBinding : public Binding {
 public:
  ButtonBinding(FormWindow& w, forms::Button& c, QWidget* parent, bool speed)
      : Binding(w, c, speed ? static_cast<QAbstractButton*>(new QToolButton(parent))
                            : static_cast<QAbstractButton*>(new QPushButton(parent))),
        button_(c) {
    auto* b = static_cast<QAbstractButton*>(widget_);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter itself. With this off, Enter on an ordinary button goes up to
    // FormWindow::keyPressEvent(), which looks for the model's default button.
    if (auto* pb = qobject_cast<QPushButton*>(b)) pb->setAutoDefault(false);
    QObject::connect(b, &QAbstractButton::clicked, this, [this] { User([this] { button_.UserClick(); }); });
  }
  void PushContent() override {
    auto* b = static_cast<QAbstractButton*>(widget_);
    b->setText(Q(control_.Caption()));
    if (auto* pb = qobject_cast<QPushButton*>(b)) pb->setDefault(button_.Default());
  }
  forms::Button& button_;
};

class EditBinding : public Binding {
 public:
  EditBinding(FormWindow& w, forms::Edit& c, QWidget* parent)
      : Binding(w, c, new QLineEdit(parent)), edit_(c), line_(static_cast<QLineEdit*>(widget_)) {
    // textEdited comes from typing and not from setText(), so text written by PushContent() is not
    // reported back to the model.
    QObject::connect(line_, &QLineEdit::textEdited, this,
                     [this](const QString& t) { User([this, t] { edit_.UserSetText(S(t)); }); });
    line_->installEventFilter(new KeyFilter(line_, [this](char32_t& key) {
      if (pushing_) return false;
      User([this, key] { edit_.UserKeyPress(key); });
      return key == forms::kKeyEnter;  // Enter is the handler's; Escape goes on to the form
    }));
  }
  void PushContent() override {
    // Writing the text again would send the cursor to the end while a person types in the middle,
    // so equal text is left alone.
    if (line_->text() != Q(edit_.Text())) line_->setText(Q(edit_.Text()));
    line_->setReadOnly(edit_.ReadOnly());
    // A model limit of 0 or less means no limit; the line edit then gets the value it has by
    // default.
    line_->setMaxLength(edit_.MaxLength() > 0 ? edit_.MaxLength() : 32767);
  }
  forms::Edit& edit_;
  QLineEdit* line_;
};

class ComboBinding : public Binding {
 public:
  ComboBinding(FormWindow& w, forms::ComboBox& c, QWidget* parent)
      : Binding(w, c, new QComboBox(parent)), combo_(c), box_(static_cast<QComboBox*>(widget_)) {
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setMaxVisibleItems(std::max(1, c.DropDownCount()));
    SetEditable();
    // activated reports a person's choice, also when the same item is chosen again, and stays
    // silent when the index is set from code.
    QObject::connect(box_, &QComboBox::activated, this, [this](int i) {
      User([this, i] {
        // The box may still show an older list until the next flush, so the row is checked against
        // the model's items before it is used.
        if (i >= 0 && i < combo_.Items().Count()) combo_.UserChoose(i);
      });
    });
  }
  void SetEditable() {
    const bool editable = combo_.Style() == forms::ComboStyle::DropDown;
    // Switching to editable gives the box a new line edit, which needs its own connections.
    // Comparing the pointer makes sure one line edit is wired just once; a second wiring would
    // report each keystroke twice.
    if (editable == box_->isEditable() && (!editable || box_->lineEdit() == connected_edit_)) return;
    box_->setEditable(editable);
    if (editable) {
      QLineEdit* le = box_->lineEdit();
      box_->setCompleter(nullptr);  // inline completion would change the text behind the model
      QObject::connect(le, &QLineEdit::textEdited, this,
                       [this](const QString& t) { User([this, t] { combo_.UserSetText(S(t)); }); });
      // Enter goes to the model as a key press and no further: the combo box would
      // otherwise choose the matching item and report it as a second change.
      le->installEventFilter(new KeyFilter(le, [this](char32_t& key) {
        if (pushing_) return false;
        User([this, key] { combo_.UserKeyPress(key); });
        return key == forms::kKeyEnter;
      }));
      connected_edit_ = le;
    }
  }
  void Dirty(std::string_view prop) override {
    if (prop == "Items") items_dirty_ = true;
    Binding::Dirty(prop);
  }
  void PushContent() override {
    // Push() blocks the signals of the combo box but not those of its line edit, which is an
    // object of its own; pushing_ covers that one.
    pushing_ = true;
    SetEditable();
    // Refilling resets the index and the edit text, so it is done when the items changed or the
    // counts differ, and not at each push.
    if (items_dirty_ || box_->count() != combo_.Items().Count()) {
      box_->clear();
      QStringList items;
      items.reserve(combo_.Items().Count());
      for (const std::string& s : combo_.Items()) items << Q(s);
      box_->addItems(items);
      items_dirty_ = false;
    }
    // Keep the user's cursor where it is when the text stays the same.
    QLineEdit* le = box_->isEditable() ? box_->lineEdit() : nullptr;
    const int cursor = le ? le->cursorPosition() : 0;
    const QString before = le ? le->text() : QString();
    // The index goes first because setting it overwrites the edit text. With ItemIndex -1 and Text
    // "abc", the index clears the line and the next step writes "abc"; in the reverse order the
    // typed text would be lost.
    if (box_->currentIndex() != combo_.ItemIndex()) box_->setCurrentIndex(combo_.ItemIndex());
    if (le && box_->currentText() != Q(combo_.Text())) box_->setEditText(Q(combo_.Text()));
    if (le && le->text() == before) le->setCursorPosition(cursor);
    pushing_ = false;
  }
  forms::ComboBox& combo_;
  QComboBox* box_;
  QLineEdit* connected_edit_ = nullptr;
  bool items_dirty_ = true;
};

class LookupBinding : public Binding {
 public:
  LookupBinding(FormWindow& w, forms::LookupComboBox& c, QWidget* parent)
      : Binding(w, c, new QComboBox(parent)), lookup_(c), box_(static_cast<QComboBox*>(widget_)) {
    QObject::connect(box_, &QComboBox::activated, this, [this](int i) {
      User([this, i] {
        // As with the plain combo box, the row is checked against the current model rows, which
        // may have changed since the box was filled.
        if (i >= 0 && i < static_cast<int>(lookup_.Rows().size())) lookup_.UserChoose(i);
      });
    });
  }
  void PushContent() override {
    pushing_ = true;
    // The rows are refilled at each push, with no flag to track changes; the index must come
    // after, since clear() resets it.
    box_->clear();
    for (const forms::LookupItem& r : lookup_.Rows()) box_->addItem(Q(r.text));
    box_->setCurrentIndex(lookup_.RowIndex());
    pushing_ = false;
  }
  forms::LookupComboBox& lookup_;
  QComboBox* box_;
};

class CheckBinding : public Binding {
 public:
  CheckBinding(FormWindow& w, forms::CheckBox& c, QWidget* parent)
      : Binding(w, c, new QCheckBox(parent)), check_(c), box_(static_cast<QCheckBox*>(widget_)) {
    // clicked comes from a person's click and not from setChecked(), so pushing the model's state
    // does not run UserClick() again.
    QObject::connect(box_, &QCheckBox::clicked, this, [this](bool) {
      User([this] { check_.UserClick(); });
      Push();  // the box shows the model's state, whatever the handler did
    });
  }
  void PushContent() override {
    box_->setText(Q(control_.Caption()));
    box_->setChecked(check_.Checked());
  }
  forms::CheckBox& check_;
  QCheckBox* box_;
};

class RadioBinding : public Binding {
 public:
  RadioBinding(FormWindow& w, forms::RadioButton& c, QWidget* parent)
      : Binding(w, c, new QRadioButton(parent)), radio_(c), button_(static_cast<QRadioButton*>(widget_)) {
    // The model keeps the buttons of one parent exclusive; the widgets only show it.
    button_->setAutoExclusive(false);
    QObject::connect(button_, &QRadioButton::clicked, this, [this](bool) {
      User([this] { radio_.UserClick(); });
      // Without auto-exclusion Qt unchecks a checked button that is clicked again; the push checks
      // it again if the model still has it chosen.
      Push();
    });
  }
  void PushContent() override {
    button_->setText(Q(control_.Caption()));
    button_->setChecked(radio_.Checked());
  }
  forms::RadioButton& radio_;
  QRadioButton* button_;
};

QDate ToQDate(const rt::DateTime& d) { return QDate(d.year, d.month, d.day); }

// A date field is one stop in the tab order: Tab leaves it from any part of the date
// (typing a whole date still moves from part to part). Its calendar speaks Chinese,
// whatever the machine's locale.
class DateField : public QDateEdit {
 public:
  explicit DateField(QWidget* parent) : QDateEdit(parent) {
    const QLocale zh(QLocale::Chinese, QLocale::China);
    setLocale(zh);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    QCalendarWidget* cal = calendarWidget();
    cal->setLocale(zh);
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  }

 protected:
  bool event(QEvent* e) override {
    const bool tab = e->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab ||
                                                       static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backtab);
    tab_ = tab;
    const bool r = QDateEdit::event(e);
    tab_ = false;
    return r;
  }
  // Tab goes to the next control; a typed separator still moves to the next part.
  bool focusNextPrevChild(bool next) override {
    return tab_ ? QWidget::focusNextPrevChild(next) : QDateEdit::focusNextPrevChild(next);
  }

 private:
  bool tab_ = false;
};

class DateBinding : public Binding {
 public:
  DateBinding(FormWindow& w, forms::DateTimePicker& c, QWidget* parent)
      : Binding(w, c, new DateField(parent)), picker_(c), edit_(static_cast<QDateEdit*>(widget_)) {
    // dateChanged is a user's change here: pushes from the model block the signal.
    QObject::connect(edit_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
      rt::DateTime v = picker_.Date();
      v.year = d.year();
      v.month = d.month();
      v.day = d.day();
      User([this, v] { picker_.UserSetDate(v); });
    });
  }
  void PushContent() override { edit_->setDate(ToQDate(picker_.Date())); }
  forms::DateTimePicker& picker_;
  QDateEdit* edit_;
};

// Rows of a fixed height (a list box's ItemHeight), whatever the font asks for.
class FixedRowDelegate : public QStyledItemDelegate {
 public:
  FixedRowDelegate(QObject* parent, const forms::ListBox& list) : QStyledItemDelegate(parent), list_(list) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The height is read from the model when the view asks for it, while the width stays as the
    // base class computes it.
    s.setHeight(list_.ItemHeight());
    return s;
  }

 private:
  const forms::ListBox& list_;
};

// An item view that knows when Qt is inside one of its handlers (an event, or a signal
// it emits from one), so the binding never changes its items under Qt's feet.
template <class View>
class GuardedView : public View {
 public:
  using View::View;
  bool Busy() const { return depth_ > 0; }
  // Runs `f` as part of the view's own handling; `on_idle` runs when the outermost
  // handling is over.
  template <class F>
  void Inside(F&& f) {
    ++depth_;
    struct Leave {
      GuardedView& w;
      ~Leave() {
        if (--w.depth_ == 0 && w.on_idle) w.on_idle();
      }
    } leave{*this};
    f();
  }
  std::function<void()> on_idle;

 protected:
  bool event(QEvent* e) override {
    bool r = false;
    Inside([&] { r = View::event(e); });
    return r;
  }
  bool viewportEvent(QEvent* e) override {
    bool r = false;
    Inside([&] { r = View::viewportEvent(e); });
    return r;
  }

 private:
  int depth_ = 0;
};

// The binding of an item view (list, tree): a model change made while Qt handles a key
// or mouse action on the view is pushed once that handling is over.
template <class View>
class ItemViewBinding : public Binding {
 public:
  ItemViewBinding(FormWindow& w, forms::Control& c, QWidget* parent)
      : Binding(w, c, new GuardedView<View>(parent)), view_(static_cast<GuardedView<View>*>(widget_)) {
    view_->on_idle = [this] {
      if (!push_waiting_) return;
      push_waiting_ = false;
      win_.MarkDirty(this);
    };
  }
  ~ItemViewBinding() override { view_->on_idle = nullptr; }  // the widget outlives the binding
  // A user action that comes from the view: the model's changes wait until Qt is done.
  template <class F>
  void FromView(F&& f) {
    view_->Inside([&] { User(std::forward<F>(f)); });
  }
  bool HoldPush() override {
    if (!view_->Busy()) return false;
    push_waiting_ = true;
    return true;
  }

 protected:
  GuardedView<View>* view_;
  bool push_waiting_ = false;
};

class ListBinding : public ItemViewBinding<QListWidget> {
 public:
  ListBinding(FormWindow& w, forms::ListBox& c, QWidget* parent) : ItemViewBinding(w, c, parent), list_(c) {
    view_->setUniformItemSizes(true);
    view_->setItemDelegate(new FixedRowDelegate(view_, c));
    view_->setFrameShape(QFrame::StyledPanel);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A press that changes the row reports it once through currentRowChanged; a click
    // on the row already chosen reports it through clicked.
    QObject::connect(view_, &QListWidget::currentRowChanged, this, [this](int row) {
      if (row < 0) return;
      if (in_press_) fired_in_press_ = true;
      FromView([this, row] { list_.UserChoose(row); });
    });
    QObject::connect(view_, &QListWidget::clicked, this, [this](const QModelIndex& idx) {
      const bool fired = fired_in_press_;
      in_press_ = fired_in_press_ = false;
      if (!fired && idx.isValid()) FromView([this, row = idx.row()] { list_.UserChoose(row); });
    });
    QObject::connect(view_, &QListWidget::doubleClicked, this, [this] { FromView([this] { list_.UserDblClick(); }); });
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(new KeyFilter(view_, [this](char32_t& key) {
      if (pushing_) return false;
      FromView([this, key] { list_.UserKeyPress(key); });
      return key == forms::kKeyEnter;
    }));
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      in_press_ = true;
      fired_in_press_ = false;
    }
    return Binding::eventFilter(o, e);
  }
  void Dirty(std::string_view prop) override {
    if (prop == "Items") items_dirty_ = true;
    Binding::Dirty(prop);
  }
  void PushContent() override {
    pushing_ = true;
    if (items_dirty_ || view_->count() != list_.Items().Count()) {
      view_->clear();
      for (const std::string& s : list_.Items()) {
        view_->addItem(Q(s));
      }
      items_dirty_ = false;
    }
    view_->setCurrentRow(list_.ItemIndex());
    if (list_.ItemIndex() < 0) view_->clearSelection();
    if (list_.ItemIndex() >= 0) view_->scrollToItem(view_->item(list_.ItemIndex()));
    pushing_ = false;
  }
  forms::ListBox& list_;
  bool items_dirty_ = true;
  bool in_press_ = false, fired_in_press_ = false;
};

// The view follows the model without rebuilding: a node's new text or pictures update
// its item; items are made again only when nodes were added or removed, and changes made
// while Qt handles the view (an expand from the Right key, the whole branch of "*") wait
// until it is done.
class TreeBinding : public ItemViewBinding<QTreeWidget> {
 public:
  TreeBinding(FormWindow& w, forms::TreeView& c, QWidget* parent) : ItemViewBinding(w, c, parent), tree_(c) {
    view_->setHeaderHidden(true);
    view_->setColumnCount(1);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(view_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* cur, QTreeWidgetItem*) {
      forms::TreeNode* n = NodeOf(cur);
      if (n && n != tree_.Selected()) FromView([this, n] { tree_.UserSelectNode(n); });
    });
    // A node the model keeps as it was (a leaf that Qt marked expanded on "+") is shown
    // as the model has it again.
    QObject::connect(view_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* it) {
      forms::TreeNode* n = NodeOf(it);
      if (!n) return;
      if (!n->Expanded()) FromView([this, n] { tree_.UserExpand(n); });
      if (!n->Expanded()) win_.MarkDirty(this);
    });
    QObject::connect(view_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* it) {
      forms::TreeNode* n = NodeOf(it);
      if (!n) return;
      if (n->Expanded()) FromView([this, n] { tree_.UserCollapse(n); });
      if (n->Expanded()) win_.MarkDirty(this);
    });
    QObject::connect(view_, &QTreeWidget::itemDoubleClicked, this,
                     [this] { if (!nodes_dirty_) FromView([this] { tree_.UserDblClick(); }); });
    view_->installEventFilter(new KeyFilter(view_, [this](char32_t& key) {
      if (pushing_ || nodes_dirty_) return false;
      FromView([this, key] { tree_.UserKeyPress(key); });
      return key == forms::kKeyEnter;
    }));
  }
  // The model node behind an item; none while the tree is being rebuilt, so a stale
  // item never reaches a node that is gone.
  forms::TreeNode* NodeOf(QTreeWidgetItem* it) const {
    if (pushing_ || nodes_dirty_ || !it) return nullptr;
    auto found = nodes_.find(it);
    return found == nodes_.end() ? nullptr : found->second;
  }
  void Dirty(std::string_view prop) override {
    if (prop == "Nodes") nodes_dirty_ = true;
    Binding::Dirty(prop);
  }
  static QIcon NodeIcon(const forms::TreeNode& n) {
    QIcon icon = TreeImage(n.ImageIndex());
    if (n.SelectedIndex() != n.ImageIndex()) {
      QIcon sel = TreeImage(n.SelectedIndex());
      if (!sel.isNull()) icon.addPixmap(sel.pixmap(16, 16), QIcon::Selected);
    }
    return icon;
  }
  void Rebuild() {
    view_->clear();
    nodes_.clear();
    items_.clear();
    std::function<void(forms::TreeNode&, QTreeWidgetItem*)> add = [&](forms::TreeNode& n, QTreeWidgetItem* parent) {
      auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
      nodes_[it] = &n;
      items_[&n] = it;
      for (int i = 0; i < n.Count(); ++i) add(*n.Item(i), it);
    };
    QList<QTreeWidgetItem*> roots;
    for (const auto& r : tree_.Items().Roots()) {
      add(*r, nullptr);
      roots << items_[r.get()];
    }
    view_->addTopLevelItems(roots);
    nodes_dirty_ = false;
  }
  void PushContent() override {
    pushing_ = true;
    view_->setIndentation(tree_.Indent());
    if (nodes_dirty_ || items_.empty() != (tree_.Items().Count() == 0)) Rebuild();
    constexpr int kImageRole = Qt::UserRole;
    for (auto& [node, item] : items_) {
      const QString text = Q(node->Text());
      if (item->text(0) != text) item->setText(0, text);
      const int images = node->ImageIndex() * 1000 + node->SelectedIndex();
      const QVariant shown = item->data(0, kImageRole);
      if (!shown.isValid() || shown.toInt() != images) {
        item->setIcon(0, NodeIcon(*node));
        item->setData(0, kImageRole, images);
      }
      if (item->isExpanded() != node->Expanded()) item->setExpanded(node->Expanded());
    }
    forms::TreeNode* sel = tree_.Selected();
    QTreeWidgetItem* sel_item = sel && items_.count(sel) ? items_[sel] : nullptr;
    view_->setCurrentItem(sel_item);
    if (!sel_item) view_->clearSelection();
    reveal_ = nullptr;
    if (sel_item) {
      bool hidden = false;
      for (forms::TreeNode* p = sel->Parent(); p; p = p->Parent()) hidden = hidden || !p->Expanded();
      if (hidden) reveal_ = sel;  // expanded through the model after the push
      else view_->scrollToItem(sel_item);
    }
    pushing_ = false;
  }
  void AfterPush() override {
    // A node selected by code is made visible as the old platform's tree did: its
    // collapsed parents are expanded, each with OnExpanded.
    forms::TreeNode* node = reveal_;
    reveal_ = nullptr;
    if (!node || node != tree_.Selected() || nodes_dirty_) return;
    std::vector<forms::TreeNode*> chain;
    for (forms::TreeNode* p = node->Parent(); p; p = p->Parent()) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (!(*it)->Expanded()) (*it)->Expand();
  }
  forms::TreeNode* reveal_ = nullptr;
  forms::TreeView& tree_;
  bool nodes_dirty_ = true;
  std::unordered_map<QTreeWidgetItem*, forms::TreeNode*> nodes_;
  std::unordered_map<forms::TreeNode*, QTreeWidgetItem*> items_;
};

class PagesBinding : public Binding {
 public:
  PagesBinding(FormWindow& w, forms::PageControl& c, QWidget* parent)
      : Binding(w, c, new QTabWidget(parent)), pages_(c), tabs_(static_cast<QTabWidget*>(widget_)) {
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
      // An index the model already has needs no action. The push after it puts the old tab back if
      // the model did not accept the change; it does not come back here, because Push() blocks the
      // signal.
      if (i >= 0 && i != pages_.ActivePageIndex()) User([this, i] { pages_.UserChoose(i); });
      Push();
    });
  }
  void AddPage(QWidget* page, const std::string& caption) { tabs_->addTab(page, Q(caption)); }
  void PushContent() override {
    // Stops at the shorter of the two counts, as model and widget may differ in their number of
    // pages.
    for (int i = 0; i < pages_.PageCount() && i < tabs_->count(); ++i)
      tabs_->setTabText(i, Q(pages_.Pages(i)->Caption()));
    if (pages_.ActivePageIndex() >= 0 && pages_.ActivePageIndex() < tabs_->count())
      tabs_->setCurrentIndex(pages_.ActivePageIndex());
  }
  // The area of a page inside the tab widget, in the page's own coordinates.
  QSize PageSize() const {
    // Takes the style's frame on both sides, two more pixels and the tab bar off the control's
    // size. With a frame width of 2 and a bar 30 high, a 300 x 200 control leaves 294 x 164.
    const int frame = tabs_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2;
    const int bar = tabs_->tabBar()->sizeHint().height();
    return QSize(std::max(0, pages_.Width() - frame - 2), std::max(0, pages_.Height() - bar - frame - 2));
  }
  forms::PageControl& pages_;
  QTabWidget* tabs_;
};

class SheetBinding : public Binding {
 public:
  // Takes a page made by Build() instead of creating a widget, because the tab widget places and
  // shows it.
  SheetBinding(FormWindow& w, forms::Control& c, QWidget* page) : Binding(w, c, page) {}
};

class GenericBinding : public Binding {
 public:
  GenericBinding(FormWindow& w, forms::Control& c, QWidget* parent) : Binding(w, c, new QWidget(parent)) {}
};

}  // namespace

// ---------------------------------------------------------------------------------------

FormWindow::FormWindow(forms::Form& form, QWidget* parent) : QDialog(parent), form_(form) {
  AllWindows().insert(this);
  setObjectName(Q(form.Name()));
  setAttribute(Qt::WA_DeleteOnClose, false);
  client_ = this;
  for (forms::Control* c : form.Controls()) Build(*c, client_);
  // The old platform draws graphic controls (labels, bevels) under the windowed ones.
  // Bevels go lowest, so a label drawn on a framed area stays visible.
  for (auto& b : bindings_)
    if (dynamic_cast<forms::Label*>(&b->Control())) b->Widget()->lower();
  for (auto& b : bindings_)
    if (dynamic_cast<forms::Bevel*>(&b->Control())) b->Widget()->lower();
  // The flag is captured by value, as in Binding, so a late call after DetachFromModel() ends at
  // the first line without using this window.
  form_observer_ = form.AddObserver([this, alive = form_alive_](forms::Control&, std::string_view prop) {
    if (!*alive) return;
    if (prop == "Caption" || prop == "Font" || prop == "Bounds" || prop == "ClientSize" || prop == "BorderStyle")
      SyncFormProperties();
    if (prop == "Bounds" || prop == "ClientSize") ScheduleLayout(&form_);
    // A change of the active control marks no binding; the flush is asked for because its last
    // step moves the keyboard focus.
    if (prop == "ActiveControl") ScheduleFlush();
  });
  // The order matters: this sets the applied client size that LayoutAll() reads, the anchors are
  // measured before the layout moves anything, and the pushes come last so that the widgets start
  // with their final bounds.
  SyncFormProperties();
  CaptureAnchors(form_);
  LayoutAll();
  for (auto& b : bindings_) b->Push();
  dirty_.clear();
  // Tab order as the model gives it.
  QWidget* prev = nullptr;
  // Qt takes the tab order as pairs, so each widget is linked to the one before it; controls
  // without a widget are passed over and do not break the chain.
  for (forms::Control* c : form.TabOrderList()) {
    QWidget* w = WidgetOf(*c);
    if (!w) continue;
    if (prev) QWidget::setTabOrder(prev, w);
    prev = w;
  }
  focus_connection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (detached_) return;
    // Focus may land on a child inside a bound widget, so the search climbs from there to the
    // first widget bound to a tab stop. It ends without effect at this window or, for focus
    // elsewhere, at the top.
    for (QWidget* w = now; w && w != this; w = w->parentWidget())
      for (auto& b : bindings_)
        if (b->Widget() == w && b->Control().TabStop()) {
          // When Flush() set the focus itself, the model already names this control and nothing is
          // reported.
          if (form_.ActiveControl() != &b->Control()) form_.SetActiveControl(&b->Control());
          return;
        }
  });
}

FormWindow::~FormWindow() {
  // The widgets below are deleted after this body, and losing their focus must not reach
  // a window that is half gone.
  disconnect(focus_connection_);
  DetachFromModel(true);
}

void FormWindow::DetachFromModel(bool model_alive) {
  // Runs once: a call made as the form dies is followed later by the destructor's own call, which
  // must not touch the form again.
  if (detached_) return;
  detached_ = true;
  *form_alive_ = false;
  AllWindows().erase(this);
  if (model_alive && form_observer_) form_.RemoveObserver(form_observer_);
  form_observer_ = 0;
  for (auto& b : bindings_) b->Detach(model_alive);
  dirty_.clear();
}

void FormWindow::Build(forms::Control& c, QWidget* parent_widget) {
  std::unique_ptr<Binding> b;
  QWidget* children_parent = nullptr;
  if (auto* x = dynamic_cast<forms::TabSheet*>(&c)) {
    auto* page = new QWidget();
    b = std::make_unique<SheetBinding>(*this, *x, page);
    b->geometry_managed_ = true;
    auto found = by_control_.find(x->Parent());
    if (auto* pc = found == by_control_.end() ? nullptr : dynamic_cast<PagesBinding*>(found->second))
      pc->AddPage(page, x->Caption());
    children_parent = page;
  } else if (auto* x = dynamic_cast<forms::PageControl*>(&c)) {
    b = std::make_unique<PagesBinding>(*this, *x, parent_widget);
    children_parent = b->Widget();  // the tab sheets add themselves as pages
  } else if (auto* x = dynamic_cast<forms::Panel*>(&c)) {
    b = std::make_unique<PanelBinding>(*this, *x, parent_widget);
    children_parent = b->Widget();
  } else if (auto* x = dynamic_cast<forms::Bevel*>(&c)) {
    b = std::make_unique<BevelBinding>(*this, *x, parent_widget);
  } else if (auto* x = dynamic_cast<forms::Label*>(&c)) {
    b = std::make_unique<LabelBinding>(*this, *x, parent_widget);
  } else if (auto* x = dynamic_cast<forms::SpeedButton*>(&c)) {
    b = std::make_unique<ButtonBinding>(*this, *x, parent_widget, true);
  } else if (auto* x = dynamic_cast<forms::Button*>(&c)) {
    b = std::make_unique<ButtonBinding>(*this, *x, parent_widget, false);
  } else if (auto* x = dynamic_cast<forms::Edit*>(&c)) {
    b = std::make_unique<EditBinding>(*this, *x, parent_widget);
  } else if (auto* x = dynamic_cast<forms::ComboBox*>(&c)) {
    b = std::make_unique<ComboBinding>(*this, *x, parent_widget);
  } else if (auto* x = dynamic_cast<forms::LookupComboBox*>(&c)) {
    b = std::make_unique<LookupBinding>(*this, *x, parent_widget);
  } else if (auto* x = dynamic_cast<forms::CheckBox*>(&c)) {
    b = std::make_unique<CheckBinding>(*this, *x, parent_widget);
  } else if (auto* x = dynamic_cast<forms::RadioButton*>(&c)) {
    b = std::make_unique<RadioBinding>(*this, *x, parent_widget);
  } else if (auto* x = dynamic_cast<forms::DateTimePicker*>(&c)) {
    b = std::make_unique<DateBinding>(*this, *x, parent_widget);
  } else if (auto* x = dynamic_cast<forms::ListBox*>(&c)) {
    b = std::make_unique<ListBinding>(*this, *x, parent_widget);
  } else if (auto* x = dynamic_cast<forms::TreeView*>(&c)) {
    b = std::make_unique<TreeBinding>(*this, *x, parent_widget);
  } else {
    // A container of a kind not known here: a plain widget that holds its children.
    b = std::make_unique<GenericBinding>(*this, c, parent_widget);
    children_parent = b->Widget();
  }
  b->Widget()->setObjectName(Q(c.Name()));
  // A control outside the tab order takes no focus at all (speed buttons).
  if (!c.TabStop()) b->Widget()->setFocusPolicy(Qt::NoFocus);
  by_control_[&c] = b.get();
  bindings_.push_back(std::move(b));
  if (children_parent)
    for (forms::Control* child : c.Controls()) Build(*child, children_parent);
}

QWidget* FormWindow::WidgetOf(const forms::Control& control) const {
  // The form has no binding of its own; its widget is the window.
  if (&control == &form_) return client_;
  auto it = by_control_.find(&control);
  return it == by_control_.end() ? nullptr : it->second->Widget();
}

QWidget* FormWindow::WidgetOf(std::string_view control_name) const {
  forms::Control* c = form_.FindControl(control_name);
  return c ? WidgetOf(*c) : nullptr;
}

void FormWindow::SyncFormProperties() {
  setWindowTitle(Q(form_.Caption()));
  setFont(QtFont(form_.Font()));
  int cw = form_.ClientWidth(), ch = form_.ClientHeight();
  if (cw <= 0 || ch <= 0) {
    // Only the outer size is known: take the frame of a sizeable window off it.
    cw = std::max(100, form_.Width() - forms::kSizeableFrameWidth);
    ch = std::max(60, form_.Height() - forms::kSizeableFrameHeight);
  }
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  const auto bs = form_.GetBorderStyle();
  const bool fixed = bs == forms::BorderStyle::Dialog || bs == forms::BorderStyle::Single ||
                     bs == forms::BorderStyle::None || bs == forms::BorderStyle::ToolWindow;
  if (fixed) flags |= Qt::MSWindowsFixedSizeDialogHint;
  else flags |= Qt::WindowMinMaxButtonsHint;
  if (bs == forms::BorderStyle::None) flags |= Qt::FramelessWindowHint;
  if (windowFlags() != flags) setWindowFlags(flags);
  if (cw != applied_client_w_ || ch != applied_client_h_) {
    applied_client_w_ = cw;
    applied_client_h_ = ch;
    if (fixed) {
      setFixedSize(cw, ch);
    } else {
      setMinimumSize(0, 0);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      resize(cw, ch);
    }
  }
  setSizeGripEnabled(false);
}

void FormWindow::PlaceOnScreen() {
  const auto pos = form_.GetPosition();
  QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!scr) return;
  const QRect avail = scr->availableGeometry();
  // Before the window has been shown its frame may be unknown, and then the frame geometry is no
  // wider than the window. The plain size is used in that case, and the frame is left out of the
  // centring.
  const QSize outer = frameGeometry().size().isValid() && frameGeometry().width() > width()
                          ? frameGeometry().size()
                          : size();
  QPoint topleft;
  switch (pos) {
    case forms::Position::ScreenCenter:
    case forms::Position::DesktopCenter:
    case forms::Position::Default:
      // On an available area of 1920 x 1040 at the origin the centre is (959, 519), so an 800 x
      // 600 window goes to (559, 219).
      topleft = avail.center() - QPoint(outer.width() / 2, outer.height() / 2);
      break;
    case forms::Position::MainFormCenter:
    case forms::Position::OwnerFormCenter:
      // Without a parent window there is nothing to centre over, and the form goes to the middle
      // of the screen.
      if (parentWidget()) {
        const QRect pr = parentWidget()->window()->frameGeometry();
        topleft = pr.center() - QPoint(outer.width() / 2, outer.height() / 2);
        break;
      }
      topleft = avail.center() - QPoint(outer.width() / 2, outer.height() / 2);
      break;
    case forms::Position::Designed:
      // A form with no designed place (0, 0) opens over the window it belongs to.
      if (form_.Left() == 0 && form_.Top() == 0 && parentWidget()) {
        const QRect pr = parentWidget()->window()->frameGeometry();
        topleft = pr.center() - QPoint(outer.width() / 2, outer.height() / 2);
      } else {
        topleft = QPoint(form_.Left(), form_.Top());
      }
      break;
  }
  move(topleft);
}

QRect FormWindow::ClientRectOf(forms::Control& parent) const {
  if (&parent == &form_) return QRect(0, 0, applied_client_w_, applied_client_h_);
  QRect r(0, 0, parent.Width(), parent.Height());
  if (auto* p = dynamic_cast<forms::Panel*>(&parent)) {
    // A border of 2 with a raised outer edge and no inner edge gives an inset of 3, so a 200 x 100
    // panel leaves 194 x 94 for its aligned children.
    int inset = p->BorderWidth();
    if (p->BevelOuter() == forms::BevelCut::Raised || p->BevelOuter() == forms::BevelCut::Lowered) ++inset;
    if (p->BevelInner() == forms::BevelCut::Raised || p->BevelInner() == forms::BevelCut::Lowered) ++inset;
    r.adjust(inset, inset, -inset, -inset);
  }
  return r;
}

void FormWindow::LayoutChildren(forms::Control& parent) {
  // Aligned children share this inner rectangle, while anchors measure from the full size in pw
  // and ph. CaptureAnchors() uses the full size too, so the distances agree.
  QRect rect = ClientRectOf(parent);
  const int pw = &parent == &form_ ? applied_client_w_ : parent.Width();
  const int ph = &parent == &form_ ? applied_client_h_ : parent.Height();
  std::vector<forms::Control*> top, bottom, left, right, client;
  for (forms::Control* c : parent.Controls()) {
    if (dynamic_cast<forms::TabSheet*>(c)) continue;
    // A hidden control takes no room, and its siblings close the gap.
    if (!c->Visible()) continue;
    switch (c->GetAlign()) {
      case forms::Align::Top: top.push_back(c); break;
      case forms::Align::Bottom: bottom.push_back(c); break;
      case forms::Align::Left: left.push_back(c); break;
      case forms::Align::Right: right.push_back(c); break;
      case forms::Align::Client: client.push_back(c); break;
      case forms::Align::None: {
        // Anchors: a control anchored to the right or bottom edge keeps its distance to
        // it when the parent's size changes; anchored to both edges, it stretches.
        AnchorInfo& a = anchors_[c];
        // The first pass after new design bounds just records the distances and leaves the control
        // where it is; later passes move it.
        if (!a.valid) {
          a.right = pw - (c->Left() + c->Width());
          a.bottom = ph - (c->Top() + c->Height());
          a.valid = true;
          break;
        }
        const forms::Anchors& an = c->GetAnchors();
        int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        // A control at left 10, 380 wide in a parent of 400 has a right distance of 10. When the
        // parent grows to 500, both anchors give a width of 500 - 10 - 10 = 480; the right anchor
        // alone gives a left of 500 - 10 - 380 = 110.
        if (an.right) {
          if (an.left) w = std::max(0, pw - l - a.right);
          else l = pw - a.right - w;
        }
        if (an.bottom) {
          if (an.top) h = std::max(0, ph - t - a.bottom);
          else t = ph - a.bottom - h;
        }
        if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height()) c->SetBounds(l, t, w, h);
        break;
      }
    }
  }
  auto by = [](auto key) { return [key](forms::Control* a, forms::Control* b) { return key(a) < key(b); }; };
  // The control nearest its edge is placed first, so the present positions decide who stays
  // outermost. Equal positions keep the order in which the parent lists them.
  std::stable_sort(top.begin(), top.end(), by([](forms::Control* c) { return c->Top(); }));
  std::stable_sort(bottom.begin(), bottom.end(), by([](forms::Control* c) { return -(c->Top() + c->Height()); }));
  std::stable_sort(left.begin(), left.end(), by([](forms::Control* c) { return c->Left(); }));
  std::stable_sort(right.begin(), right.end(), by([](forms::Control* c) { return -(c->Left() + c->Width()); }));
  // Negative sizes, which come up when the parent is too small, become 0. Bounds that are already
  // right are not set again, which spares a needless change notice.
  auto place = [](forms::Control* c, int l, int t, int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height()) c->SetBounds(l, t, w, h);
  };
  // Top and bottom controls come first and get the full width; left and right ones share the
  // height that remains. Changing the order of these loops would change who owns the corners.
  for (forms::Control* c : top) {
    place(c, rect.left(), rect.top(), rect.width(), c->Height());
    rect.setTop(rect.top() + c->Height());
  }
  for (forms::Control* c : bottom) {
    // QRect::bottom() is the last row inside, hence the + 1. In a rectangle 600 high it is 599, so
    // a control 25 high goes to 575, and the free area then ends at row 574.
    place(c, rect.left(), rect.bottom() + 1 - c->Height(), rect.width(), c->Height());
    rect.setBottom(rect.bottom() - c->Height());
  }
  for (forms::Control* c : left) {
    place(c, rect.left(), rect.top(), c->Width(), rect.height());
    rect.setLeft(rect.left() + c->Width());
  }
  for (forms::Control* c : right) {
    place(c, rect.right() + 1 - c->Width(), rect.top(), c->Width(), rect.height());
    rect.setRight(rect.right() - c->Width());
  }
  // Several client-aligned controls all get the same remaining rectangle and so lie on top of each
  // other.
  for (forms::Control* c : client) place(c, rect.left(), rect.top(), rect.width(), rect.height());

  // Tab sheets fill their page control's page area.
  if (auto* pc = dynamic_cast<forms::PageControl*>(&parent)) {
    if (auto* pb = dynamic_cast<PagesBinding*>(by_control_[pc])) {
      const QSize s = pb->PageSize();
      const int bar = pb->tabs_->tabBar()->sizeHint().height();
      // Gives the sheets bounds in the model, which the layout of their children needs. The page
      // widgets do not follow them, since their geometry is managed by the tab widget.
      for (int i = 0; i < pc->PageCount(); ++i) place(pc->Pages(i), 2, bar + 2, s.width(), s.height());
    }
  }
  // Goes down after this level is placed, because the children are laid out against their parent's
  // final size.
  for (forms::Control* c : parent.Controls())
    if (!c->Controls().empty()) LayoutChildren(*c);
}

void FormWindow::CaptureAnchors(forms::Control& parent) {
  // Distances to the right and bottom edges as designed, before alignment changes any
  // parent's size.
  const int pw = &parent == &form_ ? form_.ClientWidth() : parent.Width();
  const int ph = &parent == &form_ ? form_.ClientHeight() : parent.Height();
  // A parent without a designed size (an aligned panel whose size was never set) gets
  // its children's distances at the first layout, once alignment has sized it.
  const bool sized = pw > 0 && ph > 0;
  for (forms::Control* c : parent.Controls()) {
    if (c->GetAlign() == forms::Align::None) {
      AnchorInfo& a = anchors_[c];
      a.right = pw - (c->Left() + c->Width());
      a.bottom = ph - (c->Top() + c->Height());
      a.valid = sized;
    }
    CaptureAnchors(*c);
  }
}

void FormWindow::LayoutAll() {
  // While this is set, the change notices from SetBounds() cannot start another layout inside this
  // one or drop the anchor distances.
  laying_out_ = true;
  try {
    LayoutChildren(form_);
  } catch (...) {
    // A flag left set after a failure would make ScheduleLayout() ignore later requests.
    laying_out_ = false;
    throw;
  }
  laying_out_ = false;
}

void FormWindow::ScheduleLayout(forms::Control*) {
  if (laying_out_ || detached_) return;
  // One layout pass of the whole form is cheap (a dialog has a few dozen controls).
  LayoutAll();
}

void FormWindow::MarkDirty(Binding* b) {
  // The set holds a binding once, however many of its properties change before the flush.
  dirty_.insert(b);
  ScheduleFlush();
}

void FormWindow::ScheduleFlush() {
  // Many changes in one handler lead to a single queued flush, which runs when control is back in
  // the event loop.
  if (flush_scheduled_) return;
  flush_scheduled_ = true;
  // The window may be deleted before the queued call runs; the guarded pointer is null then.
  QPointer<FormWindow> self(this);
  QMetaObject::invokeMethod(
      this, [self] { if (self) self->Flush(); }, Qt::QueuedConnection);
}

void FormWindow::Flush() {
  flush_scheduled_ = false;
  if (detached_) return;
  // Pushing may not fire handlers, but a binding may mark others; loop until calm.
  for (int round = 0; round < 4 && !dirty_.empty(); ++round) {
    std::set<Binding*> now;
    now.swap(dirty_);
    for (Binding* b : now)
      if (!b->HoldPush()) b->Push();
  }
  if (forms::Control* active = form_.ActiveControl()) {
    QWidget* w = WidgetOf(*active);
    if (w && isVisible() && !w->hasFocus() && w->isEnabled() && w->isVisibleTo(this)) w->setFocus();
  }
}

void FormWindow::ShowError(const std::exception& e) { rt::App().ShowException(e); }

void FormWindow::RunGuarded(const std::function<void()>& f) {
  if (detached_) return;
  // Exceptions end here and are shown to the user, because Qt does not support them passing
  // through its event loop.
  try {
    f();
  } catch (const std::exception& e) {
    ShowError(e);
  } catch (...) {
    ShowError(rt::Exception("未知错误"));
  }
  // Every window shows the model's state after the action (a handler may have changed
  // controls on another form).
  FlushAll();
}

void FormWindow::FlushAll() {
  // Works on a copy, since a flush can run handlers that open or close windows. Each pointer is
  // looked up in the live set again before it is used, so a window that has gone is left out.
  std::vector<FormWindow*> all(AllWindows().begin(), AllWindows().end());
  for (FormWindow* w : all)
    if (AllWindows().count(w)) w->Flush();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The model decides: its OnClose may keep the form open.
  event->ignore();
  if (detached_) return;
  // An error thrown by UserClose(), for example because another dialog is open above this one, is
  // shown as a message and the window stays.
  RunGuarded([this] { form_.UserClose(); });
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool escape = event->key() == Qt::Key_Escape;
  if (enter || escape) {
    // The form's default (Enter) or cancel (Escape) button, as the old platform did.
    for (auto& b : bindings_) {
      auto* btn = dynamic_cast<forms::Button*>(&b->Control());
      // The first matching button in building order that a user can act on is clicked; a disabled
      // one is passed over in favour of the next.
      if (!btn || !(enter ? btn->Default() : btn->Cancel()) || !btn->CanUserAct()) continue;
      RunGuarded([btn] { btn->UserClick(); });
      return;
    }
    // With no such button the key ends here. Passed on, QDialog would treat Escape as a reject and
    // Enter as a click on its own default button.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (detached_) return;
  const int w = width(), h = height();
  // An equal size means that SyncFormProperties() made this change, and the model knows it
  // already.
  if (w == applied_client_w_ && h == applied_client_h_) return;
  // Stored before the model hears of it: UserResize() reports ClientSize, SyncFormProperties()
  // then finds the size already applied and does not resize the window again.
  applied_client_w_ = w;
  applied_client_h_ = h;
  // The user resized a sizeable window: lay out first, so OnResize sees the new sizes.
  LayoutAll();
  RunGuarded([this, w, h] { form_.UserResize(w, h); });
}

void FormWindow::reject() {
  // Escape and the window manager's close go through the model (keyPressEvent,
  // closeEvent); nothing hides the window behind the model's back.
}

}  // namespace qtui
