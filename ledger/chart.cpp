/*
 * Builds account lists for several charts from seed tables and can add generated details under the
 * seeds flagged 'X'. A Builder fills one ValueSetAccounts: accounts holds the entries, by_code
 * finds an entry by its code, and pool lists the detail accounts by era and role. Both by_code and
 * pool refer to entries by index, so entries are only ever appended. The tree is not stored as
 * links: the parent of a code is its longest existing prefix in the same era. AddSeeds must come
 * first, then Expand, then Finish once, because Finish derives its results from the complete list.
 */
#include "ledger/chart.h"

#include <algorithm>
#include <cstdio>

namespace ledgergen {
namespace {

// One skeleton entry. type 0 inherits the parent's type, role kNone the parent's role.
// flags: 'X' expandable, 'P' lines carry a project, 'D' disabled,
// '7' starts 2007-01-01, '9' starts 9999-01-01, '6' ends 2006-12-31, '-' no later name.
struct Seed {
  // The code alone places the entry in the tree: "10101" hangs under "101" because its code begins
  // with it.
  const char* code;
  const char* name;
  const char* name2006;  // nullptr: the same as name
  char type;
  Role role;
  const char* flags;
};

// A parent must stand before its children, since AddSeeds looks it up at once to inherit type,
// role, project mark and full name. A child placed first would become a root with type 'A' unless
// it names its own. Codes have 3 digits at the top and 2 more per level, up to 13.
const Seed kOldSeeds[] = {
    {"101", "库存现金", "现金", 'A', kNone, ""},
    {"10101", "人民币现金", nullptr, 0, kCash, ""},
    {"1010101", "本部库存现金", nullptr, 0, kNone, ""},
    {"1010102", "分部库存现金", nullptr, 0, kNone, ""},
    {"1010197", "原零星现金", nullptr, 0, kCashDated, "6"},
    {"1010198", "新设零星现金", nullptr, 0, kCashDated, "7"},
    {"1010199", "停用现金户", nullptr, 0, kCashDisabled, "D"},
    {"102", "银行存款", nullptr, 'A', kNone, ""},
    {"10201", "工商银行", nullptr, 0, kBank, "X"},
    {"1020101", "基本存款户", nullptr, 0, kNone, ""},
    {"1020102", "科研专户", nullptr, 0, kNone, ""},
    {"1020199", "原基本户", nullptr, 0, kBankDisabled, "D"},
    {"10202", "外币存款", nullptr, 0, kNone, ""},
    {"1020201", "美元户", nullptr, 0, kBankUsd, ""},
    {"103", "零余额账户用款额度", nullptr, 'A', kBank2, ""},
    {"10301", "财政授权支付额度", nullptr, 0, kNone, ""},
    {"10302", "财政直接支付额度", nullptr, 0, kNone, "-"},
    {"105", "应收票据", nullptr, 'A', kRecvNote, ""},
    {"106", "应收账款", nullptr, 'A', kRecv, ""},
    {"10601", "应收课题协作费", nullptr, 0, kNone, ""},
    {"10602", "应收技术服务费", "应收服务费", 0, kNone, ""},
    {"108", "其他应收款", nullptr, 'A', kNone, ""},
    {"10801", "个人借款", nullptr, 0, kRecvPerson, "XP"},
    {"1080101", "职工借款", nullptr, 0, kNone, ""},
    {"1080102", "学生借款", nullptr, 0, kNone, "-"},
    {"10802", "单位往来款", nullptr, 0, kRecvUnit, "7"},
    {"10803", "预留往来款", nullptr, 0, kNone, "9"},
    {"10804", "待清理往来款", nullptr, 0, kRecvUnit, "6"},
    {"110", "预付账款", nullptr, 'A', kPrepay, ""},
    {"11001", "预付设备款", nullptr, 0, kNone, ""},
    {"117", "固定资产", nullptr, 'A', kFixed, ""},
    {"202", "应付票据", nullptr, 'L', kPayNote, ""},
    {"203", "应付账款", nullptr, 'L', kPay, ""},
    {"20301", "应付货款", nullptr, 0, kNone, ""},
    {"20302", "应付劳务费", nullptr, 0, kNone, ""},
    {"207", "其他应付款", nullptr, 'L', kPayOther, ""},
    {"20701", "合同预收款", nullptr, 0, kNone, ""},
    {"20702", "代扣款项", nullptr, 0, kNone, "-"},
    {"208", "应付工资", nullptr, 'L', kPayroll, ""},
    {"210", "应缴税金", nullptr, 'L', kTax, ""},
    {"301", "事业基金", nullptr, 'O', kEqFund, ""},
    {"30101", "一般基金", nullptr, 0, kNone, ""},
    {"302", "固定基金", nullptr, 'O', kEqFund, ""},
    {"306", "事业结余", nullptr, 'O', kEqSurplus, ""},
    {"401", "财政补助收入", nullptr, 'R', kRevFiscal, ""},
    {"40101", "基本支出补助", "正常经费补助", 0, kNone, ""},
    {"40102", "项目支出补助", nullptr, 0, kNone, ""},
    {"405", "事业收入", nullptr, 'R', kNone, ""},
    {"40501", "科研收入", nullptr, 0, kRevProject, "P"},
    {"4050101", "纵向课题收入", nullptr, 0, kNone, ""},
    {"4050102", "横向课题收入", nullptr, 0, kNone, ""},
    {"40502", "其他事业收入", nullptr, 0, kRevOther, ""},
    {"409", "其他收入", nullptr, 'R', kRevOther, ""},
    {"504", "事业支出", nullptr, 'E', kNone, ""},
    {"50401", "基本支出", nullptr, 0, kNone, ""},
    {"5040101", "工资福利支出", "人员支出", 0, kExpSalary, ""},
    {"504010101", "基本工资", nullptr, 0, kNone, ""},
    {"50401010101", "岗位工资", nullptr, 0, kNone, ""},
    {"5040101010101", "在编人员岗位工资", nullptr, 0, kNone, ""},
    {"5040101010102", "聘用人员岗位工资", nullptr, 0, kNone, "-"},
    {"50401010102", "薪级工资", nullptr, 0, kNone, ""},
    {"504010102", "津贴补贴", nullptr, 0, kNone, ""},
    {"5040102", "商品和服务支出", "公用支出", 0, kExpAdmin, "X"},
    {"504010201", "办公费", nullptr, 0, kNone, ""},
    {"504010202", "差旅费", nullptr, 0, kNone, ""},
    {"504010203", "会议费", nullptr, 0, kNone, ""},
    {"504010204", "水电费", nullptr, 0, kNone, "-"},
    {"50402", "项目支出", nullptr, 0, kNone, ""},
    {"5040201", "科研项目支出", nullptr, 0, kExpProject, "XP"},
    {"504020101", "材料费", nullptr, 0, kNone, ""},
    {"504020102", "测试化验加工费", nullptr, 0, kNone, ""},
    {"504020103", "劳务费", nullptr, 0, kNone, ""},
    {"504020104", "专家咨询费", nullptr, 0, kNone, ""},
    {"505", "经营支出", nullptr, 'E', kExpBusiness, ""},
};

// Codes have 4 digits at the top and 2 more per level, up to 14. The exception is "1002011" with 7
// digits: its role kBankOdd makes Finish leave it at that length. The third column stays nullptr
// because AddSeeds uses it for kOld only.
const Seed kNewSeeds[] = {
    {"1001", "库存现金", nullptr, 'A', kNone, ""},
    {"100101", "人民币现金", nullptr, 0, kCash, ""},
    {"10010101", "本部库存现金", nullptr, 0, kNone, ""},
    {"10010102", "分部库存现金", nullptr, 0, kNone, ""},
    {"10010199", "停用现金户", nullptr, 0, kCashDisabled, "D"},
    {"1002", "银行存款", nullptr, 'A', kNone, ""},
    {"100201", "工商银行", nullptr, 0, kBank, "X"},
    {"10020101", "基本存款户", nullptr, 0, kNone, ""},
    {"10020102", "科研专户", nullptr, 0, kNone, ""},
    {"10020199", "原科研专户", nullptr, 0, kBankDisabled, "D"},
    {"1002011", "临时存款户", nullptr, 0, kBankOdd, ""},
    {"100202", "外币存款", nullptr, 0, kNone, ""},
    {"10020201", "美元户", nullptr, 0, kBankUsd, ""},
    {"1011", "零余额账户用款额度", nullptr, 'A', kBank2, ""},
    {"101101", "财政授权支付额度", nullptr, 0, kNone, ""},
    {"101102", "财政直接支付额度", nullptr, 0, kNone, "-"},
    {"1211", "应收票据", nullptr, 'A', kRecvNote, ""},
    {"1212", "应收账款", nullptr, 'A', kRecv, ""},
    {"121201", "应收课题协作费", nullptr, 0, kNone, ""},
    {"121202", "应收技术服务费", nullptr, 0, kNone, ""},
    {"1213", "预付账款", nullptr, 'A', kPrepay, ""},
    {"121301", "预付设备款", nullptr, 0, kNone, ""},
    {"1215", "其他应收款", nullptr, 'A', kNone, ""},
    {"121501", "个人借款", nullptr, 0, kRecvPerson, "XP"},
    {"12150101", "职工借款", nullptr, 0, kNone, ""},
    {"12150102", "学生借款", nullptr, 0, kNone, "-"},
    {"121502", "单位往来款", nullptr, 0, kRecvUnit, ""},
    {"1601", "固定资产", nullptr, 'A', kFixed, ""},
    {"2101", "应交增值税", nullptr, 'L', kTax, ""},
    {"2201", "应付职工薪酬", nullptr, 'L', kPayroll, ""},
    {"2301", "应付票据", nullptr, 'L', kPayNote, ""},
    {"2302", "应付账款", nullptr, 'L', kPay, ""},
    {"230201", "应付货款", nullptr, 0, kNone, ""},
    {"230202", "应付劳务费", nullptr, 0, kNone, ""},
    {"2305", "其他应付款", nullptr, 'L', kPayOther, ""},
    {"230501", "合同预收款", nullptr, 0, kNone, ""},
    {"230502", "代扣款项", nullptr, 0, kNone, "-"},
    {"3001", "累计盈余", nullptr, 'O', kEqSurplus, ""},
    {"3101", "专用基金", nullptr, 'O', kEqFund, ""},
    {"310101", "科研发展基金", nullptr, 0, kNone, ""},
    {"4001", "财政拨款收入", nullptr, 'R', kRevFiscal, ""},
    {"400101", "基本支出拨款", nullptr, 0, kNone, ""},
    {"400102", "项目支出拨款", nullptr, 0, kNone, ""},
    {"4101", "事业收入", nullptr, 'R', kNone, ""},
    {"410101", "科研收入", nullptr, 0, kRevProject, "P"},
    {"41010101", "纵向课题收入", nullptr, 0, kNone, ""},
    {"41010102", "横向课题收入", nullptr, 0, kNone, ""},
    {"410102", "其他事业收入", nullptr, 0, kRevOther, ""},
    {"4609", "其他收入", nullptr, 'R', kRevOther, ""},
    {"5001", "业务活动费用", nullptr, 'E', kNone, ""},
    {"500101", "基本支出", nullptr, 0, kNone, ""},
    {"50010101", "工资福利费用", nullptr, 0, kExpSalary, ""},
    {"5001010101", "基本工资", nullptr, 0, kNone, ""},
    {"500101010101", "岗位工资", nullptr, 0, kNone, ""},
    {"50010101010101", "在编人员岗位工资", nullptr, 0, kNone, ""},
    {"50010101010102", "聘用人员岗位工资", nullptr, 0, kNone, "-"},
    {"500101010102", "薪级工资", nullptr, 0, kNone, ""},
    {"5001010102", "津贴补贴", nullptr, 0, kNone, ""},
    {"50010102", "商品和服务费用", nullptr, 0, kExpAdmin, "X"},
    {"5001010201", "办公费", nullptr, 0, kNone, ""},
    {"5001010202", "差旅费", nullptr, 0, kNone, ""},
    {"5001010203", "会议费", nullptr, 0, kNone, ""},
    {"5001010204", "水电费", nullptr, 0, kNone, "-"},
    {"500102", "项目支出", nullptr, 0, kNone, ""},
    {"50010201", "科研项目费用", nullptr, 0, kExpProject, "XP"},
    {"5001020101", "材料费", nullptr, 0, kNone, ""},
    {"5001020102", "测试化验加工费", nullptr, 0, kNone, ""},
    {"5001020103", "劳务费", nullptr, 0, kNone, ""},
    {"5001020104", "专家咨询费", nullptr, 0, kNone, ""},
    {"5101", "单位管理费用", nullptr, 'E', kExpBusiness, ""},
    {"510101", "管理人员薪酬", nullptr, 0, kNone, ""},
    {"510102", "日常公用经费", nullptr, 0, kNone, ""},
};

// Project funds, kept beside both charts (codes beginning with 9, odd lengths).
const Seed kNineSeeds[] = {
    {"970", "课题经费备查簿", nullptr, 'A', kNone, ""},
    {"97001", "课题经费", nullptr, 0, kNone, ""},
    {"9700101", "经费来源", nullptr, 'A', kFSource, "P"},
    {"970010101", "课题经费拨入", nullptr, 0, kNone, ""},
    {"9700102", "课题支出", nullptr, 'E', kFSpend, "P"},
    {"970010201", "直接费用", nullptr, 0, kNone, ""},
    {"970010202", "间接费用", nullptr, 0, kNone, ""},
    {"9700103", "课题借款", nullptr, 'A', kFLoan, "P"},
    {"970010301", "个人借款", nullptr, 0, kNone, ""},
    {"9700104", "合同预收款", nullptr, 'L', kFAdvance, "P"},
    {"970010401", "合同预收", nullptr, 0, kNone, ""},
    {"9700105", "课题收入", nullptr, 'R', kFIncome, "P"},
    {"970010501", "财政拨款", nullptr, 0, kNone, ""},
    {"970010502", "其他来源", nullptr, 0, kNone, "-"},
    {"9700106", "结余资金", nullptr, 'O', kFCarried, "P"},
    {"970010601", "上年结余", nullptr, 0, kNone, ""},
};

// Top codes have 3 digits, as in the old chart. The top groups may stand in any order ("311"
// follows "353"); only parent before child matters.
const Seed kJJSeeds[] = {
    {"121", "应收款", nullptr, 'A', kRecv, ""},
    {"12101", "应收利息", nullptr, 0, kNone, ""},
    {"232", "银行存款", nullptr, 'A', kBank, ""},
    {"23201", "工商银行", nullptr, 0, kNone, ""},
    {"2320101", "基本户", nullptr, 0, kNone, ""},
    {"2320102", "基金专户", nullptr, 0, kNone, ""},
    {"233", "现金", nullptr, 'A', kCash, ""},
    {"23301", "库存现金", nullptr, 0, kNone, ""},
    {"23397", "原零星现金", nullptr, 0, kCashDated, "6"},
    {"23399", "停用现金户", nullptr, 0, kCashDisabled, "D"},
    {"234", "其他货币资金", nullptr, 'A', kBank2, ""},
    {"23401", "存出投资款", nullptr, 0, kNone, ""},
    {"241", "借出款", nullptr, 'A', kRecvPerson, "P"},
    {"24101", "项目借款", nullptr, 0, kNone, ""},
    {"2410101", "个人借款", nullptr, 0, kNone, ""},
    {"242", "其他应收款", nullptr, 'A', kPrepay, ""},
    {"24201", "暂付款", nullptr, 0, kNone, ""},
    {"251", "应收资助款", nullptr, 'A', kRecvNote, ""},
    {"252", "应收借款", nullptr, 'A', kRecv, ""},
    {"253", "其他应收资助", nullptr, 'A', kRecv, ""},
    {"331", "应付款", nullptr, 'L', kPay, ""},
    {"33101", "应付资助款", nullptr, 0, kNone, ""},
    {"33102", "应付劳务费", nullptr, 0, kNone, ""},
    {"332", "预收款", nullptr, 'L', kPayOther, ""},
    {"351", "暂存款", nullptr, 'L', kPayNote, ""},
    {"35101", "暂存资助款", nullptr, 0, kNone, ""},
    {"352", "应付工资", nullptr, 'L', kPayroll, ""},
    {"353", "其他暂存款", nullptr, 'L', kPayNote, ""},
    {"311", "基金", nullptr, 'O', kNone, ""},
    {"31101", "累计结余", nullptr, 0, kEqSurplus, ""},
    {"31102", "限定性基金", nullptr, 0, kEqFund, ""},
    {"411", "收入", nullptr, 'R', kNone, ""},
    {"41101", "捐赠收入", nullptr, 0, kRevProject, "P"},
    {"4110101", "境内捐赠", nullptr, 0, kNone, ""},
    {"411010101", "企业捐赠", nullptr, 0, kNone, ""},
    {"41101010101", "定向企业捐赠", nullptr, 0, kNone, ""},
    {"41101010102", "非定向企业捐赠", nullptr, 0, kNone, "-"},
    {"41102", "投资收益", nullptr, 0, kRevOther, ""},
    {"41103", "政府补助", nullptr, 0, kRevFiscal, ""},
    {"511", "支出", nullptr, 'E', kNone, ""},
    {"51101", "资助支出", nullptr, 0, kExpProject, "P"},
    {"5110101", "项目资助", nullptr, 0, kNone, ""},
    {"511010101", "基础研究资助", nullptr, 0, kNone, ""},
    {"511010102", "应用研究资助", nullptr, 0, kNone, ""},
    {"51102", "管理费用", nullptr, 0, kNone, ""},
    {"5110201", "人员费用", nullptr, 0, kExpSalary, ""},
    {"5110202", "办公费用", nullptr, 0, kExpAdmin, ""},
};

// Names of the details added under an expandable parent, by the parent's class: the
// accounts a bank keeps for the institution, the kinds of staff loans, the kinds of spending.
const char* const kExpenseNames[] = {
    "印刷费", "咨询费", "手续费", "邮电费", "物业管理费", "维修费", "租赁费", "培训费",
    "专用材料费", "委托业务费", "工会经费", "福利费", "交通费", "燃料费", "装备购置费",
    "数据采集费", "出版费", "文献检索费", "知识产权费", "国际合作费"};
// Complete names for accounts placed directly under a bank. The kinds follow the same order as in
// kBankKindNames, with four branches taken in turn.
const char* const kBankAccountNames[] = {
    "海淀支行一般存款户", "中关村支行科研专户", "学院路支行基建专户", "北郊支行工会专户",
    "海淀支行零余额账户", "中关村支行代管资金户", "学院路支行住房维修资金户", "北郊支行党费专户",
    "海淀支行外汇结算户", "中关村支行成果转化专户", "学院路支行捐赠资金户", "北郊支行食堂专户",
    "海淀支行社保资金户", "中关村支行合作经费户", "学院路支行保证金户", "北郊支行临时存款户",
    "海淀支行科普经费户", "中关村支行人才经费户", "学院路支行设备专户", "北郊支行后勤专户"};
// Names of the intermediate level under a bank, used when Expand nests its details; the accounts
// below them then take only a kind from kBankKindNames.
const char* const kBankBranchNames[] = {"海淀支行", "中关村支行", "学院路支行", "北郊支行",
                                        "东城支行", "西城支行", "朝阳支行", "丰台支行",
                                        "石景山支行", "通州支行", "昌平支行", "顺义支行",
                                        "房山支行", "大兴支行", "门头沟支行", "怀柔支行",
                                        "平谷支行", "密云支行"};
const char* const kBankKindNames[] = {
    "一般存款户", "科研专户", "基建专户", "工会专户", "零余额账户", "代管资金户",
    "住房维修资金户", "党费专户", "外汇结算户", "成果转化专户", "捐赠资金户", "食堂专户",
    "社保资金户", "合作经费户", "保证金户", "临时存款户", "科普经费户", "人才经费户",
    "设备专户", "后勤专户"};
// Used for details whose parent has the role kRecvPerson; other parents that are not banks take
// kExpenseNames.
const char* const kLoanNames[] = {
    "差旅借款", "会议借款", "采购借款", "备用金借款", "出国借款", "课题借款", "培训借款",
    "外协借款", "设备借款", "零星借款", "劳务借款", "测试借款", "出版借款", "维修借款",
    "野外考察借款", "合作交流借款", "装备借款", "资料借款", "招聘借款", "专家借款"};

// An empty result means that no start flag is set, and AddSeeds then falls back to the start of
// the whole chart. Were both flags given, '7' would win.
const char* StartOf(const char* flags) {
  std::string f(flags);
  if (f.find('7') != std::string::npos) return "2007-01-01 00:00:00";
  if (f.find('9') != std::string::npos) return "9999-01-01 00:00:00";
  return "";
}

// Appends to a ValueSetAccounts owned by the caller, which must outlive the Builder.
class Builder {
 public:
  explicit Builder(ValueSetAccounts* vs) : vs_(vs) {}

