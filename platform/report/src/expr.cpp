/*
 * Turns the expressions embedded in report text into node trees and evaluates them against a
 * context that supplies names, fields, custom functions and aggregates. Parsing is recursive
 * descent: each precedence level calls the next tighter one and wraps what it gets in a node,
 * while one cursor moves forward through the text. Evaluation walks the tree depth first and hands
 * operators and built-in functions to helpers working on plain values. Text with bracketed
 * expressions is first cut into literal and expression parts, each expression parsed on the spot.
 * Syntax errors, unknown functions and zero divisors surface as ReportError.
 */
#include "platform/report/src/expr.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/report/format.h"
#include "platform/report/report.h"
#include "platform/report/src/impl.h"
#include "platform/runtime/sysutils.h"

namespace report::expr {

namespace {

// Bytes from 0x80 up count as letters, so names in multi-byte encodings such as UTF-8 stay whole.
// The parameter is unsigned because std::isalpha is undefined for negative char values; callers
// cast first.
bool IsIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

NodePtr MakeConst(Value v) {
  auto n = std::make_unique<Node>();
  n->kind = Node::Kind::Const;
  n->value = std::move(v);
  return n;
}

// Holds a view, not a copy, so the text must outlive the parse. The cursor p_ never passes the end
// of s_, which keeps the substr calls in range.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  NodePtr ParseAll() {
    NodePtr n = ParseOr();
    SkipSpace();
    // Text left over after a full expression is an error. This is also what rejects a chained
    // comparison such as a < b < c, because ParseRel takes one operator at most.
    if (p_ < s_.size()) Fail("unexpected '" + std::string(1, s_[p_]) + "'");
    return n;
  }

 private:
  // The noreturn mark lets ParsePrimary end in a Fail call without a return value.
  [[noreturn]] void Fail(const std::string& what) const {
    throw ReportError("Expression \"" + std::string(s_) + "\": " + what);
  }

  // Control characters count as blanks too. Without the cast, bytes from 0x80 up would be negative
  // where char is signed and would be skipped as blanks.
  void SkipSpace() {
    while (p_ < s_.size() && static_cast<unsigned char>(s_[p_]) <= ' ') ++p_;
  }

  bool Peek(char c) {
    SkipSpace();
    return p_ < s_.size() && s_[p_] == c;
  }

  // Moves the cursor past op only on a match; leading blanks are consumed either way. Near the end
  // substr returns a shorter piece, which then fails to match.
  bool Accept(std::string_view op) {
    SkipSpace();
    if (s_.substr(p_, op.size()) == op) {
      p_ += op.size();
      return true;
    }
    return false;
  }

  void Expect(char c) {
    if (!Accept(std::string_view(&c, 1))) Fail(std::string("'") + c + "' expected");
  }

  // A keyword operator (and, or, div ...), matched whole and ignoring case.
  bool AcceptWord(std::string_view w) {
    SkipSpace();
    if (p_ + w.size() > s_.size()) return false;
    if (!EqualNoCase(s_.substr(p_, w.size()), w)) return false;
    // The word must not run on into a longer name, so "or" does not match the start of "order".
    if (p_ + w.size() < s_.size() && IsIdentChar(static_cast<unsigned char>(s_[p_ + w.size()]))) return false;
    p_ += w.size();
    return true;
  }

  std::string Ident() {
    SkipSpace();
    size_t b = p_;
    if (p_ >= s_.size() || !IsIdentStart(static_cast<unsigned char>(s_[p_]))) Fail("name expected");
    while (p_ < s_.size() && IsIdentChar(static_cast<unsigned char>(s_[p_]))) ++p_;
    // One trailing '#' belongs to the name, though '#' is not accepted anywhere else in it.
    if (p_ < s_.size() && s_[p_] == '#') ++p_;
    return std::string(s_.substr(b, p_ - b));
  }

  // Eval relies on this layout: left operand in args[0], right in args[1], and the operator in the
  // exact lower-case spelling passed here.
  NodePtr Bin(std::string op, NodePtr l, NodePtr r) {
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Binary;
    n->a = std::move(op);
    n->args.push_back(std::move(l));
    n->args.push_back(std::move(r));
    return n;
  }

