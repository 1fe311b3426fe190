/*
 * Builds a symmetric Kaiser window with a fixed shape parameter of 5. kaiser computes the second
 * half as a ratio of Bessel functions I0 and mirrors it into the first. besselI0 picks a power
 * series, a backward recurrence (cmlri) or an asymptotic expansion (casyi) by the size of its
 * argument and turns their negative status codes into NaN or infinity. gammaln supplies the
 * log-gamma term that cmlri uses in its normalisation.
 */
#include "baseband/dsp/kaiser.h"

#include <cmath>
#include <limits>

#include "baseband/numeric/complex_division.h"
#include "baseband/numeric/scalar_math.h"
#include "baseband/numeric/statistics.h"

namespace ZD {

namespace {

constexpr double kBeta = 5.0;
constexpr double kI0OfBeta = 27.23987182360445;
constexpr double kSeriesLimit = 2.0;
constexpr double kAsymptoticFrom = 21.784271729432426;
constexpr double kTiny = 2.2250738585072014e-305;
constexpr double kSquareFlush = 4.7170688552396617e-153;
constexpr double kTol = 2.220446049250313e-16;
constexpr double kInvTol = 4503599627370496.0;
constexpr double kRecurrenceStart = 1.0020841800044864e-289;
constexpr double kExponentLimit = 700.9217936944459;
constexpr double kInvTwoPi = 0.15915494309189535;
constexpr int kMillerSteps = 80;
constexpr int kAsymptoticTerms = 45;

creal_T mul(creal_T a, creal_T b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
creal_T add(creal_T a, creal_T b) { return {a.re + b.re, a.im + b.im}; }
creal_T scale(creal_T a, double s) { return {a.re * s, a.im * s}; }
creal_T div(creal_T a, creal_T b) { return detail::divide(a, b); }

// Purely imaginary and purely real arguments are handled first, so a zero part is never multiplied
// by an infinite one.
creal_T cexp(creal_T z)
{
    if (z.re == 0) return {std::cos(z.im), std::sin(z.im)};
    if (z.im == 0) return {std::exp(z.re), 0.0};
    // The sine and cosine of an infinite angle are NaN, but the magnitude has already decayed to
    // zero here, so zero is returned.
    if (std::isinf(z.re) && std::isinf(z.im) && z.re < 0) return {0.0, 0.0};
    // Half the exponent is applied twice, so a result that fits is not lost because exp(z.re)
    // alone overflows.
    const double h = std::exp(z.re / 2.0);
    return {std::cos(z.im) * h * h, std::sin(z.im) * h * h};
}

// Returns the root with a non-negative real part. The sum |z| + |u| cannot cancel, and the other
// part follows by division: 3 + 4i gives s = sqrt((5 + 3) / 2) = 2 and 2 + 1i, while -3 + 4i gives
// 1 + 2i.
creal_T csqrt(creal_T z)
{
    const double u = z.re;
    const double v = z.im;
    if (std::isnan(u) || std::isnan(v)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    if (v == 0) return u < 0 ? creal_T{0.0, std::sqrt(-u)} : creal_T{std::sqrt(u), 0.0};
    if (u == 0) {
        return v < 0 ? creal_T{std::sqrt(-v / 2.0), -std::sqrt(-v / 2.0)}
                     : creal_T{std::sqrt(v / 2.0), std::sqrt(v / 2.0)};
    }
    double s = 0;
    if (std::fabs(u) > 4.4942328371557893e307 || std::fabs(v) > 4.4942328371557893e307) {
        // Near the top of the double range |z| + |u| would overflow, so z is halved first and the
        // root is taken as a product of two factors.
        const creal_T half{u * 0.5, v * 0.5};
        const double w = b_abs(half);
        s = std::sqrt(w) * std::sqrt(std::fabs(half.re) / w + 1.0);
    } else {
        s = std::sqrt((b_abs(z) + std::fabs(u)) * 0.5);
    }
    if (u > 0) return {s, v / s * 0.5};
    return {std::fabs(v) / (s + s), v < 0 ? -s : s};
}

// I0 of a non-negative window argument.
creal_T besselI0(double z)
{
    if (std::isnan(z)) return {z, 0.0};
    if (z <= kSeriesLimit) {
        if (z <= 0 || z < kTiny) return {1.0, 0.0};
        const double h = z / 2.0;
        const double c = z <= kSquareFlush ? 0.0 : h * h;
        // With c this small, the next series term would not change 1.
        if (c < kTol) return {1.0, 0.0};
        double s = 1.0;
        double t = 1.0;
        double q = 1.0;
        double g = 3.0;
        double a = 2.0;
        // Sums (z * z / 4)^k / (k!)^2. q runs through the squares 1, 4, 9 by adding the odd
        // numbers in g, and a is twice the current term, which decides when to stop. For z = 2 the
        // terms are 1, 1, 0.25, 0.0277 and so on.
        do {
            const double u = 1.0 / q;
            t = (t * c) * u;
            s = s + t;
            a = (a * c) * u;
            q = q + g;
            g = g + 2.0;
        } while (a > kTol * c);
        return {s, 0.0};
    }
    creal_T y{0.0, 0.0};
    const int status = z < kAsymptoticFrom ? cmlri({z, 0.0}, y) : casyi({z, 0.0}, y);
    // Status -2 means a loop ran out of steps and becomes NaN. The other negative status, from an
    // argument too large for casyi, becomes infinity.
    if (status == -2) return {std::numeric_limits<double>::quiet_NaN(), 0.0};
    if (status < 0) return {std::numeric_limits<double>::infinity(), 0.0};
    return {y.re, 0.0};
}

// ln((k - 1)!) for k = 1 .. 100, correctly rounded.
constexpr double kLogFactorial[100] = {
    0.0, 0.0, 0.6931471805599453, 1.791759469228055,
    3.1780538303479458, 4.787491742782046, 6.579251212010101, 8.525161361065415,
    10.60460290274525, 12.801827480081469, 15.104412573075516, 17.502307845873887,
    19.987214495661885, 22.552163853123425, 25.19122118273868, 27.89927138384089,
    30.671860106080672, 33.50507345013689, 36.39544520803305, 39.339884187199495,
    42.335616460753485, 45.38013889847691, 48.47118135183523, 51.60667556776438,
    54.78472939811232, 58.00360522298052, 61.261701761002, 64.55753862700634,
    67.88974313718154, 71.25703896716801, 74.65823634883016, 78.0922235533153,
    81.55795945611504, 85.05446701758152, 88.58082754219768, 92.1361756036871,
    95.7196945421432, 99.33061245478743, 102.96819861451381, 106.63176026064346,
    110.32063971475739, 114.0342117814617, 117.77188139974507, 121.53308151543864,
    125.3172711493569, 129.12393363912722, 132.95257503561632, 136.80272263732635,
    140.67392364823425, 144.5657439463449, 148.47776695177302, 152.40959258449735,
    156.3608363030788, 160.3311282166309, 164.32011226319517, 168.32744544842765,
    172.3527971391628, 176.39584840699735, 180.45629141754378, 184.53382886144948,
    188.6281734236716, 192.7390472878449, 196.86618167289, 201.00931639928152,
    205.1681994826412, 209.34258675253685, 213.53224149456327, 217.73693411395422,
    221.95644181913033, 226.1905483237276, 230.43904356577696, 234.70172344281826,
    238.97838956183432, 243.2688490029827, 247.57291409618688, 251.8904022097232,
    256.22113555000954, 260.5649409718632, 264.9216497985528, 269.2910976510198,
    273.6731242856937, 278.0675734403661, 282.4742926876304, 286.893133295427,
    291.3239500942703, 295.76660135076065, 300.22094864701415, 304.6868567656687,
    309.1641935801469, 313.65282994987905, 318.1526396202093, 322.66349912672615,
    327.1852877037752, 331.7178871969285, 336.26118197919845, 340.815058870799,
    345.37940706226686, 349.95411804077025, 354.5390855194408, 359.1342053695754,
};

constexpr double kP1[8] = {4.945235359296727046734888e0, 2.018112620856775083915565e2,
                           2.290838373831346393026739e3, 1.131967205903380828685045e4,
                           2.855724635671635335736389e4, 3.848496228443793359990269e4,
                           2.637748787624195437963534e4, 7.225813979700288197698961e3};
constexpr double kQ1[8] = {6.748212550303777196073036e1, 1.113332393857199323513008e3,
                           7.738757056935398733233834e3, 2.763987074403340708898585e4,
                           5.499310206226157329794414e4, 6.161122180066002127833352e4,
                           3.635127591501940507276287e4, 8.785536302431013170870835e3};
constexpr double kP2[8] = {4.974607845568932035012064e0, 5.424138599891070494101986e2,
                           1.550693864978364947665077e4, 1.847932904445632425417223e5,
                           1.088204769468828767498470e6, 3.338152967987029735917223e6,
                           5.106661678927352456275255e6, 3.074109054850539556250927e6};
constexpr double kQ2[8] = {1.830328399370592604055942e2, 7.765049321445005871323047e3,
                           1.331903827966074194402448e5, 1.136705821321969608938755e6,
                           5.267964117437946917577538e6, 1.346701454311101692290052e7,
                           1.782736530353274213975932e7, 9.533095591844353613395747e6};
constexpr double kP4[8] = {1.474502166059939948905062e4, 2.426813369486704502836312e6,
                           1.214755574045093227939592e8, 2.663432449630976949898078e9,
                           2.940378956634553899906876e10, 1.702665737765398868392998e11,
                           4.926125793377430887588120e11, 5.606251856223951465078242e11};
constexpr double kQ4[8] = {2.690530175870899333379843e3, 6.393885654300092398984238e5,
                           4.135599930241388052042842e7, 1.120872109616147941376570e9,
                           1.488613728678813811542398e10, 1.016803586272438228077304e11,
                           3.417476345507377132798597e11, 4.463158187419713286462081e11};
// kD1 and kD2 are the slopes of ln gamma at 1 and at 2; kD4 is its value at 4, ln 6. Each rational
// fit in gammaln is a correction around one of these points.
constexpr double kD1 = -0.5772156649015329;
constexpr double kD2 = 0.42278433509846713;
constexpr double kD4 = 1.791759469228055;

// P(m) / Q(m) by Horner's rule, the denominator starting from den0.
double ratio(const double* p, const double* q, double m, double den0)
{
    double num = 0.0;
    double den = den0;
    for (int i = 0; i < 8; ++i) {
        num = num * m + p[i];
        den = den * m + q[i];
    }
    return num / den;
}

}  // namespace

// The length is made usable first: NaN and negative values give an empty window, fractions are
// rounded with halves away from zero, and large values are capped at the largest int. One sample
// is returned as 1, which also avoids dividing by count - 1 = 0.
void kaiser(double n, coder::array<double, 1>& w)
{
    double len = n;
    if (std::isnan(len)) len = 0;
    if (std::floor(len) != len) len = std::round(len);
    const int count = len <= 0 ? 0 : (len >= 2147483647.0 ? 2147483647 : static_cast<int>(len));
    w.set_size(count);
    if (count == 0) return;
    if (count == 1) {
        w[0] = 1.0;
        return;
    }
    for (int k = count / 2; k < count; ++k) {
        // m is twice the distance from the centre, so it stays an integer for even counts too:
        // count 5 gives m = 0, 2, 4 and r = 0, 0.5, 1; count 4 gives m = 1, 3.
        const int m = 2 * k - count + 1;
        const double r = static_cast<double>(m) / static_cast<double>(count - 1);
        // The product keeps its accuracy as r nears 1, where 1 - r * r would cancel. At r = 1 it
        // is exactly 0, so z = 0 and the end sample is 1 / 27.24, about 0.037.
        const double d = (1.0 - r) * (1.0 + r);
        const double z = std::sqrt(d) * kBeta;
        const creal_T i0 = besselI0(z);
        w[k] = b_abs(creal_T{i0.re / kI0OfBeta, i0.im / kI0OfBeta});
    }
    // For an odd count the centre sample was computed above and is not overwritten: count 5 copies
    // samples 4 and 3 to 0 and 1.
    for (int k = 0; k < count / 2; ++k) w[k] = w[count - 1 - k];
}

// I0 by Miller's algorithm: a forward recurrence finds how high an order to start from, then a
// backward recurrence from arbitrary tiny values yields numbers proportional to the Bessel
// functions, which a known sum rescales. z must not be zero, as it is a divisor. y is written only
// when 0 is returned.
int cmlri(creal_T z, creal_T& y)
{
    const double a = b_abs(z);
    const double i0 = std::floor(a);
    // at is greater than |z|, which keeps ack above 1. The square root below is then real and rho
    // exceeds 1, so the divisors in tst stay positive. For z = 5, ack is 7 / 5 = 1.4 and rho about
    // 2.38.
    const double at = i0 + 1.0;
    creal_T ck = div({at, 0.0}, z);
    const creal_T rz = div({2.0, 0.0}, z);

    const double ack = (at + 1.0) / a;
    const double rho = ack + std::sqrt(ack * ack - 1.0);
    const double rho2 = rho * rho;
    double tst = ((rho2 + rho2) / ((rho2 - 1.0) * (rho - 1.0))) * kInvTol;
    creal_T p1{0.0, 0.0};
    creal_T p2{1.0, 0.0};
    double ak = at;
    int firstSteps = 0;
    bool converged = false;
    for (int i = 0; i < kMillerSteps; ++i) {
        const creal_T next = add(p1, scale(mul(ck, p2), -1.0));
        p1 = p2;
        p2 = next;
        ck = add(ck, rz);
        firstSteps = i + 1;
        // The forward values must outgrow this bound, which rises with ak squared. Running out of
        // steps returns -2.
        if (b_abs(p2) > (ak * tst) * ak) {
            converged = true;
            break;
        }
        ak = ak + 1.0;
    }
    if (!converged) return -2;
    const int bigI = firstSteps + 1;

    int secondSteps = 0;
    // This second search runs only for |z| below 1. The first crossing refines tst from the
    // observed growth rate, and the second crossing ends it.
    if (i0 == 0.0) {
        p1 = {0.0, 0.0};
        p2 = {1.0, 0.0};
        ck = div({1.0, 0.0}, z);
        tst = std::sqrt(kInvTol / a);
        bool flagged = false;
        converged = false;
        for (int i = 0; i < kMillerSteps; ++i) {
            const creal_T next = add(p1, scale(mul(ck, p2), -1.0));
            p1 = p2;
            p2 = next;
            ck = add(ck, rz);
            secondSteps = i + 1;
            const double ap = b_abs(p2);
            if (ap >= (ak * tst) * ak) {
                if (flagged) {
                    converged = true;
                    break;
                }
                flagged = true;
                const double ack2 = b_abs(ck);
                const double rhoPrime = std::fmin(ack2 + std::sqrt(ack2 * ack2 - 1.0), ap / b_abs(p1));
                tst = tst * std::sqrt(rhoPrime / (rhoPrime * rhoPrime - 1.0));
            }
        }
        if (!converged) return -2;
    }

    const int kk = i0 >= 1.0 ? bigI + static_cast<int>(i0) : std::max(bigI, secondSteps + 1);
    p1 = {0.0, 0.0};
    // The starting value is arbitrary because it divides out in the end. Being tiny, it leaves
    // room for the growth on the way down.
    p2 = {kRecurrenceStart, 0.0};
    creal_T sum{0.0, 0.0};
    for (int f = kk; f >= 1; --f) {
        // This is I(f-1) = I(f+1) + (2f / z) I(f). After the shift p1 holds order f, so sum
        // collects twice each order from kk to 1, and p2 ends as order 0.
        const creal_T next = add(p1, mul(scale(rz, static_cast<double>(f)), p2));
        p1 = p2;
        p2 = next;
        sum = add(sum, scale(p1, 2.0));
    }

    // I0 plus twice all higher orders equals exp(z), so s is exp(z) times the unknown scale, and
    // p2 * exp(z) / s is the true I0.
    const creal_T s = add(p2, sum);
    creal_T logRz = rz;
    b_log(logRz);
    double lnGammaOne = 1.0;
    gammaln(lnGammaOne);
    // The order is 0, so the logarithm is multiplied by 0, and gammaln turns 1.0 into ln gamma(1)
    // = 0. For finite values pt is then z itself.
    const creal_T pt{(z.re - 0.0 * logRz.re) - lnGammaOne, z.im - 0.0 * logRz.im};
    const creal_T e = cexp(pt);
    const double inv = 1.0 / b_abs(s);
    // Together these factors are exp(z) / s. Dividing by |s| twice avoids forming its square,
    // which could leave the double range.
    const creal_T factor = mul(scale(e, inv), scale(creal_T{s.re, -s.im}, inv));
    y = mul(p2, factor);
    return 0;
}

// I0 for large |z| as exp(z) / sqrt(2 pi z) times a series in 1 / z. It returns -1 when the real
// part is beyond the exponent limit, with y set to NaN, and -2 when the series has not settled
// within its term limit.
int casyi(creal_T z, creal_T& y)
{
    const double a = b_abs(z);
    const creal_T ak1 = csqrt(div({kInvTwoPi, 0.0}, z));
    if (std::fabs(z.re) > kExponentLimit) {
        y = {std::numeric_limits<double>::quiet_NaN(), 0.0};
        return -1;
    }
    const creal_T ez = cexp(z);
    const double sigma = z.im == 0 ? 0.0 : (z.im < 0 ? -1.0 : 1.0);

    double sqk = -1.0;
    double step = 0.0;
    double aa = 1.0;
    double bb = 8.0 * a;
    const creal_T eightZ{8.0 * z.re, 8.0 * z.im};
    creal_T dk = eightZ;
    creal_T ck{1.0, 0.0};
    creal_T cs1{1.0, 0.0};
    creal_T cs2{1.0, 0.0};
    double sgn = 1.0;
    const double atol = kTol / (8.0 * a);
    bool converged = false;
    for (int i = 0; i < kAsymptoticTerms; ++i) {
        // sqk runs through -1, -9, -25 and dk through 8z, 16z, 24z, so ck becomes -1 / (8z), then
        // 9 / (128 z^2). cs2 adds these as they are; cs1 flips every other one, giving 1 + 1 /
        // (8z) + 9 / (128 z^2) and so on.
        ck = div(scale(ck, sqk), dk);
        cs2 = add(cs2, ck);
        sgn = -sgn;
        cs1 = add(cs1, scale(ck, sgn));
        dk = add(dk, eightZ);
        // aa follows the magnitude of ck in plain real arithmetic, so the stopping test needs no
        // complex absolute value.
        aa = (aa * std::fabs(sqk)) / bb;
        bb = bb + 8.0 * a;
        step = step + 8.0;
        sqk = sqk - step;
        if (aa <= atol) {
            converged = true;
            break;
        }
    }
    if (!converged) return -2;
    // Adds the decaying exp(-2z) companion, turned by plus or minus 90 degrees according to the
    // sign of z.im. For real z sigma is 0 and it adds nothing.
    if (2.0 * z.re < kExponentLimit) {
        const creal_T w = mul(cexp({-2.0 * z.re, -2.0 * z.im}), cs2);
        cs1 = {cs1.re + -(sigma * w.im), cs1.im + sigma * w.re};
    }
    y = mul(cs1, mul(ez, ak1));
    return 0;
}

// Replaces x by ln gamma(x). NaN and negative input is left unchanged, and 0 gives infinity. The
// order of the tests matters, since each branch relies on the earlier ones having taken the
// smaller arguments.
void gammaln(double& x)
{
    if (std::isnan(x) || x < 0) return;
    if (x > 2.55e305) {
        x = std::numeric_limits<double>::infinity();
        return;
    }
    if (x <= kTol) {
        x = -std::log(x);
        return;
    }
    if (x <= 0.5) {
        // Uses gamma(x) = gamma(x + 1) / x: the fit around 1 is evaluated at x + 1, whose offset
        // from 1 is x, and ln x is subtracted.
        x = (x * ratio(kP1, kQ1, x, 1.0) + kD1) * x - std::log(x);
        return;
    }
    if (x <= 0.6796875) {
        // The same step up by one, now with the fit around 2: (x + 1) - 2 is x - 1. Subtracting
        // 0.5 twice keeps this offset exact.
        const double m = (x - 0.5) - 0.5;
        x = (m * ratio(kP2, kQ2, m, 1.0) + kD2) * m - std::log(x);
        return;
    }
    if (std::floor(x) == x && x <= 100.0) {
        // Entry x - 1 holds ln((x - 1)!), so x = 4 reads index 3, which is ln 6.
        x = kLogFactorial[static_cast<int>(x) - 1];
        return;
    }
    if (x <= 1.5) {
        const double m = (x - 0.5) - 0.5;
        x = (m * ratio(kP1, kQ1, m, 1.0) + kD1) * m;
        return;
    }
    if (x <= 4.0) {
        const double m = x - 2.0;
        x = (m * ratio(kP2, kQ2, m, 1.0) + kD2) * m;
        return;
    }
    if (x <= 12.0) {
        const double m = x - 4.0;
        // The denominator starts from -1 here, unlike in the other fits, so its leading
        // coefficient is negative.
        x = m * ratio(kP4, kQ4, m, -1.0) + kD4;
        return;
    }
    const double r = 1.0 / (x * x);
    double c = 0.0;
    // For larger x the correction is negligible beside the main terms and c stays 0.
    if (x <= 2.25e76) {
        c = ((((((0.0057083835261 * r - 0.001910444077728) * r + 0.00084171387781295) * r -
                0.0005952379913043012) * r + 0.0007936507935003503) * r -
              0.0027777777777776816) * r + 0.08333333333333333) / x;
    }
    const double lx = std::log(x);
    // Stirling's formula, (x - 0.5) ln x - x + 0.5 ln(2 pi) + c, grouped so that x multiplies ln x
    // - 1 instead of two large products being subtracted.
    x = ((c + 0.9189385332046728) - 0.5 * lx) + (lx - 1.0) * x;
}

}  // namespace ZD
