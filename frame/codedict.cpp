#include "frame/codedict.h"

#include <initializer_list>

#include "frame/datamodule.h"

#include "frame_sql.h"
#include "platform/data/sqlfile.h"
#include "platform/runtime/sysutils.h"

namespace frame {

TCodeDictForm* CodeDictForm = nullptr;
std::string SeleCode;
std::string SeleName;
// ViewCode drops this flag after emptying both pages. Code that changes COA_ID or YEAR must set
// it, or the next showing runs the new query but keeps the old rows.
bool NeedLoadCode = true;

void ResetCodeDictGlobals() {
  CodeDictForm = nullptr;
  SeleCode.clear();
  SeleName.clear();
  NeedLoadCode = true;
}

// The form size depends on the family alone, the rest on the edition too: Projmulticol in edition
// N gets 14, EvenOr9 and 363 by 547; in edition J it gets 13, Odd and the same size.
CodeDictSettings CodeDictSettingsFor(std::string_view family, Edition edition) {
  CodeDictSettings s;
  const bool n = edition == Edition::N, j = edition == Edition::J;
  const bool ledger = family == "Acctthreecol" || family == "Acctmulticol" ||
                      family == "Projthreecol" || family == "Projmulticol";
  if (ledger && n) {
    s.code_length = 14;
    s.parity = Parity::EvenOr9;
  } else if (ledger && j) {
    s.parity = family == "Acctthreecol" ? Parity::OddOr9 : Parity::Odd;
  }
  if (family == "Projmulticol") {
    s.width = 363;
    s.height = 547;
  }
  return s;
}

// The cut is the same code_length that pads and splits the list rows, so query and list change
// together.
QueryText CodeDictQuery(const CodeDictSettings& settings) {
  SqlConstants c;
  c.cut = settings.code_length;
  c.parity = settings.parity;
  return {"AcctCode", data::ExpandSql(frame_sql("AcctCode.sql"), SqlBlocks(c))};
}

namespace {

// The roots of the five account types, in the order of "ALORE".
const char* const kTypeRoots[] = {"（A）资产类", "（L）负债类", "（O）权益类", "（R）收入类",
                                  "（E）损益类"};
// The order must match kTypeRoots: a letter's 1-based position, less one, is the index of its
// root. R is at position 4, so it uses roots[3].
const char kTypeLetters[] = "ALORE";

std::string PadRight(const std::string& s, int width) {
  const int n = rt::Length(s);
  return n >= width ? s : s + std::string(width - n, ' ');
}

}  // namespace

TCodeDictForm::TCodeDictForm(data::Session* session, const CodeDictSettings& settings)
    : forms::Form("CodeDictForm"),
      Panel3(this, "Panel3"),
      Panel1(this, "Panel1"),
      PageControl1(&Panel1, "PageControl1"),
      TabSheet1(&PageControl1, "TabSheet1"),
      Panel4(&TabSheet1, "Panel4"),
      EditCode1(&Panel4, "EditCode1"),
      FindCodeBtn1(&Panel4, "FindCodeBtn1"),
      FindCodeBtn2(&Panel4, "FindCodeBtn2"),
      CodeTree(&TabSheet1, "CodeTree"),
      TabSheet2(&PageControl1, "TabSheet2"),
      Panel5(&TabSheet2, "Panel5"),
      EditCode2(&Panel5, "EditCode2"),
      FindCodeBtnL1(&Panel5, "FindCodeBtnL1"),
      FindCodeBtnL2(&Panel5, "FindCodeBtnL2"),
      CodeList(&TabSheet2, "CodeList"),
      Panel2(this, "Panel2"),
      Button1(&Panel2, "Button1"),
      Button2(&Panel2, "Button2"),
      AcctCode(session, "AcctCode"),
      settings_(settings) {
  SetCaption("会计科目字典");
  // The settings give the window's outer size; the controls fill its client area.
  SetBounds(0, 0, settings.width, settings.height);
  const int w = settings.width - forms::kSizeableFrameWidth, h = settings.height - forms::kSizeableFrameHeight;
  SetClientSize(w, h);
  Panel3.SetAlign(forms::Align::Top);
  Panel3.SetBounds(0, 0, w, 8);
  Panel2.SetAlign(forms::Align::Bottom);
  Panel2.SetBounds(0, h - 33, w, 33);
  Panel1.SetAlign(forms::Align::Client);
  Panel1.SetBounds(0, 8, w, h - 8 - 33);
  PageControl1.SetAlign(forms::Align::Client);
  PageControl1.SetBounds(0, 0, w, h - 8 - 33);
  TabSheet1.SetCaption(" 分层方式 ");
  TabSheet2.SetCaption(" 列表方式 ");
  const int page_w = w - 8, page_h = h - 8 - 33 - 28;
  const forms::Anchors right{false, true, true, false};
  for (forms::Panel* bar : {&Panel4, &Panel5}) {
    bar->SetAlign(forms::Align::Top);
    bar->SetBounds(0, 0, page_w, 34);
  }
  EditCode1.SetBounds(4, 6, page_w - 160, 20);
  EditCode2.SetBounds(4, 6, page_w - 160, 20);
  FindCodeBtn1.SetCaption("开始查找");
  FindCodeBtn2.SetCaption("找下一个");
  FindCodeBtnL1.SetCaption("开始查找");
  FindCodeBtnL2.SetCaption("找下一个");
  for (forms::Button* b : {&FindCodeBtn1, &FindCodeBtnL1}) {
    b->SetBounds(page_w - 156, 4, 75, 25);
    b->SetAnchors(right);
  }
  for (forms::Button* b : {&FindCodeBtn2, &FindCodeBtnL2}) {
    b->SetBounds(page_w - 78, 4, 75, 25);
    b->SetAnchors(right);
  }
  CodeTree.SetAlign(forms::Align::Client);
  CodeTree.SetBounds(0, 34, page_w, page_h - 34);
  CodeTree.SetReadOnly(true);
  CodeTree.SetIndent(19);
  CodeList.SetAlign(forms::Align::Client);
  CodeList.SetBounds(0, 34, page_w, page_h - 34);
  CodeList.SetItemHeight(16);
  Button1.SetCaption("确定");
  Button2.SetCaption("取消");
  Button1.SetBounds(w - 6 - 75 - 80, 4, 75, 25);
  Button2.SetBounds(w - 6 - 75, 4, 75, 25);
  Button1.SetAnchors(right);
  Button2.SetAnchors(right);
  PageControl1.SetActivePage(&TabSheet1);

  AcctCode.LoadSql(CodeDictQuery(settings).text);

  OnShow = [this](forms::Control& s) { FormShow(s); };
  OnResize = [this](forms::Control& s) { FormResize(s); };
  PageControl1.OnChange = [this](forms::Control& s) { PageControl1Change(s); };
  EditCode1.OnKeyPress = [this](forms::Control& s, char32_t& k) { EditCode1KeyPress(s, k); };
  EditCode2.OnKeyPress = [this](forms::Control& s, char32_t& k) { EditCode2KeyPress(s, k); };
  CodeTree.OnKeyPress = [this](forms::Control& s, char32_t& k) { CodeTreeKeyPress(s, k); };
  CodeList.OnKeyPress = [this](forms::Control& s, char32_t& k) { CodeListKeyPress(s, k); };
  FindCodeBtn1.OnClick = [this](forms::Control& s) { FindCodeBtn1Click(s); };
  FindCodeBtn2.OnClick = [this](forms::Control& s) { FindCodeBtn2Click(s); };
  FindCodeBtnL1.OnClick = [this](forms::Control& s) { FindCodeBtnL1Click(s); };
  FindCodeBtnL2.OnClick = [this](forms::Control& s) { FindCodeBtnL2Click(s); };
  CodeTree.OnExpanded = [this](forms::Control& s, forms::TreeNode& n) { CodeTreeExpanded(s, n); };
  CodeTree.OnCollapsed = [this](forms::Control& s, forms::TreeNode& n) {
    CodeTreeCollapsed(s, n);
  };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
  Button2.OnClick = [this](forms::Control& s) { Button2Click(s); };
}

TCodeDictForm::~TCodeDictForm() {
  if (CodeDictForm == this) CodeDictForm = nullptr;
}

void TCodeDictForm::FormShow(forms::Control&) {
  SeleCode.clear();
  SeleName.clear();
  OpenAcctCode();
  ViewCode();
}

void TCodeDictForm::FormResize(forms::Control&) {
  // The aligned children follow the client width; the search edits leave room for the
  // two buttons.
  const int page_w = ClientWidth() - 8;
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Panel3, &Panel1, &Panel2,
                                                                  &PageControl1})
    c->SetWidth(ClientWidth());
  for (forms::Control* c :
       std::initializer_list<forms::Control*>{&Panel4, &Panel5, &CodeTree, &CodeList})
    c->SetWidth(page_w);
  EditCode1.SetWidth(CodeTree.Width() - 160);
  EditCode2.SetWidth(CodeTree.Width() - 160);
}

