/*
 * Turns one line of text into an expression tree, and a tree back into text, with short fixed
 * names for the built-in constants. Parsing is recursive descent from the loosest binding to the
 * tightest: Relation, Range, Sum, Product, Unary, Power, Postfix, Atom. Names met on the way
 * become variables bound to declarations kept in gDecls, and the first such declaration also puts
 * this code's built-in naming in place of the engine's. Printing walks the tree and uses
 * precedence levels that mirror the parser's to decide where parentheses are needed.
 * ResetTestNames disposes of the declarations and gives the engine its naming back, so trees bound
 * to them should be finished with by then.
 */
#include "exprtext/expr_text.h"

#include <cctype>
#include <charconv>
#include <map>
#include <vector>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/numbers.h"

namespace zv::test {
namespace {

// Counts active Unary calls. Parentheses, arguments, matrix entries, exponents and repeated minus
// signs recurse through Unary, so this one limit bounds the parser's recursion.
constexpr int kMaxParseDepth = 200;

struct BuiltinName {
  const char* text;
  int id;
};
constexpr BuiltinName kBuiltinNames[] = {{"pi", kBuiltinPi},
                                         {"e", kBuiltinE},
                                         {"inf", kBuiltinInfinity},
                                         {"i", kBuiltinImaginaryUnit},
                                         {"d", kBuiltinDifferential}};

// Owns the declarations by name; Declare and ResetTestNames dispose of them. The transparent
// comparison lets a string_view be looked up without building a string.
std::map<std::string, ObjHandle, std::less<>> gDecls;
bool gNamingInstalled = false;
BuiltinNaming gEngineNaming{};

ObjHandle DeclFor(std::string_view text, bool calledAsFunction);

// Looks first among the fixed constant names, declaring the constant if it is not there yet, then
// among declarations carrying this id, and last asks the engine's own naming.
ObjHandle TestNameFor(int id) {
  for (const BuiltinName& name : kBuiltinNames)
    if (name.id == id) return NewBoundVar(DeclFor(name.text, false));
  // A built-in function the test declared under its own name (DeclareTestName with the id).
  for (const auto& [text, decl] : gDecls)
    if (DeclBuiltinId(decl) == id) return NewBoundVar(decl);
  return gEngineNaming.nameFor(id);
}

// Only the direction from id to name is changed; recognising an object's id stays with the engine.
int TestIdOf(ObjHandle obj) { return gEngineNaming.idOf(obj); }

// Keeps the naming that was installed before, for the fallback and for ResetTestNames. The flag
// matters: a second install would save TestNameFor as the engine's naming, and its fallback would
// then call itself without end.
void InstallNaming() {
  if (gNamingInstalled) return;
  gEngineNaming = InstallBuiltinNaming({TestNameFor, TestIdOf});
  gNamingInstalled = true;
}

// Makes a new declaration even when the name already has one, and disposes of the old one. Declare
// a name before parsing text that uses it, since variables parsed earlier are bound to the
// declaration that goes.
ObjHandle Declare(std::string_view text, int kind, int builtinId) {
  InstallNaming();
  ObjHandle decl = NewDeclaration(NewName(std::string(text).c_str()), kind);
  if (builtinId != 0) SetDeclBehaviour(decl, builtinId);
  auto it = gDecls.find(text);
  if (it != gDecls.end()) {
    DisposeObj(it->second);
    it->second = decl;
  } else {
    gDecls.emplace(std::string(text), decl);
  }
  return decl;
}

// The first use of a name settles its kind; later uses get the same declaration however they are
// written. A new name is a constant if it is in kBuiltinNames, else a function if it is called or
// is f, g or h, else a matrix if it is a single capital, else a variable. So A alone is a matrix,
// but A(x) as its first use makes A a function.
ObjHandle DeclFor(std::string_view text, bool calledAsFunction) {
  InstallNaming();
  auto it = gDecls.find(text);
  if (it != gDecls.end()) return it->second;
  for (const BuiltinName& name : kBuiltinNames)
    if (text == name.text) return Declare(text, kKindConstant, name.id);
  int kind = kKindVariable;
  if (text.size() == 1 && std::isupper(static_cast<unsigned char>(text[0]))) kind = kKindMatrix;
  if (calledAsFunction || text == "f" || text == "g" || text == "h") kind = kKindFunction;
  return Declare(text, kind, 0);
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  ObjHandle ParseAll() {
    ObjHandle e = Relation();
    Skip();
    // Text left over is an error, not ignored: in a=b=c, Relation takes a=b and the second = is
    // still unread here. The finished tree has no other owner, so it is freed before the throw.
    if (pos_ != text_.size()) {
      DisposeObj(e);
      Error("unexpected text");
    }
    return e;
  }

 private:
  // Throws without freeing anything. A caller that holds objects must free them first or run the
  // failing step inside Guarded or Collecting.
  [[noreturn]] void Error(const char* what) {
    throw ParseError(std::string(what) + " at " + std::to_string(pos_) + " in \"" +
                     std::string(text_) + "\"");
  }
  void Skip() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool Peek(std::string_view token) {
    Skip();
    return text_.substr(pos_, token.size()) == token;
  }
  bool Accept(std::string_view token) {
    if (!Peek(token)) return false;
    pos_ += token.size();
    return true;
  }
  void Expect(std::string_view token) {
    if (!Accept(token)) Error("expected token");
  }

  struct Depth {
    explicit Depth(Parser& p) : parser(p) {
      // A throw from this constructor skips the destructor, so the count stays raised; that does
      // no harm because Parse uses a new Parser for each text.
      if (++parser.depth_ > kMaxParseDepth) parser.Error("nested too deeply");
    }
    ~Depth() { --parser.depth_; }
    Parser& parser;
  };

  // Parses the rest with `parse`; on a failure frees `owned` first.
  template <class F>
  ObjHandle Guarded(ObjHandle owned, F parse) {
    try {
      return parse();
    } catch (...) {
      DisposeObj(owned);
      throw;
    }
  }

  // Takes at most one relation sign; a chain needs parentheses. The two-character signs stand
  // before < and > in the table, or <= would be read as < followed by a stray =. The type codes
  // for <=, >= and != are '[', ']' and '\\'.
  ObjHandle Relation() {
    ObjHandle left = Range();
    static constexpr std::pair<const char*, ObjType> kOps[] = {
        {"<=", '['}, {">=", ']'}, {"!=", '\\'}, {"=", '='}, {"<", '<'}, {">", '>'}};
    for (auto [token, type] : kOps)
      if (Accept(token)) return NewBinary(type, left, Guarded(left, [&] { return Range(); }));
    return left;
  }

  ObjHandle Range() {
    ObjHandle left = Sum();
    if (Accept(":")) return NewRange(left, Guarded(left, [&] { return Sum(); }));
    return left;
  }

  // A single item is returned as it is, so a lone term or factor gets no '+' or '*' node around
  // it. Otherwise the new node takes over the items.
  ObjHandle NaryOf(ObjType type, std::vector<ObjHandle>& items) {
    if (items.size() == 1) return items[0];
    ObjHandle node = NewNary(type, static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) SetChild(node, static_cast<int>(i), items[i]);
    return node;
  }

  // The counterpart of Guarded for a list: if `parse` throws, the items gathered so far are freed.
  // The list must therefore hold only objects that nothing else owns.
  template <class F>
  ObjHandle Collecting(std::vector<ObjHandle>& items, F parse) {
    try {
      return parse();
    } catch (...) {
      for (ObjHandle item : items) DisposeObj(item);
      throw;
    }
  }

  // Subtraction has no node of its own: a-b*c becomes a '+' node with the terms a and the negation
  // of b*c. Terms stay side by side in one node, while a parenthesised sum remains a nested node.
  ObjHandle Sum() {
    std::vector<ObjHandle> terms;
    terms.push_back(Product());
    for (;;) {
      if (Accept("+")) terms.push_back(Collecting(terms, [&] { return Product(); }));
      else if (Peek("-")) {
        ++pos_;
        terms.push_back(NewNegation(Collecting(terms, [&] { return Product(); })));
      } else break;
    }
    return NaryOf('+', terms);
  }

  // Tells whether a factor may follow a number without "*". Digits are left out, so "2 3" is not a
  // product, and so are "?", "[" and the backquote, which need an explicit "*".
  bool StartsAtom() {
    Skip();
    if (pos_ >= text_.size()) return false;
    char c = text_[pos_];
    return std::isalpha(static_cast<unsigned char>(c)) || c == '(' || c == '\'';
  }

  ObjHandle Product() {
    std::vector<ObjHandle> factors;
    factors.push_back(Unary());
    for (;;) {
      // A number directly before a name or parenthesis multiplies it: 2x is 2*x and 2(x+1) is
      // 2*(x+1). This holds after numbers only; x(y) is read as a call.
      bool afterNumber = IsNumber(factors.back()) && StartsAtom();
      if (Accept("*") || afterNumber) {
        factors.push_back(Collecting(factors, [&] { return Unary(); }));
      } else if (Accept("/")) {
        // A slash divides the whole product so far: a*b/c is (a*b)/c, and a/b*c is (a/b)*c. The
        // list is emptied because the numerator now owns its factors; leaving them in would free
        // them twice on a later failure.
        ObjHandle numerator = NaryOf('*', factors);
        factors.clear();
        factors.push_back(
            NewQuotient(numerator, Guarded(numerator, [&] { return Unary(); })));
      } else {
        break;
      }
    }
    return NaryOf('*', factors);
  }

  // The minus sign binds looser than a power, so -x^2 is the negation of x^2, but tighter than a
  // product, so -a*b is the product of -a and b.
  ObjHandle Unary() {
    Depth depth(*this);
    if (Accept("-")) return NewNegation(Unary());
    return Power();
  }

  // The exponent is read by Unary, which accepts a sign, as in 2^-3, and groups to the right:
  // 2^3^2 is 2^(3^2).
  ObjHandle Power() {
    ObjHandle base = Postfix();
    if (Accept("^")) return NewPower(base, Guarded(base, [&] { return Unary(); }));
    return base;
  }

  // Suffixes apply from left to right, so x_1_2 puts the subscript 2 on x_1. A "(" is taken here
  // only after a subscripted variable; a plain name's call is read in Atom, and a "(" after
  // anything else is left unread.
  ObjHandle Postfix() {
    ObjHandle e = Atom();
    for (;;) {
      if (Accept("!")) e = NewUnary('!', e);
      else if (Accept("_")) e = NewSubscript(e, Guarded(e, [&] { return SubscriptAtom(); }));
      else if (TypeOf(e) == '_' && TypeOf(ChildAt(e, 0)) == 'v' && Accept("("))
        e = AppliedTo(e);  // J_2(x), log_2(x)
      else return e;
    }
  }

  // A subscript: an atom, except that a name is the name alone, so that J_n(x) applies J_n.
  ObjHandle SubscriptAtom() {
    Skip();
    if (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_])))
      return NewBoundVar(DeclFor(Identifier(), false));
    return Atom();
  }

  // Reads up to and including the closing parenthesis, the opening one being already taken. An
  // empty list comes back as an empty vector, which the callers reject.
  std::vector<ObjHandle> Arguments() {
    std::vector<ObjHandle> args;
    if (Accept(")")) return args;
    do args.push_back(Collecting(args, [&] { return Relation(); }));
    while (Accept(","));
    // Expect owns nothing, so it runs inside Collecting to have the arguments freed when the
    // parenthesis is missing; the null result is not used.
    Collecting(args, [&] {
      Expect(")");
      return kNoObj;
    });
    return args;
  }

  // Entries are gathered row by row, the order MatrixText reads them in. The first row fixes the
  // column count, -1 until then: [1,2;3,4] gives 2 rows, 2 columns and 4 items, while [1,2;3]
  // fails because its second row ends with 1 entry.
  ObjHandle Matrix() {
    std::vector<ObjHandle> items;
    int columns = -1, rowLength = 0, rows = 1;
    for (;;) {
      items.push_back(Collecting(items, [&] { return Relation(); }));
      ++rowLength;
      if (Accept(",")) continue;
      if (columns >= 0 && rowLength != columns) Collecting(items, [&]() -> ObjHandle { Error("ragged matrix"); });
      columns = rowLength;
      rowLength = 0;
      if (Accept(";")) {
        ++rows;
        continue;
      }
      Collecting(items, [&] {
        Expect("]");
        return kNoObj;
      });
      break;
    }
    ObjHandle m = NewMatrixObj(rows, columns);
    for (size_t i = 0; i < items.size(); ++i) SetChild(m, static_cast<int>(i), items[i]);
    return m;
  }

  // The exponent part the printer writes (1e-09, 2.5e+18): e, an optional sign and digits.
  // An e not followed by digits is the name e (2e is 2*e).
  void AcceptExponent() {
    size_t p = pos_;
    if (p >= text_.size() || (text_[p] != 'e' && text_[p] != 'E')) return;
    ++p;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
    if (p >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p]))) return;
    while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) ++p;
    pos_ = p;
  }

  ObjHandle Number() {
    size_t start = pos_;
    while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
      ++pos_;
    AcceptExponent();
    std::string_view digits = text_.substr(start, pos_ - start);
    // Plain digits that fit 32 bits become an integer object. Larger ones, such as 3000000000,
    // fall through and become a real, as does a number with a point or exponent.
    if (digits.find_first_of(".eE") == std::string_view::npos) {
      int32_t value;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (ec == std::errc() && end == digits.data() + digits.size()) {
        ObjHandle obj = NewObj('i', sizeof(int32_t));
        IntPayload(obj) = value;
        return obj;
      }
    }
    double value;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Also catches text that converts only in part, such as 1.2.3, and values outside the range of
    // a double. No object exists yet, so nothing needs freeing.
    if (ec != std::errc() || end != digits.data() + digits.size()) Error("bad number");
    ObjHandle obj = NewObj('r', sizeof(double));
    RealPayload(obj) = value;
    return obj;
  }

  // Digits and primes may follow the first letter, so x2 and x' are single names.
  std::string Identifier() {
    size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '\''))
      ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // The reserved names below build their own node types; other names become applications of a
  // function. The arguments are parsed before the name is looked up, so declarations for names
  // inside them are made first.
  ObjHandle Call(const std::string& name) {
    std::vector<ObjHandle> args = Arguments();
    size_t n = args.size();
    // Every call takes something: an empty argument row would be a matrix with no columns.
    if (n == 0) Error("empty argument list");
    // Frees the arguments and throws unless there are exactly `count` of them. On success the
    // arguments still belong to the caller.
    auto need = [&](size_t count) {
      if (n != count) {
        for (ObjHandle a : args) DisposeObj(a);
        Error("wrong number of arguments");
      }
    };
    if (name == "sqrt") return need(1), NewSqrt(args[0]);
    if (name == "root") return need(2), NewRoot(args[0], args[1]);
    if (name == "abs") return need(1), NewAbs(args[0]);
    if (name == "adj") return need(1), NewUnary('a', args[0]);
    if (name == "paren") return need(1), NewUnary('(', args[0]);
    if (name == "pd") return need(1), NewUnary('p', args[0]);
    if (name == "cond") return need(1), NewUnary('{', args[0]);
    if (name == "integral") {
      // With any count but 1 or 3 this call is certain to fail, and so serves to free the
      // arguments and raise the error. The "at" case below uses need(2) the same way.
      if (n != 1 && n != 3) need(3);
      ObjHandle node = NewNary('j', static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) SetChild(node, static_cast<int>(i), args[i]);
      return node;
    }
    // The side is stored as 0 for a two-sided limit, '+' for limabove and '-' for limbelow; Print1
    // turns it back into the same three names.
    if (name == "lim" || name == "limabove" || name == "limbelow") {
      need(3);
      return NewLimit(args[0], args[1], args[2], name == "lim" ? 0 : name == "limabove" ? '+' : '-');
    }
    // dot and cross take exactly two operands; sum and iprod accept one or more.
    if (name == "sum" || name == "iprod" || name == "dot" || name == "cross") {
      ObjType type = name == "sum" ? 's' : name == "iprod" ? 'x' : name == "dot" ? 'd' : 'c';
      if (type == 'd' || type == 'c') need(2);
      ObjHandle node = NewNary(type, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) SetChild(node, static_cast<int>(i), args[i]);
      return node;
    }
    if (name == "at") {
      if (n != 2 && n != 3) need(2);
      ObjHandle node = NewNary(')', static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) SetChild(node, static_cast<int>(i), args[i]);
      return node;
    }
    return Applied(NewBoundVar(DeclFor(name, true)), args);
  }

  // The application of `head` to the arguments that follow its "(".
  ObjHandle AppliedTo(ObjHandle head) {
    std::vector<ObjHandle> args;
    try {
      args = Arguments();
    } catch (...) {
      DisposeObj(head);
      throw;
    }
    return Applied(head, args);
  }

  // The application of `head` to the arguments, several of them as one row.
  ObjHandle Applied(ObjHandle head, const std::vector<ObjHandle>& args) {
    if (args.empty()) {
      DisposeObj(head);
      Error("empty argument list");
    }
    ObjHandle argument = args[0];
    // f(x,y) becomes f applied to a 1 by 2 matrix, the same tree as f([x,y]). A single argument is
    // attached directly.
    if (args.size() > 1) {
      argument = NewMatrixObj(1, static_cast<int>(args.size()));
      for (size_t i = 0; i < args.size(); ++i) SetChild(argument, static_cast<int>(i), args[i]);
    }
    return NewCall(head, argument);
  }

  ObjHandle Atom() {
    Skip();
    if (pos_ >= text_.size()) Error("unexpected end");
    char c = text_[pos_];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
    if (Accept("?")) return NewQuestion();
    if (Accept("[")) return Matrix();
    // Parentheses only group and leave no node behind; a visible pair is written paren(...), which
    // makes a '(' node.
    if (Accept("(")) {
      ObjHandle e = Relation();
      return Guarded(e, [&] {
        Expect(")");
        return e;
      });
    }
    // A leading quote gives a bare name object: nothing is looked up or declared, unlike an
    // ordinary name, which becomes a bound variable.
    if (c == '\'') {
      ++pos_;
      return NewName(Identifier().c_str());
    }
    // A wildcard's name is exactly one character, so `xy reads the wildcard x and leaves y unread.
    if (c == '`' && pos_ + 1 < text_.size()) {
      pos_ += 2;
      return NewWildcard(text_[pos_ - 1]);
    }
    if (std::isalpha(static_cast<unsigned char>(c))) {
      std::string name = Identifier();
      if (Accept("(")) return Call(name);
      return NewBoundVar(DeclFor(name, false));
    }
    Error("unexpected character");
  }

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
};

