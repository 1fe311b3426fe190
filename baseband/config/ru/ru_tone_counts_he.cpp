#include "baseband/config/ru/ru_tone_counts_he.h"

#include <cmath>

namespace ZD::wlan::internal {

double heRUToneAllocationConstants(double ruSize, double& numPilots, double& numTones)
{
    struct Entry {
        double size;
        double data;
        double pilots;
    };
    constexpr Entry kTones[] = {{26, 24, 2},       {52, 48, 4},       {78, 72, 6},       {106, 102, 4},
                                {132, 126, 6},     {242, 234, 8},     {484, 468, 16},    {726, 702, 24},
                                {968, 936, 32},    {996, 980, 16},    {1480, 1448, 32},  {1722, 1682, 40},
                                {1992, 1960, 32},  {2476, 2428, 48},  {2988, 2940, 48},  {3472, 3408, 64}};
    const double size = std::trunc(ruSize);
    for (const Entry& e : kTones) {
        if (e.size == size) {
            numPilots = e.pilots;
            numTones = e.size;
            return e.data;
        }
    }
    numPilots = 64.0;
    numTones = 3984.0;
    return 3920.0;
}

}  // namespace ZD::wlan::internal
