// A small package built like the real ones (three C entry points, hidden symbols,
// loaded with RTLD_LOCAL): its dialog exercises what the host must handle.
#include <memory>

#include "host/hostlibs.h"
#include "platform/forms/forms.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/package.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/sysutils.h"
#include "tests/host/testpkg_unit.h"

#ifdef TESTPKG_NEEDS_DEP
// Builds a small report package named by TESTPKG_NAME, so one source can serve for several
// packages. Initialize registers a factory for TestDialog and a second one that throws, and
// Finalize removes both. When the dialog is shown, the logon text decides whether it ends the
// application, closes, or fills its labels; after that its handlers turn clicks and changes into
// messages or a report through rt::App(). With TESTPKG_NEEDS_DEP the package also uses a symbol
// from another library.
extern "C" int testpkg_dep_value();
#endif

namespace {

class SubForm : public forms::Form {
 public:
  // The buttons need no handlers: their modal results end ShowModal, and Button4's handler prints
  // the number it returns.
  SubForm() : forms::Form("SubForm") {
    OK.SetModalResult(forms::mrOk);
    Cancel.SetModalResult(forms::mrCancel);
  }
  forms::Edit Edit1{this, "Edit1"};
  forms::Button OK{this, "OK"};
  forms::Button Cancel{this, "Cancel"};
};

class TestDialog : public forms::Form {
 public:
  TestDialog() : forms::Form(std::string("Frm_") + TESTPKG_NAME) {
    OnShow = [this](forms::Control&) { FormShow(); };
    // Builds the report by hand, one page with one text object, so no data or layout is needed.
    // Edit1's text is read at the click, so an earlier set step shows up in it.
    Button1.OnClick = [this](forms::Control&) {
      report::PreparedReport r;
      r.title = "测试报表";
      r.pages.emplace_back();
      report::PreparedObject o;
      o.set_text(Edit1.Text());
      o.set_memo_name("Memo1");
      r.pages.back().objects.push_back(o);
      rt::App().ShowReport(r, rt::PreviewOptions{r.title, true, TESTPKG_NAME});
    };
    Button2.OnClick = [this](forms::Control&) { Close(); };
    Button3.OnClick = [](forms::Control&) {
      auto r = rt::App().MessageBox("继续吗？", "提示", rt::MsgButtons::YesNo);
      rt::App().ShowMessage(r == rt::MsgResult::Yes ? "是" : "否");
    };
    // sub is a member, so its Edit1 can still be read after the modal dialog has closed. Typing
    // xyz and pressing OK shows "子窗口：xyz 1".
    Button4.OnClick = [this](forms::Control&) {
      int r = sub.ShowModal();
      rt::App().ShowMessage("子窗口：" + sub.Edit1.Text() + " " + std::to_string(r));
    };
    Button5.OnClick = [](forms::Control&) { rt::App().Terminate(); };
    // The text is not a number, so the conversion's exception leaves the handler and reaches the
    // host.
    Button6.OnClick = [](forms::Control&) { rt::StrToInt("12a"); };
    // UnitText belongs to a namespace, not to the form, so the value outlives this dialog;
    // FormShow puts it in Label2.
    Button7.OnClick = [](forms::Control&) { testpkg::UnitText = TESTPKG_NAME; };
    ComboBox1.Items().Add("2015");
    ComboBox1.Items().Add("2016");
    ComboBox1.OnChange = [this](forms::Control&) { rt::App().ShowMessage("年份：" + ComboBox1.Text()); };
    EditOff.SetEnabled(false);
    // A null parent makes a top-level node; the child below gives it something to expand.
    forms::TreeNode* root = Tree.Items().AddChild(nullptr, "（A）资产类");
    Tree.Items().AddChild(root, "1001-现金");
    Tree.OnExpanded = [](forms::Control&, forms::TreeNode& n) { rt::App().ShowMessage("展开：" + n.Text()); };
    Tree.OnChange = [](forms::Control&, forms::TreeNode& n) { rt::App().ShowMessage("选中：" + n.Text()); };
    Edit1.OnKeyPress = [this](forms::Control&, char32_t& k) {
      if (k == forms::kKeyEnter) rt::App().ShowMessage("回车：" + Edit1.Text());
    };
    Picker.OnChange = [this](forms::Control&) {
      rt::App().ShowMessage(rt::FormatDateTime("yyyy年mm月dd日", Picker.Date()));
    };
    Pages.OnChange = [this](forms::Control&) { rt::App().ShowMessage("页：" + std::to_string(Pages.ActivePageIndex())); };
    // The captions carry spaces at both ends, while the steps name the pages without them.
    Sheet1.SetCaption(" 分层方式 ");
    Sheet2.SetCaption(" 列表方式 ");
    OnClose = [](forms::Control&, forms::CloseAction&) { rt::App().ShowMessage("关闭"); };
  }
  void FormShow() {
    // Each early return leaves the labels unset, and the ids are not converted in a run that ends
    // here.
    std::string logon = Sessgrab();
    if (logon == "fail") {
      rt::App().ShowMessage("无法连接数据库!");
      rt::App().Terminate();
      return;
    }
    if (logon == "close") {
      Close();
      return;
    }
    // StrToInt raises an error for an id that is not a number, so this also checks what the host
    // hands over.
    Label1.SetCaption("resp=" + std::to_string(rt::StrToInt(ctxq_res())) + " org=" +
                      std::to_string(rt::StrToInt(ctxq_org())));
    Label2.SetCaption(testpkg::UnitText);
  }
  forms::Label Label1{this, "Label1"};
  forms::Label Label2{this, "Label2"};
  forms::Edit Edit1{this, "Edit1"};
  forms::Edit EditOff{this, "EditOff"};
  forms::ComboBox ComboBox1{this, "ComboBox1"};
  forms::CheckBox CheckBox1{this, "CheckBox1"};
  forms::Button Button1{this, "Button1"}, Button2{this, "Button2"}, Button3{this, "Button3"},
      Button4{this, "Button4"}, Button5{this, "Button5"}, Button6{this, "Button6"}, Button7{this, "Button7"};
  forms::TreeView Tree{this, "Tree"};
  forms::DateTimePicker Picker{this, "Picker"};
  // Members are built in the order declared: Pages must come before its sheets, and Sheet2 before
  // EditCode2, because each takes its parent's address.
  forms::PageControl Pages{this, "Pages"};
  forms::TabSheet Sheet1{&Pages, "Sheet1"};
  forms::TabSheet Sheet2{&Pages, "Sheet2"};
  forms::Edit EditCode2{&Sheet2, "EditCode2"};
  SubForm sub;
};

// Shared by Initialize and Finalize, so that repeated calls do not register or remove the classes
// twice.
rt::UnitCounter counter;
const char* const kUnits[] = {TESTPKG_NAME, TESTPKG_NAME "_RepMain"};
const char* const kRequires[] = {"nrv_runtime", "nrv_forms", "Sessgate", "Ctxinfo"};
// The 2 and the 4 are the lengths of kUnits and kRequires and must change with them.
const rt::PackageInfoTable kInfo = {TESTPKG_NAME, kUnits, 2, kRequires, 4};

}  // namespace

NRV_PACKAGE_ENTRY void Initialize() {
#ifdef TESTPKG_NEEDS_DEP
  (void)testpkg_dep_value();
#endif
  if (!counter.Enter()) return;
  rt::RegisterClass(std::string("TFrm_") + TESTPKG_NAME,
                    [] { return std::unique_ptr<forms::Form>(forms::CreateForm<TestDialog>()); });
  // The return type is written out because a body that only throws would otherwise be deduced as
  // void.
  rt::RegisterClass(std::string("TThrow_") + TESTPKG_NAME, []() -> std::unique_ptr<forms::Form> {
    throw rt::EConvertError(std::string("thrown in ") + TESTPKG_NAME);
  });
}

NRV_PACKAGE_ENTRY void Finalize() {
  if (!counter.Leave()) return;
  // Names must match those given in Initialize exactly, or a factory inside this library would
  // stay registered.
  rt::UnRegisterClass(std::string("TFrm_") + TESTPKG_NAME);
  rt::UnRegisterClass(std::string("TThrow_") + TESTPKG_NAME);
}

// The table is static, so the pointer holds for as long as the library stays loaded.
NRV_PACKAGE_ENTRY const rt::PackageInfoTable* GetPackageInfoTable() { return &kInfo; }
