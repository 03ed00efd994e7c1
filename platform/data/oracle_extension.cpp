// The Oracle functions as a SQLite loadable extension: the same code the embedded
// session registers, for connections opened by others (the SQLite ODBC driver, the
// sqlite3 shell).
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/data/oracle.h"

#include <exception>

extern "C" __attribute__((visibility("default"))) int sqlite3_nrvoraclefunctions_init(
    sqlite3* db, char** error, const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  try {
    data::RegisterOracleFunctions(db);
  } catch (const std::exception& e) {
    if (error) *error = sqlite3_mprintf("%s", e.what());
    return SQLITE_ERROR;
  }
  return SQLITE_OK;
}
