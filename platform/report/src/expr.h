#pragma once
// The expression language of memo texts, group conditions and outline texts.
//
//   [DS."F"]  [<DS."F">]  [Var]  [<Var>]  [Page#]  [TotalPages#]  [Line]  [Date]
//   numbers, 'texts', + - * / div mod, = <> < > <= >=, and or not, ( )
//   IIF(c, a, b), SUM(expr, DataBand), IntToStr, Copy, FormatFloat, ...
//
// A text is split into literal parts and bracketed expressions; brackets nest and
// quotes inside an expression are honoured, so an expression may hold ']' in a
// string and may span line breaks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/value.h"

namespace report::expr {

struct Node;
using NodePtr = std::unique_ptr<Node>;

struct Node {
  enum class Kind { Const, Field, Name, Unary, Binary, Call };
  Kind kind = Kind::Const;
  Value value;                // Const
  std::string a, b;           // Field: dataset, field; Name: the name; Unary/Binary: operator; Call: function
  std::vector<NodePtr> args;  // Unary: 1, Binary: 2, Call: the arguments
  std::string band;           // Call SUM: the data band named as its second argument
};

// What evaluation reads from the engine.
class Context {
 public:
  virtual ~Context() = default;
  virtual Value Field(const std::string& dataset, const std::string& field) = 0;
  virtual Value Name(const std::string& name) = 0;  // variables and built-ins (Page#, Date...)
  virtual Value Aggregate(const Node& sum_call) = 0;
  // A function that is not built in; `found` false when it does not exist either.
  virtual Value CallCustom(const std::string& name, const std::vector<Value>& args, bool* found) = 0;
};

// Parses one expression; throws ReportError with the text on a syntax error.
NodePtr Parse(std::string_view text);

// Evaluates a parsed expression.
Value Eval(const Node& n, Context& ctx);

// True for the functions evaluated here (IIF, IntToStr, Copy, ...), with their arity.
bool IsBuiltinFunction(const std::string& name, int* min_args, int* max_args);

struct TextPart {
  std::string literal;  // when expr is empty
  NodePtr expr;
  std::string source;   // the expression's text
};

// Splits a memo text into literals and parsed expressions; throws ReportError on an
// unclosed bracket or a bad expression.
std::vector<TextPart> ParseText(std::string_view text);

// Calls `fn` for every node of the tree (pre-order).
template <class Fn>
void Walk(const Node& n, Fn&& fn) {
  fn(n);
  for (const auto& c : n.args) Walk(*c, fn);
}

}  // namespace report::expr
