#pragma once
// The parameter dialog's shared life: creation, the start-up sequence when it is
// shown (logon, profile ids, access check, project segment, session language, lists),
// closing and cancelling. A family's dialog TFrm_<package> derives from ReportDialog,
// names its row of the start-up table, adds its controls and implements its lists
// and its request (Button1Click).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "frame/family.h"
#include "platform/forms/form.h"
#include "platform/forms/controls.h"

namespace frame {

// ---- The start-up variants of the seventeen families ----

enum class StartStep {
  Logon,                // Sessgrab, then ConnDB; on failure the family's logon failure
  GrabLogon,            // Sessgrab only (Projmulticol reads the ids before connecting)
  Connect,              // ConnDB with the text grabbed before
  ClearSelection,       // clear SelePeriod1/2, SeleCode1/2, SeleName1/2 (Acctmulticol)
  ProfileIds,           // RESP_ID from ctxq_res, ORG_ID from ctxq_org
  AccessCheck,          // OpenBookSets; no row: "您没有访问权限!", end the application
  Segment,              // SEGMENT from COA_NAME read through BookSet (COA_NAME stored)
  SegmentFromBookSets,  // SEGMENT from COA_NAME of BookSets' first row (not stored)
  ReopenBookSets,       // OpenBookSets, result not tested
  FamilyStep,           // the family's own step (date pickers set to today)
  Script,               // OraScript1
  Lists,                // SetSOBList (where the family has the list), then SetReportLists
};

enum class LogonFailure {
  Message,      // "无法连接数据库!" and the end of the application
  SilentClose,  // the dialog closes itself without a message
};

enum class SobListKind {
  None,       // no set-of-books list (Projfundbal)
  Plain,      // fill sobCB from the open BookSets
  Reopening,  // run OpenBookSets first; no row: leave the list empty
  Own,        // the family's own SetSOBList (Vchsummary)
};

struct StartupVariant {
  std::string_view family;
  LogonFailure logon_failure;
  std::vector<StartStep> steps;
  SobListKind sob_list;
  BookSetsText booksets;  // which BookSets text the data module runs
  bool has_code_dict;     // FormCreate creates the code dictionary dialog
  std::string_view caption;
  int client_width, client_height;
};

// The seventeen rows, in the families' order.
const std::vector<StartupVariant>& StartupVariants();
// The row of a family word, or nullptr.
const StartupVariant* FindStartupVariant(std::string_view family);

// ---- The host's libraries, as the dialog calls them ----

// Sessgrab, ctxq_res and ctxq_org; each text is copied at once. Tests replace them to
// record the calls; the default calls the host libraries.
struct HostLink {
  std::function<std::string()> logon;           // Sessgrab
  std::function<std::string()> responsibility;  // ctxq_res
  std::function<std::string()> operating_unit;  // ctxq_org
};
const HostLink& GetHostLink();
// Replaces the link (an empty function keeps the default for that call); returns the
// previous one.
HostLink SetHostLink(HostLink link);
HostLink DefaultHostLink();

// A profile id text to a 32-bit integer (rt::StrToInt's decimal rules); false when the
// text is not a decimal number in range.
bool ParseProfileId(std::string_view text, std::int32_t& value);

// Messages of the start-up.
inline constexpr std::string_view kMsgNoConnection = "无法连接数据库!";
inline constexpr std::string_view kMsgNoAccess = "您没有访问权限!";
// A profile id text that is not a decimal number (the text follows the colon).
inline constexpr std::string_view kMsgBadResponsibility = "职责编号无效：";
inline constexpr std::string_view kMsgBadOperatingUnit = "业务实体编号无效：";

// ---- The dialog base ----

class ReportDialog : public forms::Form {
 public:
  // `family` names the row of the start-up table; the dialog takes its caption and
  // size from it. The component name is "Frm_<package>".
  ReportDialog(const PackageIdentity& package, std::string_view family);
  ~ReportDialog() override;

  const PackageIdentity& Package() const { return package_; }
  const StartupVariant& Variant() const { return *variant_; }

  // The shared controls.
  forms::Bevel Bevel2;
  forms::Panel Panel1;
  forms::Bevel Bevel1;
  forms::Panel Panel2;
  forms::Button Button1;  // "显示": the family's Button1Click
  forms::Button Button2;  // "退出"
  // The set-of-books list (null in a family without one). The family places it.
  forms::ComboBox* sobCB = nullptr;

  // Handlers (attached by the constructor: OnCreate, OnShow, OnClose, Button2.OnClick).
  virtual void FormCreate(forms::Control& sender);
  virtual void FormShow(forms::Control& sender);
  virtual void FormClose(forms::Control& sender, forms::CloseAction& action);
  virtual void Button2Click(forms::Control& sender);

  // Fills sobCB from the open BookSets (plain or re-opening variant by the row).
  virtual void SetSOBList();
  // The always-true check of the dialogs that have no checks.
  virtual bool CheckInput() { return true; }

  // The empty handlers the families attach to their controls.
  void MonthCB1Change(forms::Control&) {}
  void MonthCB2Change(forms::Control&) {}
  void YearCBChange(forms::Control&) {}
  void CheckBox1Click(forms::Control&) {}
  void BatchesCBChange(forms::Control&) {}
  void vnoCB1Change(forms::Control&) {}
  void vnoCB2Change(forms::Control&) {}
  void sobCBChange(forms::Control&) {}
  void DateCBChange(forms::Control&) {}
  void DateCB1Change(forms::Control&) {}

  // The data module this dialog created (also in the global DM until the close).
  TDM* DataModule() const { return dm_.get(); }
  // The code dictionary this dialog created (null in families without one).
  TCodeDictForm* CodeDict() const { return code_dict_.get(); }

 protected:
  // The family's data module (FormCreate stores it in DM). Default: a TDM of the row's
  // BookSets kind.
  virtual std::unique_ptr<TDM> CreateDataModule();
  // The settings of the code dictionary (default: CodeDictSettingsFor the package).
  virtual CodeDictSettings CodeDictConfig() const;
  // The family's own start-up step (StartStep::FamilyStep).
  virtual void StartupFamilyStep() {}
  // The report's own list fillers, run after the set-of-books list.
  virtual void SetReportLists() {}

 private:
  // Runs one step; false ends the start-up.
  bool RunStep(StartStep step, std::string& logon);
  bool ReadProfileIds();
  void ChooseSegment(bool through_bookset);
  void LogonFailed();

  PackageIdentity package_;
  const StartupVariant* variant_;
  std::unique_ptr<TDM> dm_;
  std::unique_ptr<forms::ComboBox> sob_cb_;
  std::unique_ptr<TCodeDictForm> code_dict_;
};

}  // namespace frame
