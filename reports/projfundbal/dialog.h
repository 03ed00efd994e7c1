#pragma once
// The Projfundbal parameter dialog TFrm_Projfundbal_N (TFrm_Projfundbal_J,
// TFrm_Projfundbal): a range of funding sources, departments or projects, the year, the
// last month and the posting status; "显示" opens one of the six funds balance queries
// and shows the grouped table (frxReport1) or the table of a project range (frxReport2).
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/projfundbal/datamodule.h"
#include "reports/projfundbal/edition.h"

namespace projfundbal {

// Messages of the checks.
inline constexpr const char* kMsgNoSource = "请选择经费来源！";
// An empty end of the funding-source range names the box it tests.
inline constexpr const char* kMsgNoSourceEnd = "请选择终止经费来源！";
inline constexpr const char* kMsgSourceOrder = "起始经费来源应小于终止经费来源！";
inline constexpr const char* kMsgDeptOrder = "起始部门应小于终止部门！";
inline constexpr const char* kMsgProjOrder = "起始课题应小于终止课题！";

// The fixed first items of the funding-source and department lists.
inline constexpr const char* kNoSourceItem = "00000-虚拟课题";
inline constexpr const char* kNoDeptItem = "000000-虚拟课题组";

// The code of a combo box text: the part before its first "-", empty without one.
std::string CodeOf(const std::string& text);

class TFrm_Projfundbal : public frame::ReportDialog {
 public:
  explicit TFrm_Projfundbal(const frame::PackageIdentity& package);
  ~TFrm_Projfundbal() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9,
      Label10;
  forms::ComboBox CB1, CB2, CB3, CB4, CB5, CB6, YearCB, MonthCB1;
  forms::RadioButton RadioButton1, RadioButton2, RadioButton3;
  forms::CheckBox CheckBox1;
  report::Report frxReport1;  // grouped by funding source or department
  report::Report frxReport2;  // a range of projects

  void FormCreate(forms::Control& sender) override;

  void SetSeleList1();
  void SetSeleList2();
  void SetSeleList3();
  void RadioButton1Click(forms::Control& sender);
  void RadioButton2Click(forms::Control& sender);
  void RadioButton3Click(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  TDM* DataModule() const;
  // The query the last request opened (FundsQuery value), -1 before any.
  int LastQuery() const { return last_query_; }

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  void SetReportLists() override;

 private:
  void EnablePairs(bool sources, bool depts, bool projects);
  void FillPair(forms::ComboBox& a, forms::ComboBox& b, const char* first_item,
                data::Query& rows, const char* code_field, const char* name_field);

  const Edition& edition_;
  int last_query_ = -1;
};

}  // namespace projfundbal