  // Adds one table in its own order. Type and role come from the seed when it sets them, else from
  // the parent. The flags 'X' and 'D' and the dates hold for the seed alone and do not pass to the
  // seeds below it.
  void AddSeeds(const Seed* seeds, size_t n, Era era, const char* chart_start) {
    for (size_t i = 0; i < n; ++i) {
      const Seed& s = seeds[i];
      Account a;
      a.code = s.code;
      a.name = s.name;
      a.era = era;
      a.level = LevelOf(era, a.code.size());
      std::string flags = s.flags;
      a.expandable = flags.find('X') != std::string::npos;
      a.enabled = flags.find('D') == std::string::npos;
      a.start = StartOf(s.flags);
      // The date of a flag wins over the chart's start: in the new chart a seed without one starts
      // 2015-01-01.
      if (a.start.empty()) a.start = chart_start;
      if (flags.find('6') != std::string::npos) a.end = "2006-12-31 00:00:00";
      // For the old chart a missing earlier name means the name did not change. In the other
      // charts the field stays empty.
      a.name2006 = era == kOld ? (s.name2006 ? s.name2006 : s.name) : "";
      a.name_late = flags.find('-') != std::string::npos ? "" : a.name;
      int parent = Parent(a.code, era);
      // The entry itself is not in the list yet, so Parent can only find entries added before it.
      // "10201" has type 0 and takes 'A' from "102".
      a.type = s.type ? s.type : (parent >= 0 ? vs_->accounts[parent].type : 'A');
      a.role = s.role != kNone ? s.role : (parent >= 0 ? vs_->accounts[parent].role : kNone);
      // The project mark passes down and cannot be switched off below: "4050101" has no flag but
      // gets it from "40501".
      a.project = flags.find('P') != std::string::npos ||
                  (parent >= 0 && vs_->accounts[parent].project);
      // Grows from the parent's finished full name, so the whole path appears joined by "-"
      // without a walk up the tree.
      a.full_name = parent >= 0 ? vs_->accounts[parent].full_name + "-" + a.name : a.name;
      Add(a);
    }
  }

