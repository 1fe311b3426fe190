#pragma once

#include <string>
#include <utility>
#include <vector>

// The hardware a virtual radio pretends to have. Channel k of a side exists when
// the side's antenna list has an entry k (the antennas that channel can use).
struct VirtualSDRHardware {
    using Range = std::pair<double, double>;

    std::vector<std::vector<std::string>> txAntennas = {{"TX/RX"}, {"TX/RX"}};
    std::vector<std::vector<std::string>> rxAntennas = {{"TX/RX", "RX2"}, {"TX/RX", "RX2"}};
    Range gainRangeDb{0.0, 89.75};
    Range frequencyRangeHz{70e6, 6e9};
    // Up to the 400 MHz of a 320 MHz channel received at the resampling ratio 0.8 (a 160 MHz
    // channel is sent at 160 MHz x 1.25 = 200 MHz).
    Range samplingRateRangeHz{0.2e6, 400e6};
    std::vector<double> masterClockRatesHz{200e6, 245.76e6};
    // Levels reported in the receive summary of every delivered frame.
    float noiseFloorDbm = -92.0F;
    float rssDbm = -38.0F;
};
