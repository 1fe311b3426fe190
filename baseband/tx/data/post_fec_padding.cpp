#include "baseband/tx/data/post_fec_padding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "baseband/tx/data/data_field_common.h"

namespace ZD::wlan::internal {

namespace {

constexpr std::uint32_t kDefaultSeedWord = 5489u;

int whole(double v) { return v > 0.0 && std::isfinite(v) ? static_cast<int>(v) : 0; }

std::uint32_t seedWord(double seed)
{
    if (!std::isfinite(seed) || std::fabs(seed) >= 9.2e18) {
        throw std::invalid_argument("post-FEC padding seed " + describeValue(seed) + " is not a usable integer");
    }
    const auto word = static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
    return word == 0 ? kDefaultSeedWord : word;
}

// floor(2 u) of `count` uniform draws u of the generator, from the words the
// draws take: u = (a 2^26 + b) 2^-53 with a = w1 >> 5 and b = w2 >> 6 (a pair
// of zeros drawn again), so 2 u reaches 1 exactly when a has its bit 26, the
// top bit of w1, set. The words come in runs of as many pairs as bits are
// left, so that no word past the last draw is taken.
void padBitsOfDraws(std::uint32_t* state, signed char* bits, int count)
{
    constexpr int kPairs = 256;
    std::uint32_t words[2 * kPairs];
    int done = 0;
    while (done < count) {
        const int pairs = std::min(kPairs, count - done);
        ZD::coder::internal::mt19937ar_detail::nextWords(state, words, 2 * pairs);
        for (int p = 0; p < pairs; ++p) {
            const std::uint32_t a = words[2 * p] >> 5;
            const std::uint32_t b = words[2 * p + 1] >> 6;
            if (a == 0 && b == 0) continue;  // this draw is taken again from the next pair
            bits[done++] = static_cast<signed char>(a >> 26);
        }
    }
}

}  // namespace

void randomPostFECPadding_emx_init(PostFecPaddingGenerator& g)
{
    g.generator.state.set_size(ZD::coder::internal::kMtStateWords);
    for (std::uint32_t& w : g.generator.state) w = 0;
}

void randomPostFECPadding_init(PostFecPaddingGenerator& g) { g.created = false; }

void randomPostFECPadding(PostFecPaddingGenerator& g, ZD::RandomNumberState& globalStream,
                          double npad, double mSTBC, const coder::array<char, 2>& source, double seed,
                          coder::array<signed char, 2>& padBits)
{
    padBits.set_size(whole(npad), whole(mSTBC));
    const std::string_view text(source.data(), static_cast<std::size_t>(source.numel()));
    if (text == "mt19937ar with seed") {
        const std::uint32_t word = seedWord(seed);
        if (!g.created) {
            g.generator.seed = kDefaultSeedWord;
            g.generator.seedState();
            g.current = &g.generator;
            g.created = true;
        }
        g.current->seed = word;
        g.current->seedState();
        padBitsOfDraws(g.current->state.data(), padBits.data(), padBits.numel());
        return;
    }
    for (signed char& b : padBits) b = static_cast<signed char>(std::floor(2.0 * ZD::b_rand(globalStream)));
}

void userDefinedPostFECPadding(std::span<const signed char> list, double npad, double mSTBC,
                               coder::array<signed char, 2>& padBits)
{
    padBits.set_size(whole(npad), whole(mSTBC));
    if (padBits.numel() == 0) return;
    if (list.empty()) {
        throw std::invalid_argument("user-defined post-FEC padding list is empty where " +
                                    std::to_string(padBits.numel()) + " pad bits are needed");
    }
    for (int j = 0; j < padBits.numel(); ++j) padBits[j] = list[static_cast<std::size_t>(j) % list.size()];
}

namespace {

// The head, the coded bits of each last symbol and the pad bits of each,
// checked against the coded bit count.
struct PaddingLayout {
    long long head;
    int lastSymbols;
    int part;
    int npad;
};

PaddingLayout paddingLayout(int total, const coder::array<signed char, 2>& padBits, double nsym, double mSTBC,
                            double rate, double ncbps, double ndbps, const coder::array<char, 2>& coding)
{
    const std::string_view text(coding.data(), static_cast<std::size_t>(coding.numel()));
    const double full = text == "BCC" ? ndbps / rate : ncbps;
    const int lastSymbols = whole(mSTBC);
    const long long head = static_cast<long long>(full * (nsym - mSTBC));
    if (lastSymbols == 0 || head < 0 || head > total || padBits.size(1) != lastSymbols) {
        throw std::invalid_argument("post-FEC padding of " + std::to_string(total) + " coded bits with " +
                                    describeValue(nsym) + " symbols, " + describeValue(mSTBC) + " last symbols and " +
                                    std::to_string(padBits.size(1)) + " pad columns does not add up");
    }
    return {head, lastSymbols, static_cast<int>((total - head) / lastSymbols), padBits.size(0)};
}

}  // namespace

void postFECPadding(const coder::array<signed char, 1>& coded, const coder::array<signed char, 2>& padBits,
                    double nsym, double mSTBC, double rate, double ncbps, double ndbps,
                    const coder::array<char, 2>& coding, coder::array<signed char, 1>& out)
{
    const PaddingLayout l = paddingLayout(coded.size(0), padBits, nsym, mSTBC, rate, ncbps, ndbps, coding);
    out.set_size(static_cast<int>(l.head) + l.lastSymbols * (l.part + l.npad));
    // Runs of bits copied as blocks: the head, then each last symbol's coded
    // bits followed by its column of pad bits.
    const signed char* from = coded.data();
    signed char* o = std::copy(from, from + l.head, out.data());
    for (int k = 0; k < l.lastSymbols; ++k) {
        const signed char* symbol = from + l.head + static_cast<long long>(k) * l.part;
        o = std::copy(symbol, symbol + l.part, o);
        const signed char* pad = padBits.data() + static_cast<long long>(k) * l.npad;
        o = std::copy(pad, pad + l.npad, o);
    }
}

void postFECPadding(coder::array<signed char, 1>& coded, const coder::array<signed char, 2>& padBits,
                    double nsym, double mSTBC, double rate, double ncbps, double ndbps,
                    const coder::array<char, 2>& coding)
{
    const PaddingLayout l = paddingLayout(coded.size(0), padBits, nsym, mSTBC, rate, ncbps, ndbps, coding);
    coded.set_size(static_cast<int>(l.head) + l.lastSymbols * (l.part + l.npad));
    // Last symbol first: symbol k moves up by the k columns of pad bits
    // before it, onto bits no earlier symbol still needs.
    signed char* bits = coded.data();
    for (int k = l.lastSymbols - 1; k >= 0; --k) {
        signed char* symbol = bits + l.head + static_cast<long long>(k) * l.part;
        signed char* to = bits + l.head + static_cast<long long>(k) * (l.part + l.npad);
        if (to != symbol) std::copy_backward(symbol, symbol + l.part, to + l.part);
        const signed char* pad = padBits.data() + static_cast<long long>(k) * l.npad;
        std::copy(pad, pad + l.npad, to + l.part);
    }
}

}  // namespace ZD::wlan::internal
