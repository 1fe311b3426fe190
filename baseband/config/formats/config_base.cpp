#include "baseband/config/formats/config_base.h"

#include "baseband/numeric/option_words.h"

#include <string>

namespace ZD {

namespace {
// The input may be the output itself, so it is copied before completion.
void complete(const coder::array<char, 2>& in, config::WordList words, coder::array<char, 2>& out)
{
    const std::string given(config::view(in));
    config::completeInto(given, words, out);
}
}  // namespace

void ConfigBase::validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::spatialMapping, out);
}

void ConfigBase::b_validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::channelCoding, out);
}

void ConfigBase::c_validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::postFECPaddingSource, out);
}

void ConfigBase::d_validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::shortLong, out);
}

namespace wlan::internal {

namespace {
// The numeric core's matchers give the count and the candidate; an ambiguous
// text leaves the output as it was. The empty text matches every word, and
// its candidate is the list's first word: it completes to that many blanks.
void completeWith(int (*match)(const coder::array<char, 2>&, coder::array<char, 2>&), const coder::array<char, 2>& in,
                  coder::array<char, 2>& out)
{
    // The longest word fits on the stack: matching takes nothing from the heap.
    char candidateChars[8];
    coder::array<char, 2> candidate;
    candidate.set(candidateChars, 1, 8);
    candidate.set_size(1, 0);
    const int count = match(in, candidate);
    if (in.numel() == 0) {
        config::assign(out, std::string(static_cast<std::size_t>(candidate.numel()), ' '));
    } else if (count < 2) {
        out = candidate;
    }
}
}  // namespace

void validateParam(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    completeWith(e_get_match, in, out);
}

void b_validateParam(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    completeWith(d_get_match, in, out);
}

void completeBandwidth(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    completeWith(get_match, in, out);
}

}  // namespace wlan::internal
}  // namespace ZD
