#pragma once
// The host's settings: the logon text and the user's responsibility and operating-unit
// ids. Read from a settings file (path from NRV_SETTINGS, else
// ~/.config/norvale/host.ini) of `key=value` lines (`logon`, `resp_id`, `org_id`;
// blank lines and lines starting with '#' or ';' are skipped), each value overridable
// by the environment variables NRV_LOGON, NRV_RESP_ID and NRV_ORG_ID (a variable set
// but empty is an error that names it).
// The logon text may hold a password: it is never printed, logged or put into an error
// message.
#include <cstddef>
#include <string>

namespace host {

struct HostSettings {
  std::string logon;
  std::string resp_id;
  std::string org_id;
  // Bounds of an ODBC logon and of each query on it, whole seconds ('' when not set).
  std::string odbc_login_timeout, odbc_query_timeout;
  bool has_logon = false, has_resp_id = false, has_org_id = false;
  std::string source;  // the settings file read ("" when none)
};

// A settings file holds a few short lines: anything larger is refused unread.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

// Reads the settings. `error` receives a message (and the result is partial) when the
// file named by NRV_SETTINGS cannot be read or a line is malformed; a missing default
// file is no error (the environment may supply everything).
HostSettings LoadHostSettings(std::string& error);

// The settings file path in use: NRV_SETTINGS, else ~/.config/norvale/host.ini.
std::string SettingsPath();

// Checks what a run needs: a logon text and two decimal ids. Returns "" when fine,
// else a message (naming keys, never values of the logon).
std::string CheckHostSettings(const HostSettings& s);

// Hands the ODBC timeouts to the data layer's sessions (through NRV_ODBC_LOGIN_TIMEOUT
// and NRV_ODBC_QUERY_TIMEOUT, which a set variable keeps).
void ExportOdbcTimeouts(const HostSettings& s);

}  // namespace host
