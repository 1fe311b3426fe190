/*
 * Puts a per-user store in front of randomPostFECPadding for the seeded source. A repeated seed
 * and shape copies the stored bits; anything else runs the generator and replaces that user's
 * draw.
 */
#include "baseband/tx/data_he_eht/post_fec_padding_kept_he_eht.h"

#include <stdexcept>
#include <string>

#include "baseband/config/formats/config_text.h"
#include "baseband/tx/fields_he/same_bits.h"

namespace ZD::wlan::internal {

void keptRandomPostFECPadding(KeptSeededPadding& kept, int user, PostFecPaddingGenerator& g,
                              ZD::RandomNumberState& globalStream, double npad, double mSTBC,
                              const coder::array<char, 2>& source, double seed, coder::array<signed char, 2>& padBits)
{
    // Other sources bypass the store, go to the generator on each call and leave the kept draws as
    // they were.
    if (!config::equals(source, "mt19937ar with seed")) {
        randomPostFECPadding(g, globalStream, npad, mSTBC, source, seed, padBits);
        return;
    }
    if (user < 0) throw std::invalid_argument("post-FEC padding of user number " + std::to_string(user));
    // The list grows to the highest user number seen; entries skipped over start out invalid.
    if (static_cast<std::size_t>(user) >= kept.users.size()) kept.users.resize(static_cast<std::size_t>(user) + 1);
    KeptSeededPadding::Draw& draw = kept.users[static_cast<std::size_t>(user)];
    if (draw.valid && sameBits(draw.seed, seed) && sameBits(draw.npad, npad) && sameBits(draw.mSTBC, mSTBC)) {
        padBits = draw.bits;
        return;
    }
    // Cleared before drawing, so a throw part-way cannot leave old values paired with new bits.
    draw.valid = false;
    randomPostFECPadding(g, globalStream, npad, mSTBC, source, seed, padBits);
    draw.bits = padBits;
    draw.seed = seed;
    draw.npad = npad;
    draw.mSTBC = mSTBC;
    draw.valid = true;
}

}  // namespace ZD::wlan::internal