// ---- Printing ----

enum Precedence { kRelation = 1, kRange, kSum, kProduct, kUnary, kPower, kPostfix, kAtom };

// The levels follow the parser's order, so a change to the grammar needs the same change here.
// Calls, numbers, names and the types written as name(...) count as atoms.
int PrecedenceOf(ObjHandle e) {
  switch (TypeOf(e)) {
    case '<': case '=': case '>': case '[': case '\\': case ']': return kRelation;
    case ':': return kRange;
    case '+': return kSum;
    case '*': case '/': return kProduct;
    case '-': return kUnary;
    case '^': return kPower;
    case '!': case '_': return kPostfix;
    default: return kAtom;
  }
}

std::string PrintAt(ObjHandle e, int minimum);

// Items are printed at the lowest level, without parentheses of their own, because the parser
// reads each argument as a full relation.
std::string Joined(ObjHandle e, int first, const char* separator) {
  std::string text;
  for (int i = first; i < ChildCount(e); ++i) {
    if (i > first) text += separator;
    text += PrintAt(ChildAt(e, i), kRelation);
  }
  return text;
}

// A real that would look like an integer gets ".0", so 5 prints as 5.0 and is read back as a real.
// The search for e and n leaves exponents, inf and nan as they are.
std::string NumberText(ObjHandle e) {
  char buffer[64];
  if (TypeOf(e) == 'i') return std::to_string(IntPayload(e));
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, RealPayload(e));
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

