// Build-time generator: reads one block of integral rules written in rule text and writes the C++
// source of that block's builder, a switch over the rule numbers whose cases compose each rule
// from the object store's constructors.
//
// Usage: make_rule_builder <builder name> <first number> <last number> <rules.txt> <out.cpp>
//
// A line of the rules file is blank, a comment starting with '#', "N: empty" (a number without a
// rule) or "N: integrand = right side". The integrand is written without Integral(...); the
// generator wraps it. Rule text, from the loosest binding to the tightest:
//   relations u < v, u > v, u <= v, u >= v, u != v (conditions only);
//   sums u + v and u - v (u + (-v)), nested to the left;
//   products u * v and quotients u / v, nested to the left; a chain followed by "dx" is an
//     integrand: its star-separated factors F1 ... Fk become F1*(F2*(...*(Fk*(d*x))));
//   negation -u; power u^v (base and exponent primaries, never chained);
//   primaries: integers, pattern letters, the built-in e, f(u) for a built-in function,
//     sqrt(u), root(u, k), |u|, Integral(u), {u1 when c1; u2 when c2}, (u) and ?.
// Any error stops with "file:line: message" and a non-zero exit status, which fails the build.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ParseError {
  std::string message;
};

// The built-in letters of the rule table, by the name the rule text gives them.
const std::map<std::string, char> kBuiltinFunctions = {
    {"ln", 'G'},      {"sin", 'H'},     {"cos", 'I'},     {"tan", 'J'},     {"csc", 'K'},
    {"sec", 'L'},     {"cot", 'M'},     {"arcsin", 'N'},  {"arccos", 'O'},  {"arctan", 'P'},
    {"arccsc", 'Q'},  {"arcsec", 'R'},  {"arccot", 'S'},  {"sinh", 'T'},    {"cosh", 'U'},
    {"tanh", 'V'},    {"csch", 'W'},    {"sech", 'X'},    {"coth", 'Y'},    {"arcsinh", 'Z'},
    {"arccosh", '1'}, {"arctanh", '2'}, {"arccsch", '3'}, {"arcsech", '4'}, {"arccoth", '5'},
};
constexpr char kLetterE = 'B';
constexpr char kLetterDifferential = 'E';
// The pattern letters that rules may use.
const std::string kPatternLetters = "abcdmnpqx";

// A tree node: its C++ constructor call is made from its kind and children.
struct Node {
  enum Kind { kInt, kLetter, kQuestion, kConstructor } kind;
  long value = 0;       // kInt
  char letter = 0;      // kLetter
  std::string ctor;     // kConstructor: the constructor's name
  std::string typeArg;  // a type character passed before the children ("'j'")
  std::vector<std::unique_ptr<Node>> children;
};
using NodePtr = std::unique_ptr<Node>;

NodePtr MakeLetter(char letter) {
  auto n = std::make_unique<Node>();
  n->kind = Node::kLetter;
  n->letter = letter;
  return n;
}

NodePtr MakeNode(const std::string& ctor, std::vector<NodePtr> children,
                 const std::string& typeArg = "") {
  auto n = std::make_unique<Node>();
  n->kind = Node::kConstructor;
  n->ctor = ctor;
  n->typeArg = typeArg;
  n->children = std::move(children);
  return n;
}

NodePtr Unary(const std::string& ctor, NodePtr a, const std::string& typeArg = "") {
  std::vector<NodePtr> c;
  c.push_back(std::move(a));
  return MakeNode(ctor, std::move(c), typeArg);
}

NodePtr Binary(const std::string& ctor, NodePtr a, NodePtr b, const std::string& typeArg = "") {
  std::vector<NodePtr> c;
  c.push_back(std::move(a));
  c.push_back(std::move(b));
  return MakeNode(ctor, std::move(c), typeArg);
}

