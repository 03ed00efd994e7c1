#include "host/settings.h"

#include <cstdlib>
#include <sstream>

#include "host/textfile.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/sysutils.h"

namespace host {

std::string SettingsPath() {
  if (const char* p = std::getenv("NRV_SETTINGS"); p && *p) return p;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/norvale/host.ini";
}

HostSettings LoadHostSettings(std::string& error) {
  error.clear();
  HostSettings s;
  const bool explicit_file = std::getenv("NRV_SETTINGS") && *std::getenv("NRV_SETTINGS");
  const std::string path = SettingsPath();
  const TextFile file = ReadTextFile(path, kSettingsFileLimit, "settings file");
  std::istringstream in(file.text);
  if (!file.error.empty()) {
    // A missing default file is no error; a default file that cannot be read is.
    if (explicit_file || file.opened) error = file.error;
  } else {
    s.source = path;
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
      ++line_no;
      if (line_no == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      std::string t = rt::Trim(line);
      if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') continue;
      auto eq = t.find('=');
      if (eq == std::string::npos) {
        if (error.empty())
          error = "settings file " + path + ", line " + std::to_string(line_no) + ": expected key=value";
        continue;
      }
      std::string key = rt::LowerCase(rt::Trim(t.substr(0, eq)));
      std::string value = rt::Trim(t.substr(eq + 1));
      if (key == "logon") s.logon = value, s.has_logon = true;
      else if (key == "resp_id") s.resp_id = value, s.has_resp_id = true;
      else if (key == "org_id") s.org_id = value, s.has_org_id = true;
      else if (key == "odbc_login_timeout") s.odbc_login_timeout = value;
      else if (key == "odbc_query_timeout") s.odbc_query_timeout = value;
      // Other keys belong to other tools and are ignored.
    }
  }
  // A variable set to nothing is a mistake (a script's empty expansion), not a value.
  auto from_env = [&error](const char* name, std::string& value, bool& has) {
    const char* v = std::getenv(name);
    if (!v) return;
    if (!*v) {
      if (error.empty()) error = std::string(name) + " is set but empty: give it a value or unset it";
      return;
    }
    value = v;
    has = true;
  };
  from_env("NRV_LOGON", s.logon, s.has_logon);
  from_env("NRV_RESP_ID", s.resp_id, s.has_resp_id);
  from_env("NRV_ORG_ID", s.org_id, s.has_org_id);
  bool unused = false;
  from_env("NRV_ODBC_LOGIN_TIMEOUT", s.odbc_login_timeout, unused);
  from_env("NRV_ODBC_QUERY_TIMEOUT", s.odbc_query_timeout, unused);
  return s;
}

std::string CheckHostSettings(const HostSettings& s) {
  const std::string where = s.source.empty() ? SettingsPath() : s.source;
  if (!s.has_logon || s.logon.empty())
    return "no logon text: set logon= in " + where + " or NRV_LOGON";
  auto check_id = [&](bool has, const std::string& v, const char* key, const char* env) -> std::string {
    if (!has || v.empty()) return std::string("no ") + key + ": set " + key + "= in " + where + " or " + env;
    try {
      rt::StrToInt(v);
    } catch (const rt::EConvertError&) {
      return std::string(key) + " is not a decimal number: \"" + v + "\"";
    }
    return "";
  };
  if (auto m = check_id(s.has_resp_id, s.resp_id, "resp_id", "NRV_RESP_ID"); !m.empty()) return m;
  if (auto m = check_id(s.has_org_id, s.org_id, "org_id", "NRV_ORG_ID"); !m.empty()) return m;
  for (const auto& [key, v] : {std::pair<const char*, const std::string*>{"odbc_login_timeout", &s.odbc_login_timeout},
                               {"odbc_query_timeout", &s.odbc_query_timeout}}) {
    if (v->empty()) continue;
    const bool digits = v->size() <= 6 && v->find_first_not_of("0123456789") == std::string::npos;
    if (!digits) return std::string(key) + " is not a number of seconds: \"" + *v + "\"";
  }
  return "";
}

void ExportOdbcTimeouts(const HostSettings& s) {
  if (!s.odbc_login_timeout.empty()) ::setenv("NRV_ODBC_LOGIN_TIMEOUT", s.odbc_login_timeout.c_str(), 0);
  if (!s.odbc_query_timeout.empty()) ::setenv("NRV_ODBC_QUERY_TIMEOUT", s.odbc_query_timeout.c_str(), 0);
}

}  // namespace host
