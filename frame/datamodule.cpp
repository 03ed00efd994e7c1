/*
 * Builds the set-of-books queries from shared SQL parts, runs them on the data module's one
 * session and copies the chosen row into globals, such as the COA_ID that the code dictionary
 * binds. The session must be connected and RESP_ID and ORG_ID set before a query is opened, and
 * BookSets must be open before TakeSetOfBooks moves to a row.
 */
#include "frame/datamodule.h"

#include "frame_sql.h"
#include "platform/data/sqlfile.h"

namespace frame {

TDM* DM = nullptr;
std::int32_t SOB_ID = 0;
std::string SOB_NAME;
std::int32_t SOB_NO = 1;
std::string YEAR;
std::int32_t ORG_ID = 0;
std::int32_t RESP_ID = 0;
std::int32_t ACCT_ID = 0;
std::string INS_CODE;
std::string INS_NAME;
std::int32_t COA_ID = 0;
std::string SEGMENT;
std::string COA_NAME;
std::int32_t PROJ_ID = 0;
std::string SeleCode1, SeleName1, SeleCode2, SeleName2;
std::string SelePeriod1, SelePeriod2;

void ResetGlobals() {
  DM = nullptr;
  SOB_ID = 0;
  SOB_NAME.clear();
  SOB_NO = 1;
  YEAR.clear();
  ORG_ID = 0;
  RESP_ID = 0;
  ACCT_ID = 0;
  INS_CODE.clear();
  INS_NAME.clear();
  COA_ID = 0;
  SEGMENT.clear();
  COA_NAME.clear();
  PROJ_ID = 0;
  for (std::string* s : {&SeleCode1, &SeleName1, &SeleCode2, &SeleName2, &SelePeriod1,
                         &SelePeriod2})
    s->clear();
}

namespace {

const char kSessionScript[] =
    "ALTER SESSION SET NLS_LANGUAGE='SIMPLIFIED CHINESE';\nCOMMIT;\n";

std::string Part(std::string_view name) {
  std::string_view text = frame_sql(name);
  // The shared parts are inserted inline; drop the final line break.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

SqlBlockMap SobParts() {
  return {{"SOB_COLUMNS", Part("booksets_columns.sql")},
          {"SOB_SOURCES", Part("booksets_sources.sql")},
          {"SOB_CONDITIONS", Part("booksets_conditions.sql")}};
}

std::string PlainText() { return data::ExpandSql(frame_sql("BookSets.sql"), SobParts()); }

std::string ProjText(bool bound_segment) {
  SqlBlockMap parts = SobParts();
  // The segment is either a parameter bound at each opening or the literal 'SEGMENT5' fixed in the
  // text, which is why OpenBookSets binds SEGMENT for one kind only.
  parts["PROJ_SEGMENT"] = bound_segment ? ":SEGMENT" : "'SEGMENT5'";
  // The body gets its own parts first, then goes into the outer text as one block.
  const std::string body = data::ExpandSql(Part("booksets_proj_body.sql"), parts);
  return data::ExpandSql(frame_sql(bound_segment ? "BookSetsProj.sql" : "BookSets5.sql"),
                         {{"PROJ_BODY", body}});
}

std::string BookSetsTextOf(BookSetsText kind) {
  switch (kind) {
    case BookSetsText::Plain: return PlainText();
    case BookSetsText::WithSegment: return ProjText(true);
    case BookSetsText::Segment5: return ProjText(false);
  }
  return PlainText();
}

}  // namespace

// Takes its texts from the functions the constructor uses, so the listed queries match those that
// run.
std::vector<QueryText> FrameQueries(BookSetsText kind) {
  std::vector<QueryText> out;
  out.push_back({"BookSets", BookSetsTextOf(kind)});
  if (kind == BookSetsText::WithSegment) out.push_back({"BookSet", PlainText()});
  return out;
}

// The queries take the session's address and BookSetsF that of BookSets, so the class must declare
// them in that order; destruction runs the other way, and the session goes last.
TDM::TDM(BookSetsText kind)
    : BookSets(&OraSession1, "BookSets"),
      BookSet(&OraSession1, "BookSet"),
      OraScript1(&OraSession1, "OraScript1"),
      BookSetsF("BookSetsF", &BookSets),
      kind_(kind) {
  BookSets.LoadSql(BookSetsTextOf(kind));
  BookSet.LoadSql(PlainText());
  OraScript1.SetSQL(kSessionScript);
}

TDM::~TDM() = default;

bool TDM::ConnDB(const std::string& logon) {
  try {
    OraSession1.SetConnectString(logon);
    OraSession1.SetConnected(true);
    return true;
  } catch (...) {
    return false;
  }
}

// Meaningful right after the query is executed: once a loop has read to the end, it gives false
// although rows came back.
bool TDM::DataIsEmpty(const data::DataSet& query) { return !query.Eof(); }

bool TDM::OpenBookSets() {
  BookSets.Close();
  BookSets.ParamByName("RESP_ID").AsInteger(RESP_ID);
  BookSets.ParamByName("ORG_ID").AsInteger(ORG_ID);
  if (kind_ == BookSetsText::WithSegment) BookSets.ParamByName("SEGMENT").AsString(SEGMENT);
  BookSets.ExecSQL();
  return DataIsEmpty(BookSets);
}

void TDM::OpenBookSet() {
  BookSet.Close();
  BookSet.ParamByName("RESP_ID").AsInteger(RESP_ID);
  BookSet.ParamByName("ORG_ID").AsInteger(ORG_ID);
  BookSet.ExecSQL();
  BookSet.First();
}

// Expects sob_no to be the position of a row in the open BookSets; the globals then describe that
// row until the next call.
void TDM::TakeSetOfBooks(int sob_no) {
  data::Query& q = BookSets;
  q.SetRecNo(sob_no);
  SOB_ID = static_cast<std::int32_t>(q.FieldByName("SOB_ID").AsInteger());
  SOB_NAME = q.FieldByName("SOB_NAME").AsString();
  ACCT_ID = static_cast<std::int32_t>(q.FieldByName("ACCT_ID").AsInteger());
  INS_CODE = q.FieldByName("INS_CODE").AsString();
  INS_NAME = q.FieldByName("INS_NAME").AsString();
  COA_ID = static_cast<std::int32_t>(q.FieldByName("COA_ID").AsInteger());
}

void TDM::ExecuteScript() { OraScript1.Execute(); }

void TDM::CloseDB() {
  BookSets.Close();
  BookSet.Close();
}

}  // namespace frame
