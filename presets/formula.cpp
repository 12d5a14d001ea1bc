/*
 * Evaluates arithmetic formulas in three steps: SubstituteVariables writes the values of X, Y and
 * Z into the text, lex cuts the text into tokens, and Parser computes the value while it descends
 * through them, without building a tree. Substitution is a separate call that has to come first,
 * because the lexer gives a name no value: an X left in the text would count as 0. Inside, a
 * failure travels as a thrown Failed, which Evaluate and FormulaParses turn into an empty result
 * or false. FormulaParses runs the same parser in a mode where failing values pass and only the
 * grammar counts.
 */
#include "presets/formula.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/vb/vb.h"

namespace tsst::presets {
namespace {

enum class Tok { Number, Name, And, Iif, Plus, Minus, Times, Divide, LParen, RParen, Comma, Eq, Ne, Lt, Gt, Le, Ge, End };

struct Token {
  Tok kind;
  double number = 0;
};

struct Failed {};

// Words of the script language the formulas once ran in: refused rather than read as names,
// so no formula means something else than it used to.
const std::set<std::string>& reservedWords() {
  // Kept in capitals because lex raises a word to capitals before it looks here. AND and IIF are
  // absent: lex turns them into tokens of their own first.
  static const std::set<std::string> words = {
      "BYREF", "BYVAL", "CALL", "CASE", "CLASS", "CONST", "DIM", "DO", "EACH", "ELSE", "ELSEIF",
      "EMPTY", "END", "EQV", "ERASE", "ERROR", "EXIT", "EXPLICIT", "FALSE", "FOR", "FUNCTION", "GET",
      "GOTO", "IF", "IMP", "IN", "IS", "LET", "LOOP", "ME", "MOD", "NEW", "NEXT", "NOT", "NOTHING",
      "NULL", "ON", "OPTION", "OR", "PRIVATE", "PROPERTY", "PUBLIC", "RANDOMIZE", "REDIM", "REM",
      "RESUME", "SELECT", "SET", "STEP", "STOP", "SUB", "THEN", "TO", "TRUE", "UNTIL", "WEND",
      "WHILE", "WITH", "XOR"};
  return words;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::vector<Token> lex(const std::string& text) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (isDigit(c)) {
      size_t j = i;
      while (j < n && isDigit(text[j])) ++j;
      if (j < n && text[j] == '.') {
        ++j;
        while (j < n && isDigit(text[j])) ++j;
      }
      if (j < n && (text[j] == 'E' || text[j] == 'e')) {
        // The E belongs to the number only if a digit follows, after an optional sign: "2E+3" is
        // 2000, while "2E" gives 2 and then a name, which the parser refuses.
        size_t k = j + 1;
        if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
        if (k < n && isDigit(text[k])) {
          while (k < n && isDigit(text[k])) ++k;
          j = k;
        }
      }
      double value = 0;
      const auto [end, ec] = std::from_chars(text.data() + i, text.data() + j, value);
      // A number too large for a double, such as 1E999, fails here, so even the grammar-only check
      // refuses it.
      if (ec != std::errc() || end != text.data() + j || !std::isfinite(value)) throw Failed{};
      out.push_back({Tok::Number, value});
      i = j;
      continue;
    }
    if (isLetter(c)) {
      size_t j = i;
      while (j < n && (isLetter(text[j]) || isDigit(text[j]) || text[j] == '_')) ++j;
      std::string word = text.substr(i, j - i);
      std::transform(word.begin(), word.end(), word.begin(), [](unsigned char ch) { return std::toupper(ch); });
      i = j;
      if (word == "AND") {
        out.push_back({Tok::And});
        continue;
      }
      if (word == "IIF") {
        out.push_back({Tok::Iif});
        continue;
      }
      if (reservedWords().count(word)) throw Failed{};
      // A call or a member of something undefined: nothing here provides either.
      size_t k = i;
      while (k < n && (text[k] == ' ' || text[k] == '\t')) ++k;
      if (k < n && (text[k] == '(' || text[k] == '.')) throw Failed{};
      out.push_back({Tok::Name});
      continue;
    }
    const char next = i + 1 < n ? text[i + 1] : '\0';
    switch (c) {
      case '+': out.push_back({Tok::Plus}); break;
      case '-': out.push_back({Tok::Minus}); break;
      case '*': out.push_back({Tok::Times}); break;
      case '/': out.push_back({Tok::Divide}); break;
      case '(': out.push_back({Tok::LParen}); break;
      case ')': out.push_back({Tok::RParen}); break;
      case ',': out.push_back({Tok::Comma}); break;
      case '=':
        if (next == '<' || next == '>') throw Failed{};
        out.push_back({Tok::Eq});
        break;
      case '<':
        if (next == '>' || next == '=') {
          out.push_back({next == '>' ? Tok::Ne : Tok::Le});
          ++i;
        } else {
          out.push_back({Tok::Lt});
        }
        break;
      case '>':
        if (next == '<') throw Failed{};
        if (next == '=') {
          out.push_back({Tok::Ge});
          ++i;
        } else {
          out.push_back({Tok::Gt});
        }
        break;
      default:
        throw Failed{};
    }
    ++i;
  }
  // The parser reads t_[pos_] without a bounds test and relies on this last token: no rule steps
  // past End.
  out.push_back({Tok::End});
  return out;
}

// The kind matters to AND alone, which keeps two Booleans Boolean; elsewhere values meet through
// asNumber. With True as -1, all bits set, (2>1) AND 5 gives 5.
struct Value {
  enum Kind { Number, Boolean, Empty } kind = Empty;
  double number = 0;
  bool truth = false;
  double asNumber() const { return kind == Number ? number : kind == Boolean ? (truth ? -1 : 0) : 0; }
};

Value numberValue(double d) {
  if (!std::isfinite(d)) throw Failed{};
  return {Value::Number, d, false};
}

Value booleanValue(bool b) { return {Value::Boolean, 0, b}; }

int32_t toLong(double d) {
  const double r = std::nearbyint(d);  // half to even, the default rounding mode
  // The range is tested before the cast, since converting a double outside int32_t is undefined
  // behaviour. Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  if (r < -2147483648.0 || r > 2147483647.0) throw Failed{};
  return static_cast<int32_t>(r);
}

// Recursive descent with one method for each level of precedence, loosest first: andExpr,
// comparison, sum, product, unary, primary. Each leaves pos_ on the first token it did not use.
// pos_ never goes back, so a Parser serves for one parseAll.
class Parser {
 public:
  // checkOnly: the grammar alone; values that fail (division by zero, range) pass.
  Parser(std::vector<Token> tokens, bool checkOnly) : t_(std::move(tokens)), checkOnly_(checkOnly) {}

