/*
 * Measures error vector magnitude in dB against the nearest constellation point. The public
 * functions work out the bits per subcarrier from a format's configuration, and gridOf turns that
 * into axis levels. measureField then computes every squared error once into a buffer kept in the
 * instance's state and sums it two ways, per symbol and per subcarrier. Because that buffer is
 * shared, two measurements on one instance must not overlap. calculateEVM goes through symbolEvm
 * instead, which sums directly without the buffer.
 */
#include "baseband/rx/demod/evm_measure.h"

#include <cmath>
#include <algorithm>
#include <limits>
#include <vector>

#include "baseband/config/parameters/rate_parameters_he.h"
#include "baseband/config/parameters/rate_tables.h"
#include "baseband/rx/demod/evm_error_kernels.h"
#include "baseband/rx/demod/rx_demod_state.h"

namespace ZD::wlan::internal {

namespace {

// Row of the constellation table: BPSK, QPSK, 16-QAM ... 4096-QAM.
int orderRow(double bits)
{
    // 1 gives row 0, and 2, 4, 6, 8, 10 give rows 1 to 5. Everything else, 12 and NaN included,
    // ends in row 6.
    for (int row = 0; row < 6; ++row) {
        if (bits == (row == 0 ? 1.0 : 2.0 * row)) return row;
    }
    return 6;
}

EvmGrid gridOf(EvmReferences& references, double bitsPerSubcarrier)
{
    // Must come before edgeOffset and levelStep are read below.
    buildEvmReferences(references);
    const int row = orderRow(bitsPerSubcarrier);
    EvmGrid g{};
    // Row 3 (6 bits) has 1 << 3 = 8 levels per axis, 64 points in all. BPSK has two real levels
    // and a single imaginary level at 0, so its whole imaginary part counts as error.
    g.levelsRe = row == 0 ? 2 : 1 << row;
    g.levelsIm = row == 0 ? 1 : g.levelsRe;
    g.offsetRe = references.edgeOffset[static_cast<std::size_t>(row)];
    g.offsetIm = row == 0 ? 0.0F : g.offsetRe;
    g.step = references.levelStep[static_cast<std::size_t>(row)];
    return g;
}

// The EVM in dB of `count` points whose squared errors sum to `total`.
float evmOfSum(float total, std::size_t count)
{
    // The mean is taken over linear squared errors before the logarithm: a mean of 0.01 gives -20
    // dB. A total of zero gives minus infinity, and no points give NaN.
    const float mean = count == 0 ? std::numeric_limits<float>::quiet_NaN() : total / static_cast<float>(count);
    return 20.0F * std::log10(std::sqrt(mean));
}

}  // namespace

float symbolEvm(EvmReferences& references, std::span<const creal32_T> symbols, double bitsPerSubcarrier)
{
    const EvmGrid g = gridOf(references, bitsPerSubcarrier);
    float total = 0.0F;
    for (const creal32_T s : symbols) total += evmSquaredError(g, s);
    return evmOfSum(total, symbols.size());
}

}  // namespace ZD::wlan::internal

