#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "baseband/fec/ldpc/ldpc_decode.h"

namespace ZD::wlan::internal {
namespace {

// A whole, non-negative count read from a parameter (within the range, a
// value is whole exactly when its conversion to int converts back to it).
int countOf(double value, const char* what)
{
    if (!(value >= 0.0 && value <= 1e9) || static_cast<double>(static_cast<int>(value)) != value) {
        throw std::invalid_argument(std::string("LDPC ") + what + " must be a whole non-negative count, got " +
                                    std::to_string(value));
    }
    return static_cast<int>(value);
}

struct CodewordBits {
    int payload;
    int shortening;
    int punctured;
    int repeated;
};

// The per-codeword counts and the checks every codeword must pass.
class CodewordPlan {
public:
    CodewordPlan(const coder::array<double, 2>& payload, const coder::array<double, 2>& shortening,
                 const coder::array<double, 2>& punctured, const coder::array<double, 2>& repeated, double numCodewords,
                 double codewordLength)
        : payload_(payload), shortening_(shortening), punctured_(punctured), repeated_(repeated),
          codewords_(countOf(numCodewords, "codeword count")), length_(countOf(codewordLength, "codeword length"))
    {
        for (const auto* v : {&payload, &shortening, &punctured, &repeated}) {
            if (v->numel() < codewords_) {
                throw std::invalid_argument("LDPC parameters list fewer codewords than " + std::to_string(codewords_));
            }
        }
    }

    int codewords() const { return codewords_; }
    int length() const { return length_; }

    CodewordBits at(int m, int infoBits) const
    {
        const CodewordBits c{countOf(payload_[m], "payload"), countOf(shortening_[m], "shortening"),
                             countOf(punctured_[m], "puncturing"), countOf(repeated_[m], "repetition")};
        if (c.payload + c.shortening != infoBits) {
            throw std::invalid_argument("LDPC codeword " + std::to_string(m) + " carries " +
                                        std::to_string(c.payload) + " payload and " + std::to_string(c.shortening) +
                                        " shortening bits, not the code's " + std::to_string(infoBits));
        }
        return c;
    }

    double totalPayload() const
    {
        double sum = 0.0;
        for (int m = 0; m < codewords_; ++m) sum += payload_[m];
        return sum;
    }