  // Adds `extra` details under each expandable parent of `era`, nested under
  // intermediate parents when `nested` > 0.
  void Expand(Era era, int extra, int nested) {
    if (extra <= 0) return;
    // The parents are collected before anything is added, because Child appends to the very list
    // being searched.
    std::vector<int> parents;
    for (size_t i = 0; i < vs_->accounts.size(); ++i)
      if (vs_->accounts[i].era == era && vs_->accounts[i].expandable)
        parents.push_back(static_cast<int>(i));
    for (int p : parents) {
      if (nested > 0) {
        // Rounds up so that the groups can hold all details. With extra 10 and nested 4 this is
        // (10 + 3) / 4 = 3, and the groups get 3, 3, 3 and 1.
        int per = (extra + nested - 1) / nested;
        for (int g = 0; g < nested; ++g) {
          // Numbers from 20 up stay clear of the low numbers 01 to 04 that the seeds use under
          // these parents. Under the new middle entry nothing exists yet, so its details start at
          // 1.
          int mid = Child(p, 20 + g, g, true);
          // g * per + k is the running number over all groups; it stops the loop at extra and
          // picks the name. With extra 2 and nested 4, per is 1 and the last two groups stay
          // empty.
          for (int k = 0; k < per && g * per + k < extra; ++k) Child(mid, 1 + k, g * per + k, false);
        }
      } else {
        for (int k = 0; k < extra; ++k) Child(p, 20 + k, k, false);
      }
    }
  }

