#ifndef GRAPH_EXACT_POLYNOMIAL_H_
#define GRAPH_EXACT_POLYNOMIAL_H_

#include <span>

namespace graph {

// p[0] + p[1] x + ... + p[n] x^n for the doubles given, worked out exactly
// (as a sum of doubles that overlap in no bit) and rounded once at the
// end, so that large terms cancelling each other lose nothing however far
// x lies from 0. NaN when a term is beyond the range of a double.
double ExactPolynomial(std::span<const double> p, double x);

}  // namespace graph

#endif  // GRAPH_EXACT_POLYNOMIAL_H_
