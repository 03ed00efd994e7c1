/*
 * Turns text steps into actions on the open forms, in two stages. ParseStep checks a step's shape
 * against the verb table and splits it into form, control and value without looking at a form, so
 * ReadStepFile rejects a bad file before it returns a single step. ApplyStep later takes the
 * top-most form, finds the control on it and calls the User method that fits the control's class.
 * Problems found at either stage leave through Fail as rt::Exception.
 */
#include "host/steps.h"

#include <sstream>

#include "host/textfile.h"
#include "platform/forms/forms.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/sysutils.h"

namespace host {
namespace {

// One row of the verb table. The two needs_ flags drive the shape checks in ParseStep; an answer
// step returns before they are tested.
struct VerbName {
  const char* name;
  Step::Verb verb;
  bool needs_target;
  bool needs_value;
};

const VerbName kVerbs[] = {
    {"set", Step::Verb::Set, true, true},          {"choose", Step::Verb::Choose, true, true},
    {"select", Step::Verb::Choose, true, true},    {"check", Step::Verb::Check, true, false},
    {"uncheck", Step::Verb::Uncheck, true, false}, {"click", Step::Verb::Click, true, false},
    {"dblclick", Step::Verb::DblClick, true, false}, {"key", Step::Verb::Key, true, true},
    {"expand", Step::Verb::Expand, true, true},    {"collapse", Step::Verb::Collapse, true, true},
    {"close", Step::Verb::Close, false, false},    {"answer", Step::Verb::Answer, false, true},
};

// The noreturn mark lets functions such as ParseKey and TargetForm end on a Fail call without
// returning a value.
[[noreturn]] void Fail(const std::string& message) { throw rt::Exception(message); }

// "#N" with N decimal: an index.
bool IndexValue(const std::string& v, int& index) {
  // "#12" gives 12, while "12" is plain text. A lone "#" is no index, so ParseKey can still take
  // it as a character.
  if (v.size() < 2 || v[0] != '#') return false;
  for (size_t i = 1; i < v.size(); ++i)
    if (v[i] < '0' || v[i] > '9') return false;
  try {
    index = rt::StrToInt(v.substr(1));
  } catch (const rt::EConvertError&) {
    // Digits that StrToInt refuses, such as a number too large, leave index unchanged; the callers
    // then treat the value as ordinary text.
    return false;
  }
  return true;
}

char32_t ParseKey(const std::string& v) {
  std::string l = rt::LowerCase(v);
  if (l == "enter" || l == "return") return forms::kKeyEnter;
  if (l == "escape" || l == "esc") return forms::kKeyEscape;
  if (l == "tab") return forms::kKeyTab;
  if (l == "backspace") return forms::kKeyBack;
  int code;
  // "#13" is code 13, but a bare "5" is the character 5. "#0" passes IndexValue, fails the test
  // for a positive code and ends in the error below.
  if (IndexValue(v, code) && code > 0) return static_cast<char32_t>(code);
  // Reads v, not the lowered copy, so "A" and "a" stay different keys.
  if (rt::Length(v) == 1) {
    // Decode the one UTF-8 character.
    unsigned char c0 = static_cast<unsigned char>(v[0]);
    if (c0 < 0x80) return c0;
    // The lead byte keeps 5, 4 or 3 payload bits for a sequence of 2, 3 or 4 bytes, and each
    // further byte adds 6. The bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = v.size() == 2 ? (c0 & 0x1F) : v.size() == 3 ? (c0 & 0x0F) : (c0 & 0x07);
    for (size_t i = 1; i < v.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(v[i]) & 0x3F);
    return cp;
  }
  Fail("unknown key \"" + v + "\" (one character, Enter, Escape, Tab, Backspace or #code)");
}

forms::Form* TargetForm(const Step& step) {
  const auto& open = rt::App().OpenForms();
  if (open.empty()) Fail("no dialog is open");
  forms::Form* top = open.back();
  if (step.form.empty()) return top;
  // Searches from the top down, so the top form wins when two open forms share a name. Only the
  // top form is ever returned: a name found further down gets its own message, to tell a covered
  // dialog from one that is not open.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if ((*it)->Name() != step.form) continue;
    if (*it != top) Fail("the dialog " + step.form + " is behind the dialog " + top->Name());
    return *it;
  }
  Fail("no open dialog is named " + step.form);
}

// Never returns, which also keeps the cases of ApplyStep that end with it from running into the
// next case. The message quotes the verb as the user wrote it.
[[noreturn]] void DoesNotApply(const Step& step, const forms::Control& c) {
  Fail("\"" + std::string(step.text.substr(0, step.text.find(':'))) + "\" does not apply to " +
       c.Name() + " (a " + c.ClassName() + ")");
}

forms::TreeNode* FindTreeNode(forms::TreeView& tree, const std::string& v) {
  int index;
  if (IndexValue(v, index)) {
    // IndexValue accepts digits only, so the index cannot be negative and the upper bound is the
    // one check needed.
    if (index >= tree.Items().Count()) Fail(tree.Name() + " has no node " + v);
    return tree.Items()[index];
  }
  forms::TreeNode* n = tree.FindNode(v);
  if (!n) Fail(tree.Name() + " has no node \"" + v + "\"");
  return n;
}

}  // namespace

