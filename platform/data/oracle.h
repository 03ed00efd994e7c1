#pragma once
// The SQLite side of the Oracle compatibility: the statement rewrite and the Oracle
// functions (SYSDATE reads the runtime's clock, rt::Now).
#include "platform/runtime/api.h"
#include <string>
#include <string_view>

struct sqlite3;

namespace data {

// Rewrites the two forms SQLite cannot parse, in one token pass that skips string
// literals, quoted names and comments:
//   Fnd_Profile.VALUE(x)  ->  NRV_PROFILE_VALUE(x)   (any case, blanks allowed)
//   SYSDATE (bare)        ->  SYSDATE()
// and, in the same pass, drops a schema prefix before a site function
// (APPS.Nrv_Qx_Getref5(...) -> Nrv_Qx_Getref5(...)) and writes :name parameters in
// upper case (Oracle binds them ignoring case). Everything else is left as written.
NRV_API std::string RewriteOracleSql(std::string_view sql);

// Registers the Oracle functions (NVL, DECODE, TO_CHAR, TO_DATE, TO_NUMBER, TRUNC,
// MOD, INSTR, SUBSTR, TRIM, LTRIM, RTRIM, LENGTH, SYSDATE, NRV_PROFILE_VALUE,
// NRV_NFLEX_LEN, NRV_QX_GETREF5) and the exact SUM on a connection.
NRV_API void RegisterOracleFunctions(sqlite3* db);

// TO_CHAR of a 'YYYY-MM-DD HH:MM:SS' text with an Oracle date format
// (YYYY, YY, MM, DD, HH24, HH, MI, SS, and literal text); exposed for tests.
NRV_API std::string FormatOracleDate(std::string_view date_text, std::string_view format);

}  // namespace data
