// Projects and their tasks, people and their supervisors, and the suppliers.
#include "ledger/gen_internal.h"

namespace ledgergen::gen {

void Generator::WriteProjects() {
  using namespace ledger;
  Insert v(db_, "FND_FLEX_VALUES",
           "FLEX_VALUE_ID,FLEX_VALUE_SET_ID,FLEX_VALUE,DESCRIPTION,ENABLED_FLAG,SUMMARY_FLAG,"
           "START_DATE_ACTIVE,END_DATE_ACTIVE,STRUCTURED_HIERARCHY_LEVEL,COMPILED_VALUE_ATTRIBUTES");
  Insert nh(db_, "FND_FLEX_VALUE_NORM_HIERARCHY",
            "FLEX_VALUE_SET_ID,PARENT_FLEX_VALUE,RANGE_ATTRIBUTE,CHILD_FLEX_VALUE_LOW,"
            "CHILD_FLEX_VALUE_HIGH");
  const char* kGroupNames[] = {"理论物理研究室", "实验物理研究室", "材料制备研究室",
                               "光电技术研究室", "计算模拟研究室", "低温物理研究室"};
  // The ordinary chart's projects: groups of 6 characters, projects of 8, sub-projects of 10.
  v.Row(next_value_id_++, kVsProject, kNoProject, "无课题", "Y", "N", kNull, kNull, kNull, "Y\nY");
  for (int g = 0; g <= cfg_.groups; ++g) {
    bool revoked = g == cfg_.groups;  // a disabled group, with one project
    std::string gc = revoked ? "110199" : "1101" + Two(g + 1);
    std::string gname = revoked ? "已撤销课题组" : std::string(kGroupNames[g % 6]) +
                                                 (g >= 6 ? std::to_string(g / 6 + 1) : "");
    v.Row(next_value_id_++, kVsProject, gc, gname, revoked ? "N" : "Y", "Y", kNull, kNull, kHierGroup,
          "Y\nY");
    nh.Row(kVsProject, gc, "C", gc + "00", gc + "99");
    int n = revoked ? 1 : cfg_.projects_per_group;
    for (int p = 0; p < n; ++p) {
      Project pr;
      pr.code = gc + Two(p + 1);
      int t = (g * 7 + p) % 12;
      pr.title = kTitles[t];
      pr.desc = std::string(kFunders[(g + p) % 5]) + "&" + pr.title;
      pr.group = g;
      pr.summary = (p == 1);
      projects_.push_back(pr);
      v.Row(next_value_id_++, kVsProject, pr.code, pr.desc, "Y", pr.summary ? "Y" : "N", kNull,
            kNull, kHierGroup + 1, "Y\nY");
      if (pr.summary) {
        nh.Row(kVsProject, pr.code, "C", pr.code + "01", pr.code + "99");
        for (int s = 1; s <= 2; ++s) {
          Project sub = pr;
          sub.code = pr.code + Two(s);
          sub.summary = false;
          sub.title = pr.title + "子课题" + std::to_string(s);
          sub.desc = pr.desc + "子课题" + std::to_string(s);
          projects_.push_back(sub);
          v.Row(next_value_id_++, kVsProject, sub.code, sub.desc, "Y", "N", kNull, kNull, kNull,
                "Y\nY");
        }
      }
    }
  }
  // A department in two ranges: the second group's first projects are also entered as a
  // range of their own.
  nh.Row(kVsProject, "110102", "C", "11010201", "11010203");
  for (const Project& p : projects_)
    if (!p.summary) detail_projects_.push_back(p.code);
  stats_.projects += static_cast<int64_t>(detail_projects_.size());

  // Each project books its spending on four of the project expense accounts of each
  // chart; the first project (kProjDetail) on all of them, more than a column page holds.
  for (size_t i = 0; i < detail_projects_.size(); ++i) {
    std::vector<int> mine;
    for (Era era : {kOld, kNew}) {
      const auto& pool = main_.pool[era][kExpProject];
      for (int k = 0; k < 4; ++k) mine.push_back(pool[(i * 5 + k * 3) % pool.size()]);
    }
    project_expenses_.push_back(mine);
  }

  // The "JJCOA" chart's projects.
  v.Row(next_value_id_++, kVsProjectJJ, kNoProject, "无项目", "Y", "N", kNull, kNull, kNull, "Y\nY");
  for (int g = 0; g < cfg_.jj_groups; ++g) {
    std::string gc = "J0101" + std::to_string(g);
    v.Row(next_value_id_++, kVsProjectJJ, gc, "资助项目组" + std::to_string(g + 1), "Y", "Y", kNull,
          kNull, kHierGroupJJ, "Y\nY");
    nh.Row(kVsProjectJJ, gc, "C", gc + "00", gc + "99");
    for (int p = 0; p < 4; ++p) {
      Project pr;
      pr.code = gc + Two(p + 1);
      pr.title = kTitles[(g + p * 5) % 12];
      pr.desc = "基金资助&" + pr.title;
      jj_projects_.push_back(pr);
      jj_detail_projects_.push_back(pr.code);
      v.Row(next_value_id_++, kVsProjectJJ, pr.code, pr.desc, "Y", "N", kNull, kNull, kNull, "Y\nY");
    }
  }
  stats_.projects += static_cast<int64_t>(jj_detail_projects_.size());

  // Project accounting: one project per group, one task per project value (a few have
  // none), plus a template and a disabled project whose funding sources must not show.
  Insert pa(db_, "PA_PROJECTS_ALL",
            "PROJECT_ID,SEGMENT1,NAME,DESCRIPTION,PROJECT_TYPE,PROJECT_STATUS_CODE,ENABLED_FLAG,"
            "SUMMARY_FLAG,TEMPLATE_FLAG,CARRYING_OUT_ORGANIZATION_ID,ORG_ID,START_DATE");
  Insert task(db_, "PA_TASKS",
              "TASK_ID,PROJECT_ID,TASK_NUMBER,TASK_NAME,DESCRIPTION,WBS_LEVEL,"
              "TASK_MANAGER_PERSON_ID,SERVICE_TYPE_CODE,CARRYING_OUT_ORGANIZATION_ID,START_DATE");
  const char* types[] = {"纵向课题", "横向课题"};
  const char* services[] = {"10001", "10002", "10003", "10004", "10005", "10009"};
  int task_id = 1;
  for (int g = 0; g <= cfg_.groups; ++g) {
    std::string gc = g == cfg_.groups ? "110199" : "1101" + Two(g + 1);
    int pid = 5001 + g;
    pa.Row(pid, gc, "课题组" + gc, kNull, types[g % 2], "APPROVED", "Y", "N", "N", ledger::kOrgMain,
           ledger::kOrgMain, "2005-01-01 00:00:00");
    int k = 0;
    for (const Project& p : projects_) {
      if (p.code.compare(0, 6, gc) != 0 || p.summary) continue;
      ++k;
      if (k % 5 == 4) continue;  // no task: the value's description names it
      int manager = managers_[(g * 3 + k) % managers_.size()];
      std::string service = (k % 6 == 5) ? "" : services[(g + k) % 6];
      task.Row(task_id++, pid, p.code, p.title, kNull, 1, manager, service, ledger::kOrgMain,
               "2005-01-01 00:00:00");
    }
  }
  // A second phase of the first project: another project holds a task of the same number.
  pa.Row(5902, "110101", "课题组110101二期", kNull, types[0], "APPROVED",
         "Y", "N", "N", ledger::kOrgMain, ledger::kOrgMain, "2014-01-01 00:00:00");
  task.Row(task_id++, 5902, kProjDetail, projects_[0].title + "（二期）", kNull, 1, managers_[0],
           services[0], ledger::kOrgMain, "2014-01-01 00:00:00");
  pa.Row(5900, "999999", "课题模板", kNull, "纵向课题", "APPROVED", "Y", "N", "Y", ledger::kOrgMain,
         ledger::kOrgMain, "2005-01-01 00:00:00");
  task.Row(task_id++, 5900, "99999901", "模板任务", kNull, 1, managers_[0], "10010",
           ledger::kOrgMain, "2005-01-01 00:00:00");
  pa.Row(5901, "999998", "已停用课题", kNull, "横向课题", "CLOSED", "N", "N", "N", ledger::kOrgMain,
         ledger::kOrgMain, "2005-01-01 00:00:00");
  task.Row(task_id++, 5901, "99999801", "停用任务", kNull, 1, managers_[0], "10011",
           ledger::kOrgMain, "2005-01-01 00:00:00");
}

void Generator::WritePeople() {
  using namespace ledger;
  Insert per(db_, "PER_ALL_PEOPLE_F",
             "PERSON_ID,EFFECTIVE_START_DATE,EFFECTIVE_END_DATE,BUSINESS_GROUP_ID,PERSON_TYPE_ID,"
             "EMPLOYEE_NUMBER,LAST_NAME,FIRST_NAME,FULL_NAME,SEX,EMAIL_ADDRESS,CURRENT_EMPLOYEE_FLAG");
  Insert asg(db_, "PER_ALL_ASSIGNMENTS_F",
             "ASSIGNMENT_ID,EFFECTIVE_START_DATE,EFFECTIVE_END_DATE,PERSON_ID,SUPERVISOR_ID,"
             "ORGANIZATION_ID,BUSINESS_GROUP_ID,ASSIGNMENT_TYPE,PRIMARY_FLAG,JOB_ID");
  Insert usr(db_, "FND_USER", "USER_ID,USER_NAME,EMPLOYEE_ID,DESCRIPTION,START_DATE,END_DATE");
  Insert rg(db_, "FND_USER_RESP_GROUPS",
            "USER_ID,RESPONSIBILITY_ID,RESPONSIBILITY_APPLICATION_ID,SECURITY_GROUP_ID,DESCRIPTION,"
            "START_DATE,END_DATE");
  const char* kForever = "4712-12-31 00:00:00";
  const char* kStart = "2000-01-01 00:00:00";
  auto person = [&](int id, const std::string& name, const char* from, const char* to) {
    per.Row(id, from, to, 1, 6, std::to_string(id), name, kNull, name, "M", kNull, "Y");
  };
  // Finance staff: users 2001.. with their people 3001..
  struct Staff {
    int user;
    const char* login;
    int person;
    const char* name;
    const char* resp_desc;  // FND_USER_RESP_GROUPS.DESCRIPTION; empty: no grant
  };
  const Staff staff[] = {
      {kUserPreparer, "ZHANGWEI", 3001, "张伟", "总账会计"},
      {2002, "LIMIN", 3002, "李敏", "总帐会计"},
      {kUserPoster, "WANGFANG", 3003, "王芳", "总账超级用户"},
      {kUserNoSupervisor, "CHENJING", 3004, "陈静", "总账会计（基金）"},
      {2005, "ZHAOQIANG", 3005, "赵强", "总账查询"},
      {2006, "LIUYANG", 3006, "刘洋", "总账会计"},
  };
  for (const Staff& s : staff) {
    if (s.person == 3006) {
      // A person whose name changed, surname and all: two rows of validity.
      person(s.person, "柳阳", kStart, "2012-12-31 00:00:00");
      person(s.person, s.name, "2013-01-01 00:00:00", kForever);
    } else {
      person(s.person, s.name, kStart, kForever);
    }
    usr.Row(s.user, s.login, s.person, s.name, kStart, kNull);
    rg.Row(s.user, s.user == kUserNoSupervisor ? kRespJJ : kRespMain, 101, 0, s.resp_desc, kStart,
           kNull);
  }
  usr.Row(2007, "SYSADMIN", kNull, "系统管理员", kStart, kNull);
  usr.Row(kRespNone, "AUDITOR", kNull, "审计查询", kStart, kNull);
  // Supervisors: 王芳 reviews 张伟, 李敏 and 刘洋; 李敏 has a second current supervisor;
  // 陈静 has none; 赵强's assignment ended.
  asg.Row(1, kStart, kForever, 3001, 3003, kOrgMain, 1, "E", "Y", 1);
  asg.Row(2, kStart, kForever, 3002, 3003, kOrgMain, 1, "E", "Y", 1);
  asg.Row(3, kStart, kForever, 3002, 3005, kOrgSecond, 1, "E", "N", 1);
  asg.Row(4, kStart, kForever, 3003, 3005, kOrgMain, 1, "E", "Y", 1);
  asg.Row(5, kStart, kForever, 3004, kNull, kOrgJJ, 1, "E", "Y", 1);
  asg.Row(6, kStart, "2010-12-31 00:00:00", 3005, 3003, kOrgMain, 1, "E", "Y", 1);
  asg.Row(7, kStart, kForever, 3006, 3003, kOrgMain, 1, "E", "Y", 1);
  // Researchers: project managers and handlers; one manager left in 2012.
  for (int i = 0; i < cfg_.managers; ++i) {
    int id = 3101 + i;
    std::string name = PersonName(i + 3);
    person(id, name, kStart, i == 1 ? "2012-06-30 00:00:00" : kForever);
    managers_.push_back(id);
  }
  for (int i = 0; i < 24; ++i) handlers_.push_back(PersonName(i * 3 + 1));
}

namespace {

// Counterparties of the payables: partners, the institution's own service units, shops.
const char* const kPartners[] = {"星河大学物理学院", "青岚理工大学材料学院",
                                            "远川研究院", "明湖科技研究院", "云岭大学化学系",
                                            "澄江光学研究所"};
const char* const kInternal[] = {"分所后勤服务中心", "所属分析测试中心", "所属网络中心",
                                            "所属图书馆", "所属印刷厂", "所属幼儿园"};
const char* const kShops[] = {"海淀区文印店", "中关村办公用品商店", "学院路五金店",
                                         "北郊快递服务部", "东城劳保用品店", "西城电脑维修部",
                                         "朝阳实验耗材商店", "丰台搬家服务部"};

}  // namespace

void Generator::WriteVendors() {
  Insert v(db_, "PO_VENDORS",
           "VENDOR_ID,VENDOR_NAME,SEGMENT1,VENDOR_TYPE_LOOKUP_CODE,EMPLOYEE_ID,ENABLED_FLAG,"
           "START_DATE_ACTIVE,END_DATE_ACTIVE,CREATION_DATE");
  const char* companies[] = {"华科仪器有限公司", "北辰试剂有限公司", "中联精密机械厂",
                             "东方光电技术有限公司", "新纪元信息技术有限公司", "长城低温设备厂"};
  for (int i = 0; i < cfg_.vendors; ++i) {
    Vendor vd;
    vd.id = 10001 + i;
    switch (i % 5) {
      case 0: case 1:
        vd.type = "EMPLOYEE";
        vd.name = PersonName(i * 7 + 2);
        break;
      case 2:
        vd.type = "VENDOR";
        vd.name = std::string(companies[(i / 5) % 6]) + (i >= 30 ? std::to_string(i / 30) : "");
        break;
      case 3:
        vd.type = i % 2 ? "NEI" : "PARTNER";
        vd.name = i % 2 ? NumberedName(kInternal, i / 10) : NumberedName(kPartners, i / 10);
        break;
      default:
        vd.type = "";
        vd.name = NumberedName(kShops, i / 5);
        if (i % 10 == 4) vd.name += "-个体";  // a name holding "-"
    }
    // Two members of staff share a name: they stay two suppliers with their own lines.
    if (i == 5) vd.name = vendors_[0].name;
    v.Row(vd.id, vd.name, "V" + std::to_string(vd.id), vd.type, kNull, "Y", "2005-01-01 00:00:00",
          kNull, "2005-01-01 00:00:00");
    vendors_.push_back(vd);
  }
}

}  // namespace ledgergen::gen
