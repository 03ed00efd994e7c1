/*
 * Cuts SQL text into a gapless run of tokens in one left-to-right scan: each pass of the loop
 * picks a kind from the byte at i, moves i past the token and pushes the stretch between. Joined
 * together, the token texts give back the input, blanks and comments included. The texts are views
 * into the caller's buffer, which must therefore outlive the tokens. Case folding touches ASCII
 * letters only and keeps the length.
 */
#include "platform/data/sql_lexer.h"

namespace data::sqllex {

namespace {

// Bytes from 0x80 up count as letters, so a UTF-8 name stays in one token. The parameter is
// unsigned because a plain char can be negative for those bytes.
bool IsWordStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool IsWordChar(unsigned char c) {
  return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = s.size();
  auto push = [&](Kind k, size_t b, size_t e) { out.push_back({k, b, e, s.substr(b, e - b)}); };
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t b = i;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' ||
                       s[i] == '\f' || s[i] == '\v'))
        ++i;
      push(Kind::Space, b, i);
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') ++i;
      push(Kind::Comment, b, i);
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      i = e == std::string_view::npos ? n : e + 2;
      push(Kind::Comment, b, i);
    } else if (c == '\'' || ((c == 'q' || c == 'Q' || c == 'n' || c == 'N') && i + 1 < n &&
                             s[i + 1] == '\'')) {
      // Text literal ('it''s'), national literal N'...', or quoted literal q'[...]'.
      if ((c == 'q' || c == 'Q') && i + 2 < n) {
        // Inside q'...' single quotes need no doubling; only the closing delimiter followed by a
        // quote ends it. For q'[a'b]' the search for ]' starts at offset 3, finds 6 and leaves i
        // at 8.
        const char open = s[i + 2];
        char close = open;
        if (open == '[') close = ']';
        else if (open == '(') close = ')';
        else if (open == '{') close = '}';
        else if (open == '<') close = '>';
        std::string end_seq{close, '\''};
        size_t e = s.find(end_seq, i + 3);
        i = e == std::string_view::npos ? n : e + 2;
        push(Kind::String, b, i);
        continue;
      }
      // Steps over the N prefix first, then over the opening quote.
      if (c != '\'') ++i;
      ++i;
      while (i < n) {
        if (s[i] == '\'') {
          // A doubled quote is one quote inside the literal, so the scan goes on: 'it''s' is a
          // single token.
          if (i + 1 < n && s[i + 1] == '\'') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      push(Kind::String, b, i);
    } else if (c == '"' || c == '`') {
      ++i;
      while (i < n && s[i] != static_cast<char>(c)) ++i;
      if (i < n) ++i;
      push(c == '"' ? Kind::QuotedName : Kind::Backtick, b, i);
    } else if (IsWordStart(c)) {
      while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
      push(Kind::Word, b, i);
    } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(static_cast<unsigned char>(s[i + 1])))) {
      while (i < n && (IsDigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
      // The exponent is taken only when a digit follows, with or without a sign. So 2e+5 is one
      // number, while 2e is a Number and then a Word.
      if (i < n && (s[i] == 'e' || s[i] == 'E') && i + 1 < n &&
          (IsDigit(static_cast<unsigned char>(s[i + 1])) ||
           ((s[i + 1] == '+' || s[i + 1] == '-') && i + 2 < n &&
            IsDigit(static_cast<unsigned char>(s[i + 2]))))) {
        i += 2;
        while (i < n && IsDigit(static_cast<unsigned char>(s[i]))) ++i;
      }
      push(Kind::Number, b, i);
    } else if (c == ':' && i + 1 < n && IsWordStart(static_cast<unsigned char>(s[i + 1])) &&
               !(i > 0 && s[i - 1] == ':')) {
      // In a::b neither colon gets here, so both become Punct and b a Word. In :1 the colon is
      // Punct too, as a digit cannot start a name.
      ++i;
      while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
      push(Kind::Param, b, i);
    } else {
      ++i;
      push(Kind::Punct, b, i);
    }
  }
  return out;
}

}  // namespace data::sqllex