void TCodeDictForm::PageControl1Change(forms::Control&) { ViewCode(); }

// The years are compared as text, which orders four-digit years correctly: 2005 and an empty YEAR
// both bind 2006, while 2010 binds itself.
void TCodeDictForm::OpenAcctCode() {
  AcctCode.Close();
  AcctCode.ParamByName("COA_ID").AsInteger(COA_ID);
  // Every year up to 2006 uses the 2006 names and chart.
  AcctCode.ParamByName("YEAR").AsString(YEAR > "2006" ? YEAR : std::string("2006"));
  AcctCode.ExecSQL();
}

// Page index 1 is the list; any other shows the tree. The flag is dropped as soon as both are
// emptied, so turning the page later fills the other one without clearing this one.
void TCodeDictForm::ViewCode() {
  if (NeedLoadCode) {
    CodeTree.Items().Clear();
    CodeList.Items().Clear();
    NeedLoadCode = false;
  }
  if (PageControl1.ActivePageIndex() == 1) {
    if (CodeList.Items().Count() == 0) ViewListCode();
  } else {
    if (CodeTree.Items().Count() == 0) ViewTreeCode();
  }
}

// slots[n] holds the latest node of level n, slots[0] the type root, and parent is the slot the
// next row hangs under. The query must therefore return an account after the one above it. Rows of
// levels 1, 2, 3, 2 use parents 0, 1, 2, 1.
void TCodeDictForm::ViewTreeCode() {
  forms::TreeNodes& nodes = CodeTree.Items();
  nodes.Clear();
  forms::TreeNode* roots[5];
  for (int i = 0; i < 5; ++i) roots[i] = nodes.AddChild(nullptr, kTypeRoots[i]);

  forms::TreeNode* slots[7] = {};
  int parent = 0;
  AcctCode.First();
  // Levels outside 1..6 do not occur (the query maps every value to one); they are
  // kept within the slots all the same.
  auto slot_of = [](std::int64_t level) {
    return static_cast<int>(level < 0 ? 0 : (level > 6 ? 6 : level));
  };
  int level = slot_of(AcctCode.FieldByName("CodeLevel").AsInteger());
  while (!AcctCode.Eof()) {
    const std::string text = rt::Trim(AcctCode.FieldByName("Code").AsString()) + "-" +
                             rt::Trim(AcctCode.FieldByName("CodeName").AsString());
    if (level == 1) {
      // A new top account empties the slots so that no later row lands under the previous account.
      // A type not found in ALORE leaves slots[0] null, and the row goes beside the roots.
      for (auto& s : slots) s = nullptr;
      const std::string type = rt::Trim(AcctCode.FieldByName("AcctType").AsString());
      const int pos = rt::Pos(type, kTypeLetters);
      if (pos > 0) slots[0] = roots[pos - 1];
    }
    forms::TreeNode* node = nodes.AddChild(slots[parent], text);
    slots[level] = node;
    AcctCode.Next();
    if (AcctCode.Eof()) break;
    const int next = slot_of(AcctCode.FieldByName("CodeLevel").AsInteger());
    if (next != level) {
      level = next;
      // Level 6 has no fixed depth and hangs under the row just before it. After a level 3 row,
      // whose parent was 2, parent becomes 3, the slot of that row; further level 6 rows keep it
      // because the level stays the same.
      parent = level == 6 ? parent + 1 : level - 1;
      if (parent < 0) parent = 0;
      if (parent > 6) parent = 6;
    }
  }
  CodeTree.SetFocus();
}