// The chain F1*(F2*(...*(Fk*(d*x)))) of an integrand.
NodePtr IntegrandChain(std::vector<NodePtr> factors) {
  NodePtr chain = Binary("NewProduct", MakeLetter(kLetterDifferential), MakeLetter('x'));
  for (auto it = factors.rbegin(); it != factors.rend(); ++it) {
    chain = Binary("NewProduct", std::move(*it), std::move(chain));
  }
  return chain;
}

enum class Tok { kEnd, kNumber, kName, kPunct };

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;
  size_t column = 0;
};

// Columns count from 1 at the start of the line; `offset` is where s starts in it.
std::vector<Token> Tokenize(const std::string& s, size_t offset) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch == ' ' || ch == '\t') {
      ++i;
      continue;
    }
    Token t;
    t.column = offset + i + 1;
    if (std::isdigit(ch)) {
      t.kind = Tok::kNumber;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) t.text += s[i++];
    } else if (std::isalpha(ch)) {
      t.kind = Tok::kName;
      while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) t.text += s[i++];
    } else {
      t.kind = Tok::kPunct;
      std::string two = s.substr(i, 2);
      if (two == "<=" || two == ">=" || two == "!=") {
        t.text = two;
        i += 2;
      } else if (std::string("()+-*/^,;{}|<>?=").find(static_cast<char>(ch)) != std::string::npos) {
        t.text = std::string(1, static_cast<char>(ch));
        ++i;
      } else {
        throw ParseError{"column " + std::to_string(offset + i + 1) + ": unexpected character '" +
                         std::string(1, static_cast<char>(ch)) + "'"};
      }
    }
    out.push_back(t);
  }
  out.push_back(Token{Tok::kEnd, "", offset + s.size() + 1});
  return out;
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  bool AtEnd() const { return Peek().kind == Tok::kEnd; }
  bool PeekIs(const std::string& text) const {
    return Peek().kind != Tok::kEnd && Peek().text == text;
  }
  void Expect(const std::string& text) {
    if (!PeekIs(text)) Fail("expected '" + text + "'");
    ++pos_;
  }
  [[noreturn]] void Fail(const std::string& message) const {
    std::ostringstream m;
    m << "column " << Peek().column << ": " << message;
    if (Peek().kind != Tok::kEnd) m << " at '" << Peek().text << "'";
    throw ParseError{m.str()};
  }
  int Integrands() const { return integrands_; }

  // relation := sum [relop sum]
  NodePtr Relation() {
    NodePtr left = Sum();
    static const std::map<std::string, std::string> kRelations = {
        {"<", "'<'"}, {">", "'>'"}, {"<=", "'['"}, {">=", "']'"}, {"!=", "'\\\\'"}};
    auto it = kRelations.find(Peek().text);
    if (Peek().kind != Tok::kPunct || it == kRelations.end()) Fail("expected a relation");
    ++pos_;
    NodePtr right = Sum();
    return Binary("NewBinary", std::move(left), std::move(right), it->second);
  }

  // sum := product (('+' | '-') product)*, nested to the left
  NodePtr Sum() {
    NodePtr acc = Product();
    while (PeekIs("+") || PeekIs("-")) {
      bool minus = PeekIs("-");
      ++pos_;
      NodePtr term = Product();
      if (minus) term = Unary("NewNegation", std::move(term));
      acc = Binary("NewSum", std::move(acc), std::move(term));
    }
    return acc;
  }

  // product := unary (('*' | '/') unary)* ["dx"]
  NodePtr Product() {
    std::vector<NodePtr> operands;
    std::vector<char> ops;
    operands.push_back(Negation());
    while (PeekIs("*") || PeekIs("/")) {
      ops.push_back(Peek().text[0]);
      ++pos_;
      operands.push_back(Negation());
    }
    if (PeekIs("dx")) {
      ++pos_;
      ++integrands_;
      // Each star-separated factor is read by itself; quotients inside a factor nest left.
      std::vector<NodePtr> factors;
      NodePtr factor = std::move(operands[0]);
      for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i] == '*') {
          factors.push_back(std::move(factor));
          factor = std::move(operands[i + 1]);
        } else {
          factor = Binary("NewQuotient", std::move(factor), std::move(operands[i + 1]));
        }
      }
      factors.push_back(std::move(factor));
      return IntegrandChain(std::move(factors));
    }
    NodePtr acc = std::move(operands[0]);
    for (size_t i = 0; i < ops.size(); ++i) {
      acc = Binary(ops[i] == '*' ? "NewProduct" : "NewQuotient", std::move(acc),
                   std::move(operands[i + 1]));
    }
    return acc;
  }

  // unary := '-' unary | power
  NodePtr Negation() {
    if (PeekIs("-")) {
      ++pos_;
      return Unary("NewNegation", Negation());
    }
    return Power();
  }

  // power := primary ['^' primary]
  NodePtr Power() {
    NodePtr base = Primary();
    if (PeekIs("^")) {
      ++pos_;
      NodePtr exponent = Primary();
      if (PeekIs("^")) Fail("powers do not chain");
      return Binary("NewPower", std::move(base), std::move(exponent));
    }
    return base;
  }

  NodePtr Primary() {
    const Token t = Peek();
    if (t.kind == Tok::kNumber) {
      ++pos_;
      if (t.text.size() > 9) Fail("integer too large");
      auto n = std::make_unique<Node>();
      n->kind = Node::kInt;
      n->value = std::strtol(t.text.c_str(), nullptr, 10);
      return n;
    }
    if (t.kind == Tok::kPunct) {
      if (t.text == "(") {
        ++pos_;
        NodePtr inner = Sum();
        Expect(")");
        return inner;
      }
      if (t.text == "|") {
        ++pos_;
        NodePtr inner = Sum();
        Expect("|");
        return Unary("NewAbs", std::move(inner));
      }
      if (t.text == "?") {
        ++pos_;
        auto n = std::make_unique<Node>();
        n->kind = Node::kQuestion;
        return n;
      }
      if (t.text == "{") {
        ++pos_;
        std::vector<NodePtr> c;
        c.push_back(Sum());
        Expect("when");
        c.push_back(Relation());
        Expect(";");
        c.push_back(Sum());
        Expect("when");
        c.push_back(Relation());
        Expect("}");
        return MakeNode("NewConditional2", std::move(c));
      }
      Fail("expected an operand");
    }
    if (t.kind == Tok::kName) {
      ++pos_;
      if (t.text.size() == 1 && t.text != "e") {
        if (kPatternLetters.find(t.text[0]) == std::string::npos) {
          --pos_;
          Fail("unknown pattern letter");
        }
        return MakeLetter(t.text[0]);
      }
      if (t.text == "e") return MakeLetter(kLetterE);
      if (t.text == "sqrt" || t.text == "Integral") {
        Expect("(");
        NodePtr inner = Sum();
        Expect(")");
        if (t.text == "sqrt") return Unary("NewSqrt", std::move(inner));
        return Unary("NewUnary", std::move(inner), "'j'");
      }
      if (t.text == "root") {
        Expect("(");
        NodePtr radicand = Sum();
        Expect(",");
        NodePtr index = Sum();
        Expect(")");
        return Binary("NewRoot", std::move(radicand), std::move(index));
      }
      auto it = kBuiltinFunctions.find(t.text);
      if (it != kBuiltinFunctions.end()) {
        Expect("(");
        NodePtr argument = Sum();
        Expect(")");
        return Binary("NewCall", MakeLetter(it->second), std::move(argument));
      }
      --pos_;
      Fail("unknown name");
    }
    Fail("expected an operand");
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int integrands_ = 0;
};

