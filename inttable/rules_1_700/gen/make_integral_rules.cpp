// Turns one data file of built-in integral rules into the C++ builder of its block.
//
//   zv_make_integral_rules <rules.txt> <out.cpp> <BuilderName> <first number>
//
// Each rule line is "<number> | <integrand f> | <antiderivative>"; blank lines and lines starting
// with '#' are skipped. The rule's pattern is INT[f·d·x]: the factors of f's product chain
// followed by d and x, nested to the right. The texts are read in the linear notation:
//
//   leaves      x a b c m n (wildcards), pi e infinity i d and the function names (the built-in
//               names, kept as their wildcard letters), decimal integers, ? (the empty slot)
//   calls       f(p) for a function name f; sqrt(p), abs(p), INT[p] (the integral node),
//               COND[p1, q1; p2, q2] (two rows of value and condition)
//   postfix     p! (factorial), p^q (power; at most one ^ without parentheses)
//   terms       p·q·r (a product chain, nested to the right) or p/q (one quotient)
//   sums        t1 + t2 - t3 (nested to the right; a term after a minus is negated; a leading
//               minus negates the whole first term)
//   relations   p < q, p > q, p >= q, p != q, p = q at the top of a COND slot or of parentheses
//
// Parentheses only group. Whatever the notation leaves ambiguous (a product as a quotient's
// numerator, a quotient as a factor, a ^ chain, a minus inside a chain) is an error, reported as
// file:line with what was expected, and the program exits with a failure so the build stops.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The built-in names and the wildcard letter each stands for until the theory names it.
const std::map<std::string, char, std::less<>> kBuiltinLeaves = {
    {"pi", 'A'}, {"e", 'B'}, {"infinity", 'C'}, {"i", 'D'}, {"d", 'E'},
};
const std::map<std::string, char, std::less<>> kFunctions = {
    {"log", 'F'},     {"ln", 'G'},      {"sin", 'H'},     {"cos", 'I'},     {"tan", 'J'},
    {"csc", 'K'},     {"sec", 'L'},     {"cot", 'M'},     {"arcsin", 'N'},  {"arccos", 'O'},
    {"arctan", 'P'},  {"arccsc", 'Q'},  {"arcsec", 'R'},  {"arccot", 'S'},  {"sinh", 'T'},
    {"cosh", 'U'},    {"tanh", 'V'},    {"csch", 'W'},    {"sech", 'X'},    {"coth", 'Y'},
    {"arcsinh", 'Z'}, {"arccosh", '1'}, {"arctanh", '2'}, {"arccsch", '3'}, {"arcsech", '4'},
    {"arccoth", '5'},
};
constexpr std::string_view kWildcardLetters = "xabcmn";

struct ParseError {
  std::string message;
};

enum class Tok {
  kEnd,
  kNumber,
  kName,
  kTimes,
  kPlus,
  kMinus,
  kSlash,
  kCaret,
  kBang,
  kOpen,
  kClose,
  kOpenBracket,
  kCloseBracket,
  kComma,
  kSemicolon,
  kRelation,
  kQuestion
};

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;
  char relation = 0;  // the node type of a relation
};

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  auto single = [&](Tok kind, size_t length) {
    out.push_back({kind, std::string(s.substr(i, length)), 0});
    i += length;
  };
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ') {
      ++i;
    } else if (s.substr(i, 2) == "\xC2\xB7") {
      single(Tok::kTimes, 2);
    } else if (c >= '0' && c <= '9') {
      size_t j = i;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      single(Tok::kNumber, j - i);
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      size_t j = i;
      while (j < s.size() && ((s[j] >= 'a' && s[j] <= 'z') || (s[j] >= 'A' && s[j] <= 'Z'))) ++j;
      single(Tok::kName, j - i);
    } else if (s.substr(i, 2) == ">=") {
      single(Tok::kRelation, 2);
      out.back().relation = ']';
    } else if (s.substr(i, 2) == "!=") {
      single(Tok::kRelation, 2);
      out.back().relation = '\\';
    } else if (c == '<' || c == '>' || c == '=') {
      single(Tok::kRelation, 1);
      out.back().relation = static_cast<char>(c);
    } else {
      static const std::string_view kSigns = "+-/^!()[],;?";
      static const Tok kKinds[] = {Tok::kPlus,  Tok::kMinus,       Tok::kSlash,
                                   Tok::kCaret, Tok::kBang,        Tok::kOpen,
                                   Tok::kClose, Tok::kOpenBracket, Tok::kCloseBracket,
                                   Tok::kComma, Tok::kSemicolon,   Tok::kQuestion};
      size_t k = kSigns.find(static_cast<char>(c));
      if (k == std::string_view::npos)
        throw ParseError{"unexpected character '" + std::string(1, static_cast<char>(c)) + "'"};
      single(kKinds[k], 1);
    }
  }
  out.push_back({Tok::kEnd, "end of text", 0});
  return out;
}