namespace {

using ZD::coder::array;

// Per symbol the EVM of all its subcarriers and streams, per subcarrier and
// stream that over all symbols; the mean of the per-symbol values. Without
// symbols the per-subcarrier output stays empty: nothing was measured.
template <int SubDims>
float measureField(ZuvevuriruZedudored* instance, const creal32_T* symbols, int subcarriers, int numSymbols,
                   int streams, double bits, array<float, 2>& perSymbol, array<float, SubDims>& perSubcarrier)
{
    namespace wi = ZD::wlan::internal;
    EvmReferences& refs = rxDemodState(instance).evm;
    const wi::EvmGrid g = wi::gridOf(refs, bits);
    // Every point's squared error once, in the symbols' order; both
    // measurements sum them in the order of their points.
    const std::size_t points = static_cast<std::size_t>(subcarriers) * numSymbols * streams;
    std::vector<float>& errors = refs.squaredErrors;
    // The buffer only grows, so it may hold older values beyond `points`; the sums below stay
    // within the first `points` entries.
    if (errors.size() < points) errors.resize(points);
    // The kernel is picked on the first call and kept for later ones; each SubDims instantiation
    // holds its own copy of the pointer.
    static wi::EvmErrorKernel* const squaredErrors = wi::evmErrorKernels().best().function;
    squaredErrors(g, symbols, points, errors.data());
    perSymbol.set_size(1, numSymbols);
    for (int n = 0; n < numSymbols; ++n) {
        float sum = 0.0F;
        for (int s = 0; s < streams; ++s) {
            // Errors lie in column-major order, subcarrier fastest, then symbol, then stream. With
            // 48 subcarriers and 4 symbols, the row for n = 1, s = 1 starts at 48 * (1 + 4 * 1) =
            // 240.
            const float* row = errors.data() + static_cast<std::size_t>(subcarriers) * (n + numSymbols * s);
            for (int k = 0; k < subcarriers; ++k) sum += row[k];
        }
        perSymbol[n] = wi::evmOfSum(sum, static_cast<std::size_t>(subcarriers) * streams);
    }
    // The one-dimensional output has room for a single stream, so this form must be called with
    // streams equal to 1.
    if constexpr (SubDims == 1) {
        perSubcarrier.set_size(numSymbols > 0 ? subcarriers : 0);
    } else {
        perSubcarrier.set_size(numSymbols > 0 ? subcarriers : 0, numSymbols > 0 ? streams : 0);
    }
    // Each subcarrier's sum runs over the symbols in their order; the
    // subcarriers are summed side by side, a symbol's row at a time.
    for (int s = 0; s < streams && numSymbols > 0; ++s) {
        // The output array doubles as the accumulator: it is cleared, collects linear errors over
        // the symbols, and is converted to dB in place once the stream's sums are complete.
        float* sums = perSubcarrier.data() + static_cast<std::size_t>(subcarriers) * s;
        std::fill_n(sums, subcarriers, 0.0F);
        for (int n = 0; n < numSymbols; ++n) {
            const float* row = errors.data() + static_cast<std::size_t>(subcarriers) * (n + numSymbols * s);
            for (int k = 0; k < subcarriers; ++k) sums[k] += row[k];
        }
        for (int k = 0; k < subcarriers; ++k) sums[k] = wi::evmOfSum(sums[k], static_cast<std::size_t>(numSymbols));
    }
    float total = 0.0F;
    // This averages dB values, not errors: symbols at -20 and -30 dB give -25, whereas averaging
    // their errors first would give about -22.6.
    for (int n = 0; n < numSymbols; ++n) total += perSymbol[n];
    return numSymbols > 0 ? total / static_cast<float>(numSymbols) : std::numeric_limits<float>::quiet_NaN();
}

float measure3(ZuvevuriruZedudored* instance, const array<creal32_T, 3>& symbols, double bits,
               array<float, 2>& perSymbol, array<float, 2>& perSubcarrier)
{
    return measureField(instance, symbols.data(), symbols.size(0), symbols.size(1), symbols.size(2), bits, perSymbol,
                        perSubcarrier);
}

}  // namespace

float calculateEVM(ZuvevuriruZedudored* instance, const array<creal32_T, 1>& symbols, double bitsPerSubcarrier)
{
    return ZD::wlan::internal::symbolEvm(rxDemodState(instance).evm,
                                         {symbols.data(), static_cast<std::size_t>(symbols.numel())}, bitsPerSubcarrier);
}

