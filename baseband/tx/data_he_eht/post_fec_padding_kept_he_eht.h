// Seeded post-FEC pad bits kept per user of the HE and EHT data fields. The
// generator is seeded again for every draw, so the bits depend only on the
// seed and their count: a draw of the same seed and shape as the user's last
// one takes its bits without running the generator.
#pragma once

#include <vector>

#include "baseband/dsp/random_numbers.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/tx/data/post_fec_padding.h"

namespace ZD::wlan::internal {

struct KeptSeededPadding {
    struct Draw {
        bool valid = false;
        double seed = 0.0;
        double npad = 0.0;
        double mSTBC = 0.0;
        coder::array<signed char, 2> bits;
    };
    std::vector<Draw> users;  // by 0-based user number
};

// randomPostFECPadding's bits, from the user's kept draw where it stands for
// the same seeded draw (values compared by their bits).
void keptRandomPostFECPadding(KeptSeededPadding& kept, int user, PostFecPaddingGenerator& g,
                              ZD::RandomNumberState& globalStream, double npad, double mSTBC,
                              const coder::array<char, 2>& source, double seed, coder::array<signed char, 2>& padBits);

}  // namespace ZD::wlan::internal
