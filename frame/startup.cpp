/*
 * Describes, as data, how the dialog of each report family starts: which steps it has and in what
 * order, how a failed logon is treated, and which list and book set texts go with it. A caller
 * looks its family up by name and gets a pointer into one shared, constant table. No step is run
 * here, so a change of startup order for a family is a change to its row alone.
 */
#include "frame/dialog.h"

namespace frame {

// The table is a function-local static: it is built on the first call and each later call returns
// the same vector, so references and row pointers into it hold for as long as the table exists.
const std::vector<StartupVariant>& StartupVariants() {
  using S = StartStep;
  using F = LogonFailure;
  using L = SobListKind;
  using B = BookSetsText;
  // The order inside the braces matters and differs by row: Jevchprint has Segment before
  // AccessCheck, Trialbal has it after. Lists closes every row. Projmulticol alone has GrabLogon
  // and Connect in place of Logon, with ProfileIds between them. Fields are matched by position,
  // so only their order tells the two closing numbers apart.
  static const std::vector<StartupVariant> rows = {
      {"Trialbal", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::Segment, S::ReopenBookSets, S::Script, S::Lists},
       L::Plain, B::WithSegment, true, "打印《科目发生额及余额表》", 562, 257},
      {"Genledg", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::Script, S::Lists},
       L::Plain, B::Plain, false, "打印《总分类帐》", 464, 199},
      {"Acctthreecol", F::Message,
       {S::Logon, S::ProfileIds, S::SegmentFromBookSets, S::AccessCheck, S::Script, S::Lists},
       L::Plain, B::Plain, true, "打印《科目三栏式明细帐》", 535, 221},
      {"Acctmulticol", F::SilentClose,
       {S::Logon, S::ClearSelection, S::ProfileIds, S::SegmentFromBookSets, S::AccessCheck,
        S::Script, S::Lists},
       L::Reopening, B::Plain, true, "打印《科目多栏式明细账》", 499, 217},
      {"Projthreecol", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::Segment, S::ReopenBookSets, S::Script, S::Lists},
       L::Plain, B::WithSegment, true, "打印《课题三栏式明细帐》", 506, 274},
      {"Projmulticol", F::SilentClose,
       {S::GrabLogon, S::ProfileIds, S::Connect, S::Segment, S::ReopenBookSets, S::Script, S::Lists},
       L::Plain, B::WithSegment, true, "打印《课题/项目多栏明细帐》", 502, 278},
      {"Projfundbal", F::SilentClose,
       {S::Logon, S::ProfileIds, S::ReopenBookSets, S::Lists},
       L::None, B::Segment5, false, "打印《课题经费余额表》", 517, 296},
      {"Jevchprint", F::SilentClose,
       {S::Logon, S::ProfileIds, S::Segment, S::AccessCheck, S::Lists},
       L::Plain, B::WithSegment, false, "打印《总账记帐凭证》", 496, 242},
      {"Jesumvch", F::SilentClose,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::Lists},
       L::Plain, B::Plain, false, "打印《总账汇总凭证》", 466, 208},
      {"Vchsummary", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::Script, S::Lists},
       L::Own, B::Plain, false, "打印《记帐凭证汇总表》", 461, 225},
      {"Cashbankjnl", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::Script, S::Lists},
       L::Plain, B::Plain, false, "打印《现金/银行存款日记帐》", 499, 218},
      {"Cashdaily", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::Script, S::Lists},
       L::Plain, B::Plain, false, "打印《库存现金日报表》", 465, 191},
      {"Recvdetail", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::FamilyStep, S::Script, S::Lists},
       L::Plain, B::Plain, false, "打印《应收款项明细表》", 499, 250},
      {"Paydetail", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::FamilyStep, S::Script, S::Lists},
       L::Reopening, B::Plain, false, "打印《应付款项明细表》", 463, 243},
      {"Recvdunning", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::FamilyStep, S::Script, S::Lists},
       L::Reopening, B::Plain, false, "打印《应收款项催报单》", 467, 239},
      {"Paydunning", F::Message,
       {S::Logon, S::ProfileIds, S::AccessCheck, S::FamilyStep, S::Script, S::Lists},
       L::Reopening, B::Plain, false, "打印《应付款项催报单》", 463, 241},
      {"Payvchprint", F::SilentClose,
       {S::Logon, S::ProfileIds, S::Segment, S::AccessCheck, S::Lists},
       L::Plain, B::WithSegment, false, "应付凭证打印", 485, 218},
  };
  return rows;
}

// The match is exact, including case: "Genledg" finds its row, "genledg" finds none. With a
// duplicated family name the first row would win.
const StartupVariant* FindStartupVariant(std::string_view family) {
  for (const StartupVariant& row : StartupVariants())
    if (row.family == family) return &row;
  // An unknown family gives null, so callers must test the result before they use it.
  return nullptr;
}

}  // namespace frame