  // Loosest level. "or" and "xor" share it and group to the left, so a or b xor c is (a or b) xor
  // c.
  NodePtr ParseOr() {
    NodePtr l = ParseAnd();
    for (;;) {
      if (AcceptWord("or")) l = Bin("or", std::move(l), ParseAnd());
      else if (AcceptWord("xor")) l = Bin("xor", std::move(l), ParseAnd());
      else return l;
    }
  }

  NodePtr ParseAnd() {
    NodePtr l = ParseRel();
    while (AcceptWord("and")) l = Bin("and", std::move(l), ParseRel());
    return l;
  }

  NodePtr ParseRel() {
    NodePtr l = ParseAdd();
    // Two-character operators come first; otherwise "<=" would be taken as "<" and leave a stray
    // "=". A '<' that opens a bracketed name is no conflict, since it can only stand where an
    // operand is expected and ParsePrimary has used up its closing '>' by the time this loop runs.
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
      if (Accept(op)) return Bin(op, std::move(l), ParseAdd());
    }
    return l;
  }

  NodePtr ParseAdd() {
    NodePtr l = ParseMul();
    // Looping instead of recursing makes the operators left-associative: 10 - 3 - 2 becomes (10 -
    // 3) - 2 = 5.
    for (;;) {
      if (Accept("+")) l = Bin("+", std::move(l), ParseMul());
      else if (Accept("-")) l = Bin("-", std::move(l), ParseMul());
      else return l;
    }
  }

  NodePtr ParseMul() {
    NodePtr l = ParseUnary();
    for (;;) {
      if (Accept("*")) l = Bin("*", std::move(l), ParseUnary());
      else if (Accept("/")) l = Bin("/", std::move(l), ParseUnary());
      else if (AcceptWord("div")) l = Bin("div", std::move(l), ParseUnary());
      else if (AcceptWord("mod")) l = Bin("mod", std::move(l), ParseUnary());
      else return l;
    }
  }

  // Signs and "not" bind tighter than any binary operator, so "not a = b" means (not a) = b and
  // needs parentheses for the other reading. The recursion allows stacked prefixes such as "- -x".
  NodePtr ParseUnary() {
    std::string op;
    if (Accept("-")) op = "-";
    else if (Accept("+")) op = "+";
    else if (AcceptWord("not")) op = "not";
    if (op.empty()) return ParsePrimary();
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Unary;
    n->a = op;
    n->args.push_back(ParseUnary());
    return n;
  }

  std::string QuotedField() {
    // after the '.' of DS."F"
    if (p_ < s_.size() && s_[p_] == '"') {
      size_t e = s_.find('"', p_ + 1);
      if (e == std::string_view::npos) Fail("unclosed field name");
      std::string f(s_.substr(p_ + 1, e - p_ - 1));
      p_ = e + 1;
      return f;
    }
    return Ident();
  }

  // Name or DS."F" (also DS.F), after an identifier has been read.
  NodePtr NameOrField(std::string id) {
    // The dot is taken only when a quote or a name start follows it. This test precedes the
    // constants below, so True.F is a field while a bare True is a constant.
    if (p_ < s_.size() && s_[p_] == '.' && p_ + 1 < s_.size() &&
        (s_[p_ + 1] == '"' || IsIdentStart(static_cast<unsigned char>(s_[p_ + 1])))) {
      ++p_;
      auto n = std::make_unique<Node>();
      n->kind = Node::Kind::Field;
      n->a = std::move(id);
      n->b = QuotedField();
      return n;
    }
    if (EqualNoCase(id, "True")) return MakeConst(Value(true));
    if (EqualNoCase(id, "False")) return MakeConst(Value(false));
    if (EqualNoCase(id, "Null")) return MakeConst(Value());
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Name;
    n->a = std::move(id);
    return n;
  }

  NodePtr ParsePrimary() {
    SkipSpace();
    if (p_ >= s_.size()) Fail("unexpected end");
    char c = s_[p_];
    if (c == '(') {
      ++p_;
      NodePtr n = ParseOr();
      Expect(')');
      return n;
    }
    if (c == '<') {  // <DS."F"> or <Var>
      ++p_;
      SkipSpace();
      std::string id = Ident();
      NodePtr n = NameOrField(std::move(id));
      Expect('>');
      return n;
    }
    if (c == '\'' || c == '"') {
      std::string out;
      ++p_;
      for (;;) {
        if (p_ >= s_.size()) Fail("unclosed text");
        if (s_[p_] == c) {
          // A doubled quote stands for one quote character: 'it''s' yields it's. The other kind of
          // quote needs no doubling.
          if (p_ + 1 < s_.size() && s_[p_ + 1] == c) {
            out += c;
            p_ += 2;
            continue;
          }
          ++p_;
          break;
        }
        out += s_[p_++];
      }
      return MakeConst(Value(std::move(out)));
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && p_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_ + 1])))) {
      size_t b = p_;
      while (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.')) ++p_;
      if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
        // The exponent is consumed only if a digit follows, optionally after a sign. In "2e" the
        // cursor stays on the 'e', and the number read is 2.
        size_t q = p_ + 1;
        if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
        if (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) {
          p_ = q;
          while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
        }
      }
      std::string num(s_.substr(b, p_ - b));
      char* end = nullptr;
      double d = std::strtod(num.c_str(), &end);
      // The scan above accepts any run of digits and dots, and strtod decides whether it is a
      // number. For "1.2.3" it stops after "1.2", so end falls short and the text is rejected.
      if (end != num.c_str() + num.size()) Fail("bad number " + num);
      return MakeConst(Value(d));
    }
    if (IsIdentStart(static_cast<unsigned char>(c))) {
      std::string id = Ident();
      // A name followed by '(' is a call, even with blanks between them; this is checked before
      // fields and constants.
      if (Peek('(')) {
        ++p_;
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Call;
        n->a = id;
        if (!Peek(')')) {
          do {
            n->args.push_back(ParseOr());
          } while (Accept(","));
        }
        Expect(')');
        // The band has to be a bare name and is never evaluated: it moves into n->band and only
        // the summed expression stays in args. SUM(<D."A">, B) ends up with one argument and band
        // "B", which is why Builtins lists SUM with a count of one.
        if (EqualNoCase(id, "SUM")) {
          if (n->args.size() < 2 || n->args.size() > 3 || n->args[1]->kind != Node::Kind::Name)
            Fail("SUM needs an expression and a data band");
          n->band = n->args[1]->a;
          n->args.erase(n->args.begin() + 1, n->args.end());
        }
        return n;
      }
      return NameOrField(std::move(id));
    }
    Fail("unexpected '" + std::string(1, c) + "'");
  }

  std::string_view s_;
  size_t p_ = 0;
};