// One node of a rule's tree, as the constructor call that makes it.
struct Node {
  enum class Kind { kWildcard, kInt, kQuestion, kUnary, kBinary, kCall, kConditional };
  Kind kind;
  char type = 0;  // the node type of kUnary and kBinary, the letter of kWildcard and kCall
  std::string number;
  std::vector<std::unique_ptr<Node>> children;
  bool grouped = false;  // written in parentheses
};
using NodePtr = std::unique_ptr<Node>;

NodePtr Make(Node::Kind kind, char type, std::vector<NodePtr> children = {}) {
  auto node = std::make_unique<Node>();
  node->kind = kind;
  node->type = type;
  node->children = std::move(children);
  return node;
}
NodePtr Unary(char type, NodePtr child) {
  std::vector<NodePtr> c;
  c.push_back(std::move(child));
  return Make(Node::Kind::kUnary, type, std::move(c));
}
NodePtr Binary(char type, NodePtr left, NodePtr right) {
  std::vector<NodePtr> c;
  c.push_back(std::move(left));
  c.push_back(std::move(right));
  return Make(Node::Kind::kBinary, type, std::move(c));
}
NodePtr Wildcard(char letter) { return Make(Node::Kind::kWildcard, letter); }

// Nests items to the right under binary nodes of `type`: a, b, c gives a type (b type c).
NodePtr NestRight(char type, std::vector<NodePtr> items) {
  NodePtr tree = std::move(items.back());
  for (size_t k = items.size() - 1; k-- > 0;)
    tree = Binary(type, std::move(items[k]), std::move(tree));
  return tree;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : tokens_(Tokenize(text)) {}

  NodePtr Whole() {
    NodePtr tree = Relation();
    Expect(Tok::kEnd, "the end of the text");
    return tree;
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  bool At(Tok kind) const { return Peek().kind == kind; }
  bool Accept(Tok kind) {
    if (!At(kind)) return false;
    ++pos_;
    return true;
  }
  void Expect(Tok kind, const char* what) {
    if (!Accept(kind)) Error(std::string("expected ") + what);
  }
  [[noreturn]] void Error(const std::string& what) const {
    throw ParseError{what + " at \"" + Peek().text + "\" (token " + std::to_string(pos_ + 1) + ")"};
  }

  // sum [relation sum]
  NodePtr Relation() {
    NodePtr left = Sum();
    if (!At(Tok::kRelation)) return left;
    char type = Peek().relation;
    ++pos_;
    NodePtr right = Sum();
    if (At(Tok::kRelation)) Error("a second relation needs parentheses");
    return Binary(type, std::move(left), std::move(right));
  }

  // ['-'] term {('+' | '-') term}, nested to the right.
  NodePtr Sum() {
    std::vector<NodePtr> terms;
    terms.push_back(Accept(Tok::kMinus) ? Unary('-', Term()) : Term());
    while (At(Tok::kPlus) || At(Tok::kMinus)) {
      bool minus = At(Tok::kMinus);
      ++pos_;
      if (At(Tok::kMinus) || At(Tok::kPlus)) Error("a signed term needs parentheses");
      terms.push_back(minus ? Unary('-', Term()) : Term());
    }
    return NestRight('+', std::move(terms));
  }

  // power {'·' power} (a product chain, nested to the right) or power '/' power.
  NodePtr Term() {
    std::vector<NodePtr> factors;
    factors.push_back(Power());
    if (Accept(Tok::kSlash)) {
      NodePtr denominator = Power();
      if (At(Tok::kTimes) || At(Tok::kSlash)) Error("a quotient as a factor needs parentheses");
      return Binary('/', std::move(factors[0]), std::move(denominator));
    }
    while (Accept(Tok::kTimes)) factors.push_back(Power());
    if (At(Tok::kSlash)) Error("a product as a numerator needs parentheses");
    return NestRight('*', std::move(factors));
  }

  // postfix ['^' postfix]
  NodePtr Power() {
    NodePtr base = Postfix();
    if (!Accept(Tok::kCaret)) return base;
    NodePtr exponent = Postfix();
    if (At(Tok::kCaret)) Error("a power of a power needs parentheses");
    return Binary('^', std::move(base), std::move(exponent));
  }

  // primary {'!'}
  NodePtr Postfix() {
    NodePtr p = Primary();
    while (Accept(Tok::kBang)) p = Unary('!', std::move(p));
    return p;
  }

  NodePtr Primary() {
    if (Accept(Tok::kQuestion)) return Make(Node::Kind::kQuestion, 0);
    if (At(Tok::kNumber)) {
      NodePtr n = Make(Node::Kind::kInt, 0);
      n->number = Peek().text;
      if (n->number.size() > 9) Error("number too large");
      ++pos_;
      return n;
    }
    if (Accept(Tok::kOpen)) {
      NodePtr inner = Relation();
      Expect(Tok::kClose, "')'");
      inner->grouped = true;
      return inner;
    }
    if (!At(Tok::kName)) Error("expected a number, a name, '?' or '('");
    std::string name = Peek().text;
    ++pos_;
    if (name == "INT") {
      Expect(Tok::kOpenBracket, "'[' after INT");
      NodePtr inner = Sum();
      Expect(Tok::kCloseBracket, "']' closing INT");
      return Unary('j', std::move(inner));
    }
    if (name == "COND") return Conditional();
    if (name == "sqrt" || name == "abs") return Unary(name == "sqrt" ? '%' : '|', Argument());
    if (auto f = kFunctions.find(name); f != kFunctions.end()) {
      std::vector<NodePtr> c;
      c.push_back(Argument());
      return Make(Node::Kind::kCall, f->second, std::move(c));
    }
    if (auto b = kBuiltinLeaves.find(name); b != kBuiltinLeaves.end()) return Wildcard(b->second);
    if (name.size() == 1 && kWildcardLetters.find(name[0]) != std::string_view::npos)
      return Wildcard(name[0]);
    --pos_;
    Error("unknown name");
  }

  NodePtr Argument() {
    Expect(Tok::kOpen, "'(' after a function name");
    NodePtr p = Sum();
    Expect(Tok::kClose, "')' closing the argument");
    return p;
  }

  // COND[p1, q1; p2, q2]
  NodePtr Conditional() {
    Expect(Tok::kOpenBracket, "'[' after COND");
    std::vector<NodePtr> slots;
    slots.push_back(Relation());
    Expect(Tok::kComma, "',' between a value and its condition");
    slots.push_back(Relation());
    Expect(Tok::kSemicolon, "';' between the two rows");
    slots.push_back(Relation());
    Expect(Tok::kComma, "',' between a value and its condition");
    slots.push_back(Relation());
    Expect(Tok::kCloseBracket, "']' closing COND");
    return Make(Node::Kind::kConditional, 0, std::move(slots));
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
};

// INT[f1·(f2·(…·(fk·(d·x))))]: the factors of f's product chain, then d and x.
NodePtr Pattern(NodePtr integrand) {
  std::vector<NodePtr> factors;
  NodePtr rest = std::move(integrand);
  while (rest->kind == Node::Kind::kBinary && rest->type == '*' && !rest->grouped) {
    factors.push_back(std::move(rest->children[0]));
    rest = std::move(rest->children[1]);
  }
  factors.push_back(std::move(rest));
  factors.push_back(Wildcard('E'));
  factors.push_back(Wildcard('x'));
  return Unary('j', NestRight('*', std::move(factors)));
}

std::string CharLiteral(char c) {
  if (c == '\\' || c == '\'') return std::string("'\\") + c + "'";
  return std::string("'") + c + "'";
}

void Emit(const Node& n, std::string& out) {
  auto child = [&](size_t k) { Emit(*n.children[k], out); };
  switch (n.kind) {
    case Node::Kind::kWildcard:
      out += "NewWildcard(" + CharLiteral(n.type) + ")";
      return;
    case Node::Kind::kInt:
      out += "NewInt(" + n.number + ")";
      return;
    case Node::Kind::kQuestion:
      out += "NewQuestion()";
      return;
    case Node::Kind::kCall:
      out += "NewCall(NewWildcard(" + CharLiteral(n.type) + "), ";
      child(0);
      out += ")";
      return;
    case Node::Kind::kUnary:
      switch (n.type) {
        case '-':
          out += "NewNegation(";
          break;
        case '%':
          out += "NewSqrt(";
          break;
        case '|':
          out += "NewAbs(";
          break;
        default:
          out += "NewUnary(" + CharLiteral(n.type) + ", ";
          break;
      }
      child(0);
      out += ")";
      return;
    case Node::Kind::kBinary:
      switch (n.type) {
        case '+':
          out += "NewSum(";
          break;
        case '*':
          out += "NewProduct(";
          break;
        case '/':
          out += "NewQuotient(";
          break;
        case '^':
          out += "NewPower(";
          break;
        default:
          out += "NewBinary(" + CharLiteral(n.type) + ", ";
          break;
      }
      child(0);
      out += ", ";
      child(1);
      out += ")";
      return;
    case Node::Kind::kConditional:
      out += "NewConditional2(";
      for (size_t k = 0; k < 4; ++k) {
        if (k) out += ", ";
        child(k);
      }
      out += ")";
      return;
  }
}

struct Rule {
  int number;
  std::string code;
};

bool Fail(const std::string& where, const std::string& why) {
  std::cerr << where << ": error: " << why << "\n";
  return false;
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

bool ReadRules(const std::string& path, int first, std::vector<Rule>& rules) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot open the file");
  std::map<int, int> seen;  // number -> line
  std::string line;
  bool ok = true;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path + ":" + std::to_string(lineNo);
    if (Trim(line).empty() || line[0] == '#') continue;
    size_t bar1 = line.find('|');
    size_t bar2 = bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
    if (bar2 == std::string::npos || line.find('|', bar2 + 1) != std::string::npos) {
      ok = Fail(where, "expected \"number | integrand | antiderivative\"");
      continue;
    }
    std::string numberText = Trim(std::string_view(line).substr(0, bar1));
    char* end = nullptr;
    long number = std::strtol(numberText.c_str(), &end, 10);
    if (numberText.empty() || *end != '\0' || number < first || number > first + 99) {
      ok = Fail(where, "rule number \"" + numberText + "\" is not one of " + std::to_string(first) +
                           " to " + std::to_string(first + 99));
      continue;
    }
    if (auto s = seen.find(static_cast<int>(number)); s != seen.end()) {
      ok = Fail(where, "rule " + numberText + " is given again (first at line " +
                           std::to_string(s->second) + ")");
      continue;
    }
    seen[static_cast<int>(number)] = lineNo;
    std::string sides[2] = {Trim(std::string_view(line).substr(bar1 + 1, bar2 - bar1 - 1)),
                            Trim(std::string_view(line).substr(bar2 + 1))};
    const char* sideNames[2] = {"integrand", "antiderivative"};
    NodePtr trees[2];
    for (int s = 0; s < 2; ++s) {
      try {
        trees[s] = Parser(sides[s]).Whole();
      } catch (const ParseError& e) {
        ok =
            Fail(where, std::string("rule ") + numberText + ", " + sideNames[s] + ": " + e.message);
      }
    }
    if (!trees[0] || !trees[1]) continue;
    std::string code = "NewBuiltinRule(";
    Emit(*Pattern(std::move(trees[0])), code);
    code += ",\n                        ";
    Emit(*trees[1], code);
    code += ")";
    rules.push_back({static_cast<int>(number), std::move(code)});
  }
  return ok;
}

std::string Generate(const std::string& source, const std::string& builder, int first,
                     const std::vector<Rule>& rules) {
  std::ostringstream out;
  out << "// Generated by zv_make_integral_rules from " << source << ". Do not edit.\n"
      << "#include \"core/constructors.h\"\n"
      << "#include \"core/numbers.h\"\n"
      << "#include \"core/rule_record.h\"\n"
      << "#include \"inttable/integral_rules.h\"\n\n"
      << "namespace zv {\n\nnamespace {\n\n";
  for (const Rule& r : rules)
    out << "ObjHandle Rule" << r.number << "() {\n  return " << r.code << ";\n}\n\n";
  out << "}  // namespace\n\n"
      << "ObjHandle " << builder << "(int32_t number) {\n"
      << "  const uint32_t k = static_cast<uint32_t>(number) - " << first << "u;\n"
      << "  if (k > 99) return NewZero();\n"
      << "  switch (number) {\n";
  for (const Rule& r : rules)
    out << "    case " << r.number << ": return Rule" << r.number << "();\n";
  out << "    default: return NewZero();\n  }\n}\n\n}  // namespace zv\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: zv_make_integral_rules <rules.txt> <out.cpp> <BuilderName> <first>\n";
    return 2;
  }
  const std::string input = argv[1], output = argv[2], builder = argv[3];
  const int first = std::atoi(argv[4]);
  std::vector<Rule> rules;
  if (!ReadRules(input, first, rules)) return 1;
  std::string source = input.substr(input.find_last_of('/') + 1);
  std::string text = Generate(source, builder, first, rules);
  // Write beside the target and rename, so a failed run never leaves a half-written source.
  const std::string temp = output + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      Fail(temp, "cannot write the file");
      return 1;
    }
  }
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    Fail(output, "cannot replace the file");
    return 1;
  }
  return 0;
}
