#include "reports/dunningcommon/dialog.h"

#include "frame/datamodule.h"
#include "frame/dialog_util.h"
#include "platform/runtime/sysutils.h"

namespace dunning {

TFrm_Dunning::TFrm_Dunning(const frame::PackageIdentity& package, recvpay::Family family)
    : recvpay::TFrm_RecvPay(package, family) {
  // One date only: the start date picker and the dash are taken off the form.
  DateCB1.SetParent(nullptr);
  Label5.SetParent(nullptr);
  const std::string caption = "选择日期：";
  const int width = 12 * static_cast<int>(rt::Length(caption));
  Label2.SetCaption(caption);
  Label2.SetBounds(85 - width, 120, width, 12);
  DateCB2.SetBounds(89, 116, 89, DateCB2.Height());
  frame::SetTabOrder({sobCB, &VendorCB, &CodeCB1, &DateCB2, &CheckBox1, &CodeCB2});
  DateCB2.OnChange = [this](forms::Control& s) { DateCB1Change(s); };
}

TFrm_Dunning::~TFrm_Dunning() = default;

void TFrm_Dunning::StartupFamilyStep() { DateCB2.SetDate(rt::Today()); }

void TFrm_Dunning::SetSQLParam() {
  const std::string period1 = frame::SelePeriod1;
  recvpay::TFrm_RecvPay::SetSQLParam();
  frame::SelePeriod1 = period1;
  const std::string day = rt::FormatDateTime("yyyy-mm-dd", DateCB2.Date());
  // The short date format of the simplified-Chinese locale begins with the year.
  frame::YEAR = rt::Copy(day, 1, 4);
  frame::SelePeriod2 = day;
}

}  // namespace dunning