Step ParseStep(std::string_view text) {
  Step s;
  s.text = std::string(text);
  std::string t(text);
  size_t colon = t.find(':');
  std::string verb = rt::LowerCase(rt::Trim(t.substr(0, colon)));
  std::string rest = colon == std::string::npos ? "" : t.substr(colon + 1);
  const VerbName* vn = nullptr;
  for (const auto& v : kVerbs)
    if (verb == v.name) vn = &v;
  if (!vn) Fail("unknown step \"" + s.text + "\"");
  s.verb = vn->verb;
  if (s.verb == Step::Verb::Answer) {
    s.value = rt::LowerCase(rt::Trim(rest));
    // Called only for its exception: a bad answer is reported while parsing, not when the message
    // box appears.
    ParseAnswer(s);
    return s;
  }
  // The first '=' splits, so a value may contain more of them: "set:E=a=b" gives the value "a=b".
  // The name is trimmed but the value is not, as spaces may be part of the text to type.
  size_t eq = rest.find('=');
  std::string name = rt::Trim(rest.substr(0, eq));
  if (eq != std::string::npos) s.value = rest.substr(eq + 1);
  if (vn->needs_value && eq == std::string::npos) Fail("step \"" + s.text + "\" needs a value: " + verb + ":NAME=VALUE");
  if (!vn->needs_value && eq != std::string::npos) Fail("step \"" + s.text + "\" takes no value");
  if (vn->needs_target && name.empty()) Fail("step \"" + s.text + "\" names no control");
  // The last dot splits, so "A.B.C" means control C on form A.B.
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    s.form = name.substr(0, dot);
    name = name.substr(dot + 1);
    if (s.form.empty() || name.empty()) Fail("step \"" + s.text + "\": bad control name");
  }
  if (s.verb == Step::Verb::Close) {
    s.form = name;  // close or close:FORM
    name.clear();
  }
  s.target = name;
  // The key code is dropped here and worked out again in ApplyStep; this call only makes a bad key
  // fail early.
  if (s.verb == Step::Verb::Key) ParseKey(s.value);
  return s;
}

std::vector<Step> ReadStepFile(const std::string& path) {
  const TextFile file = ReadTextFile(path, kStepFileLimit, "step file");
  if (!file.error.empty()) Fail(file.error);
  std::istringstream in(file.text);
  std::vector<Step> steps;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counts skipped lines too, so the number in a message matches the line in the file.
    ++n;
    // A byte order mark would otherwise become part of the first verb and make it unknown.
    if (n == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = rt::Trim(line);
    if (t.empty() || t.rfind("//", 0) == 0) continue;
    try {
      // Parses the line, not the trimmed copy, so that spaces at the end of a value survive.
      steps.push_back(ParseStep(line));
    } catch (const rt::Exception& e) {
      Fail(path + ", line " + std::to_string(n) + ": " + e.what());
    }
  }
  return steps;
}

// Compares with lower-case words. ParseStep has already lowered and trimmed the value; a Step
// filled in by other code must do the same.
rt::MsgResult ParseAnswer(const Step& step) {
  const std::string& v = step.value;
  if (v == "yes") return rt::MsgResult::Yes;
  if (v == "no") return rt::MsgResult::No;
  if (v == "ok") return rt::MsgResult::OK;
  if (v == "cancel") return rt::MsgResult::Cancel;
  Fail("step \"" + step.text + "\": the answer must be yes, no, ok or cancel");
}