bool NumberLike(const Value& v) { return v.IsNumber() || v.IsBool() || v.IsDate(); }

// Turns the exception from StrToFloat into a false result, leaving *out untouched, so Compare can
// fall back to comparing as text.
bool ParseNum(const std::string& s, double* out) {
  try {
    *out = rt::StrToFloat(s);
    return true;
  } catch (...) {
    return false;
  }
}

// Returns -1, 0 or 1. Two texts compare as strings, but a text against a number compares by value
// when the text parses: '10' against 9 gives 1, while '10' against '9' gives -1.
int Compare(const Value& a, const Value& b) {
  if (a.IsNull() && b.IsNull()) return 0;
  auto num = [](double x, double y) { return x < y ? -1 : x > y ? 1 : 0; };
  // NULL joins the numeric path against numbers, booleans and dates; it is treated differently
  // only against text, below.
  if ((NumberLike(a) || a.IsNull()) && (NumberLike(b) || b.IsNull())) {
    if (a.IsDate() || b.IsDate()) return num(a.AsDate(), b.AsDate());
    return num(a.AsFloat(), b.AsFloat());
  }
  if (a.IsText() && b.IsText()) return a.AsString().compare(b.AsString()) < 0 ? -1 : a.AsString() == b.AsString() ? 0 : 1;
  // One text, one number, date or NULL.
  const Value& t = a.IsText() ? a : b;
  const Value& o = a.IsText() ? b : a;
  int sign = a.IsText() ? 1 : -1;  // Compare(t, o) * sign == Compare(a, b)
  // NULL equals an empty text and sorts before any other. For a = NULL and b = 'x', c is 1 and
  // sign is -1, giving -1.
  if (o.IsNull()) {
    int c = t.AsString().empty() ? 0 : 1;
    return c * sign;
  }
  if (o.IsDate()) return num(t.AsDate(), o.AsDate()) * sign;
  double d = 0;
  if (ParseNum(t.AsString(), &d)) return num(d, o.AsFloat()) * sign;
  int c = t.AsString().compare(o.AsString());
  return (c < 0 ? -1 : c > 0 ? 1 : 0) * sign;
}

