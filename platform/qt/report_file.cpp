/*
 * Turns a prepared report into one byte string and back, and stores that string in a file. The
 * string holds a header, a payload (a table of distinct strings, then the pages, objects and
 * outline that refer to them by index) and a closing checksum. Encoding and decoding walk the same
 * fields in the same order, so a change to one side needs the same change on the other. Decoding
 * checks the outer frame first and parses the payload only when that holds.
 */
#include "platform/qt/report_file.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace qtui {
namespace {

constexpr char kMagic[8] = {'N', 'R', 'V', 'P', 'R', 'E', 'P', '\x1a'};
constexpr std::uint32_t kVersion = 1;
// 8 + 4 + 8 = 20 bytes; with the 4-byte checksum at the end, the shortest file that gets parsed is
// 24 bytes.
constexpr std::size_t kHeaderSize = sizeof(kMagic) + 4 + 8;  // magic, version, payload size

const char* const kNotOurs = "不是报表文件。";
const char* const kDamaged = "报表文件已损坏。";
const char* const kTooNew = "报表文件的版本较新，无法打开。";

// Table-driven CRC-32 in its reflected form, as used by zip. The table is built on the first call
// and kept; each entry is the result of shifting one byte value through eight steps.
std::uint32_t Crc32(std::string_view data) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Appends numbers lowest byte first by shifting, so the bytes don't depend on the machine's own
// order: U32(0x01020304) gives 04 03 02 01.
class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F64(double v) {
    std::uint64_t bits;
    // Copies the bit pattern, so a double comes back exactly as it was written.
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
  }
  void Bytes(std::string_view s) { out_.append(s); }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

// Reads what Writer wrote. A failure sticks: after the first one, reads give zero or an empty
// view, so callers can read several fields and test ok() once. It only borrows its input, which
// must outlive the reader and the views Bytes() returns.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  std::size_t Left() const { return in_.size() - pos_; }
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<unsigned char>(in_[pos_++]);
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(in_[pos_++])) << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    if (!Need(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(in_[pos_++])) << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double F64() {
    std::uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string_view Bytes(std::size_t n) {
    if (!Need(n)) return {};
    std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  // A count of items of at least `min_size` bytes each: refused when the data left
  // cannot hold that many, so a damaged count never drives a huge allocation.
  std::uint32_t Count(std::size_t min_size) {
    std::uint32_t n = U32();
    // With 100 bytes left and 21 per item, 4 passes and 5 fails. Dividing avoids the overflow that
    // multiplying the count could cause.
    if (ok_ && min_size > 0 && n > Left() / min_size) ok_ = false;
    return ok_ ? n : 0;
  }
  void Fail() { ok_ = false; }

 private:
  bool Need(std::size_t n) {
    // Compares with what is left instead of adding n to pos_, which could wrap for a huge n.
    if (!ok_ || Left() < n) {
      ok_ = false;
      return false;
    }
    return true;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Gives each distinct string a number in order of first use: "a", "b", "a" get 0, 1, 0. Write()
// emits them in that order, so a string's place in the table is its id.
class StringTable {
 public:
  std::uint32_t Id(std::string_view s) {
    auto found = ids_.find(s);
    if (found != ids_.end()) return found->second;
    auto it = ids_.emplace(std::string(s), static_cast<std::uint32_t>(strings_.size())).first;
    // Points at the key inside the map. Rehashing doesn't move the elements of an unordered_map
    // and nothing is erased, so the pointer stays valid as long as the table.
    strings_.push_back(&it->first);
    return it->second;
  }
  void Write(Writer& w) const {
    w.U32(static_cast<std::uint32_t>(strings_.size()));
    for (const std::string* s : strings_) {
      w.U32(static_cast<std::uint32_t>(s->size()));
      w.Bytes(*s);
    }
  }

 private:
  // With is_transparent, find() takes a string_view without building a std::string for each
  // lookup.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids_;
  std::vector<const std::string*> strings_;
};

// The first bool becomes bit 0, the next bit 1: {true, false, true} gives 1 + 4 = 5. The masks 1,
// 2, 4 and 8 in ReadPayload depend on the order of the list.
std::uint8_t Flags(std::initializer_list<bool> bits) {
  std::uint8_t v = 0, b = 1;
  for (bool x : bits) {
    if (x) v |= b;
    b <<= 1;
  }
  return v;
}

// Writes the body and fills the string table along the way, so the table is complete only after
// this returns.
void WritePayload(const report::PreparedReport& rep, Writer& body, StringTable& st) {
  body.U32(st.Id(rep.title));
  body.U32(static_cast<std::uint32_t>(rep.pages.size()));
  for (const report::PreparedPage& pg : rep.pages) {
    body.F64(pg.width_mm);
    body.F64(pg.height_mm);
    body.U8(pg.landscape ? 1 : 0);
    body.U32(static_cast<std::uint32_t>(pg.objects.size()));
    for (const report::PreparedObject& o : pg.objects) {
      body.U8(o.kind() == report::PreparedObject::Kind::Line ? 1 : 0);
      body.F64(o.x());
      body.F64(o.y());
      body.F64(o.w());
      body.F64(o.h());
      body.U32(st.Id(o.text()));
      body.U32(st.Id(o.font().family));
      body.F64(o.font().height_px);
      body.U8(Flags({o.font().bold, o.font().italic, o.font().underline}));
      body.U32(o.font().color);
      body.U8(static_cast<std::uint8_t>(o.halign()));
      body.U8(static_cast<std::uint8_t>(o.valign()));
      body.U8(Flags({o.frame().left, o.frame().top, o.frame().right, o.frame().bottom}));
      body.F64(o.frame().left_width);
      body.F64(o.frame().top_width);
      body.F64(o.frame().right_width);
      body.F64(o.frame().bottom_width);
      // Bit 1 tells whether the object has a number. The number field is written either way, as
      // 0.0 when there is none, so the record keeps one fixed size.
      body.U8(Flags({o.word_wrap(), o.number().has_value()}));
      body.F64(o.gap_mm());
      body.U32(o.fill_color());
      body.F64(o.number().value_or(0.0));
      body.U32(st.Id(o.display_format()));
      body.U32(st.Id(o.memo_name()));
      body.U32(st.Id(o.band_name()));
      body.F64(o.line_width());
    }
  }
  body.U32(static_cast<std::uint32_t>(rep.outline.size()));
  for (const report::OutlineItem& it : rep.outline) {
    body.U32(st.Id(it.text));
    body.I32(it.page);
    body.F64(it.y_mm);
    body.I32(it.level);
  }
}

// Smallest encoded sizes, used to bound counts read from a file.
constexpr std::size_t kMinObject = 1 + 4 * 8 + 4 + 4 + 8 + 1 + 4 + 1 + 1 + 1 + 4 * 8 + 1 + 8 + 4 + 8 + 4 * 3 + 8;
// A page without objects takes 21 bytes and an outline item 20, while an object takes 130. A field
// added to WritePayload must be added to these sums too.
constexpr std::size_t kMinPage = 8 + 8 + 1 + 4;
constexpr std::size_t kMinOutline = 4 + 4 + 8 + 4;

bool ReadPayload(Reader& r, report::PreparedReport& rep) {
  // Each string takes at least its 4-byte length, even when empty.
  std::vector<std::string> strings(r.Count(4));
  for (std::string& s : strings) {
    std::uint32_t n = r.U32();
    s = std::string(r.Bytes(n));
  }
  if (!r.ok()) return false;
  // An index past the table fails the reader and leaves dst as it was.
  auto str = [&](auto& dst) {  // a std::string or a report::SharedString
    std::uint32_t id = r.U32();
    if (id >= strings.size()) {
      r.Fail();
      return;
    }
    dst = strings[id];
  };
  str(rep.title);
  rep.pages.resize(r.Count(kMinPage));
  // Sizes a painter can work with: finite, and pages between a point and a hundred
  // metres, so a hostile file cannot drive the layout into overflow.
  auto finite = [&](double v) {
    if (!std::isfinite(v)) r.Fail();
    return v;
  };
  // Frame widths are held as floats: beyond this bound a file is not one this program wrote.
  auto frame_width = [&](double v) {
    if (!std::isfinite(v) || std::abs(v) > 1e9) r.Fail();
    return v;
  };
  std::string text;
  auto page_size = [&](double v) {
    // NaN compares false with both limits, so the finite test is needed to reject it. 100000
    // itself is still accepted.
    if (!std::isfinite(v) || v <= 0 || v > 100000) r.Fail();
    return v;
  };
  for (report::PreparedPage& pg : rep.pages) {
    pg.width_mm = page_size(r.F64());
    pg.height_mm = page_size(r.F64());
    pg.landscape = r.U8() != 0;
    pg.objects.resize(r.Count(kMinObject));
    for (report::PreparedObject& o : pg.objects) {
      std::uint8_t kind = r.U8();
      if (kind > 1) r.Fail();
      // The initializers run left to right, so the reads follow the order in the file; as
      // arguments of one call they would have no fixed order.
      const double x = finite(r.F64()), y = finite(r.F64()), w = finite(r.F64()), h = finite(r.F64());
      // Position y, the text and the number are set on the object itself; the rest is collected in
      // st and applied in one go by set_style.
      o.set_y(y);
      str(text);
      o.set_text(text);
      report::ObjectStyle st;
      st.kind = kind == 1 ? report::PreparedObject::Kind::Line : report::PreparedObject::Kind::Memo;
      st.x = x;
      st.w = w;
      st.h = h;
      str(st.font.family);
      st.font.height_px = finite(r.F64());
      if (st.font.height_px < 0 || st.font.height_px > 10000) r.Fail();
      std::uint8_t ff = r.U8();
      st.font.bold = ff & 1;
      st.font.italic = ff & 2;
      st.font.underline = ff & 4;
      st.font.color = r.U32();
      std::uint8_t ha = r.U8(), va = r.U8();
      // Justify and Bottom serve as the highest valid values, so an enumerator placed after them
      // would be refused here.
      if (ha > static_cast<std::uint8_t>(report::HAlign::Justify) ||
          va > static_cast<std::uint8_t>(report::VAlign::Bottom))
        r.Fail();
      st.halign = static_cast<report::HAlign>(ha);
      st.valign = static_cast<report::VAlign>(va);
      std::uint8_t fr = r.U8();
      st.frame.left = fr & 1;
      st.frame.top = fr & 2;
      st.frame.right = fr & 4;
      st.frame.bottom = fr & 8;
      st.frame.left_width = static_cast<float>(frame_width(r.F64()));
      st.frame.top_width = static_cast<float>(frame_width(r.F64()));
      st.frame.right_width = static_cast<float>(frame_width(r.F64()));
      st.frame.bottom_width = static_cast<float>(frame_width(r.F64()));
      std::uint8_t mf = r.U8();
      st.word_wrap = mf & 1;
      st.gap_mm = finite(r.F64());
      st.fill_color = r.U32();
      double num = finite(r.F64());
      // The field is always read to keep the position right, but kept only with bit 1 set, so a
      // real 0.0 stays distinct from no number.
      if (mf & 2) o.set_number(num);
      str(st.display_format);
      str(st.memo_name);
      str(st.band_name);
      st.line_width = finite(r.F64());
      o.set_style(st);
      // Stops at the first damaged object rather than filling the rest with zeros.
      if (!r.ok()) return false;
    }
    if (!r.ok()) return false;
  }
  rep.outline.resize(r.Count(kMinOutline));
  for (report::OutlineItem& it : rep.outline) {
    str(it.text);
    it.page = r.I32();
    it.y_mm = finite(r.F64());
    it.level = r.I32();
    // Pages count from 0: with 3 pages, 0 to 2 pass. A report without pages can't have outline
    // items.
    if (it.page < 0 || static_cast<std::size_t>(it.page) >= rep.pages.size() || it.level < 0) r.Fail();
  }
  // Bytes left over after the outline count as damage too.
  return r.ok() && r.Left() == 0;
}

}  // namespace

std::string EncodeReport(const report::PreparedReport& rep) {
  Writer body;
  StringTable st;
  WritePayload(rep, body, st);
  Writer payload;
  // The table goes before the body, though it was finished after it, because the reader needs the
  // strings before it can resolve an index.
  st.Write(payload);
  payload.Bytes(body.Out());

  Writer file;
  file.Bytes(std::string_view(kMagic, sizeof kMagic));
  file.U32(kVersion);
  file.U64(payload.Out().size());
  file.Bytes(payload.Out());
  // Covers everything written so far, header included; the argument is computed before its own
  // four bytes are appended.
  file.U32(Crc32(file.Out()));
  // Out() returns a reference, so without the move the whole string would be copied.
  return std::move(file.Out());
}

// On failure returns false, sets *error if given, and leaves *out unchanged, since parsing fills a
// local report first.
bool DecodeReport(std::string_view bytes, report::PreparedReport* out, std::string* error) {
  auto fail = [&](const char* msg) {
    if (error) *error = msg;
    return false;
  };
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail(kNotOurs);
  if (bytes.size() < kHeaderSize + 4) return fail(kDamaged);
  Reader head(bytes.substr(sizeof kMagic, 12));
  std::uint32_t version = head.U32();
  std::uint64_t size = head.U64();
  if (version == 0) return fail(kDamaged);
  // Tested before the size and checksum, so a newer file is reported as too new, not as damaged.
  if (version > kVersion) return fail(kTooNew);
  // The match must be exact: a 1024-byte file has to state 1000. The length check above keeps the
  // subtraction from wrapping.
  if (size != bytes.size() - kHeaderSize - 4) return fail(kDamaged);
  Reader crc(bytes.substr(bytes.size() - 4));
  if (crc.U32() != Crc32(bytes.substr(0, bytes.size() - 4))) return fail(kDamaged);

  Reader r(bytes.substr(kHeaderSize, size));
  report::PreparedReport rep;
  if (!ReadPayload(r, rep)) return fail(kDamaged);
  *out = std::move(rep);
  return true;
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed save
// leaves an existing file as it was.
bool SaveReportFile(const report::PreparedReport& rep, const std::string& path, std::string* error) {
  QSaveFile f(QString::fromStdString(path));
  std::string bytes = EncodeReport(rep);
  if (!f.open(QIODevice::WriteOnly) ||
      f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !f.commit()) {
    if (error) *error = "无法保存报表文件：" + f.errorString().toStdString();
    f.cancelWriting();
    return false;
  }
  return true;
}

bool LoadReportFile(const std::string& path, report::PreparedReport* out, std::string* error) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = "无法打开报表文件：" + f.errorString().toStdString();
    return false;
  }
  QByteArray data = f.readAll();
  // The view points into data, which lives until decoding has returned.
  return DecodeReport(std::string_view(data.constData(), static_cast<std::size_t>(data.size())), out, error);
}

}  // namespace qtui