void ApplyStep(const Step& step) {
  if (step.verb == Step::Verb::Answer) Fail("there is no message box to answer");
  forms::Form* form = TargetForm(step);
  // Handled before the control lookup, because a close step has no target.
  if (step.verb == Step::Verb::Close) {
    form->UserClose();
    return;
  }
  forms::Control* c = form->FindControl(step.target);
  // FindControl may give back the form itself, which is no valid target for a step.
  if (!c || c == form) Fail(form->Name() + " has no control named " + step.target);
  const std::string& v = step.value;
  int index = -1;
  // Worked out once for the list-like controls. "#2" there means position 2, never an item with
  // that text, while Set types "#2" as it stands.
  const bool by_index = IndexValue(v, index);
  switch (step.verb) {
    case Step::Verb::Set:
      if (auto e = dynamic_cast<forms::Edit*>(c)) return e->UserSetText(v);
      if (auto cb = dynamic_cast<forms::ComboBox*>(c)) return cb->UserSetText(v);
      if (auto p = dynamic_cast<forms::DateTimePicker*>(c)) {
        rt::DateTime d;
        if (!rt::TryParseDateTime(v, d)) Fail("\"" + v + "\" is not a date (YYYY-MM-DD)");
        return p->UserSetDate(d);
      }
      DoesNotApply(step, *c);
    case Step::Verb::Choose:
      if (auto cb = dynamic_cast<forms::ComboBox*>(c)) return by_index ? cb->UserChoose(index) : cb->UserChoose(v);
      if (auto lb = dynamic_cast<forms::ListBox*>(c)) return by_index ? lb->UserChoose(index) : lb->UserChoose(v);
      if (auto lk = dynamic_cast<forms::LookupComboBox*>(c)) return by_index ? lk->UserChoose(index) : lk->UserChoose(v);
      if (auto pc = dynamic_cast<forms::PageControl*>(c)) return by_index ? pc->UserChoose(index) : pc->UserChoose(v);
      if (auto tv = dynamic_cast<forms::TreeView*>(c)) return tv->UserSelectNode(FindTreeNode(*tv, v));
      DoesNotApply(step, *c);
    case Step::Verb::Check:
    case Step::Verb::Uncheck: {
      bool on = step.verb == Step::Verb::Check;
      if (auto cb = dynamic_cast<forms::CheckBox*>(c)) return cb->UserCheck(on);
      if (auto rb = dynamic_cast<forms::RadioButton*>(c)) return rb->UserCheck(on);
      DoesNotApply(step, *c);
    }
    case Step::Verb::Click:
      if (auto b = dynamic_cast<forms::Button*>(c)) return b->UserClick();
      if (auto cb = dynamic_cast<forms::CheckBox*>(c)) return cb->UserClick();
      if (auto rb = dynamic_cast<forms::RadioButton*>(c)) return rb->UserClick();
      DoesNotApply(step, *c);
    case Step::Verb::DblClick:
      if (auto lb = dynamic_cast<forms::ListBox*>(c)) return lb->UserDblClick();
      if (auto tv = dynamic_cast<forms::TreeView*>(c)) return tv->UserDblClick();
      DoesNotApply(step, *c);
    case Step::Verb::Key: {
      char32_t key = ParseKey(v);
      if (auto e = dynamic_cast<forms::Edit*>(c)) return e->UserKeyPress(key);
      if (auto cb = dynamic_cast<forms::ComboBox*>(c)) return cb->UserKeyPress(key);
      if (auto lb = dynamic_cast<forms::ListBox*>(c)) return lb->UserKeyPress(key);
      if (auto tv = dynamic_cast<forms::TreeView*>(c)) return tv->UserKeyPress(key);
      DoesNotApply(step, *c);
    }
    case Step::Verb::Expand:
    case Step::Verb::Collapse:
      if (auto tv = dynamic_cast<forms::TreeView*>(c)) {
        forms::TreeNode* n = FindTreeNode(*tv, v);
        return step.verb == Step::Verb::Expand ? tv->UserExpand(n) : tv->UserCollapse(n);
      }
      DoesNotApply(step, *c);
    // Both verbs were dealt with before the switch; they are listed so that it covers the whole
    // enum.
    case Step::Verb::Close:
    case Step::Verb::Answer:
      break;
  }
  Fail("step \"" + step.text + "\" cannot be applied");
}

}  // namespace host
