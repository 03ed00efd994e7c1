// Known facts of the generated ledgers (ledgergen, every size and seed): the ids and
// codes that tests use to log on to a ledger and to find rows in it. The random part of
// the data depends on the seed; everything named here does not.
#pragma once

#include <array>
#include <string_view>

namespace ledger {

// ---- Logon context: responsibility (ctxq_res) and operating unit (ctxq_org) ----------

// Sees the two ordinary sets of books kSobMain and kSobSecond (profile GL_SET_OF_BKS_ID
// at the responsibility level, LEVEL_ID 10003, for two applications).
inline constexpr int kRespMain = 50601;
// Sees the "JJCOA" set of books kSobJJ.
inline constexpr int kRespJJ = 50602;
// No responsibility-level value: sees no set of books. A user-level (10004) value whose
// LEVEL_VALUE equals this id and a site-level (10001) value both name kSobMain; neither
// may grant access.
inline constexpr int kRespNone = 50603;
// Its value names kSobJJ, a set of books of the other chart: with kOrgMain it yields no row.
inline constexpr int kRespOtherChart = 50604;

// Operating units (HR_ALL_ORGANIZATION_UNITS.ORGANIZATION_ID), ATTRIBUTE1 = unit code.
inline constexpr int kOrgMain = 101;     // unit kUnitMain
inline constexpr int kOrgSecond = 102;   // unit kUnitSecond, same chart as kUnitMain
inline constexpr int kOrgJJ = 201;       // unit kUnitJJ of the "JJCOA" chart
inline constexpr int kOrgNoUnit = 301;   // ATTRIBUTE1 NULL: no set of books for anybody

// Unit codes (SEGMENT1, values of the unit value sets) and names.
inline constexpr std::string_view kUnitMain = "0101";
inline constexpr std::string_view kUnitSecond = "0102";
inline constexpr std::string_view kUnitJJ = "0201";
inline constexpr std::string_view kUnitMainName = "物质科学研究所";
inline constexpr std::string_view kUnitSecondName = "物质科学研究所分所";
inline constexpr std::string_view kUnitJJName = "科学基金管理中心";

// ---- Sets of books and charts --------------------------------------------------------

inline constexpr int kSobMain = 1001;    // ordinary chart, the main books
inline constexpr int kSobSecond = 1002;  // ordinary chart, another set of books
inline constexpr int kSobJJ = 1003;      // "JJCOA" chart
inline constexpr std::string_view kSobMainName = "研究所事业账套";
inline constexpr std::string_view kSobSecondName = "研究所基建账套";
inline constexpr std::string_view kSobJJName = "基金管理账套";

// Charts of accounts (CHART_OF_ACCOUNTS_ID = FND_ID_FLEX_STRUCTURES.ID_FLEX_NUM).
inline constexpr int kChartMain = 50101;
inline constexpr int kChartJJ = 50201;
inline constexpr std::string_view kStructMain = "NRV_COA";
inline constexpr std::string_view kStructJJ = "NRV_JJCOA";
// COA_NAME: the unit value set's name, structure code + "_INS".
inline constexpr std::string_view kCoaNameMain = "NRV_COA_INS";
inline constexpr std::string_view kCoaNameJJ = "NRV_JJCOA_INS";

// Value sets of the ordinary chart: SEGMENT1 unit, SEGMENT2 department ("NRV_COA_CC",
// the research-finance units), SEGMENT3 account (COA_ID), SEGMENT4 fund, SEGMENT5
// project (PROJ_ID), SEGMENT6 spare.
inline constexpr int kVsUnitMain = 1001;
inline constexpr int kVsDept = 1002;
inline constexpr int kVsAccount = 1003;
inline constexpr int kVsFund = 1004;
inline constexpr int kVsProject = 1005;
inline constexpr int kVsSpare = 1006;
// Value sets of the "JJCOA" chart: SEGMENT1 unit, SEGMENT2 project, SEGMENT3 account,
// SEGMENT4 department; it has no SEGMENT5.
inline constexpr int kVsUnitJJ = 2001;
inline constexpr int kVsProjectJJ = 2002;
inline constexpr int kVsAccountJJ = 2003;
inline constexpr int kVsDeptJJ = 2004;

// ---- Fiscal years --------------------------------------------------------------------

// Every size holds periods "01" to "13" of each of its years. The old chart's codes
// (odd lengths) carry the lines up to kLastOldYear; in period 13 of that year their
// balances move to the new chart's codes (even lengths), which carry the later years.
inline constexpr int kLastOldYear = 2014;
inline constexpr std::array<int, 5> kYearsSmall = {2006, 2007, 2014, 2015, 2016};
inline constexpr std::array<int, 3> kYearsDemo = {2014, 2015, 2016};
inline constexpr int kFirstYearLarge = 2011;
inline constexpr int kLastYearLarge = 2020;
// The large ledger's busy year: the main unit's books hold over 100,000 journal lines in
// it (periods 01 to 12, accounts 1001 to 9999), the other years about 75,000.
inline constexpr int kBusyYearLarge = 2016;

// ---- Account codes (value set kVsAccount) --------------------------------------------

// Old chart (3 + 2 + 2 + 2 + 2 + 2).
inline constexpr std::string_view kOldCash = "101";           // 现金
inline constexpr std::string_view kOldCashDaily = "10101";    // prefix of the cash accounts
inline constexpr std::string_view kOldBank = "102";           // 银行存款
inline constexpr std::string_view kOldBank2 = "103";          // 零余额账户用款额度
inline constexpr std::string_view kOldRecv = "108";           // 其他应收款
inline constexpr std::string_view kOldPay = "203";            // 应付账款
inline constexpr std::string_view kOldExpense = "504";        // 事业支出
inline constexpr std::string_view kOldDetail13 = "5040101010101";  // a 13-character detail
// New chart (4 + 2 + 2 + 2 + 2 + 2).
inline constexpr std::string_view kNewCash = "1001";          // 库存现金
inline constexpr std::string_view kNewCashDaily = "100101";   // prefix of the cash accounts
inline constexpr std::string_view kNewBank = "1002";          // 银行存款
inline constexpr std::string_view kNewBank2 = "1011";         // 零余额账户用款额度
inline constexpr std::string_view kNewPrepay = "1213";        // 预付账款
inline constexpr std::string_view kNewRecv = "1215";          // 其他应收款
inline constexpr std::string_view kNewPay = "2302";           // 应付账款
inline constexpr std::string_view kNewExpense = "5001";       // 业务活动费用
inline constexpr std::string_view kNewDetail14 = "50010101010101";  // a 14-character detail
// Project funds (both charts, odd lengths, first character 9): the parents read by the
// funds balance table.
inline constexpr std::string_view kFundsRoot = "970";
inline constexpr std::string_view kFundsSpend = "9700102";    // 课题支出
inline constexpr std::string_view kFundsLoan = "9700103";     // 借款
inline constexpr std::string_view kFundsAdvance = "9700104";  // 合同预收款
inline constexpr std::string_view kFundsIncome = "9700105";   // 课题收入
inline constexpr std::string_view kFundsCarried = "9700106";  // 结余资金

// Detail accounts have the full length: 13 characters in the old chart, 14 in the new.
// A value that has no sub-accounts of its own has one detail child, its code padded
// with zeros (1010101 本部库存现金 -> 1010101000000 本部库存现金). The project-funds
// codes (9...) and the "JJCOA" chart keep their lengths.
inline constexpr std::string_view kOldCashAccount = "1010101000000";   // a cash account
inline constexpr std::string_view kNewCashAccount = "10010101000000";  // a cash account
// The accounts revenue and expense close into (carry-forward journals during the year,
// the balances at year end); project funds close into the carried-over funds.
inline constexpr std::string_view kOldSurplus = "3060000000000";       // 事业结余
inline constexpr std::string_view kNewSurplus = "30010000000000";      // 累计盈余
inline constexpr std::string_view kJJSurplus = "31101";                // 累计结余
inline constexpr std::string_view kFundsCarriedDetail = "970010601";   // 上年结余

// Detail values of the classes the query filters exist to exclude (their parents,
// the same codes without the zeros, carry the same dates and flags).
inline constexpr std::string_view kCodeFrom2007 = "1080200000000";   // START_DATE_ACTIVE 2007-01-01
inline constexpr std::string_view kCodeFrom9999 = "1080300000000";   // START_DATE_ACTIVE 9999-01-01
inline constexpr std::string_view kCodeTo2006 = "1080400000000";     // END_DATE_ACTIVE 2006-12-31
inline constexpr std::string_view kCodeDisabled = "1020199000000";   // ENABLED_FLAG 'N', has lines
inline constexpr std::string_view kCodeDisabledNew = "10020199000000";  // ENABLED_FLAG 'N', has lines
inline constexpr std::string_view kCodeOddNew = "1002011";         // new chart, odd length, has lines
inline constexpr std::string_view kCodeUsdNew = "10020201000000";  // bank account with USD lines
inline constexpr std::string_view kCodeUsdOld = "1020201000000";   // bank account with USD lines

// Values longer than the cut of 14 characters (new chart), each with lines: two cash
// values that coincide once cut, with different names; an expense value of kProjDetail
// whose first 14 characters are another detail value (材料费) of that project; and a
// column of another account type ('A') among the expense columns of the project spending head.
inline constexpr std::string_view kCashLong1 = "1001010199000001";
inline constexpr std::string_view kCashLong2 = "1001010199000002";
inline constexpr std::string_view kExpenseLong = "5001020101000001";
inline constexpr std::string_view kExpenseLongPrefix = "50010201010000";
inline constexpr std::string_view kProjectSpendHead = "50010201";
inline constexpr std::string_view kColumnOtherType = "50010201990000";

// Cash values the cash reports leave out, each with lines: disabled, starting
// 2007-01-01 (lines from 2007), ending 2006-12-31 (lines up to 2006); the "JJCOA" chart
// has the disabled one and the one ending 2006. Their lines net to zero within each year.
inline constexpr std::string_view kCashDisabledOld = "1010199000000";
inline constexpr std::string_view kCashDisabledNew = "10010199000000";
inline constexpr std::string_view kCashFrom2007 = "1010198000000";
inline constexpr std::string_view kCashTo2006 = "1010197000000";
inline constexpr std::string_view kJJCashDisabled = "23399";
inline constexpr std::string_view kJJCashTo2006 = "23397";

// "JJCOA" chart (value set kVsAccountJJ), level-1 codes of 3 characters.
inline constexpr std::string_view kJJCash = "233";
inline constexpr std::string_view kJJBank = "232";
inline constexpr std::string_view kJJBank2 = "234";
inline constexpr std::string_view kJJRecv = "241";
inline constexpr std::string_view kJJPay = "331";

// ---- Projects (value set kVsProject, SEGMENT5) ---------------------------------------

// Departments and project groups are 6 characters; projects 8 (some parents of
// 10-character sub-projects). Combinations without a project carry "0".
inline constexpr std::string_view kNoProject = "0";
inline constexpr std::string_view kProjGroup = "110101";        // 课题组 level, SUMMARY_FLAG 'Y'
inline constexpr std::string_view kProjDetail = "11010101";     // books on every project expense
                                                                // account each year (more than 12)
inline constexpr std::string_view kProjParent = "11010102";     // parent of sub-projects
inline constexpr std::string_view kProjSub = "1101010201";      // a sub-project with lines
inline constexpr std::string_view kProjJJ = "J0101001";         // a project of the JJ chart

// Journal sources (GL_JE_HEADERS.JE_SOURCE).
inline constexpr std::string_view kSourceCarryForward = "Carry Forward";  // 结转
inline constexpr std::string_view kSourcePayroll = "Payroll";             // 工资单
inline constexpr std::string_view kSourceManual = "Manual";
inline constexpr std::string_view kSourcePayables = "Payables";

// Site-level profile values read by the voucher queries.
inline constexpr std::string_view kProfileMonitor = "赵国强";    // GL_MONITOR
inline constexpr std::string_view kProfileChuna = "孙丽";        // gl_chuna
inline constexpr std::string_view kProfileChunaJJ = "周敏";      // GLJJ_CHUNA

// Users (FND_USER.USER_ID) who prepare journals.
inline constexpr int kUserPreparer = 2001;   // 张伟, supervisor 王芳
inline constexpr int kUserPoster = 2003;     // 王芳, posts the journals
inline constexpr int kUserNoSupervisor = 2004;

}  // namespace ledger
