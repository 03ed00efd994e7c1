/*
 * Routes the dialog's logon and profile id calls through one replaceable set of functions, shared
 * by the whole package, and parses the id texts.
 */
#include "frame/dialog.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/sysutils.h"

// The host libraries' functions (Sessgate, Ctxinfo): zero-terminated texts the caller
// copies and never frees.
extern "C" {
const char* Sessgrab();
const char* ctxq_res();
const char* ctxq_org();
}

namespace frame {
namespace {

// A null result becomes an empty text, since std::string must not be built from null.
std::string CopyText(const char* text) { return text ? std::string(text) : std::string(); }

HostLink& Link() {
  static HostLink link = DefaultHostLink();
  return link;
}

}  // namespace

HostLink DefaultHostLink() {
  return {[] { return CopyText(Sessgrab()); }, [] { return CopyText(ctxq_res()); },
          [] { return CopyText(ctxq_org()); }};
}

const HostLink& GetHostLink() { return Link(); }

HostLink SetHostLink(HostLink link) {
  // Copied before the overwrite, so a caller can pass the returned link back to restore it.
  HostLink previous = Link();
  HostLink defaults = DefaultHostLink();
  if (!link.logon) link.logon = defaults.logon;
  if (!link.responsibility) link.responsibility = defaults.responsibility;
  if (!link.operating_unit) link.operating_unit = defaults.operating_unit;
  Link() = std::move(link);
  return previous;
}

bool ParseProfileId(std::string_view text, std::int32_t& value) {
  try {
    // When StrToInt throws, the assignment never happens and value keeps its old content.
    value = rt::StrToInt(text);
    return true;
  } catch (const rt::EConvertError&) {
    return false;
  }
}

}  // namespace frame