void TCodeDictForm::ViewListCode() {
  forms::Strings& items = CodeList.Items();
  // Back to the first row, since filling the tree leaves the same query at its end.
  AcctCode.First();
  while (!AcctCode.Eof()) {
    items.Add(PadRight(rt::Trim(AcctCode.FieldByName("Code").AsString()),
                       settings_.code_length) +
              " " + rt::Trim(AcctCode.FieldByName("CodeName").AsString()));
    AcctCode.Next();
  }
}

// Takes the first node at or after start whose text contains the wanted text, so code, name and
// type roots can all match. It does not wrap, and a miss leaves the selection alone.
bool TCodeDictForm::FindTreeCode(int start, const std::string& text) {
  if (text.empty()) return false;
  const forms::TreeNodes& nodes = CodeTree.Items();
  for (int i = start < 0 ? 0 : start; i < nodes.Count(); ++i) {
    forms::TreeNode* node = nodes[i];
    if (rt::Pos(text, node->Text()) > 0) {
      CodeTree.SetSelected(node);
      CodeTree.SetFocus();
      return true;
    }
  }
  return false;
}

bool TCodeDictForm::FindListCode(int start, const std::string& text) {
  if (text.empty()) return false;
  const forms::Strings& items = CodeList.Items();
  for (int i = start < 0 ? 0 : start; i < items.Count(); ++i) {
    if (rt::Pos(text, items[i]) > 0) {
      CodeList.SetItemIndex(i);
      CodeList.SetFocus();
      return true;
    }
  }
  return false;
}

