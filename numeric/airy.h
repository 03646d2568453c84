// The Airy functions: their Maclaurin series next to 0, the Bessel functions of order 1/3 further
// out and the asymptotic series far out, to a few units in the last place.
#pragma once

namespace zv {

struct AiryValues {
  double ai;
  double bi;
};
AiryValues AiryPair(double x);
double AiryAi(double x);
double AiryBi(double x);

}  // namespace zv