// Inclusive limits on the argument count.
struct Builtin {
  int min_args, max_args;
};

// Lookup ignores case. A new function needs an entry here and a branch in CallBuiltin. IIF and SUM
// are listed for their counts alone, since Eval handles both before it reaches CallBuiltin.
const std::map<std::string, Builtin, NoCaseLess>& Builtins() {
  static const std::map<std::string, Builtin, NoCaseLess> m = {
      {"IIF", {3, 3}},        {"SUM", {1, 1}},          {"IntToStr", {1, 1}},  {"FloatToStr", {1, 1}},
      {"StrToInt", {1, 1}},   {"StrToFloat", {1, 1}},   {"Copy", {3, 3}},      {"Pos", {2, 2}},
      {"Length", {1, 1}},     {"Trim", {1, 1}},         {"TrimLeft", {1, 1}},  {"TrimRight", {1, 1}},
      {"UpperCase", {1, 1}},  {"LowerCase", {1, 1}},    {"FormatFloat", {2, 2}}, {"FormatDateTime", {2, 2}},
      {"Round", {1, 1}},      {"Trunc", {1, 1}},        {"Int", {1, 1}},       {"Frac", {1, 1}},
      {"Abs", {1, 1}},        {"DateToStr", {1, 1}},    {"Date", {0, 0}},      {"Now", {0, 0}},
      {"StringReplace", {3, 3}}, {"Format", {2, 2}},
  };
  return m;
}

rt::DateTime ToRtDate(const Value& v) {
  double days = v.AsDate();
  // floor, not a cast, keeps the time of day positive for negative values: -0.25 becomes day -1
  // plus 0.75, which is 18:00.
  long long whole = static_cast<long long>(std::floor(days));
  rt::DateTime d = rt::DateTime::FromDayNumber(whole);
  long secs = std::lround((days - static_cast<double>(whole)) * 86400.0);
  // Rounding can reach a full 86400 seconds just before midnight. Clamping to 23:59:59 keeps the
  // hour below 24 without moving to the next day.
  if (secs >= 86400) secs = 86399;
  d.hour = static_cast<int>(secs / 3600);
  d.minute = static_cast<int>(secs / 60 % 60);
  d.second = static_cast<int>(secs % 60);
  return d;
}

