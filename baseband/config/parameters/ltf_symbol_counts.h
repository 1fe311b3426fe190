// Numbers of training symbols per stream count, as the HT, VHT and HE
// preambles send them. Counts outside the tables give NaN, so that nothing
// downstream indexes with them.
#pragma once

namespace ZD::wlan::internal {

// 1, 2, 4, 4, 6, 6, 8, 8 LTF symbols for 1 to 8 space-time streams.
double numDataLTFSymbols(double numSpaceTimeStreams);
// 0, 1, 2, 4 extension LTF symbols for 0 to 3 extension streams.
double numExtensionLTFSymbols(double numExtensionStreams);
// The VHT-LTF count (same table as the data LTFs).
double numVHTLTFSymbols(double numSpaceTimeStreams);

}  // namespace ZD::wlan::internal
