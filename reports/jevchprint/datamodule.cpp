/*
 * Owns the list queries and the voucher queries, loads their texts at construction and runs them
 * with values from the parameter globals. A voucher query is chosen by a key of mode, unposted
 * flag and jj flag, and one lookup turns that key into the query object for loading, opening and
 * display alike. The dialog must fill the globals before opening anything that takes parameters.
 */
#include "reports/jevchprint/datamodule.h"

#include "reports/voucherform/voucher_lists.h"

namespace jevchprint {

std::string SELE_PERIOD, SELE_ABATCH, SELE_ANO1, SELE_ANO2, CREATE_USER, MStatus;

void ResetFamilyGlobals() {
  SELE_PERIOD.clear();
  SELE_ABATCH.clear();
  SELE_ANO1.clear();
  SELE_ANO2.clear();
  CREATE_USER.clear();
  MStatus.clear();
}

std::vector<forms::LookupItem> UserListSource::LookupRows() const {
  std::vector<forms::LookupItem> rows;
  // A closed query or a missing column yields an empty list, not an error, so the preparer box can
  // be refreshed at any time.
  if (!user_.Active()) return rows;
  const int key = user_.FieldIndex("USER_ID"), text = user_.FieldIndex("LAST_NAME");
  if (key < 0 || text < 0) return rows;
  for (int r = 0; r < user_.RowCount(); ++r)
    rows.push_back({user_.ValueAt(r, key).AsString(), user_.ValueAt(r, text).AsString()});
  return rows;
}

TDM::TDM()
    : frame::TDM(frame::BookSetsText::WithSegment),
      AcctBatches(&OraSession1, "AcctBatches"),
      VoucherHead(&OraSession1, "VoucherHead"),
      User(&OraSession1, "User"),
      DataSource1(User),
      Voucher_By_ABatch(&OraSession1, "Voucher_By_ABatch"),
      Voucher_By_ABatchU(&OraSession1, "Voucher_By_ABatchU"),
      Voucher_By_ABatchJJ(&OraSession1, "Voucher_By_ABatchJJ"),
      Voucher_By_ABatchUJJ(&OraSession1, "Voucher_By_ABatchUJJ"),
      Voucher_By_ANo(&OraSession1, "Voucher_By_ANo"),
      Voucher_By_ANoU(&OraSession1, "Voucher_By_ANoU"),
      Voucher_By_ANoJJ(&OraSession1, "Voucher_By_ANoJJ"),
      Voucher_By_ANoUJJ(&OraSession1, "Voucher_By_ANoUJJ"),
      Voucher_By_AUser(&OraSession1, "Voucher_By_AUser"),
      Voucher_By_AUserU(&OraSession1, "Voucher_By_AUserU"),
      Voucher_By_AUserJJ(&OraSession1, "Voucher_By_AUserJJ"),
      Voucher_By_AUserUJJ(&OraSession1, "Voucher_By_AUserUJJ"),
      frxDBDataset2("Voucher") {
  AcctBatches.LoadSql(voucherform::AcctBatchesText());
  VoucherHead.LoadSql(voucherform::VoucherHeadText());
  User.LoadSql(UserText());
  // Text and query object are found through the same key. VoucherQueryAt must yield each
  // combination once, or a query would be left without its text.
  for (int i = 0; i < kVoucherQueryCount; ++i) {
    const VoucherQuery q = VoucherQueryAt(i);
    VoucherQueryOf(q).LoadSql(VoucherQueryText(q));
  }
  frxDBDataset2.SetDataSet(&Voucher_By_ABatch);
}

data::Query& TDM::VoucherQueryOf(const VoucherQuery& q) {
  // The order must follow IndexOf: four queries per mode, and within a mode plain, U, JJ and UJJ.
  // Voucher_By_ANoUJJ, for example, stands at index 4 + 3 = 7. A swapped pair would run the wrong
  // text without any error.
  data::Query* table[kVoucherQueryCount] = {
      &Voucher_By_ABatch,   &Voucher_By_ABatchU,  &Voucher_By_ABatchJJ, &Voucher_By_ABatchUJJ,
      &Voucher_By_ANo,      &Voucher_By_ANoU,     &Voucher_By_ANoJJ,    &Voucher_By_ANoUJJ,
      &Voucher_By_AUser,    &Voucher_By_AUserU,   &Voucher_By_AUserJJ,  &Voucher_By_AUserUJJ};
  return *table[IndexOf(q)];
}

bool TDM::OpenAcctBatches() {
  // Depends on the set of books and the period only, so it has to be reopened when either changes.
  return voucherform::OpenListQuery(AcctBatches, frame::SOB_ID, frame::INS_CODE, SELE_PERIOD);
}

bool TDM::OpenVoucherHead() {
  return voucherform::OpenListQuery(VoucherHead, frame::SOB_ID, frame::INS_CODE, SELE_PERIOD);
}

bool TDM::OpenUserHead() {
  // Takes no parameters, so the preparer list is the same for every period; closing first makes
  // Open read it afresh.
  User.Close();
  User.Open();
  return DataIsEmpty(User);
}

bool TDM::OpenVoucher(const VoucherQuery& which) {
  data::Query& q = VoucherQueryOf(which);
  q.Close();
  q.ParamByName("YEAR").AsString(frame::YEAR);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("PERIOD_NAME").AsString(SELE_PERIOD);
  // Binds only the selection that belongs to the query's mode; the parameters outside the switch
  // are common to all modes.
  switch (which.mode) {
    case Mode::ABatch:
      q.ParamByName("SELE_ABATCH").AsString(SELE_ABATCH);
      break;
    case Mode::ANo:
      q.ParamByName("SELE_ANO1").AsString(SELE_ANO1);
      q.ParamByName("SELE_ANO2").AsString(SELE_ANO2);
      break;
    case Mode::AUser:
      // Bound as text, and empty when no preparer is chosen.
      q.ParamByName("CREATE_USER").AsString(CREATE_USER);
      break;
  }
  q.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  q.Open();
  // True when rows came back, whatever the name suggests.
  return DataIsEmpty(q);
}

void TDM::CloseDB() {
  BookSets.Close();
  VoucherHead.Close();
  Voucher_By_ABatch.Close();
  Voucher_By_ANo.Close();
  frame::TDM::CloseDB();
}

}  // namespace jevchprint
