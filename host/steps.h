#pragma once
// Steps of the batch host: what a user would do, one action a step, on the top-most
// open form by control name.
//
//   set:NAME=TEXT        type TEXT into an edit or combo box (replacing its text), or
//                        pick the day TEXT (YYYY-MM-DD) in a date picker
//   choose:NAME=ITEM     choose an item of a combo box, list box, lookup combo, page
//                        control (by caption) or tree view; ITEM is the item's text or
//                        #N for the item at 0-based position N
//   select:NAME=ITEM     the same (for tree nodes and list items)
//   check:NAME           check a check box or radio button;  uncheck:NAME  uncheck it
//   click:NAME           click a button, check box or radio button
//   dblclick:NAME        double-click a list box or tree view
//   key:NAME=KEY         press a key: one character, or Enter, Escape, Tab, Backspace,
//                        or #<code>
//   expand:NAME=ITEM     expand a tree node;  collapse:NAME=ITEM  collapse it
//   close                close the top-most form as with its title-bar button
//   answer:yes|no|ok|cancel   answer the next message box
//
// NAME is a control of the top-most form; FORM.NAME names a control of the open form
// whose name is FORM (e.g. CodeDictForm.EditCode1). Lines of a step file that are
// empty or start with "//" are skipped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/application.h"

namespace forms { class Form; class Control; }

namespace host {

struct Step {
  enum class Verb { Set, Choose, Check, Uncheck, Click, DblClick, Key, Expand, Collapse, Close, Answer };
  Verb verb = Verb::Click;
  std::string form;    // "" for the top-most form
  std::string target;  // control name
  std::string value;
  std::string text;    // the step as written
};

// Parses one step; throws rt::Exception with a message on a malformed one.
Step ParseStep(std::string_view text);

// A step file larger than this is refused unread.
inline constexpr std::size_t kStepFileLimit = 1024 * 1024;

// Reads a UTF-8 step file; throws rt::Exception when it cannot be read, is larger than
// kStepFileLimit or holds a malformed step (naming the line).
std::vector<Step> ReadStepFile(const std::string& path);

// An answer step's value as a message-box result (throws on anything else).
rt::MsgResult ParseAnswer(const Step& step);

// Applies a step (not Answer) to the open forms: the named form, or the top-most.
// Throws rt::Exception naming the step's problem: no open form, unknown control, a verb
// that does not apply to the control, an unknown item, a refused user action.
void ApplyStep(const Step& step);

}  // namespace host
