// Stand-ins for the host libraries while they are not part of the tree: the frame
// tests replace these calls through frame::SetHostLink anyway.
extern "C" {
const char* Sessgrab() { return ""; }
const char* ctxq_res() { return ""; }
const char* ctxq_org() { return ""; }
}
