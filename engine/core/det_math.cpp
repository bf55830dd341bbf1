#include "engine/core/det_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

// Only sqrt, floor, ldexp/frexp-style exponent work and the basic operations
// are taken from <cmath>: IEEE 754 defines their results exactly.

namespace zk::det {

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;
constexpr double kHalfPi = 1.570796326794896619231321691639751442;
// pi/2 in three parts whose products with a small whole number are exact:
// the reduction x - k*pi/2 keeps its precision for |k| up to about 2^20.
constexpr double kHalfPi1 = 1.5707963267341256;      // 33 bits of pi/2
constexpr double kHalfPi2 = 6.077100506303966e-11;   // the next 33
constexpr double kHalfPi3 = 2.0222662487959506e-21;  // the rest, rounded
constexpr double kLn2Hi = 0.6931471806019545;        // 32 bits of ln 2
constexpr double kLn2Lo = -4.2009150726810846e-11;   // ln 2 - kLn2Hi, rounded
constexpr double kLn2 = 0.693147180559945309417232121458176568;
constexpr double kInvLn2 = 1.442695040888963407359924681001892137;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// x * 2^n for a finite x and a moderate n, exactly.
double scale2(double x, int n) {
    // Two steps keep each factor a normal number.
    while (n > 1000) {
        x *= 0x1p1000;
        n -= 1000;
    }
    while (n < -1000) {
        x *= 0x1p-1000;
        n += 1000;
    }
    const uint64_t bits = uint64_t(int64_t(n) + 1023) << 52;
    double factor;
    std::memcpy(&factor, &bits, sizeof factor);
    return x * factor;
}

// sin and cos of r, |r| <= pi/4, by their series (the terms fall below
// 2^-60 of the sum before the last one).
double sin_kernel(double r) {
    const double z = r * r;
    // 1/3!, 1/5!, ... 1/19!
    double p = -8.22063524662432971696e-18;
    p = p * z + 2.81145725434552076319e-15;
    p = p * z - 7.64716373181981647590e-13;
    p = p * z + 1.60590438368216145994e-10;
    p = p * z - 2.50521083854417187751e-08;
    p = p * z + 2.75573192239858906526e-06;
    p = p * z - 1.98412698412698412698e-04;
    p = p * z + 8.33333333333333333333e-03;
    p = p * z - 1.66666666666666666667e-01;
    return r + r * z * p;
}

double cos_kernel(double r) {
    const double z = r * r;
    // 1/2!, 1/4!, ... 1/20!
    double p = 4.11031762331216485848e-19;
    p = p * z - 1.56192069685862264622e-16;
    p = p * z + 4.77947733238738529744e-14;
    p = p * z - 1.14707455977297247139e-11;
    p = p * z + 2.08767569878680989792e-09;
    p = p * z - 2.75573192239858906526e-07;
    p = p * z + 2.48015873015873015873e-05;
    p = p * z - 1.38888888888888888889e-03;
    p = p * z + 4.16666666666666666667e-02;
    // 1 - z/2 + z^2 p, with the large part added last.
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + z * z * p);
}

// x = k * pi/2 + r with |r| <= about pi/4; returns k mod 4.
int reduce_half_pi(double x, double& r) {
    const double k = std::nearbyint(x * (2.0 / kPi));
    r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const int64_t q = int64_t(k);
    return int(q & 3);
}

// atan of |x| <= 1.
double atan_small(double x) {
    // Two halvings, atan(x) = 2 atan(x / (1 + sqrt(1 + x^2))), bring |x|
    // under tan(pi/16), where the series settles in a dozen terms.
    double t = x / (1.0 + std::sqrt(1.0 + x * x));
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    // p = -1/3 + z/5 - z^2/7 ... - z^12/27, from the last term in
    double p = -1.0 / 27.0;
    for (int n = 25; n >= 3; n -= 2) {
        const double c = ((n / 2) % 2 == 0 ? 1.0 : -1.0) / double(n);
        p = c + z * p;
    }
    // atan(t) = t + t z p, with p = -1/3 + z/5 - z^2/7 ...
    return 4.0 * (t + t * z * p);
}

}  // namespace

double sin(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (std::fabs(x) <= 0.7853981633974483) return sin_kernel(x);
    double r = 0;
    switch (reduce_half_pi(x, r)) {
        case 0:
            return sin_kernel(r);
        case 1:
            return cos_kernel(r);
        case 2:
            return -sin_kernel(r);
        default:
            return -cos_kernel(r);
    }
}

double cos(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (std::fabs(x) <= 0.7853981633974483) return cos_kernel(x);
    double r = 0;
    switch (reduce_half_pi(x, r)) {
        case 0:
            return cos_kernel(r);
        case 1:
            return -sin_kernel(r);
        case 2:
            return -cos_kernel(r);
        default:
            return sin_kernel(r);
    }
}

double tan(double x) {
    return sin(x) / cos(x);
}