  Value parseAll() {
    Value v = andExpr();
    if (peek() != Tok::End) throw Failed{};
    return v;
  }

 private:
  Tok peek() const { return t_[pos_].kind; }
  void expect(Tok k) {
    if (peek() != k) throw Failed{};
    ++pos_;
  }
  // Guards the recursion of parentheses, IIF and unary signs.
  struct Deeper {
    // Must be held in a named local, so that the depth falls again when the method returns. If
    // this throws, the destructor does not run and depth_ stays raised, which does not matter
    // because the failure ends the whole parse.
    explicit Deeper(int& depth) : depth_(depth) {
      if (++depth_ > kFormulaMaxDepth) throw Failed{};
    }
    ~Deeper() { --depth_; }
    int& depth_;
  };

  Value arithmetic(double d) const { return std::isfinite(d) ? numberValue(d) : failedValue(); }

  Value bitwiseAnd(double a, double b) const {
    const auto in = [](double d) {
      const double r = std::nearbyint(d);  // half to even, the default rounding mode
      return r >= -2147483648.0 && r <= 2147483647.0;
    };
    // Tested ahead of toLong, which would throw even when only the grammar is checked.
    if (!in(a) || !in(b)) return failedValue();
    return numberValue(static_cast<double>(toLong(a) & toLong(b)));
  }

  Value andExpr() {
    Value left = comparison();
    while (peek() == Tok::And) {
      ++pos_;
      const Value right = comparison();
      // Two Booleans give a Boolean; any other pair is joined bit by bit, so 6 AND 3 is 2. Both
      // sides have been evaluated by now: a failure on the right fails the formula even after a
      // False.
      if (left.kind == Value::Boolean && right.kind == Value::Boolean)
        left = booleanValue(left.truth && right.truth);
      else
        left = bitwiseAnd(left.asNumber(), right.asNumber());
    }
    return left;
  }

  Value comparison() {
    Value left = sum();
    for (;;) {
      const Tok op = peek();
      if (op != Tok::Eq && op != Tok::Ne && op != Tok::Lt && op != Tok::Gt && op != Tok::Le && op != Tok::Ge)
        return left;
      ++pos_;
      // Comparisons chain from the left, with True as -1: 3>2>1 becomes -1>1, which is False.
      const double a = left.asNumber(), b = sum().asNumber();
      bool r = false;
      switch (op) {
        case Tok::Eq: r = a == b; break;
        case Tok::Ne: r = a != b; break;
        case Tok::Lt: r = a < b; break;
        case Tok::Gt: r = a > b; break;
        case Tok::Le: r = a <= b; break;
        default: r = a >= b; break;
      }
      left = booleanValue(r);
    }
  }

  Value sum() {
    Value left = product();
    while (peek() == Tok::Plus || peek() == Tok::Minus) {
      const bool plus = peek() == Tok::Plus;
      ++pos_;
      const double b = product().asNumber();
      // The loop groups from the left: 10-4-3 is (10-4)-3 = 3, where recursing for the right side
      // would give 9.
      left = arithmetic(plus ? left.asNumber() + b : left.asNumber() - b);
    }
    return left;
  }