// Splits at the first dash: in 1001-Cash it is at 5, so the code is characters 1 to 4 and the name
// starts at 6. A type root has no dash, so it yields no code and cannot be picked.
bool TCodeDictForm::GetTreeCode() {
  forms::TreeNode* node = CodeTree.Selected();
  if (!node) return false;
  const std::string& text = node->Text();
  const int dash = rt::Pos("-", text);
  SeleCode = rt::Trim(rt::Copy(text, 1, dash - 1));
  SeleName = rt::Trim(rt::Copy(text, dash + 1, 300));
  // A code that is itself a run of the type letters, such as A or LO, counts as no choice.
  if (!SeleCode.empty() && rt::Pos(SeleCode, kTypeLetters) > 0) SeleCode.clear();
  return !SeleCode.empty();
}

// Reverses the text made in ViewListCode. With a code length of 13, the code is columns 1 to 13;
// the name is read from column 14, whose separating blank is trimmed off.
bool TCodeDictForm::GetListCode() {
  const int i = CodeList.ItemIndex();
  if (i < 0 || i >= CodeList.Items().Count()) return false;
  const std::string& item = CodeList.Items()[i];
  SeleCode = rt::Trim(rt::Copy(item, 1, settings_.code_length));
  SeleName = rt::Trim(rt::Copy(item, settings_.code_length + 1, 300));
  return !SeleCode.empty();
}

// Without a usable row the dialog stays open. A modal showing ends through its result, mrOk; any
// other is simply closed.
void TCodeDictForm::Pick() {
  const bool picked = PageControl1.ActivePageIndex() == 1 ? GetListCode() : GetTreeCode();
  if (!picked) return;
  if (Modal())
    SetModalResult(forms::mrOk);
  else
    Close();
}

void TCodeDictForm::EditCode1KeyPress(forms::Control&, char32_t& key) {
  if (key == forms::kKeyEnter) FindTreeCode(0, rt::Trim(EditCode1.Text()));
}

void TCodeDictForm::EditCode2KeyPress(forms::Control&, char32_t& key) {
  if (key == forms::kKeyEnter) FindListCode(0, rt::Trim(EditCode2.Text()));
}

void TCodeDictForm::CodeTreeKeyPress(forms::Control&, char32_t& key) {
  if (key == forms::kKeyEnter) Pick();
}

void TCodeDictForm::CodeListKeyPress(forms::Control&, char32_t& key) {
  if (key == forms::kKeyEnter) Pick();
}

void TCodeDictForm::FindCodeBtn1Click(forms::Control&) {
  CodeTree.SetFocus();
  FindTreeCode(0, rt::Trim(EditCode1.Text()));
}

// Starts one past the selected node, so repeated clicks go from hit to hit; with nothing selected,
// no search is made.
void TCodeDictForm::FindCodeBtn2Click(forms::Control&) {
  CodeTree.SetFocus();
  forms::TreeNode* node = CodeTree.Selected();
  if (!node) return;
  FindTreeCode(node->AbsoluteIndex() + 1, rt::Trim(EditCode1.Text()));
}

void TCodeDictForm::FindCodeBtnL1Click(forms::Control&) {
  CodeList.SetFocus();
  FindListCode(0, rt::Trim(EditCode2.Text()));
}

// With no row selected (a negative index) the search starts at row 0, where the tree's would not
// run.
void TCodeDictForm::FindCodeBtnL2Click(forms::Control&) {
  CodeList.SetFocus();
  FindListCode(CodeList.ItemIndex() + 1, rt::Trim(EditCode2.Text()));
}

// ViewTreeCode sets no images, so a leaf gets image 2 when its parent opens. Children that have
// children keep their image until they are opened or closed themselves.
void TCodeDictForm::CodeTreeExpanded(forms::Control&, forms::TreeNode& node) {
  node.SetImageIndex(1);
  node.SetSelectedIndex(1);
  for (int i = 0; i < node.Count(); ++i) {
    forms::TreeNode* child = node.Item(i);
    if (!child->HasChildren()) child->SetImageIndex(2);
  }
}

void TCodeDictForm::CodeTreeCollapsed(forms::Control&, forms::TreeNode& node) {
  node.SetImageIndex(0);
}

void TCodeDictForm::Button1Click(forms::Control&) { Pick(); }

void TCodeDictForm::Button2Click(forms::Control&) { Close(); }

}  // namespace frame