  // Runs after the last AddSeeds and Expand. It pads childless codes first, then marks the
  // summaries, then fills the pools; each step depends on the one before. A second call would
  // enter the same accounts in the pools again.
  void Finish() {
    // A value is a parent when another value of its chart begins with its code.
    auto& acc = vs_->accounts;
    // Detail accounts of the two charts have the full length (13 old, 14 new): a value
    // without children gets one detail child, its code padded with zeros. The project
    // funds, the "JJCOA" chart and the deliberately odd new code keep their lengths.
    std::vector<bool> has_child(acc.size(), false);
    for (size_t i = 0; i < acc.size(); ++i) {
      int p = Parent(acc[i].code, acc[i].era);
      if (p >= 0) has_child[p] = true;
    }
    // Fixes the count before the loop, which appends: the padded entries are not visited
    // themselves, and has_child has no element for them.
    size_t n = acc.size();
    for (size_t i = 0; i < n; ++i) {
      if (has_child[i] || acc[i].role == kBankOdd) continue;
      // For kNine and kJJ the length is 0, so the next test skips them all and their codes stay as
      // they are.
      size_t full = acc[i].era == kOld ? 13 : acc[i].era == kNew ? 14 : 0;
      if (acc[i].code.size() >= full) continue;
      // A copy, as Add extends the list it comes from. It keeps the name, dates, role and enabled
      // state; only the code, level and expandable mark change.
      Account d = acc[i];
      // Old code "105" has 3 digits and gets 10 zeros: "1050000000000". Parent drops digits from
      // the end until it meets "105" again, so the new entry hangs under it.
      d.code = acc[i].code + std::string(full - acc[i].code.size(), '0');
      d.level = LevelOf(d.era, d.code.size());
      d.expandable = false;
      Add(d);
    }
    // Worked out afresh, not taken from has_child, because each value that just got a padded child
    // is now a summary as well.
    for (auto& a : acc) a.summary = false;
    for (size_t i = 0; i < acc.size(); ++i) {
      int p = Parent(acc[i].code, acc[i].era);
      if (p >= 0) acc[p].summary = true;
    }
    for (size_t i = 0; i < acc.size(); ++i) {
      const Account& a = acc[i];
      // Only entries without children enter a pool. Disabled and dated ones go in too, under their
      // own roles where the seeds give them one, such as kCashDisabled.
      if (!a.summary) vs_->pool[a.era][a.role].push_back(static_cast<int>(i));
    }
  }

