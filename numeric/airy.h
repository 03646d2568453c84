// The Airy functions, through the Bessel functions of order 1/3.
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
