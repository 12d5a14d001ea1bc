#pragma once
// The formula presets' evaluator: a closed grammar of our own, so that a formula (AutoCalc.ini
// is also edited by hand) can never run as code. Numbers, + - * /, unary signs, the six
// comparisons (True is -1, False 0), AND, parentheses and IIF(c, a, b) with all three
// arguments evaluated; a name that is not a word of the grammar is Empty (0). Nothing is kept
// from one call to the next.
#include <optional>
#include <string>

namespace tsst::presets {

// What the screens recognise a failed evaluation by.
inline constexpr double kFormulaFailed = -123.456;

// The longest text and the deepest nesting evaluated; longer or deeper texts fail.
inline constexpr size_t kFormulaMaxLength = 511;
inline constexpr int kFormulaMaxDepth = 64;

// The value of the expression, or nothing when it does not parse or fails (division by zero,
// a value out of range). An empty text is 0.
std::optional<double> Evaluate(const std::string& expression);

// As Evaluate, with every failure as kFormulaFailed.
double EvaluateExpression(const std::string& expression);

// The formula with each variable X, Y and Z (a capital standing alone) replaced by its value
// written "###0.0##". Nothing when a variable stands directly beside a digit or "." ("2X",
// "X2", "X.5"): put there as text, the value would silently make another number.
std::optional<std::string> SubstituteVariables(const std::string& formula, double x, double y,
                                               double z);

// Save's test: the formula, with X = Y = Z = 2, parses. What fails only at some values (a
// division by X-2) is no reason to refuse it; that is handled when it is used.
bool FormulaParses(const std::string& formula);

}  // namespace tsst::presets