 private:
  // Returns the index of the nearest ancestor, or -1 for a root. For "1010101" it tries "101010",
  // finds nothing, then finds "10101". It stops at 3 digits, the shortest code in the tables.
  int Parent(const std::string& code, Era era) const {
    for (size_t len = code.size() - 1; len >= 3; --len) {
      auto it = vs_->by_code.find(code.substr(0, len));
      // The era test keeps the charts of one set apart: the new code "1011" begins with the old
      // code "101" but must not become its child.
      if (it != vs_->by_code.end() && vs_->accounts[it->second].era == era) return it->second;
    }
    return -1;
  }

  // Adds one generated entry two digits below the parent and returns its index, so that Expand can
  // hang further entries under it. Both numbers matter: number forms the code, while name_index
  // picks the name.
  int Child(int parent, int number, int name_index, bool intermediate) {
    // This reference points into accounts, so it must not be used once Add has appended; the Add
    // call is therefore the last statement.
    const Account& p = vs_->accounts[parent];
    char digits[8];
    // Always two digits, so that the code grows by exactly one level: 5 under "10801" would give
    // "1080105". The remainder keeps the number within 0 to 99.
    std::snprintf(digits, sizeof digits, "%02d", number % 100);
    Account a;
    a.code = p.code + digits;
    a.era = p.era;
    a.level = LevelOf(a.era, a.code.size());
    const bool bank = p.role == kBank, loan = p.role == kRecvPerson;
    if (intermediate) {
      a.name = bank ? NumberedName(kBankBranchNames, name_index)
                    : p.name + "分类" + std::to_string(name_index + 1);
    } else if (bank) {
      // Directly under the bank: branch and kind; under a branch: the kind.
      bool branch = p.level > 2;
      a.name = branch ? NumberedName(kBankKindNames, number - 1)
                      : NumberedName(kBankAccountNames, name_index);
    } else {
      a.name = loan ? NumberedName(kLoanNames, name_index)
                    : NumberedName(kExpenseNames, name_index);
    }
    a.type = p.type;
    // Keeps the parent's role, so that Finish pools the generated details together with the seeded
    // ones of that kind.
    a.role = p.role;
    a.project = p.project;
    a.start = p.start;
    a.name2006 = a.era == kOld ? a.name : "";
    // Leaves some entries without a later name, at the indexes 3, 10, 17 and so on. The choice is
    // fixed, not random, so equal arguments give an equal chart.
    a.name_late = (name_index % 7 == 3) ? "" : a.name;
    a.full_name = p.full_name + "-" + a.name;
    return Add(a);
  }