void Emit(const Node& n, std::string& out) {
  switch (n.kind) {
    case Node::kInt:
      out += "NewInt(" + std::to_string(n.value) + ")";
      return;
    case Node::kLetter:
      out += "NewWildcard('";
      out += n.letter;
      out += "')";
      return;
    case Node::kQuestion:
      out += "NewQuestion()";
      return;
    case Node::kConstructor: {
      out += n.ctor + "(";
      bool first = true;
      if (!n.typeArg.empty()) {
        out += n.typeArg;
        first = false;
      }
      for (const auto& c : n.children) {
        if (!first) out += ", ";
        first = false;
        Emit(*c, out);
      }
      out += ")";
      return;
    }
  }
}

struct Rule {
  long number;
  std::string code;  // empty for a number without a rule
};

// Parses "integrand = right side" into the constructor call of the rule.
std::string RuleCode(const std::string& text, size_t offset) {
  std::vector<Token> tokens = Tokenize(text, offset);
  Parser p(std::move(tokens));
  NodePtr integrand = p.Sum();
  if (p.Integrands() != 1) p.Fail("the left side must be one integrand ending with dx");
  p.Expect("=");
  NodePtr right = p.Sum();
  if (!p.AtEnd()) p.Fail("unexpected text after the right side");
  std::string code = "NewBuiltinRule(NewUnary('j', ";
  Emit(*integrand, code);
  code += "), ";
  Emit(*right, code);
  code += ")";
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s builder first last rules.txt out.cpp\n", argv[0]);
    return 2;
  }
  const std::string builder = argv[1];
  const long first = std::strtol(argv[2], nullptr, 10);
  const long last = std::strtol(argv[3], nullptr, 10);
  const std::string path = argv[4];
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    return 1;
  }
  std::vector<Rule> rules;
  std::set<long> seen;
  std::string line;
  int lineNo = 0;
  int errors = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    try {
      size_t colon = line.find(':');
      if (colon == std::string::npos) throw ParseError{"expected 'number:'"};
      std::string numText = line.substr(start, colon - start);
      if (numText.empty() || numText.find_first_not_of("0123456789") != std::string::npos) {
        throw ParseError{"bad rule number '" + numText + "'"};
      }
      long number = std::strtol(numText.c_str(), nullptr, 10);
      if (number < first || number > last) throw ParseError{"rule number outside the block"};
      if (!seen.insert(number).second) throw ParseError{"rule number given twice"};
      if (!rules.empty() && number < rules.back().number) {
        throw ParseError{"rule numbers out of order"};
      }
      std::string body = line.substr(colon + 1);
      size_t b = body.find_first_not_of(" \t");
      if (b != std::string::npos && body.substr(b) == "empty") {
        rules.push_back(Rule{number, ""});
      } else {
        rules.push_back(Rule{number, RuleCode(body, colon + 1)});
      }
    } catch (const ParseError& e) {
      std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), lineNo, e.message.c_str());
      ++errors;
    }
  }
  if (errors > 0) return 1;

  std::ostringstream out;
  out << "// Generated from " << path.substr(path.find_last_of('/') + 1)
      << " by make_rule_builder; do not edit.\n"
      << "#include \"core/constructors.h\"\n"
      << "#include \"core/numbers.h\"\n"
      << "#include \"core/rule_record.h\"\n"
      << "#include \"inttable/integral_rules.h\"\n\n"
      << "namespace zv {\n\nnamespace {\n\n";
  for (const Rule& r : rules) {
    if (r.code.empty()) continue;
    out << "ObjHandle Rule" << r.number << "() {\n  return " << r.code << ";\n}\n\n";
  }
  out << "}  // namespace\n\n"
      << "ObjHandle " << builder << "(int32_t number) {\n  switch (number) {\n";
  for (const Rule& r : rules) {
    if (r.code.empty()) continue;
    out << "    case " << r.number << ": return Rule" << r.number << "();\n";
  }
  out << "    default: return NewZero();\n  }\n}\n\n}  // namespace zv\n";

  std::ofstream o(argv[5], std::ios::binary);
  o << out.str();
  o.close();
  if (!o) {
    std::fprintf(stderr, "%s: cannot write\n", argv[5]);
    return 1;
  }
  return 0;
}