std::string MatrixText(ObjHandle m) {
  int rows, columns;
  GetDimensions(m, rows, columns);
  std::string text = "[";
  for (int r = 0; r < rows; ++r) {
    if (r > 0) text += ";";
    for (int c = 0; c < columns; ++c) {
      if (c > 0) text += ",";
      text += PrintAt(ChildAt(m, r * columns + c), kRelation);
    }
  }
  return text + "]";
}

std::string Print1(ObjHandle e) {
  if (!e) return "null";
  switch (TypeOf(e)) {
    case 'i': case 'r': return NumberText(e);
    case 'n': return TextPayload(e);
    case '\'': return std::string("'") + TextPayload(e);
    case 'v': return DeclNameText(getvardef(e));
    case '`': return std::string("`") + static_cast<char>(WildcardPayload(e)[0]);
    case '?': return "?";
    case 'm': return MatrixText(e);
    // A negated term after the first prints as a subtraction, a-b rather than a+-b. Its operand
    // needs only product level: the terms a and -(b*c) print as a-b*c, as Sum reads them.
    case '+': {
      std::string text;
      for (int i = 0; i < ChildCount(e); ++i) {
        ObjHandle t = ChildAt(e, i);
        if (i > 0 && TypeOf(t) == '-') text += "-" + PrintAt(ChildAt(t, 0), kProduct);
        else text += (i > 0 ? "+" : "") + PrintAt(t, kProduct);
      }
      return text;
    }
    // Unlike a subtracted term, a leading minus puts a product in parentheses: -(a*b), since -a*b
    // would be read as (-a)*b.
    case '-': return "-" + PrintAt(ChildAt(e, 0), kPower);
    // The first factor may carry a bare minus sign, while later ones are held to power level,
    // giving -a*b but a*(-b). A quotient is parenthesised in either place, as in (a/b)*c.
    case '*': {
      std::string text;
      for (int i = 0; i < ChildCount(e); ++i)
        text += (i > 0 ? "*" : "") + PrintAt(ChildAt(e, i), i > 0 ? kPower : kUnary);
      return text;
    }
    case '/': return PrintAt(ChildAt(e, 0), kProduct) + "/" + PrintAt(ChildAt(e, 1), kPower);
    // A power inside a power is parenthesised on both sides, so the text shows the grouping:
    // 2^(3^2).
    case '^': return PrintAt(ChildAt(e, 0), kPostfix) + "^" + PrintAt(ChildAt(e, 1), kPostfix);
    case '!': return PrintAt(ChildAt(e, 0), kAtom) + "!";
    case '_': return PrintAt(ChildAt(e, 0), kPostfix) + "_" + PrintAt(ChildAt(e, 1), kAtom);
    case ':': return PrintAt(ChildAt(e, 0), kSum) + ":" + PrintAt(ChildAt(e, 1), kSum);
    case '%': return "sqrt(" + Joined(e, 0, ",") + ")";
    case '$': return "root(" + Joined(e, 0, ",") + ")";
    case '|': return "abs(" + Joined(e, 0, ",") + ")";
    case 'a': return "adj(" + Joined(e, 0, ",") + ")";
    case '(': return "paren(" + Joined(e, 0, ",") + ")";
    case 'p': return "pd(" + Joined(e, 0, ",") + ")";
    case '{': return "cond(" + Joined(e, 0, ",") + ")";
    case ')': return "at(" + Joined(e, 0, ",") + ")";
    case 'j': return "integral(" + Joined(e, 0, ",") + ")";
    case 's': return "sum(" + Joined(e, 0, ",") + ")";
    case 'x': return "iprod(" + Joined(e, 0, ",") + ")";
    case 'd': return "dot(" + Joined(e, 0, ",") + ")";
    case 'c': return "cross(" + Joined(e, 0, ",") + ")";
    case 'l': {
      char side = LimitSide(e);
      return (side == '+' ? "limabove(" : side == '-' ? "limbelow(" : "lim(") + Joined(e, 0, ",") + ")";
    }
    case ';': {
      ObjHandle argument = ChildAt(e, 1);
      std::string args = TypeOf(argument) == 'm' ? MatrixText(argument) : PrintAt(argument, kRelation);
      // Strips the matrix brackets, so a row of arguments prints as f(x,y), not f([x,y]).
      if (TypeOf(argument) == 'm') args = args.substr(1, args.size() - 2);
      ObjHandle head = ChildAt(e, 0);
      // A subscripted head stays bare, since Postfix reads J_2(x) as J_2 applied to x; other heads
      // looser than an atom are parenthesised.
      return PrintAt(head, TypeOf(head) == '_' ? kPostfix : kAtom) + "(" + args + ")";
    }
    case '<': case '=': case '>': case '[': case '\\': case ']': {
      const char* op = TypeOf(e) == '[' ? "<=" : TypeOf(e) == ']' ? ">=" : TypeOf(e) == '\\' ? "!=" : nullptr;
      std::string symbol = op ? op : std::string(1, TypeOf(e));
      return PrintAt(ChildAt(e, 0), kRange) + symbol + PrintAt(ChildAt(e, 1), kRange);
    }
    default:
      // Types without a notation print as their type character and their children in braces, which
      // is meant for reading and not for Parse.
      return std::string(1, TypeOf(e)) + "{" + Joined(e, FirstChildIndex(e), ",") + "}";
  }
}

// Adds parentheses when the node binds looser than its place allows: in (a+b)*c the sum has level
// 3 and the first factor needs 5. A null prints as "null" and is tested before its type is asked
// for.
std::string PrintAt(ObjHandle e, int minimum) {
  std::string text = Print1(e);
  return e && PrecedenceOf(e) < minimum ? "(" + text + ")" : text;
}

}  // namespace

ObjHandle Parse(std::string_view text) { return Parser(text).ParseAll(); }

std::string Print(ObjHandle expr) { return PrintAt(expr, kRelation); }

ObjHandle DeclareTestName(std::string_view text, int kind, int builtinId) {
  return Declare(text, kind, builtinId);
}

// The naming is put back only if it was replaced, and clearing the flag lets the next declaration
// install it again.
void ResetTestNames() {
  for (auto& [text, decl] : gDecls) DisposeObj(decl);
  gDecls.clear();
  if (gNamingInstalled) InstallBuiltinNaming(gEngineNaming);
  gNamingInstalled = false;
}

}  // namespace zv::test