  // Returns the position in accounts, which serves as the id everywhere else. A repeated code
  // would add a second entry and turn by_code to the newer one, so codes must be unique within a
  // set.
  int Add(const Account& a) {
    int id = static_cast<int>(vs_->accounts.size());
    vs_->accounts.push_back(a);
    vs_->by_code[a.code] = id;
    return id;
  }

  ValueSetAccounts* vs_;
};

}  // namespace

// Counts levels from 1 at the top. New chart: 4 digits give 4 / 2 - 1 = 1 and 14 give 6. Other
// charts: 3 digits give (3 - 1) / 2 = 1 and 13 give 6, so full-length codes of both charts end at
// the same level.
int LevelOf(Era era, size_t length) {
  if (era == kNew) return static_cast<int>(length / 2) - 1;
  return static_cast<int>((length - 1) / 2);
}

// Puts the old chart, the new chart and the project funds into one set, told apart by era. With
// extra at 0 or below Expand adds nothing, but Finish still pads the codes. The funds are not
// expanded.
ValueSetAccounts BuildMainAccounts(int extra, int nested) {
  // The Builder keeps a pointer to this local value, so all its work must be finished before the
  // return.
  ValueSetAccounts vs;
  Builder b(&vs);
  b.AddSeeds(kOldSeeds, std::size(kOldSeeds), kOld, "");
  b.AddSeeds(kNewSeeds, std::size(kNewSeeds), kNew, "2015-01-01 00:00:00");
  b.AddSeeds(kNineSeeds, std::size(kNineSeeds), kNine, "");
  b.Expand(kOld, extra, nested);
  b.Expand(kNew, extra, nested);
  b.Finish();
  return vs;
}

// Builds this chart in a set of its own, so no code of the main charts can be found as a parent.
// Finish pads nothing here; it marks the summaries and fills the pools for kJJ.
ValueSetAccounts BuildJJAccounts(int extra) {
  ValueSetAccounts vs;
  Builder b(&vs);
  b.AddSeeds(kJJSeeds, std::size(kJJSeeds), kJJ, "");
  b.Expand(kJJ, extra, 0);
  b.Finish();
  return vs;
}

}  // namespace ledgergen
