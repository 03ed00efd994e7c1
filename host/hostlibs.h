#pragma once
// The functions of the two host libraries a package imports. Each returns
// zero-terminated text that stays valid for the life of the process; the caller copies
// it and never frees it.
extern "C" {
// libSessgate: the logon (connect) text of the database session.
__attribute__((visibility("default"))) const char* Sessgrab();
// libCtxinfo: decimal text of the user's responsibility id and operating-unit id.
__attribute__((visibility("default"))) const char* ctxq_res();
__attribute__((visibility("default"))) const char* ctxq_org();
}