float calculateDataSymEVM(ZuvevuriruZedudored* instance, const array<creal32_T, 2>& symbols,
                          const ZD::wlanNonHTConfig& cfg, array<float, 2>& perSymbol, array<float, 1>& perSubcarrier)
{
    double bits = 0, nsd = 0, ncbps = 0, ndbps = 0, nes = 0, nss = 0;
    // Only `bits` is used afterwards; the other variables just receive the table's remaining
    // outputs.
    ZD::wlan::internal::getRateTable(&cfg, bits, nsd, ncbps, ndbps, nes, nss);
    return measureField(instance, symbols.data(), symbols.size(0), symbols.size(1), 1, bits, perSymbol,
                        perSubcarrier);
}

float calculateDataSymEVM(ZuvevuriruZedudored* instance, const array<creal32_T, 3>& symbols,
                          const ZD::b_wlanHTConfig& cfg, array<float, 2>& perSymbol, array<float, 2>& perSubcarrier)
{
    double bits = 0, nsd = 0, ncbps = 0, ndbps = 0, nes = 0, nss = 0, mstbc = 0;
    ZD::wlan::internal::getRateTable(&cfg, bits, nsd, ncbps, ndbps, nes, nss, mstbc);
    return measure3(instance, symbols, bits, perSymbol, perSubcarrier);
}

float calculateDataSymEVM(ZuvevuriruZedudored* instance, const array<creal32_T, 3>& symbols,
                          const ZD::b_wlanVHTConfig& cfg, double user, array<float, 2>& perSymbol,
                          array<float, 2>& perSubcarrier)
{
    // The users' rates worked out in place (no rows built).
    ZD::wlan::internal::VHTUserRates rates;
    ZD::wlan::internal::vhtUserRates(cfg, false, rates);
    // `user` counts from 1. An index outside the rate list yields NaN bits, which orderRow maps to
    // its last row.
    const int u = static_cast<int>(user) - 1;
    const double b = u >= 0 && static_cast<std::size_t>(u) < rates.nbpscs.size()
                         ? rates.nbpscs[static_cast<std::size_t>(u)]
                         : std::numeric_limits<double>::quiet_NaN();
    return measure3(instance, symbols, b, perSymbol, perSubcarrier);
}

float calculateDataSymEVM(ZuvevuriruZedudored* instance, const array<creal32_T, 3>& symbols,
                          const ZD::b_wlanVHTConfig& cfg, array<float, 2>& perSymbol, array<float, 2>& perSubcarrier)
{
    return calculateDataSymEVM(instance, symbols, cfg, 1.0, perSymbol, perSubcarrier);
}

float calculateDataSymEVM(ZuvevuriruZedudored* instance, const array<creal32_T, 3>& symbols,
                          const ZD::wlanEHTRecoveryConfig* cfg, array<float, 2>& perSymbol,
                          array<float, 2>& perSubcarrier)
{
    double ruSize = 0;
    // The entries are added into one size, so 106 and 26 count as 132.
    for (const double v : cfg->RUSize) ruSize += v;
    double bits = 0, nsd = 0, ncbps = 0, ndbps = 0, nss = 0;
    // The flag after the stream count is derived from the MCS here, true for 14 and 15, while the
    // HE form below passes the configuration's own DCM field.
    ZD::wlan::internal::heRateDependentParameters(ruSize, cfg->MCS, cfg->NumSpaceTimeStreams,
                                                  cfg->MCS == 14 || cfg->MCS == 15, bits, nsd, ncbps, ndbps, nss);
    return measure3(instance, symbols, bits, perSymbol, perSubcarrier);
}

float calculateDataSymEVM(ZuvevuriruZedudored* instance, const array<creal32_T, 3>& symbols,
                          const ZD::wlanHERecoveryConfig* cfg, array<float, 2>& perSymbol,
                          array<float, 2>& perSubcarrier)
{
    double bits = 0, nsd = 0, ncbps = 0, ndbps = 0, nss = 0;
    ZD::wlan::internal::b_heRateDependentParameters(cfg->RUSize, cfg->MCS, cfg->NumSpaceTimeStreams, cfg->DCM, bits,
                                                    nsd, ncbps, ndbps, nss);
    return measure3(instance, symbols, bits, perSymbol, perSubcarrier);
}
