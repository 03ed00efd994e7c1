#include "frame/chosen_books.h"

namespace frame {

std::string ProjectSegmentOf(const std::string& coa_name) {
  return coa_name.find("JJCOA") != std::string::npos ? "SEGMENT2" : "SEGMENT5";
}

ChosenBooks::ChosenBooks(TDM& dm) : dm_(dm), ProjSets(&dm.OraSession1, "ProjSets") {
  for (const QueryText& t : FrameQueries(BookSetsText::WithSegment))
    if (t.name == "BookSets") ProjSets.LoadSql(t.text);
}

bool ChosenBooks::Take(int sob_no) {
  dm_.TakeSetOfBooks(sob_no);
  data::Query& bs = dm_.BookSets;
  COA_NAME = bs.FieldByName("COA_NAME").AsString();
  PROJ_ID = static_cast<std::int32_t>(bs.FieldByName("PROJ_ID").AsInteger());
  const std::string segment = ProjectSegmentOf(COA_NAME);
  if (segment != SEGMENT && !bs.IsEmpty()) {
    // BookSets gave the value set of the start-up segment: read the chosen chart's own.
    ProjSets.Close();
    ProjSets.ParamByName("RESP_ID").AsInteger(RESP_ID);
    ProjSets.ParamByName("ORG_ID").AsInteger(ORG_ID);
    ProjSets.ParamByName("SEGMENT").AsString(segment);
    ProjSets.Open();
    ProjSets.SetRecNo(sob_no);
    PROJ_ID = static_cast<std::int32_t>(ProjSets.FieldByName("PROJ_ID").AsInteger());
  }
  return segment == "SEGMENT2";
}

}  // namespace frame