// Indexes the arguments without checking, so the caller must have verified their count, as Eval
// does.
Value CallBuiltin(const std::string& name, const std::vector<Value>& a) {
  std::string u = UpperAscii(name);
  if (u == "INTTOSTR") return Value(rt::IntToStr(a[0].AsInteger()));
  if (u == "FLOATTOSTR") return Value(rt::FloatToStr(a[0].AsFloat()));
  // A numeric argument skips the text parser. Both routes store the integer as a double.
  if (u == "STRTOINT") return a[0].IsNumber() ? Value(static_cast<double>(a[0].AsInteger())) : Value(static_cast<double>(rt::StrToInt(a[0].AsString())));
  if (u == "STRTOFLOAT") return a[0].IsNumber() ? a[0] : Value(rt::StrToFloat(a[0].AsString()));
  if (u == "COPY") return Value(rt::Copy(a[0].AsString(), static_cast<int>(a[1].AsInteger()), static_cast<int>(a[2].AsInteger())));
  if (u == "POS") return Value(rt::Pos(a[0].AsString(), a[1].AsString()));
  if (u == "LENGTH") return Value(rt::Length(a[0].AsString()));
  if (u == "TRIM") return Value(rt::Trim(a[0].AsString()));
  if (u == "TRIMLEFT") return Value(rt::TrimLeft(a[0].AsString()));
  if (u == "TRIMRIGHT") return Value(rt::TrimRight(a[0].AsString()));
  if (u == "UPPERCASE") return Value(rt::UpperCase(a[0].AsString()));
  if (u == "LOWERCASE") return Value(rt::LowerCase(a[0].AsString()));
  if (u == "FORMATFLOAT") return Value(rt::FormatFloat(a[0].AsString(), a[1].AsFloat()));
  if (u == "FORMAT") return Value(rt::FormatDisplay(a[0].AsString(), a[1].AsFloat()));
  if (u == "FORMATDATETIME") return Value(rt::FormatDateTime(a[0].AsString(), ToRtDate(a[1])));
  if (u == "DATETOSTR") return Value(ToRtDate(a[0]).DateText());
  if (u == "ROUND") return Value(rt::RoundHalfAway(a[0].AsFloat(), 0));
  // Truncation is toward zero, so -2.7 gives -2, and FRAC below returns the matching remainder,
  // about -0.7.
  if (u == "TRUNC" || u == "INT") return Value(std::trunc(a[0].AsFloat()));
  if (u == "FRAC") return Value(a[0].AsFloat() - std::trunc(a[0].AsFloat()));
  if (u == "ABS") return Value(std::fabs(a[0].AsFloat()));
  if (u == "DATE") return Today();
  if (u == "NOW") {
    rt::DateTime n = rt::Now();
    // A date value is a day number plus the fraction of the day gone by: 06:00 is 21600 / 86400 =
    // 0.25.
    return Value::FromDate(static_cast<double>(n.DayNumber()) + (n.hour * 3600 + n.minute * 60 + n.second) / 86400.0);
  }
  if (u == "STRINGREPLACE") return Value(rt::StringReplace(a[0].AsString(), a[1].AsString(), a[2].AsString()));
  throw ReportError("Unknown function " + name);
}

Value Arith(const std::string& op, const Value& l, const Value& r) {
  if (op == "+") {
    // Text wins over the other types: if either side is text, "+" joins the two as strings, so '1'
    // + 2 is a concatenation and not 3.
    if (l.IsText() || r.IsText()) return Value(l.AsString() + r.AsString());
    if (l.IsDate() && !r.IsDate()) return Value::FromDate(l.AsDate() + r.AsFloat());
    if (r.IsDate() && !l.IsDate()) return Value::FromDate(r.AsDate() + l.AsFloat());
    return Value(l.AsFloat() + r.AsFloat());
  }
  if (op == "-") {
    if (l.IsDate() && !r.IsDate()) return Value::FromDate(l.AsDate() - r.AsFloat());
    // Reached when the right side is a date. The difference is a plain number of days, not a date.
    if (l.IsDate() || r.IsDate()) return Value(l.AsDate() - r.AsDate());
    return Value(l.AsFloat() - r.AsFloat());
  }
  if (op == "*") return Value(l.AsFloat() * r.AsFloat());
  if (op == "/") {
    double d = r.AsFloat();
    if (d == 0) throw ReportError("Division by zero");
    return Value(l.AsFloat() / d);
  }
  if (op == "div" || op == "mod") {
    long long d = r.AsInteger();
    if (d == 0) throw ReportError("Division by zero");
    long long n = l.AsInteger();
    // C++ integer division truncates toward zero and the remainder takes the sign of the left
    // operand: -7 div 2 is -3 and -7 mod 2 is -1.
    return Value(static_cast<double>(op == "div" ? n / d : n % d));
  }
  int c = Compare(l, r);
  if (op == "=") return Value(c == 0);
  if (op == "<>") return Value(c != 0);
  if (op == "<") return Value(c < 0);
  if (op == ">") return Value(c > 0);
  if (op == "<=") return Value(c <= 0);
  if (op == ">=") return Value(c >= 0);
  if (op == "xor") return Value(l.AsBool() != r.AsBool());
  throw ReportError("Unknown operator " + op);
}

}  // namespace

NodePtr Parse(std::string_view text) { return Parser(text).ParseAll(); }

// Either output pointer may be null; both are left unset when the name is unknown.
bool IsBuiltinFunction(const std::string& name, int* min_args, int* max_args) {
  auto it = Builtins().find(name);
  if (it == Builtins().end()) return false;
  if (min_args) *min_args = it->second.min_args;
  if (max_args) *max_args = it->second.max_args;
  return true;
}

