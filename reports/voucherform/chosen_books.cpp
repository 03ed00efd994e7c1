/*
 * Makes a set of books current and settles COA_NAME and PROJ_ID in the frame's globals, reading
 * PROJ_ID again through ProjSets when the chosen chart keeps its projects in another segment than
 * frame::SEGMENT.
 */
#include "reports/voucherform/chosen_books.h"

namespace voucherform {

std::string ProjectSegmentOf(const std::string& coa_name) {
  return coa_name.find("JJCOA") != std::string::npos ? "SEGMENT2" : "SEGMENT5";
}

ChosenBooks::ChosenBooks(frame::TDM& dm) : dm_(dm), ProjSets(&dm.OraSession1, "ProjSets") {
  for (const frame::QueryText& t : frame::FrameQueries(frame::BookSetsText::WithSegment))
    if (t.name == "BookSets") ProjSets.LoadSql(t.text);
}

bool ChosenBooks::Take(int sob_no) {
  dm_.TakeSetOfBooks(sob_no);
  data::Query& bs = dm_.BookSets;
  frame::COA_NAME = bs.FieldByName("COA_NAME").AsString();
  frame::PROJ_ID = static_cast<std::int32_t>(bs.FieldByName("PROJ_ID").AsInteger());
  const std::string segment = ProjectSegmentOf(frame::COA_NAME);
  if (segment != frame::SEGMENT && !bs.IsEmpty()) {
    // BookSets gave the value set of the start-up segment: read the chosen chart's own.
    ProjSets.Close();
    ProjSets.ParamByName("RESP_ID").AsInteger(frame::RESP_ID);
    ProjSets.ParamByName("ORG_ID").AsInteger(frame::ORG_ID);
    ProjSets.ParamByName("SEGMENT").AsString(segment);
    ProjSets.Open();
    // The number is a row position in BookSets, so ProjSets must list the same sets in the same
    // order, or PROJ_ID would come from another set of books.
    ProjSets.SetRecNo(sob_no);
    frame::PROJ_ID = static_cast<std::int32_t>(ProjSets.FieldByName("PROJ_ID").AsInteger());
  }
  return segment == "SEGMENT2";
}

}  // namespace voucherform
