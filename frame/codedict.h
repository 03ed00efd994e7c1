#pragma once
// The code dictionary dialog TCodeDictForm ("会计科目字典"): picks one account of the
// chart from a tree grouped by account type and level, or from a flat list, with a
// text search on either page. The parameter dialog creates it (FormCreate) and shows
// it modally; afterwards a non-empty SeleCode means an account was chosen.
#include <memory>
#include <string>
#include <vector>

#include "frame/family.h"
#include "frame/sql_blocks.h"
#include "platform/data/query.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace frame {

class TCodeDictForm;

// Unit globals of the code dictionary.
extern TCodeDictForm* CodeDictForm;  // the dialog instance (owned by the parameter dialog)
extern std::string SeleCode;         // code of the chosen account (cleared at each showing)
extern std::string SeleName;         // its name
extern bool NeedLoadCode;            // rebuild tree and list at the next showing/page change

// Per-package settings: the cut length of codes (and width of the list's code column),
// the parity filter, and the form's outer size.
struct CodeDictSettings {
  int code_length = 13;
  Parity parity = Parity::None;
  int width = 385;
  int height = 593;
};

// The settings of a package of the given family and edition (Trialbal, Acctthreecol,
// Acctmulticol, Projthreecol, Projmulticol; others get the defaults).
CodeDictSettings CodeDictSettingsFor(std::string_view family, Edition edition);

// The final text of the dictionary query AcctCode for these settings.
QueryText CodeDictQuery(const CodeDictSettings& settings);

// Resets the unit globals to their load-time values (for tests running several
// dialogs in one process).
void ResetCodeDictGlobals();

class TCodeDictForm : public forms::Form {
 public:
  // `session` is the data module's session the query runs on.
  TCodeDictForm(data::Session* session, const CodeDictSettings& settings);
  ~TCodeDictForm() override;

  const CodeDictSettings& Settings() const { return settings_; }

  forms::Panel Panel3;
  forms::Panel Panel1;
  forms::PageControl PageControl1;
  forms::TabSheet TabSheet1;
  forms::Panel Panel4;
  forms::Edit EditCode1;
  forms::Button FindCodeBtn1;
  forms::Button FindCodeBtn2;
  forms::TreeView CodeTree;
  forms::TabSheet TabSheet2;
  forms::Panel Panel5;
  forms::Edit EditCode2;
  forms::Button FindCodeBtnL1;
  forms::Button FindCodeBtnL2;
  forms::ListBox CodeList;
  forms::Panel Panel2;
  forms::Button Button1;  // "确定"
  forms::Button Button2;  // "取消"
  data::Query AcctCode;

  // Handlers.
  void FormShow(forms::Control& sender);
  void FormResize(forms::Control& sender);
  void PageControl1Change(forms::Control& sender);
  void EditCode1KeyPress(forms::Control& sender, char32_t& key);
  void EditCode2KeyPress(forms::Control& sender, char32_t& key);
  void CodeTreeKeyPress(forms::Control& sender, char32_t& key);
  void CodeListKeyPress(forms::Control& sender, char32_t& key);
  void FindCodeBtn1Click(forms::Control& sender);
  void FindCodeBtn2Click(forms::Control& sender);
  void FindCodeBtnL1Click(forms::Control& sender);
  void FindCodeBtnL2Click(forms::Control& sender);
  void CodeTreeExpanded(forms::Control& sender, forms::TreeNode& node);
  void CodeTreeCollapsed(forms::Control& sender, forms::TreeNode& node);
  void Button1Click(forms::Control& sender);
  void Button2Click(forms::Control& sender);

  // Operations.
  void OpenAcctCode();
  void ViewCode();
  void ViewTreeCode();
  void ViewListCode();
  bool FindTreeCode(int start, const std::string& text);
  bool FindListCode(int start, const std::string& text);
  bool GetTreeCode();
  bool GetListCode();

 private:
  void Pick();

  CodeDictSettings settings_;
};

}  // namespace frame