// Recursive; exceptions from the context or from the helpers pass straight through to the caller.
Value Eval(const Node& n, Context& ctx) {
  switch (n.kind) {
    case Node::Kind::Const: return n.value;
    case Node::Kind::Field: return ctx.Field(n.a, n.b);
    case Node::Kind::Name: return ctx.Name(n.a);
    case Node::Kind::Unary: {
      Value v = Eval(*n.args[0], ctx);
      if (n.a == "not") return Value(!v.AsBool());
      if (n.a == "-") return Value(-v.AsFloat());
      // Unary plus turns NULL into 0 and returns other values unchanged, text included.
      return v.IsNull() ? Value(0.0) : v;
    }
    case Node::Kind::Binary: {
      // "and" and "or" evaluate the right side only when the left has not settled the result.
      // "xor" needs both sides and goes through Arith.
      if (n.a == "and") return Value(Eval(*n.args[0], ctx).AsBool() && Eval(*n.args[1], ctx).AsBool());
      if (n.a == "or") return Value(Eval(*n.args[0], ctx).AsBool() || Eval(*n.args[1], ctx).AsBool());
      return Arith(n.a, Eval(*n.args[0], ctx), Eval(*n.args[1], ctx));
    }
    case Node::Kind::Call: {
      if (EqualNoCase(n.a, "IIF")) {
        if (n.args.size() != 3) throw ReportError("IIF needs three arguments");
        // Only the chosen branch is evaluated, so IIF(x <> 0, 10 / x, 0) does not divide by zero.
        return Eval(*n.args[Eval(*n.args[0], ctx).AsBool() ? 1 : 2], ctx);
      }
      // The node goes over unevaluated, because the context needs the expression itself and the
      // band rather than a single value.
      if (EqualNoCase(n.a, "SUM")) return ctx.Aggregate(n);
      std::vector<Value> args;
      args.reserve(n.args.size());
      for (const auto& c : n.args) args.push_back(Eval(*c, ctx));
      bool found = false;
      // Custom functions come before the built-ins and can replace them, except IIF and SUM, which
      // are handled above. The argument count is not checked here for custom functions.
      Value v = ctx.CallCustom(n.a, args, &found);
      if (found) return v;
      int mn = 0, mx = 0;
      if (!IsBuiltinFunction(n.a, &mn, &mx)) throw ReportError("Unknown function " + n.a);
      if (static_cast<int>(args.size()) < mn || static_cast<int>(args.size()) > mx)
        throw ReportError("Wrong number of arguments for " + n.a);
      return CallBuiltin(n.a, args);
    }
  }
  return Value();
}

// Splits text into literal and expression parts in their original order: "Sum: [a + 1] pcs" gives
// the literal "Sum: ", the expression "a + 1" and the literal " pcs". A ']' outside an expression
// is ordinary text, and an empty "[]" fails in Parse.
std::vector<TextPart> ParseText(std::string_view text) {
  std::vector<TextPart> parts;
  std::string lit;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '[') {
      lit += c;
      ++i;
      continue;
    }
    // Find the matching ']', honouring nested brackets and quotes.
    size_t j = i + 1;
    int depth = 1;
    char quote = 0;
    for (; j < text.size(); ++j) {
      char d = text[j];
      // Brackets inside quotes do not count. A doubled quote closes and reopens the quoted stretch
      // at once, which agrees with how ParsePrimary reads it.
      if (quote) {
        if (d == quote) quote = 0;
        continue;
      }
      if (d == '\'' || d == '"') quote = d;
      else if (d == '[') ++depth;
      else if (d == ']' && --depth == 0) break;
    }
    if (j >= text.size()) throw ReportError("Unclosed '[' in text \"" + std::string(text) + "\"");
    if (!lit.empty()) {
      TextPart p;
      p.literal = std::move(lit);
      parts.push_back(std::move(p));
      // A moved-from string has unspecified content, so it must be cleared before collecting the
      // next literal.
      lit.clear();
    }
    TextPart p;
    p.source = std::string(text.substr(i + 1, j - i - 1));
    p.expr = Parse(p.source);
    parts.push_back(std::move(p));
    i = j + 1;
  }
  if (!lit.empty()) {
    TextPart p;
    p.literal = std::move(lit);
    parts.push_back(std::move(p));
  }
  return parts;
}

}  // namespace report::expr
