#pragma once
// A small SQL tokenizer shared by the rewrite, the parameter scan and the
// portability check. Tokens keep their offsets into the text, so callers can copy
// untouched stretches as they stand.
#include <string>
#include <string_view>
#include <vector>

namespace data::sqllex {

enum class Kind { Space, Comment, Word, Number, String, QuotedName, Backtick, Param, Punct };

struct Token {
  Kind kind;
  size_t begin;
  size_t end;
  std::string_view text;
};

// Splits the text into tokens; never fails (an unclosed literal or comment runs to
// the end of the text).
std::vector<Token> Tokenize(std::string_view sql);

// ASCII upper case.
std::string Upper(std::string_view s);
bool IEquals(std::string_view a, std::string_view b);

}  // namespace data::sqllex