double atan(double x) {
    if (std::isnan(x)) return x;
    const double a = std::fabs(x);
    double r;
    if (a <= 1.0)
        r = atan_small(a);
    else if (std::isinf(a))
        r = kHalfPi;
    else
        r = kHalfPi - atan_small(1.0 / a);
    return x < 0 ? -r : r;
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (y == 0.0) {
        // Signed zeros as the C library gives them.
        if (std::signbit(x)) return std::signbit(y) ? -kPi : kPi;
        return y;
    }
    if (x == 0.0) return y > 0 ? kHalfPi : -kHalfPi;
    if (std::isinf(x) || std::isinf(y)) {
        const double ax = std::isinf(x) ? (x > 0 ? 1.0 : -1.0) : 0.0;
        const double ay = std::isinf(y) ? (y > 0 ? 1.0 : -1.0) : 0.0;
        if (ax != 0 && ay != 0) return ay * (ax > 0 ? kPi / 4 : 3 * kPi / 4);
        if (ay != 0) return ay * kHalfPi;
        return ax > 0 ? (std::signbit(y) ? -0.0 : 0.0) : (y > 0 ? kPi : -kPi);
    }
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax == ay) {
        const double a = x > 0 ? kPi / 4 : 3 * kPi / 4;
        return y < 0 ? -a : a;
    }
    // The angle in the first octant, then moved to its quadrant.
    double a = ay <= ax ? atan_small(ay / ax) : kHalfPi - atan_small(ax / ay);
    if (x < 0) a = kPi - a;
    return y < 0 ? -a : a;
}

double exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.782712893384) return kInf;
    if (x < -745.1332191019412) return 0.0;
    // x = k ln2 + r, |r| <= ln2 / 2
    const double k = std::nearbyint(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    // e^r by its series to r^14/14!
    double p = 1.0 / 87178291200.0;
    p = p * r + 1.0 / 6227020800.0;
    p = p * r + 1.0 / 479001600.0;
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    const double er = 1.0 + (r + r * r * p);
    return scale2(er, int(k));
}

double exp2(double x) {
    if (std::isnan(x)) return x;
    // Whole powers of two are exact, as the C library's are.
    if (x == std::floor(x) && x >= -1074 && x <= 1023) return scale2(1.0, int(x));
    return exp(x * kLn2);
}

double log(double x) {
    if (std::isnan(x) || x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (std::isinf(x)) return x;
    if (x == 1.0) return 0.0;
    // x = m 2^e with m in [sqrt(1/2), sqrt(2))
    int e = 0;
    double m = std::frexp(x, &e);  // m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        e -= 1;
    }
    // log m = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.1716
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double p = 1.0 / 23.0;
    for (int n = 21; n >= 3; n -= 2)
        p = 1.0 / double(n) + z * p;
    const double lm = 2.0 * s + 2.0 * s * z * p;
    return (double(e) * kLn2Hi + lm) + double(e) * kLn2Lo;
}

double pow(double x, double y) {
    if (y == 0.0) return 1.0;
    if (x == 1.0) return 1.0;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (y == 1.0) return x;
    // Small whole powers by multiplying, exactly as often as the exponent
    // says (squares, cubes and the easing curves' powers of four).
    if (y == std::floor(y) && std::fabs(y) <= 64) {
        const int n = int(std::fabs(y));
        double result = 1.0, base = x;
        for (int k = n; k > 0; k >>= 1) {
            if (k & 1) result *= base;
            base *= base;
        }
        return y < 0 ? 1.0 / result : result;
    }
    if (x == 0.0) return y > 0 ? 0.0 : kInf;
    if (x < 0) {
        // A negative base takes only whole exponents.
        if (y != std::floor(y)) return kNaN;
        const double r = exp(y * log(-x));
        return std::fmod(std::fabs(y), 2.0) == 1.0 ? -r : r;
    }
    if (std::isinf(y)) return (x > 1.0) == (y > 0) ? kInf : 0.0;
    return exp(y * log(x));
}

double hypot(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return kInf;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    double a = std::fabs(x), b = std::fabs(y);
    if (a < b) std::swap(a, b);
    if (a == 0) return 0;
    // Scaled so that the squares neither overflow nor vanish.
    if (a > 0x1p500 || b < 0x1p-500) {
        const double q = b / a;
        return a * std::sqrt(1.0 + q * q);
    }
    return std::sqrt(a * a + b * b);
}

double tanh(double x) {
    if (std::isnan(x)) return x;
    if (x > 20) return 1.0;
    if (x < -20) return -1.0;
    const double a = std::fabs(x);
    double r;
    if (a < 0.5) {
        // e^2a - 1 by its own series, so that small values keep their digits
        const double u = 2.0 * a;
        // n! is exact in a double up to 22!, and one division rounds it
        double fact[23] = {1};
        for (int n = 1; n < 23; ++n)
            fact[n] = fact[n - 1] * n;
        double p = 1.0 / fact[22];
        for (int n = 21; n >= 2; --n)
            p = p * u + 1.0 / fact[n];
        const double em1 = u + u * u * p;
        r = em1 / (em1 + 2.0);
    } else {
        r = 1.0 - 2.0 / (exp(2.0 * a) + 1.0);
    }
    return x < 0 ? -r : r;
}

}  // namespace zk::det
