#include "baseband/fec/ldpc/ldpc_decode.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ZD {

bool ldpcEarlyTermination(std::string_view termination)
{
    if (termination.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(termination[0]) & 0x7Fu;
    return c == 'e' || c == 'E';
}

void decodeLdpcCodewords(const float* llr, int codewords, const ldpcDecoderConfig& config, int algorithm,
                         int maxIterations, bool early, double parameter, signed char* bits, double* iterations,
                         comm::internal::ldpc::DecoderWorkspace& ws)
{
    namespace ldpc = comm::internal::ldpc;
    if (algorithm < 0 || algorithm > 3) {
        throw std::invalid_argument("unknown LDPC decoding algorithm index " + std::to_string(algorithm));
    }
    const ldpc::DecoderTables t = ldpc::DecoderTables::of(config);
    ws.reserve(t);
    const int k = config.infoLength >= 1.0 ? static_cast<int>(config.infoLength) : 0;
    float* word = ws.codeword.data();
    double* parity = ws.parity.data();
    for (int c = 0; c < codewords; ++c) {
        const float* in = llr + static_cast<long>(c) * t.n;
        double count = 0.0;
        switch (algorithm) {
        case 0:
            // The posterior goes to the work codeword; the channel stays the caller's.
            count = ldpc::floodingBP(in, word, maxIterations, t, early, parity, ws);
            break;
        case 1:
            std::copy(in, in + t.n, word);
            count = ldpc::layeredBP(word, maxIterations, t, early, parity, ws);
            break;
        case 2:
            std::copy(in, in + t.n, word);
            count = ldpc::layeredNormMinSum(word, maxIterations, t, early, static_cast<float>(parameter), parity, ws);
            break;
        default:
            std::copy(in, in + t.n, word);
            count = ldpc::layeredOffsetMinSum(word, maxIterations, t, early, static_cast<float>(parameter), parity, ws);
            break;
        }
        if (iterations != nullptr) iterations[c] = count;
        signed char* out = bits + static_cast<long>(c) * k;
        for (int r = 0; r < k; ++r) out[r] = word[r] <= 0.0f ? 1 : 0;
    }
}

void ldpcDecode(const coder::array<float, 2>& llr, const ldpcDecoderConfig& config, double maxIterations,
                const char* termination, double scale, double offset, coder::array<signed char, 2>& bits,
                coder::array<double, 2>& iterations)
{
    const int algorithm = config.algorithmIndex >= 0.0 && config.algorithmIndex < 4.0
                              ? static_cast<int>(config.algorithmIndex)
                              : -1;
    const double parameter = algorithm == 2 ? scale : algorithm == 3 ? offset : 0.0;
    const int n = static_cast<int>(config.codewordLength);
    if (llr.size(0) != n) {
        throw std::invalid_argument("LDPC decoder expects " + std::to_string(n) + " soft bits per codeword, got " +
                                    std::to_string(llr.size(0)));
    }
    const int codewords = llr.size(1);
    const int k = config.infoLength >= 1.0 ? static_cast<int>(config.infoLength) : 0;
    bits.set_size(k, codewords);
    iterations.set_size(1, codewords);
    thread_local comm::internal::ldpc::DecoderWorkspace ws;
    const std::string_view text = termination != nullptr ? std::string_view(termination) : std::string_view();
    decodeLdpcCodewords(llr.data(), codewords, config, algorithm, comm::internal::ldpc::iterationLimit(maxIterations),
                        ldpcEarlyTermination(text), parameter, bits.data(), iterations.data(), ws);
}

}  // namespace ZD
