// Page streams of PDF exports compressed at zlib's fastest level.
//
// Qt's PDF engine deflates every page stream at zlib's default level (6), which costs
// as much time as painting the page; level 1 is about three times faster for files
// about a fifth larger (a dense ledger: 0.80 s against 0.51 s, 4.2 MB against 5.1 MB
// for 1,053 pages). The engine has no setting for it, so this library defines zlib's
// deflateInit_, the entry Qt calls: this library is loaded ahead of zlib, so the call
// lands here. It does what zlib's own does and changes the level only while an export
// on the same thread holds a FastPdfCompression; every other caller gets its own level.
#include <zlib.h>

#include "platform/render/internal.h"

namespace render::detail {
namespace {
thread_local int g_pdf_level = -2;  // -2: the caller's own level
}  // namespace

FastPdfCompression::FastPdfCompression() : previous_(g_pdf_level) { g_pdf_level = Z_BEST_SPEED; }
FastPdfCompression::~FastPdfCompression() { g_pdf_level = previous_; }

}  // namespace render::detail

extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int stream_size) {
  using render::detail::g_pdf_level;
  if (g_pdf_level != -2 && level != Z_NO_COMPRESSION) level = g_pdf_level;
  constexpr int kDefaultMemLevel = 8;  // zlib's own for deflateInit
  return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, kDefaultMemLevel, Z_DEFAULT_STRATEGY, version,
                       stream_size);
}