  Value product() {
    Value left = unary();
    while (peek() == Tok::Times || peek() == Tok::Divide) {
      const bool times = peek() == Tok::Times;
      ++pos_;
      const double b = unary().asNumber();
      left = !times && b == 0 ? failedValue() : arithmetic(times ? left.asNumber() * b : left.asNumber() / b);
    }
    return left;
  }

  Value unary() {
    if (peek() == Tok::Minus || peek() == Tok::Plus) {
      const bool minus = peek() == Tok::Minus;
      ++pos_;
      Deeper d(depth_);
      // Recursing here allows runs of signs, which substitution relies on: 5-X with X = -2 becomes
      // "5--2.0" and gives 7.
      const Value v = unary();
      return arithmetic(minus ? -v.asNumber() : v.asNumber());
    }
    return primary();
  }

  Value primary() {
    switch (peek()) {
      case Tok::Number:
        return numberValue(t_[pos_++].number);
      case Tok::Name:
        ++pos_;
        return Value{};
      case Tok::LParen: {
        ++pos_;
        Deeper d(depth_);
        Value v = andExpr();
        expect(Tok::RParen);
        return v;
      }
      case Tok::Iif: {
        ++pos_;
        Deeper d(depth_);
        expect(Tok::LParen);
        const Value condition = andExpr();
        expect(Tok::Comma);
        const Value whenTrue = andExpr();
        expect(Tok::Comma);
        const Value whenFalse = andExpr();
        expect(Tok::RParen);
        // Both branches have been evaluated by now, so IIF(1, 2, 1/0) fails although 1/0 is not
        // chosen.
        return condition.asNumber() != 0 ? whenTrue : whenFalse;
      }
      default:
        throw Failed{};
    }
  }

  // A value that fails; when only the grammar is checked, 0 stands in for it.
  Value failedValue() const {
    if (!checkOnly_) throw Failed{};
    return numberValue(0);
  }

  std::vector<Token> t_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool checkOnly_ = false;
};

}  // namespace

std::optional<double> Evaluate(const std::string& expression) {
  // For a formula with variables this measures the text after substitution, which can be longer
  // than what was typed.
  if (expression.size() > kFormulaMaxLength) return std::nullopt;
  // The grammar has no empty expression, so a blank text is answered before the parser would
  // refuse it.
  if (expression.find_first_not_of(" \t") == std::string::npos) return 0.0;
  try {
    return Parser(lex(expression), false).parseAll().asNumber();
  } catch (const Failed&) {
    return std::nullopt;
  }
}

double EvaluateExpression(const std::string& expression) {
  return Evaluate(expression).value_or(kFormulaFailed);
}

std::optional<std::string> SubstituteVariables(const std::string& formula, double x, double y,
                                               double z) {
  std::string out;
  const size_t n = formula.size();
  size_t i = 0;
  while (i < n) {
    const char c = formula[i];
    size_t j = i + 1;
    if (isDigit(c) || c == '.') {
      // A number, with its exponent, is copied whole.
      while (j < n && (isDigit(formula[j]) || formula[j] == '.')) ++j;
      if (j + 1 < n && (formula[j] == 'E' || formula[j] == 'e')) {
        size_t k = j + 1;
        if (k + 1 < n && (formula[k] == '+' || formula[k] == '-')) ++k;
        if (isDigit(formula[k])) {
          while (k < n && isDigit(formula[k])) ++k;
          j = k;
        }
      }
      out += formula.substr(i, j - i);
    } else if (isLetter(c)) {
      while (j < n && (isLetter(formula[j]) || isDigit(formula[j]) || formula[j] == '_')) ++j;
      const std::string word = formula.substr(i, j - i);
      // Only capitals are variables; a lower-case x is copied as it is and later counts as a name,
      // so 0.
      if (word == "X" || word == "Y" || word == "Z") {
        const char before = i > 0 ? formula[i - 1] : ' ';
        const char after = j < n ? formula[j] : ' ';
        // "2X" with X = 3 would otherwise become "23.0". A letter or digit after the variable
        // cannot occur here, since the word would have taken it in.
        if (isDigit(before) || before == '.' || after == '.') return std::nullopt;
        out += vb::Format(c == 'X' ? x : c == 'Y' ? y : z, "###0.0##");
      } else if (word.find_first_of("XYZ") != std::string::npos) {
        // A variable run together with digits or letters ("X2", "XY").
        return std::nullopt;
      } else {
        out += word;
      }
    } else {
      out += c;
    }
    i = j;
  }
  return out;
}

bool FormulaParses(const std::string& formula) {
  // With these values 5/(X-2) becomes 5/(2.0-2); the checking parser puts 0 in place of the failed
  // division and accepts the formula.
  const std::optional<std::string> text = SubstituteVariables(formula, 2, 2, 2);
  if (!text || text->size() > kFormulaMaxLength) return false;
  if (text->find_first_not_of(" \t") == std::string::npos) return true;
  try {
    Parser(lex(*text), true).parseAll();
    return true;
  } catch (const Failed&) {
    return false;
  }
}

}  // namespace tsst::presets
