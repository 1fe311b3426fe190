#include "baseband/fec/ldpc/ldpc_decode.h"

#include "baseband/fec/ldpc/ldpc_hard_decisions.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ZD {

bool ldpcEarlyTermination(std::string_view termination)
{
    if (termination.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(termination[0]) & 0x7Fu;
    return c == 'e' || c == 'E';
}

LdpcDecodeOptions ldpcDecodeOptions(double algorithmIndex, double maxIterations, std::string_view termination,
                                    double scale, double offset)
{
    if (!(algorithmIndex >= 0.0 && algorithmIndex < 4.0)) {
        throw std::invalid_argument("unknown LDPC decoding algorithm index " + std::to_string(algorithmIndex));
    }
    LdpcDecodeOptions o;
    o.method = static_cast<LdpcDecodingMethod>(static_cast<int>(algorithmIndex));
    o.maxIterations = comm::internal::ldpc::iterationLimit(maxIterations);
    o.early = ldpcEarlyTermination(termination);
    o.parameter = o.method == LdpcDecodingMethod::normMinSum     ? static_cast<float>(scale)
                  : o.method == LdpcDecodingMethod::offsetMinSum ? static_cast<float>(offset)
                                                                 : 0.0f;
    return o;
}

void decodeLdpcCodewords(std::span<const float> llr, const ldpcDecoderConfig& config, const LdpcDecodeOptions& options,
                         std::span<signed char> bits, std::span<double> iterations,
                         comm::internal::ldpc::DecoderWorkspace& ws)
{
    namespace ldpc = comm::internal::ldpc;
    const ldpc::DecoderTables t = ldpc::DecoderTables::of(config);
    const int k = config.infoLength >= 1.0 ? static_cast<int>(config.infoLength) : 0;
    const std::size_t n = static_cast<std::size_t>(t.n);
    const std::size_t codewords = t.n > 0 ? llr.size() / n : 0;
    const int limit = options.maxIterations;
    const bool minSum =
        options.method == LdpcDecodingMethod::normMinSum || options.method == LdpcDecodingMethod::offsetMinSum;
    const float scale = options.method == LdpcDecodingMethod::normMinSum ? options.parameter : 1.0f;
    const float offset = options.method == LdpcDecodingMethod::offsetMinSum ? options.parameter : 0.0f;
    const ldpc::LdpcMinSumKernels& kernels = ldpc::ldpcMinSumKernels();
    ws.reserve(t);
    if (minSum) ws.reserveVector(t);
    // Hard decisions on the information part of decoded codeword c.
    const auto finish = [&](std::size_t c, const float* word, double count) {
        if (c < iterations.size()) iterations[c] = count;
        ldpc::hardDecisions(word, k, bits.data() + c * static_cast<std::size_t>(k));
    };
    std::size_t c = 0;
    const std::size_t lanes = static_cast<std::size_t>(kernels.lanes);
    // Codewords side by side in the lanes when they fill at least half a
    // vector (fewer decode faster one at a time); with early termination, a
    // whole vector, as one short of lanes to refill runs until its slowest
    // codeword ends.
    const std::size_t fewestAcross = options.early ? lanes : (lanes + 1) / 2;
    // The same holds for the codewords left over beyond whole vectors: fewer
    // than fewestAcross of them go one at a time after the others (codewords
    // that end together would otherwise leave them a vector of their own,
    // mostly idle).
    const std::size_t over = lanes > 1 ? codewords % lanes : 0;
    const std::size_t across = over != 0 && over < fewestAcross ? codewords - over : codewords;
    if (minSum && lanes > 1 && across >= fewestAcross && across >= 2) {
        // A lane whose codeword ends takes the next one. The block goes in
        // runs of about equal size, at most kAcrossRunLanes vectors' worth, so
        // that the posteriors take bounded memory.
        constexpr std::size_t kAcrossRunLanes = 4;
        const std::size_t most = kAcrossRunLanes * lanes;
        const std::size_t runs = (across + most - 1) / most;
        // Whole vectors each but for the last.
        const std::size_t run = std::min(most, ((across + runs - 1) / runs + lanes - 1) / lanes * lanes);
        if (ws.posteriors.size() < run * n) ws.posteriors.resize(run * n);
        if (ws.laneIterations.size() < run) ws.laneIterations.resize(run);
        // The last run may be shorter: c steps by each run's own size, so that
        // it ends at `across` and the codewords past it go one at a time below.
        while (c < across) {
            const std::size_t group = std::min(run, across - c);
            kernels.acrossCodewords(llr.data() + c * n, static_cast<int>(group), limit, t, options.early, scale,
                                    offset, ws.posteriors.data(), ws.laneIterations.data(), ws);
            for (std::size_t g = 0; g < group; ++g) {
                finish(c + g, ws.posteriors.data() + g * n, ws.laneIterations[g]);
            }
            c += group;
        }
    }
    float* word = ws.codeword.data();
    double* parity = ws.parity.data();
    for (; c < codewords; ++c) {
        const float* in = llr.data() + c * n;
        double count = 0.0;
        switch (options.method) {
        case LdpcDecodingMethod::bp:
            // The posterior goes to the work codeword; the channel stays the caller's.
            count = ldpc::floodingBP(in, word, limit, t, options.early, parity, ws);
            break;
        case LdpcDecodingMethod::layeredBp:
            std::copy(in, in + t.n, word);
            count = ldpc::layeredBP(word, limit, t, options.early, parity, ws);
            break;
        case LdpcDecodingMethod::normMinSum:
        case LdpcDecodingMethod::offsetMinSum:
            std::copy(in, in + t.n, word);
            count = kernels.withinCodeword(word, limit, t, options.early, scale, offset, parity, ws);
            break;
        }
        finish(c, word, count);
    }
}

void decodeLdpcCodewords(const float* llr, int codewords, const ldpcDecoderConfig& config, int algorithm,
                         int maxIterations, bool early, double parameter, signed char* bits, double* iterations,
                         comm::internal::ldpc::DecoderWorkspace& ws)
{
    LdpcDecodeOptions options = ldpcDecodeOptions(algorithm, 1.0, early ? "early" : "max", parameter, parameter);
    options.maxIterations = maxIterations;
    const std::size_t c = codewords > 0 ? static_cast<std::size_t>(codewords) : 0;
    const std::size_t n = static_cast<std::size_t>(config.codewordLength);
    const std::size_t k = config.infoLength >= 1.0 ? static_cast<std::size_t>(config.infoLength) : 0;
    decodeLdpcCodewords({llr, n * c}, config, options, {bits, k * c}, {iterations, iterations != nullptr ? c : 0}, ws);
}

void ldpcDecode(const coder::array<float, 2>& llr, const ldpcDecoderConfig& config, double maxIterations,
                const char* termination, double scale, double offset, coder::array<signed char, 2>& bits,
                coder::array<double, 2>& iterations)
{
    const LdpcDecodeOptions options =
        ldpcDecodeOptions(config.algorithmIndex, maxIterations,
                          termination != nullptr ? std::string_view(termination) : std::string_view(), scale, offset);
    const int n = static_cast<int>(config.codewordLength);
    if (llr.size(0) != n) {
        throw std::invalid_argument("LDPC decoder expects " + std::to_string(n) + " soft bits per codeword, got " +
                                    std::to_string(llr.size(0)));
    }
    const int codewords = llr.size(1);
    const int k = config.infoLength >= 1.0 ? static_cast<int>(config.infoLength) : 0;
    bits.set_size(k, codewords);
    iterations.set_size(1, codewords);
    // A call without a codec state brings its own work storage.
    comm::internal::ldpc::DecoderWorkspace ws;
    decodeLdpcCodewords({llr.data(), static_cast<std::size_t>(n) * codewords}, config, options,
                        {bits.data(), static_cast<std::size_t>(k) * codewords},
                        {iterations.data(), static_cast<std::size_t>(codewords)}, ws);
}

}  // namespace ZD
