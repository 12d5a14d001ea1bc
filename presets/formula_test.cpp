// The formula evaluator: values, precedence, the value kinds, every refusal, the caps, and
// random texts that must never crash it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "presets/formula.h"

namespace tsst::presets {
namespace {

// Truth follows VB: a true comparison is -1 and a false one 0, and a chain goes on with that
// number from left to right. So 3>2>1 becomes -1>1, which is 0.
TEST(Formula, ValuesOfTheFormsTheEditorCanType) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : std::vector<Case>{
           {"(25.125-0.75)/2", 12.1875},
           {"1+2*3", 7},
           {"(1+2)*3", 9},
           {"8/4/2", 1},
           {"2--3", 5},
           {"-2*-3", 6},
           {"+-+2", -2},
           {"-2+3", 1},
           {"2.0>1", -1},
           {"2.0<1", 0},
           {"1<2<3", -1},  // (1<2) is -1, and -1<3
           {"3>2>1", 0},
           {"2<>2", 0},
           {"2<=2", -1},
           {"2>=3", 0},
           {"1+1=2", -1},
           {"IIF(2.0>1,10,20)", 10},
           {"IIF(2.0<1,10,20)", 20},
           {"iif(0,1,IIF(1,2,3))", 2},
           {"IIF(A,1,2)", 2},        // Empty is false
           {"(1<2)AND(2<3)", -1},    // two truths
           {"(1<2)AND(3<2)", 0},
           {"(5)AND(3)", 1},         // numbers: bitwise
           {"6 AND 2.5", 2},         // 2.5 rounds to the even 2
           {"1AND(2.0>1)", 1},
           {"A+1", 1},
           {"D*5", 0},
           {"1E2+1", 101},
           {"0-123.456", -123.456},  // cannot be told from a failure
           {"", 0},
           {"   ", 0},
           {" ( 1 + 2 ) ", 3}}) {
    // ASSERT leaves the test when there is no value, so the dereference below never reads an empty
    // optional.
    const std::optional<double> v = Evaluate(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
}

TEST(Formula, FailuresAndRefusals) {
  // The nesting cap is pinned from both sides: 65 brackets are refused here and 64 are accepted at
  // the end of the test.
  const std::string deep = std::string(65, '(') + "1" + std::string(65, ')');
  const std::string deepest = std::string(64, '(') + "1" + std::string(64, ')');
  // 1 + 510 = 511 characters still evaluate; the list below adds one more to reach 512, which is
  // refused. The padding is blanks, so length counts even where nothing is computed.
  const std::string longest = "1" + std::string(510, ' ');
  // Bad syntax and failed arithmetic are refused alike. IIF(2.0>1,5,1/0) fails although 5 would be
  // chosen, because the branch not taken is evaluated too.
  for (const std::string& text : std::vector<std::string>{
           "1/0", "0/0", "IIF(2.0>1,5,1/0)", "1+", "2*", "(1", "1)", "()", "IIF(1,2)",
           "IIF(1,2,3,4)", "IIF", ".75", "25.12515.75", "1 2", "1=>2", "1=<2", "1><2",
           "IF", "IN", "NOT 1", "1 OR 2", "5 MOD 2", "TRUE", "A(1)", "A (1)", "SIN(1)", "A.B",
           "\"a\"", "1&2", "2^2", "1\\2", "1:2", "1\r\n2", "1ANDX", "1AND2.0", "1E400",
           "1E308*10", "(2147483648)AND(1)", deep, longest + "1"}) {
    EXPECT_FALSE(Evaluate(text).has_value()) << text;
    EXPECT_EQ(EvaluateExpression(text), kFormulaFailed) << text;
  }
  EXPECT_TRUE(Evaluate(deepest).has_value());
  EXPECT_TRUE(Evaluate(longest).has_value());
}

TEST(Formula, RandomTextsNeverCrash) {
  // A fixed seed gives the same texts on each run, so a failing one can be reproduced.
  std::mt19937 random(20261213);
  const std::string alphabet = "0123456789()*+,-./<=>ADFINXYZ aE\"&^\\:\n";
  for (int n = 0; n < 20000; ++n) {
    std::string text(random() % 80, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const double v = EvaluateExpression(text);
    // NaN differs from every number, kFormulaFailed included, so a caller comparing against that
    // value would miss it.
    EXPECT_FALSE(std::isnan(v)) << text;
    // The screen's and Save's ways in take the same texts.
    const std::optional<std::string> substituted = SubstituteVariables(text, 25.125, 0, 1e300);
    if (substituted) {
      EXPECT_FALSE(std::isnan(EvaluateExpression(*substituted))) << text;
    }
    // The answer is ignored on purpose; only coming back without a crash counts here.
    FormulaParses(text);
  }
  // Deep nesting of every recursive form stays within the cap.
  for (const char* unit : {"(", "-", "IIF(1,1,"}) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += unit;
    EXPECT_FALSE(Evaluate(text + "1").has_value()) << unit;
  }
}

// A whole value goes in with ".0", so 2 becomes "2.0", and a negative one without brackets: 3-X
// with X = -2 becomes 3--2.0, which evaluates to 5.
TEST(Formula, VariablesAtTokenBoundaries) {
  EXPECT_EQ(SubstituteVariables("(X-0.75)/2", 25.125, 0, 0), "(25.125-0.75)/2");
  EXPECT_EQ(SubstituteVariables("X+Y*Z", 2, 0, -1.5), "2.0+0.0*-1.5");
  EXPECT_EQ(SubstituteVariables("IIF(X>1,X,1)AND(Y)", 2, 3, 0), "IIF(2.0>1,2.0,1)AND(3.0)");
  EXPECT_EQ(SubstituteVariables("1E5+X", 1, 0, 0), "1E5+1.0");
  EXPECT_EQ(Evaluate(*SubstituteVariables("3-X", -2, 0, 0)), 5.0);
  // Glued to a digit or ".", or run into a longer name: refused, never another number.
  for (const char* glued : {"2X", "X2", "X.5", ".5X", "2.X", "XY", "1+AX", "X 2"})
    EXPECT_FALSE(SubstituteVariables(glued, 25.125, 1, 1) && Evaluate(*SubstituteVariables(glued, 25.125, 1, 1)))
        << glued;
}

// Parsing does not compute, so 1/0 and the overflowing 1E308*1E308 pass here though Evaluate
// refuses a division by zero or an overflow. An empty formula passes as well.
TEST(Formula, SaveRefusesOnlyWhatDoesNotParse) {
  for (const char* good : {"X/(X-2)", "1/0", "(5)AND(2147483648)", "IIF(X>Y,X,Y)", "", "A+X", "1E308*1E308"})
    EXPECT_TRUE(FormulaParses(good)) << good;
  for (const char* bad : {"2X", "X2", "X+", "IF(X)", "IIF(X,1)", ".75", "X.5", "NOT X"})
    EXPECT_FALSE(FormulaParses(bad)) << bad;
}

}  // namespace
}  // namespace tsst::presets