    bool puncturing() const
    {
        double sum = 0.0;
        for (int m = 0; m < punctured_.numel(); ++m) sum += punctured_[m];
        return sum > 0.0;
    }

private:
    const coder::array<double, 2>& payload_;
    const coder::array<double, 2>& shortening_;
    const coder::array<double, 2>& punctured_;
    const coder::array<double, 2>& repeated_;
    int codewords_;
    int length_;
};

int codeIndexOf(double rate, int codewordLength)
{
    const int index = findLdpcCode(rate, codewordLength);
    if (index < 0) {
        throw std::invalid_argument("no LDPC code of rate " + std::to_string(rate) + " and length " +
                                    std::to_string(codewordLength));
    }
    return index;
}

// 2^100: a shortened bit is a certain zero.
constexpr float kShortenedLlr = 1.2676506e30f;

}  // namespace

void wlanLDPCEncode(LdpcCodecCache& cache, const coder::array<signed char, 1>& dataBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    double availableBits, coder::array<signed char, 1>& codedBits)
{
    const CodewordPlan plan(payloadBits, shorteningBits, puncturedBits, repeatedBits, numCodewords, codewordLength);
    const int total = countOf(std::trunc(availableBits), "available bit count");
    const int codeIndex = codeIndexOf(rate, plan.length());
    const LdpcCode& code = ldpcCode(codeIndex);
    const int k = code.infoBits();
    const int mParity = code.parityBits();
    const int codewords = plan.codewords();
    const bool puncture = plan.puncturing();

    // Check every length before writing anything, each codeword's payload
    // and coded bits noted on the way.
    std::vector<int>& payloads = cache.encoder.work.payloads;
    std::vector<int>& perCodeword = cache.encoder.work.emitted;
    payloads.resize(static_cast<std::size_t>(codewords));
    perCodeword.resize(static_cast<std::size_t>(codewords));
    long emitted = 0;
    long consumed = 0;
    for (int m = 0; m < codewords; ++m) {
        const CodewordBits c = plan.at(m, k);
        const int bits = puncture ? c.payload + std::max(0, mParity - c.punctured)
                                  : std::max(0, plan.length() - c.shortening + c.repeated);
        payloads[static_cast<std::size_t>(m)] = c.payload;
        perCodeword[static_cast<std::size_t>(m)] = bits;
        consumed += c.payload;
        emitted += bits;
    }
    if (consumed > dataBits.numel()) {
        throw std::invalid_argument("LDPC codewords take " + std::to_string(consumed) + " data bits, only " +
                                    std::to_string(dataBits.numel()) + " given");
    }
    if (emitted != total) {
        throw std::invalid_argument("LDPC codewords emit " + std::to_string(emitted) + " bits, not the " +
                                    std::to_string(total) + " available");
    }

    // Each codeword's information bits read where they lie in the data bits,
    // the shortening zeros added by the encoder.
    cache.parityBlock.set_size(mParity, codewords);
    ldpcEncodePayloads(cache.encoder, codeIndex, dataBits.data(), payloads.data(), codewords,
                       cache.parityBlock.data());

    codedBits.set_size(total);
    signed char* out = codedBits.data();
    const signed char* info = dataBits.data();
    for (int m = 0; m < codewords; ++m) {
        const int payload = payloads[static_cast<std::size_t>(m)];
        const signed char* parity = cache.parityBlock.data() + static_cast<long>(m) * mParity;
        // Payload and parity (punctured: the parity cut short), repeated from
        // the first payload bit on: a pass over both per period of payload +
        // parity bits.
        int left = perCodeword[static_cast<std::size_t>(m)];
        while (left > 0) {
            const int fromInfo = std::min(left, payload);
            out = std::copy(info, info + fromInfo, out);
            const int fromParity = std::min(left - fromInfo, mParity);
            out = std::copy(parity, parity + fromParity, out);
            left -= fromInfo + fromParity;
        }
        info += payload;
    }
}

void wlanLDPCDecode(LdpcCodecCache& cache, const float* softBits, int softBitCount,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    std::string_view method, double minSumParameter, double maxIterations,
                    std::string_view termination, coder::array<signed char, 1>& decodedBits)
{
    const LdpcDecodeOptions options = ldpcDecodeOptions(ldpcDecodingMethodIndex(method), maxIterations, termination,
                                                        minSumParameter, minSumParameter);
    const CodewordPlan plan(payloadBits, shorteningBits, puncturedBits, repeatedBits, numCodewords, codewordLength);
    const ldpcDecoderConfig& config = ldpcDecoderConfigFor(cache.decoder, rate, plan.length());
    const int n = plan.length();
    const int k = static_cast<int>(config.infoLength);
    const int codewords = plan.codewords();
    const int parityBits = static_cast<int>(std::round((1.0 - rate) * n));

    // Rebuild the full soft codewords: payload, shortened zeros, received
    // parity, punctured parity; the repeated soft bits are skipped.
    if (cache.softBlock.size() < static_cast<std::size_t>(n) * codewords) {
        cache.softBlock.resize(static_cast<std::size_t>(n) * codewords);
    }
    long s = 0;
    for (int m = 0; m < codewords; ++m) {
        const CodewordBits c = plan.at(m, k);
        const int received = std::max(0, parityBits - c.punctured);
        if (c.payload + c.shortening + received + c.punctured != n) {
            throw std::invalid_argument("LDPC codeword " + std::to_string(m) + " does not fill " + std::to_string(n) +
                                        " bits");
        }
        if (s + c.payload + received > softBitCount) {
            throw std::invalid_argument("LDPC codewords need more than the " + std::to_string(softBitCount) +
                                        " soft bits given");
        }
        float* column = cache.softBlock.data() + static_cast<long>(m) * n;
        column = std::copy(softBits + s, softBits + s + c.payload, column);
        column = std::fill_n(column, c.shortening, kShortenedLlr);
        column = std::copy(softBits + s + c.payload, softBits + s + c.payload + received, column);
        std::fill_n(column, c.punctured, 0.0f);
        s += c.payload + received + c.repeated;
    }

    if (cache.decodedBlock.size() < static_cast<std::size_t>(k) * codewords) {
        cache.decodedBlock.resize(static_cast<std::size_t>(k) * codewords);
    }
    decodeLdpcCodewords({cache.softBlock.data(), static_cast<std::size_t>(n) * codewords}, config, options,
                        {cache.decodedBlock.data(), static_cast<std::size_t>(k) * codewords}, {}, cache.decoderWork);

    decodedBits.set_size(static_cast<int>(plan.totalPayload()));
    signed char* out = decodedBits.data();
    for (int m = 0; m < codewords; ++m) {
        const CodewordBits c = plan.at(m, k);
        const signed char* column = cache.decodedBlock.data() + static_cast<long>(m) * k;
        out = std::copy(column, column + c.payload, out);
    }
}

namespace {

std::string_view textOf(const coder::array<char, 2>& text)
{
    return {text.data(), static_cast<std::size_t>(text.numel())};
}

std::string_view textOf(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

}  // namespace

void wlanLDPCDecode(LdpcCodecCache& cache, const coder::array<float, 1>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const coder::array<char, 2>& termination, coder::array<signed char, 1>& decodedBits)
{
    wlanLDPCDecode(cache, softBits.data(), softBits.numel(), payloadBits, rate, numCodewords, codewordLength,
                   shorteningBits, puncturedBits, repeatedBits, textOf(method), minSumParameter, maxIterations,
                   textOf(termination), decodedBits);
}

void wlanLDPCDecode(LdpcCodecCache& cache, const coder::array<float, 1>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const char* termination, coder::array<signed char, 1>& decodedBits)
{
    wlanLDPCDecode(cache, softBits.data(), softBits.numel(), payloadBits, rate, numCodewords, codewordLength,
                   shorteningBits, puncturedBits, repeatedBits, textOf(method), minSumParameter, maxIterations,
                   textOf(termination), decodedBits);
}

void wlanLDPCDecode(LdpcCodecCache& cache, const coder::array<float, 2>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const char* termination, coder::array<signed char, 1>& decodedBits)
{
    wlanLDPCDecode(cache, softBits.data(), softBits.numel(), payloadBits, rate, numCodewords, codewordLength,
                   shorteningBits, puncturedBits, repeatedBits, textOf(method), minSumParameter, maxIterations,
                   textOf(termination), decodedBits);
}

}  // namespace ZD::wlan::internal
