// The foundation (units, users, profiles, responsibilities), the value sets with their
// accounts and hierarchy, and the calendar of periods.
#include "ledger/gen_internal.h"

namespace ledgergen::gen {

// ---- Master data ----------------------------------------------------------------------------

void Generator::WriteFoundation() {
  using namespace ledger;
  // Each Insert fixes a column list and Row fills it by position, so a column added to the string
  // needs a value at the same place in every Row call for that table.
  Insert st(db_, "FND_ID_FLEX_STRUCTURES",
            "APPLICATION_ID,ID_FLEX_CODE,ID_FLEX_NUM,ID_FLEX_STRUCTURE_CODE,ID_FLEX_STRUCTURE_NAME,"
            "DESCRIPTION,ENABLED_FLAG,FREEZE_FLEX_DEFINITION_FLAG,LAST_UPDATE_DATE");
  st.Row(101, "GL#", kChartMain, kStructMain, "研究所会计科目", "事业单位会计科目结构", "Y", "Y",
         "2005-01-01 00:00:00");
  st.Row(101, "GL#", kChartJJ, kStructJJ, "基金会计科目", "基金会计科目结构", "Y", "Y",
         "2005-01-01 00:00:00");
  Insert seg(db_, "FND_ID_FLEX_SEGMENTS",
             "APPLICATION_ID,ID_FLEX_CODE,ID_FLEX_NUM,APPLICATION_COLUMN_NAME,SEGMENT_NAME,"
             "SEGMENT_NUM,FLEX_VALUE_SET_ID,ENABLED_FLAG,DISPLAY_FLAG");
  seg.Row(101, "GL#", kChartMain, "SEGMENT1", "单位", 1, kVsUnitMain, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT2", "部门", 2, kVsDept, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT3", "科目", 3, kVsAccount, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT4", "资金性质", 4, kVsFund, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT5", "课题", 5, kVsProject, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT6", "备用", 6, kVsSpare, "Y", "N");
  // Segment meaning depends on the chart: the project is SEGMENT5 in the main chart but SEGMENT2
  // here, and the department moves from SEGMENT2 to SEGMENT4. Only unit and account keep their
  // columns.
  seg.Row(101, "GL#", kChartJJ, "SEGMENT1", "单位", 1, kVsUnitJJ, "Y", "Y");
  seg.Row(101, "GL#", kChartJJ, "SEGMENT2", "项目", 2, kVsProjectJJ, "Y", "Y");
  seg.Row(101, "GL#", kChartJJ, "SEGMENT3", "科目", 3, kVsAccountJJ, "Y", "Y");
  seg.Row(101, "GL#", kChartJJ, "SEGMENT4", "部门", 4, kVsDeptJJ, "Y", "Y");

  // Sets of books.
  std::string last = PeriodName(cfg_.years.back(), 12);
  // The latest opened period is number 12 of the last configured year, although WriteCalendar also
  // opens its period 13. This needs at least one configured year.
  Insert sob(db_, "GL_SETS_OF_BOOKS",
             "SET_OF_BOOKS_ID,NAME,SHORT_NAME,CHART_OF_ACCOUNTS_ID,CURRENCY_CODE,PERIOD_SET_NAME,"
             "ACCOUNTED_PERIOD_TYPE,LATEST_OPENED_PERIOD_NAME,LATEST_ENCUMBRANCE_YEAR,DESCRIPTION");
  sob.Row(kSobMain, kSobMainName, "NRV_MAIN", kChartMain, "CNY", "NRV_CALENDAR", "Month", last,
          cfg_.years.back(), "事业单位会计核算");
  sob.Row(kSobSecond, kSobSecondName, "NRV_BUILD", kChartMain, "CNY", "NRV_CALENDAR", "Month",
          last, cfg_.years.back(), "基本建设会计核算");
  sob.Row(kSobJJ, kSobJJName, "NRV_JJ", kChartJJ, "CNY", "NRV_CALENDAR", "Month", last,
          cfg_.years.back(), "基金会计核算");

  // Organizations.
  Insert org(db_, "HR_ALL_ORGANIZATION_UNITS",
             "ORGANIZATION_ID,BUSINESS_GROUP_ID,NAME,TYPE,DATE_FROM,DATE_TO,ATTRIBUTE_CATEGORY,"
             "ATTRIBUTE1,ATTRIBUTE2,ATTRIBUTE3,ATTRIBUTE4,ATTRIBUTE5");
  org.Row(1, 1, "诺维尔科学院", "BG", "2000-01-01 00:00:00", kNull, kNull, kNull, kNull, kNull,
          kNull, kNull);
  org.Row(kOrgMain, 1, kUnitMainName, "OU", "2000-01-01 00:00:00", kNull, "OU", kUnitMain, kNull,
          kNull, kNull, kNull);
  org.Row(kOrgSecond, 1, kUnitSecondName, "OU", "2000-01-01 00:00:00", kNull, "OU", kUnitSecond,
          kNull, kNull, kNull, kNull);
  org.Row(kOrgJJ, 1, kUnitJJName, "OU", "2000-01-01 00:00:00", kNull, "OU", kUnitJJ, kNull,
          kNull, kNull, kNull);
  org.Row(kOrgNoUnit, 1, "后勤服务中心", "OU", "2000-01-01 00:00:00", kNull, "OU", kNull, kNull,
          kNull, kNull, kNull);
  Insert info(db_, "HR_ORGANIZATION_INFORMATION",
              "ORG_INFORMATION_ID,ORGANIZATION_ID,ORG_INFORMATION_CONTEXT,ORG_INFORMATION1,"
              "ORG_INFORMATION2,ORG_INFORMATION3");
  info.Row(1, kOrgMain, "Operating Unit Information", kNull, kNull, std::to_string(kSobMain));
  // The second unit names the main set of books, not kSobSecond, so two operating units share one
  // set and only the unit code in ATTRIBUTE1 tells them apart.
  info.Row(2, kOrgSecond, "Operating Unit Information", kNull, kNull, std::to_string(kSobMain));
  info.Row(3, kOrgJJ, "Operating Unit Information", kNull, kNull, std::to_string(kSobJJ));
  // This organization does name a set of books here; what sets it apart is the NULL ATTRIBUTE1
  // written above.
  info.Row(4, kOrgNoUnit, "Operating Unit Information", kNull, kNull, std::to_string(kSobMain));

  // Responsibilities and the profile values that give them their sets of books.
  Insert resp(db_, "FND_RESPONSIBILITY",
              "APPLICATION_ID,RESPONSIBILITY_ID,RESPONSIBILITY_KEY,RESPONSIBILITY_NAME,"
              "DESCRIPTION,START_DATE,END_DATE");
  resp.Row(101, kRespMain, "NRV_GL_MAIN", "总账会计-研究所", "研究所总账会计", "2005-01-01 00:00:00", kNull);
  resp.Row(101, kRespJJ, "NRV_GL_JJ", "总账会计-基金中心", "基金中心总账会计", "2005-01-01 00:00:00", kNull);
  resp.Row(101, kRespNone, "NRV_GL_QUERY", "总账查询", "未分配账套", "2005-01-01 00:00:00", kNull);
  resp.Row(101, kRespOtherChart, "NRV_GL_CROSS", "总账会计-跨账套", "基金账套", "2005-01-01 00:00:00", kNull);

  Insert po(db_, "FND_PROFILE_OPTIONS",
            "APPLICATION_ID,PROFILE_OPTION_ID,PROFILE_OPTION_NAME,USER_PROFILE_OPTION_NAME,"
            "START_DATE_ACTIVE,END_DATE_ACTIVE");
  po.Row(101, 1001, "GL_SET_OF_BKS_ID", "GL Set of Books ID", "2000-01-01 00:00:00", kNull);
  po.Row(101, 2001, "GL_MONITOR", "财务负责人", "2000-01-01 00:00:00", kNull);
  po.Row(101, 2002, "gl_chuna", "出纳", "2000-01-01 00:00:00", kNull);
  po.Row(101, 2003, "GLJJ_CHUNA", "基金出纳", "2000-01-01 00:00:00", kNull);
  Insert pv(db_, "FND_PROFILE_OPTION_VALUES",
            "APPLICATION_ID,PROFILE_OPTION_ID,LEVEL_ID,LEVEL_VALUE,LEVEL_VALUE_APPLICATION_ID,"
            "PROFILE_OPTION_VALUE");
  // The two rows for kRespMain differ in LEVEL_VALUE_APPLICATION_ID, 101 and 200, which is how one
  // responsibility holds two values of the same option. A query that reads only application 101
  // finds just kSobMain.
  pv.Row(101, 1001, 10003, kRespMain, 101, std::to_string(kSobMain));
  pv.Row(101, 1001, 10003, kRespMain, 200, std::to_string(kSobSecond));
  pv.Row(101, 1001, 10003, kRespJJ, 101, std::to_string(kSobJJ));
  pv.Row(101, 1001, 10003, kRespOtherChart, 101, std::to_string(kSobJJ));
  // Values at other levels must never grant a set of books to a responsibility.
  pv.Row(101, 1001, 10004, kRespNone, kNull, std::to_string(kSobMain));
  pv.Row(101, 1001, 10001, 0, kNull, std::to_string(kSobMain));
  pv.Row(101, 2001, 10001, 0, kNull, kProfileMonitor);
  // Differs on purpose from the site-level value in the row before, so a query that ignores
  // LEVEL_ID shows up by a second or different name. The user-level row for gl_chuna below works
  // the same way.
  pv.Row(101, 2001, 10003, kRespMain, 101, "钱立新");
  pv.Row(101, 2002, 10001, 0, kNull, kProfileChuna);
  pv.Row(101, 2002, 10004, kUserPreparer, kNull, "郑小红");
  pv.Row(101, 2003, 10001, 0, kNull, kProfileChunaJJ);

  // Journal sources and categories.
  Insert src(db_, "GL_JE_SOURCES_TL",
             "JE_SOURCE_NAME,LANGUAGE,SOURCE_LANG,USER_JE_SOURCE_NAME,DESCRIPTION");
  const char* sources[][3] = {{"Manual", "手工", "手工录入凭证"},
                              {"Carry Forward", "结转", "期末结转"},
                              {"Payroll", "工资单", "工资发放"},
                              {"Payables", "应付款", "应付款管理"},
                              {"Other", "其他", "其他来源"}};
  // Every source gets a ZHS and a US row, so a join on JE_SOURCE_NAME without a LANGUAGE condition
  // doubles its result. The categories and lookup values below follow the same pattern.
  for (auto& s : sources) {
    src.Row(s[0], "ZHS", "ZHS", s[1], s[2]);
    src.Row(s[0], "US", "US", s[0], s[0]);
  }
  Insert cat(db_, "GL_JE_CATEGORIES_TL",
             "JE_CATEGORY_NAME,LANGUAGE,SOURCE_LANG,USER_JE_CATEGORY_NAME,DESCRIPTION");
  const char* cats[][2] = {{"Adjustment", "调整"},  {"Payroll", "工资"},
                           {"Purchase Invoices", "采购发票"}, {"Payments", "付款"},
                           {"Carry Forward", "结转"}, {"Budget", "预算"},
                           {"Conversion", "新旧衔接"}};
  for (auto& c : cats) {
    cat.Row(c[0], "ZHS", "ZHS", c[1], c[1]);
    cat.Row(c[0], "US", "US", c[0], c[0]);
  }

  // Funding sources of project tasks.
  Insert lk(db_, "FND_LOOKUP_VALUES",
            "LOOKUP_TYPE,LANGUAGE,LOOKUP_CODE,MEANING,DESCRIPTION,ENABLED_FLAG,START_DATE_ACTIVE,"
            "END_DATE_ACTIVE,VIEW_APPLICATION_ID,SECURITY_GROUP_ID");
  // Columns are code, Chinese meaning, English meaning and END_DATE_ACTIVE. All rows are written
  // with ENABLED_FLAG 'Y', so 10009 is told apart by its end date in 2012 and not by the flag.
  const char* st_codes[][4] = {{"10001", "自然科学基金", "NSF", ""},
                               {"10002", "重点研发计划", "KEY R&D", ""},
                               {"10003", "院级课题", "ACADEMY", ""},
                               {"10004", "横向合作", "CONTRACT", ""},
                               {"10005", "所级自主", "INSTITUTE", ""},
                               {"10009", "已停用资助", "EXPIRED", "2012-12-31 00:00:00"},
                               {"10010", "模板资助", "TEMPLATE", ""},
                               {"10011", "停用课题资助", "DISABLED", ""}};
  for (auto& c : st_codes) {
    lk.Row("SERVICE TYPE", "ZHS", c[0], c[1], c[1], "Y", "2000-01-01 00:00:00", c[3], 275, 0);
    lk.Row("SERVICE TYPE", "US", c[0], c[2], c[2], "Y", "2000-01-01 00:00:00", c[3], 275, 0);
  }
}

void Generator::WriteValueSets() {
  using namespace ledger;
  Insert vs(db_, "FND_FLEX_VALUE_SETS",
            "FLEX_VALUE_SET_ID,FLEX_VALUE_SET_NAME,DESCRIPTION,VALIDATION_TYPE,FORMAT_TYPE,"
            "MAXIMUM_SIZE");
  vs.Row(kVsUnitMain, kCoaNameMain, "单位", "I", "C", 4);
  vs.Row(kVsDept, "NRV_COA_CC", "科研财务单元", "I", "C", 9);
  // The long case values such as kCashLong1 have exactly 16 characters, so this size cannot be
  // lowered to the 14 of an ordinary new-chart detail.
  vs.Row(kVsAccount, "NRV_COA_ACCOUNT", "会计科目", "I", "C", 16);
  vs.Row(kVsFund, "NRV_COA_FUND", "资金性质", "I", "C", 4);
  vs.Row(kVsProject, "NRV_COA_PROJECT", "课题", "I", "C", 12);
  vs.Row(kVsSpare, "NRV_COA_SPARE", "备用", "I", "C", 4);
  vs.Row(kVsUnitJJ, kCoaNameJJ, "单位", "I", "C", 4);
  vs.Row(kVsProjectJJ, "NRV_JJCOA_PROJECT", "项目", "I", "C", 12);
  vs.Row(kVsAccountJJ, "NRV_JJCOA_ACCOUNT", "会计科目", "I", "C", 13);
  vs.Row(kVsDeptJJ, "NRV_JJCOA_CC", "部门", "I", "C", 6);

  Insert h(db_, "FND_FLEX_HIERARCHIES", "FLEX_VALUE_SET_ID,HIERARCHY_ID,HIERARCHY_CODE,HIERARCHY_NAME,DESCRIPTION");
  // Level n has the id base + n: i = 0 gives base + 1. WriteAccounts computes hier_base + a.level
  // by the same rule, so both must change together.
  const char* levels[] = {"一级科目", "二级科目", "三级科目", "四级科目", "五级科目", "六级科目"};
  // Hierarchy ids are unique over all value sets.
  for (int i = 0; i < 6; ++i) h.Row(kVsAccount, kHierAccount + i + 1, levels[i], levels[i], levels[i]);
  for (int i = 0; i < 5; ++i) h.Row(kVsAccountJJ, kHierAccountJJ + i + 1, levels[i], levels[i], levels[i]);
  h.Row(kVsProject, kHierGroup, "课题组", "课题组", "课题组");
  h.Row(kVsProject, kHierGroup + 1, "课题", "课题", "课题");
  h.Row(kVsProjectJJ, kHierGroupJJ, "课题组", "课题组", "项目组");

  // Small value sets.
  Insert v(db_, "FND_FLEX_VALUES",
           "FLEX_VALUE_ID,FLEX_VALUE_SET_ID,FLEX_VALUE,DESCRIPTION,ENABLED_FLAG,SUMMARY_FLAG,"
           "START_DATE_ACTIVE,END_DATE_ACTIVE,STRUCTURED_HIERARCHY_LEVEL,COMPILED_VALUE_ATTRIBUTES,"
           "ATTRIBUTE5,ATTRIBUTE6");
  auto simple = [&](int set, const std::string& value, const std::string& desc, const char* sum,
                    const char* enabled) {
    // Ids come from the counter that WriteAccounts also uses, which keeps FLEX_VALUE_ID unique
    // across value sets. The compiled attributes stop after two lines here because these values
    // have no account type.
    v.Row(next_value_id_++, set, value, desc, enabled, sum, kNull, kNull, kNull, "Y\nY", kNull, kNull);
  };
  simple(kVsUnitMain, std::string(kUnitMain), std::string(kUnitMainName), "N", "Y");
  simple(kVsUnitMain, std::string(kUnitSecond), std::string(kUnitSecondName), "N", "Y");
  // The disabled unit is there for the flag: without a test of ENABLED_FLAG, the main chart's unit
  // list has three entries instead of two.
  simple(kVsUnitMain, "0199", "已撤销单位", "N", "N");
  simple(kVsUnitJJ, std::string(kUnitJJ), std::string(kUnitJJName), "N", "Y");
  simple(kVsDept, "0", "无部门", "N", "Y");
  simple(kVsDept, "110101", "理论物理研究室", "Y", "Y");
  simple(kVsDept, "120000", "科研管理处", "Y", "Y");
  simple(kVsDept, "130000", "财务处", "Y", "Y");
  simple(kVsDept, "120001", "科研计划科", "N", "Y");
  simple(kVsFund, "0", "无", "N", "Y");
  simple(kVsFund, "1", "财政拨款", "N", "Y");
  simple(kVsSpare, "0", "无", "N", "Y");
  simple(kVsDeptJJ, "0", "无部门", "N", "Y");
}

void Generator::WriteAccounts(const ValueSetAccounts& vs, int vsid, int hier_base) {
  // Writes the accounts as they stand in vs at the time of the call, so the values from
  // AddCaseAccounts must be added to the main set beforehand.
  Insert v(db_, "FND_FLEX_VALUES",
           "FLEX_VALUE_ID,FLEX_VALUE_SET_ID,FLEX_VALUE,DESCRIPTION,ENABLED_FLAG,SUMMARY_FLAG,"
           "START_DATE_ACTIVE,END_DATE_ACTIVE,STRUCTURED_HIERARCHY_LEVEL,COMPILED_VALUE_ATTRIBUTES,"
           "ATTRIBUTE5,ATTRIBUTE6,CREATION_DATE");
  Insert nh(db_, "FND_FLEX_VALUE_NORM_HIERARCHY",
            "FLEX_VALUE_SET_ID,PARENT_FLEX_VALUE,RANGE_ATTRIBUTE,CHILD_FLEX_VALUE_LOW,"
            "CHILD_FLEX_VALUE_HIGH");
  const auto& acc = vs.accounts;
  for (const Account& a : acc) {
    // Level-6 values of the new chart have no hierarchy row (they map to 6 all the same).
    bool no_level = a.level >= 6 && a.era == kNew;
    // The account type is the third line of the compiled attributes, as in "Y\nY\nE" for an
    // expense account; readers find it by position.
    std::string cva = std::string("Y\nY\n") + a.type;
    // An old-chart code of 13 characters is level 6 and gets hier_base + 6, while a new-chart one
    // of 14 characters is also level 6 and gets no hierarchy id. The 16-character values lie
    // deeper still and get none either.
    v.Row(next_value_id_++, vsid, a.code, a.full_name, a.enabled ? "Y" : "N",
          a.summary ? "Y" : "N", a.start, a.end,
          no_level ? OptInt{} : Some(hier_base + a.level), cva, a.name2006, a.name_late,
          "2005-01-01 00:00:00");
    ++stats_.accounts;
  }
  // Child ranges of each parent: one row for its detail children, one for its parents.
  std::map<std::string, std::pair<std::string, std::string>> low_high[2];
  for (const Account& a : acc) {
    // Shortens the code one character at a time to find the nearest parent, since steps are not
    // always two characters: 1002011 tries 100201, then 10020, then 1002. A code of three
    // characters has no shorter prefix to try and stays a root.
    for (size_t len = a.code.size() - 1; len >= 3; --len) {
      int p = vs.Find(a.code.substr(0, len));
      // Charts share one value set, so a prefix alone proves nothing: the new 1011 begins with the
      // old cash code 101 and would become its child without the era test.
      if (p < 0 || acc[p].era != a.era || !acc[p].summary) continue;
      auto& lh = low_high[a.summary ? 1 : 0][acc[p].code];
      // Codes compare as text, and an empty low end means no child has been seen yet. A single
      // child gives a range whose two ends are equal.
      if (lh.first.empty() || a.code < lh.first) lh.first = a.code;
      if (a.code > lh.second) lh.second = a.code;
      // Stopping at the nearest parent keeps a grandchild out of the ranges of higher parents;
      // they reach it through their "P" rows.
      break;
    }
  }
  // A parent with both kinds of children gets two rows, one with only one kind gets one, and a
  // summary account without children gets none.
  for (int k = 0; k < 2; ++k)
    for (auto& [parent, lh] : low_high[k]) nh.Row(vsid, parent, k ? "P" : "C", lh.first, lh.second);
}

// Values of the fixed ledger cases, outside the pools the draws pick from (ledger/facts.h).
void Generator::AddCaseAccounts() {
  auto add = [&](std::string_view code, const char* name, char type, const std::string& parent,
                 bool summary) {
    // Starts from a copy of the parent, so era, role, dates, enabled and project flags are
    // inherited and only the fields set below differ. The parent code must exist, because the
    // result of Find is used as an index without a test for -1.
    Account a = main_.accounts[main_.Find(parent)];
    a.code = code;
    a.name = a.name_late = name;
    a.full_name += std::string("-") + name;
    a.type = type;
    a.level = LevelOf(kNew, a.code.size());
    a.summary = summary;
    a.expandable = false;
    int id = static_cast<int>(main_.accounts.size());
    main_.accounts.push_back(a);
    // Registering the code lets a later call name this account as its parent. The pools are left
    // alone, and appending keeps the indexes already stored there valid.
    main_.by_code[a.code] = id;
    return id;
  };
  using namespace ledger;
  // Cut to 14 characters, both cash values read 10010101990000, so only the full code or the name
  // separates them.
  cash_long_[0] = add(kCashLong1, "本部零用现金", 'A', "10010101", false);
  cash_long_[1] = add(kCashLong2, "分部零用现金", 'A', "10010101", false);
  expense_long_ = add(kExpenseLong, "进口材料费", 'E', "5001020101", false);
  std::string column(kColumnOtherType.substr(0, 10));
  // The head, 5001020199, must be added before its detail, which looks it up as parent.
  int head = add(column, "待摊材料费", 'A', std::string(kProjectSpendHead), true);
  other_type_ = add(kColumnOtherType, "待摊材料费", 'A', column, false);
  // Padding the code with zeros adds no step to the path; without this line the full name would
  // end in the same name twice.
  main_.accounts[other_type_].full_name = main_.accounts[head].full_name;
}

void Generator::WriteCalendar() {
  Insert p(db_, "GL_PERIODS",
           "PERIOD_SET_NAME,PERIOD_NAME,START_DATE,END_DATE,PERIOD_TYPE,PERIOD_YEAR,PERIOD_NUM,"
           "QUARTER_NUM,ENTERED_PERIOD_NAME,ADJUSTMENT_PERIOD_FLAG,DESCRIPTION");
  Insert ps(db_, "GL_PERIOD_STATUSES",
            "APPLICATION_ID,SET_OF_BOOKS_ID,PERIOD_NAME,CLOSING_STATUS,START_DATE,END_DATE,"
            "PERIOD_TYPE,PERIOD_YEAR,PERIOD_NUM,QUARTER_NUM,ADJUSTMENT_PERIOD_FLAG,"
            "EFFECTIVE_PERIOD_NUM");
  // Only the configured years get periods and they need not be adjacent: the small ledger goes
  // from 2007 straight to 2014. They must be in ascending order, since the last entry is taken as
  // the open year.
  for (int y : cfg_.years) {
    for (int m = 1; m <= 13; ++m) {
      int cm = m == 13 ? 12 : m;
      // Period 13 lasts one day, December 31, which also belongs to period 12. A lookup by date
      // therefore finds two periods on that day unless it tests the adjustment flag.
      std::string start = m == 13 ? Date(y, 12, 31) : Date(y, m, 1);
      std::string end = Date(y, cm, DaysIn(y, cm));
      std::string name = PeriodName(y, m);
      // The quarter is taken from cm, not m: month 4 gives quarter 2, and period 13 counts as
      // month 12 and gives 4, where m itself would give 5.
      p.Row("NRV_CALENDAR", name, start, end, "Month", y, m, (cm - 1) / 3 + 1, Two(m),
            m == 13 ? "Y" : "N", std::to_string(y) + "年" + Two(m) + "期");
      // Six status rows per period, one for each set of books and application, so a query must fix
      // both to get one. The effective number sorts across years: period 13 of 2016 is 20160013,
      // below 20170001.
      for (int sob : {ledger::kSobMain, ledger::kSobSecond, ledger::kSobJJ})
        for (int app : {101, 200})
          ps.Row(app, sob, name, y == cfg_.years.back() ? "O" : "C", start, end, "Month", y, m,
                 (cm - 1) / 3 + 1, m == 13 ? "Y" : "N", y * 10000 + m);
    }
  }
}

}  // namespace ledgergen::gen
