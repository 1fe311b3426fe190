// Reference outputs of the receive road: a table of noisy, offset streams over
// every format it decodes (Non-HT, HT, VHT, HE SU, extended-range SU, HE MU,
// EHT SU, EHT MU), both codes, both LDPC decoder families, one to three
// antennas, each decoded through the wrapper and reduced to a 64-bit FNV-1a
// hash of every field of every reported PPDU: levels and offsets, EVM and its
// details, MPDUs and their check outcome, the receive summary (but for its
// system time), CSI and its indices, legacy CSI, field indices. The hashes were
// taken from the road as it stood before its speed work; any change of one bit
// of one result shows here. That hash is recorded per architecture, as the
// libraries' floating-point rounding differs between them; a second hash, one
// for every architecture, covers what is the same everywhere: the decoded
// MPDUs and their check outcome, the signalled fields, positions and counts.
// Each stream must still decode its MPDUs with a passing FCS, so that the
// hashes cover the whole data path.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "receive_test_support.h"
#include "tests/baseband/support/architecture_hashes.h"

namespace {

using rx_api_test::cf;

struct GoldenCase {
  const char *name;
  std::uint8_t format;
  std::uint16_t cbw;
  std::vector<std::uint8_t> mcs, sts, coding; // per user
  std::uint8_t txAntennas, rxAntennas;
  std::vector<std::uint8_t> allocation;
  std::uint8_t extendedRange;
  std::uint16_t gi;
  int octets; // the first user's MPDU; user u sends 13 u octets more
  double snrDb, cfoHz, echoGain;
  std::uint8_t ldpcMethod; // 2 layered belief propagation, 3 normalised min-sum
  std::uint64_t decodedHash; // the fields the same on every architecture
  golden::ArchitectureHashes hash; // every field
};

class Digest {
public:
  void bytes(const void *data, std::size_t n) {
    const auto *p = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ULL;
    }
  }
  template <class T> void value(const T &v) { bytes(&v, sizeof v); }
  template <class T> void values(const std::vector<T> &v) {
    value(v.size());
    bytes(v.data(), v.size() * sizeof(T));
  }
  template <class T> void nested(const std::vector<std::vector<T>> &v) {
    value(v.size());
    for (const auto &inner : v)
      values(inner);
  }
  std::uint64_t result() const { return h_; }

private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// Each user's rate, streams and MPDUs with their check outcome.
void digestOfUsers(const BasebandRxDecodingResult &r, Digest &d) {
  d.values(r.mcs);
  d.values(r.numSTS);
  d.values(r.numMPDUs);
  d.value(r.mpdus.size());
  for (const auto &user : r.mpdus)
    d.nested(user);
  d.value(r.mpduFailed.size());
  for (const auto &user : r.mpduFailed) {
    d.value(user.size());
    for (bool failed : user)
      d.value(failed);
  }
}

void digestOf(const BasebandRxDecodingResult &r, Digest &d) {
  d.value(r.decodingFinished);
  d.value(r.longPacketSkipped);
  d.value(r.packetFormat);
  d.value(r.expectedInputIndex);
  d.value(r.packetStartHardwareIndex);
  d.value(r.packetStartHardwareTime);
  d.value(r.ppduLength);
  d.value(r.ppduEndHardwareIndex);
  d.values(r.scramblerInitialState);
  d.value(r.cbw);
  d.value(r.numUsers);
  d.value(r.subcarrierSpacing);
  d.value(r.noiseFloor);
  d.value(r.cfo);
  d.value(r.residualCFO);
  d.value(r.sfo);
  d.value(r.formatDetectionMetric);
  d.values(r.evm);
  d.nested(r.evmDetails);
  d.value(r.streamDetails.size());
  for (const auto &user : r.streamDetails)
    d.nested(user);
  digestOfUsers(r, d);
  // The summary without its system time (octets 10 to 17: the clock at
  // packaging).
  d.bytes(r.rxSummary.data(), 10);
  d.bytes(r.rxSummary.data() + 18, r.rxSummary.size() - 18);
  d.values(r.csiDims);
  d.nested(r.csi);
  d.nested(r.csiSubcarrierIndices);
  d.values(r.fieldIndices);
  d.value(r.legacyCSIDims);
  d.values(r.legacyCSI);
  d.values(r.legacyCSISubcarrierIndices);
}

// The fields that do not depend on floating-point rounding: what was
// decoded and signalled, where and how long, and the layout of the CSI.
void digestOfDecoded(const BasebandRxDecodingResult &r, Digest &d) {
  d.value(r.decodingFinished);
  d.value(r.longPacketSkipped);
  d.value(r.packetFormat);
  d.value(r.expectedInputIndex);
  d.value(r.packetStartHardwareIndex);
  d.value(r.ppduLength);
  d.value(r.ppduEndHardwareIndex);
  d.values(r.scramblerInitialState);
  d.value(r.cbw);
  d.value(r.numUsers);
  digestOfUsers(r, d);
  d.values(r.csiDims);
  d.nested(r.csiSubcarrierIndices);
  d.values(r.fieldIndices);
  d.value(r.legacyCSIDims);
  d.values(r.legacyCSISubcarrierIndices);
}

BasebandTxModulationParameters parametersOf(const GoldenCase &c) {
  BasebandTxModulationParameters p = tx_test::params(c.format, c.mcs[0]);
  p.cbw = c.cbw;
  p.samplingRate = c.cbw * 1e6;
  p.mcs = c.mcs;
  p.numSTS = c.sts;
  p.coding = c.coding;
  p.numTxAntennas = c.txAntennas;
  p.allocationIndex = c.allocation;
  p.txHEExtendedRange = c.extendedRange;
  p.guardInterval = c.gi;
  p.scramblerSeed = 77;
  return p;
}

// What the stream of one case decodes to: the hash, the number of PPDUs
// reported and whether every MPDU passed its check.
struct Outcome {
  std::uint64_t hash;
  std::uint64_t decodedHash;
  std::size_t ppdus = 0;
  std::size_t mpdus = 0;
  bool allPassed = true;
};

Outcome decode(const GoldenCase &c) {
  std::vector<std::vector<std::vector<std::uint8_t>>> sent;
  for (std::size_t u = 0; u < c.mcs.size(); ++u) {
    sent.push_back({tx_test::mpdu(c.octets + 13 * static_cast<int>(u),
                                  static_cast<std::uint8_t>(5 + 11 * u))});
  }
  BasebandWrapper tx;
  std::vector<cf> wave;
  std::string refusal;
  tx.frame2BasebandSignal(sent, parametersOf(c), &wave, nullptr, &refusal);
  EXPECT_TRUE(refusal.empty()) << refusal;

  rx_api_test::ChannelSpec spec;
  spec.txAntennas = c.txAntennas;
  spec.rxAntennas = c.rxAntennas;
  spec.cbw = c.cbw;
  spec.snrDb = c.snrDb;
  spec.cfoHz = c.cfoHz;
  spec.echoGain = c.echoGain;
  spec.dopplerHz = 40;
  std::mt19937 rng(29);
  const std::vector<cf> air = rx_api_test::channel(spec, wave, rng);

  BasebandRxDecodingParameters p = rx_api_test::rxParams(c.cbw, 1000);
  p.ldpcDecodingMethod = c.ldpcMethod;
  BasebandWrapper rx;
  const auto results = rx_api_test::reported(rx.basebandSignal2Frame(
      air.data(), static_cast<std::uint32_t>(air.size() / c.rxAntennas),
      c.rxAntennas, p));
  Digest d;
  Digest decoded;
  Outcome o{};
  for (const auto &r : results) {
    digestOf(*r, d);
    digestOfDecoded(*r, decoded);
    for (const auto &user : r->mpduFailed) {
      for (bool failed : user) {
        ++o.mpdus;
        o.allPassed = o.allPassed && !failed;
      }
    }
  }
  o.ppdus = results.size();
  o.hash = d.result();
  o.decodedHash = decoded.result();
  return o;
}

constexpr std::uint8_t kLayered = 2;
constexpr std::uint8_t kMinSum = 3;

// clang-format off
const GoldenCase kCases[] = {
    {"Non-HT 54 Mbit/s", 0, 20, {7}, {1}, {0}, 1, 1, {}, 0, 800, 900, 30, 3000, 0.2, kLayered, 0x2a1da90121b80418ULL, {0x334aab7c6f5c562bULL, 0x5f9071ad98dd06cULL}},
    {"Non-HT 6 Mbit/s, two receive antennas", 0, 20, {0}, {1}, {0}, 1, 2, {}, 0, 800, 120, 18, -7000, 0.3, kLayered,
     0xb4b556a085491d0bULL, {0x119073bd8f6cdc6eULL, 0x4f155f8ae8e47deeULL}},
    {"HT MCS 7 BCC", 1, 20, {7}, {1}, {0}, 1, 1, {}, 0, 800, 1000, 32, 2000, 0.2, kLayered, 0x7a699b89563122edULL, {0x665ee1a7cbe214d8ULL, 0x1c23d02833776a85ULL}},
    {"HT MCS 3 two streams, short GI", 1, 20, {3}, {2}, {0}, 2, 2, {}, 0, 400, 400, 30, 1500, 0.1, kLayered,
     0xd20c0de4ec0084d1ULL, {0x4c520560332590daULL, 0xbcef437254a82959ULL}},
    {"HT MCS 3 LDPC 40 MHz", 1, 40, {3}, {1}, {1}, 1, 1, {}, 0, 800, 500, 25, -4000, 0.2, kLayered,
     0x7dc400c705ebaac3ULL, {0x2e043323f8efdf98ULL, 0xf1f4944ebf6fb7d5ULL}},
    {"VHT MCS 9 LDPC 80 MHz", 2, 80, {9}, {1}, {1}, 1, 1, {}, 0, 800, 2500, 36, 5000, 0.1, kLayered,
     0xaa1f61ea36c60cd0ULL, {0x5825106a20fc8368ULL, 0x99246d4e0030e29ULL}},
    {"VHT MCS 4 BCC 40 MHz two streams", 2, 40, {4}, {2}, {0}, 2, 2, {}, 0, 800, 700, 30, -2500, 0.2, kLayered,
     0xaf3b0069116453aaULL, {0xf5ed7a864c54dafaULL, 0xbd6e2da81bdd5d3dULL}},
    {"VHT MCS 7 LDPC 20 MHz, min-sum", 2, 20, {7}, {1}, {1}, 1, 1, {}, 0, 800, 800, 32, 1000, 0.1, kMinSum,
     0xe884653eb00c8ca0ULL, {0xf265eb5ffff22bf5ULL, 0x47bbdf834e00b4c0ULL}},
    {"HE SU MCS 7 LDPC", 3, 20, {7}, {1}, {1}, 1, 1, {}, 0, 800, 1000, 32, 2500, 0.1, kLayered,
     0xfbd8c6414595db19ULL, {0xb7d95d0227fe307cULL, 0x48470c728922dbd1ULL}},
    {"HE SU MCS 11 LDPC 80 MHz, min-sum", 3, 80, {11}, {1}, {1}, 1, 1, {}, 0, 800, 1500, 40, -3000, 0.05, kMinSum,
     0x754b3ecf51fb7acdULL, {0x47e824523e71d86aULL, 0x22d293832490360bULL}},
    {"HE SU MCS 4 BCC 20 MHz two streams, 3.2 us GI", 3, 20, {4}, {2}, {0}, 2, 2, {}, 0, 3200, 600, 30, 1200, 0.1,
     kLayered, 0x7b7aa46d668d5a4eULL, {0x92161dc4b31ca3f7ULL, 0xbe0599f454f4ccb4ULL}},
    {"HE extended-range SU MCS 0", 3, 20, {0}, {1}, {0}, 1, 1, {}, 1, 800, 150, 20, -1800, 0.2, kLayered,
     0x629d0c183f55a92ULL, {0xa155b587587b2647ULL, 0xf9648154dbeb7297ULL}},
    {"HE MU 52 52 26 52 52 LDPC", 4, 20, {1, 3, 5, 7, 9}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 1, 1, {15}, 0, 800, 60,
     36, 2200, 0.1, kLayered, 0x92517b9fce74fb80ULL, {0x09580dd74c224cfaULL, 0xb8aaa23fbc6ccd12ULL}},
    {"HE MU MU-MIMO on the upper 106-tone RU", 4, 20, {3, 2, 5}, {1, 1, 1}, {0, 1, 0}, 2, 2, {97}, 0, 800, 60, 34,
     -900, 0.0, kLayered, 0x956de09195a9dcf0ULL, {0xa069e00276da2d1fULL, 0x3db06bf4bbd40b2cULL}},
    {"EHT SU MCS 13 LDPC", 5, 20, {13}, {1}, {1}, 1, 1, {}, 0, 800, 1200, 45, 1700, 0.05, kLayered,
     0x1fec173853146150ULL, {0xfb1dec366bc231dbULL, 0x837006ccd96b7cbdULL}},
    {"EHT SU MCS 9 LDPC 80 MHz two streams, min-sum", 5, 80, {9}, {2}, {1}, 2, 2, {}, 0, 800, 2000, 38, -2600, 0.05,
     kMinSum, 0x6417d2e09cd01165ULL, {0x954a00683ef0ee32ULL, 0x4761c7abf271ee7cULL}},
    {"EHT MU 52+26-tone MRU", 6, 20, {2, 4, 1, 6, 0}, {1, 1, 1, 1, 1}, {1, 0, 1, 1, 0}, 1, 1, {35}, 0, 800, 60, 34,
     2900, 0.1, kLayered, 0xed5683dbf5e2b7f9ULL, {0xea26c198f23f4e76ULL, 0xc9a9bafe941e0dbcULL}},
    {"EHT MU two users sharing the 242-tone RU", 6, 20, {4, 2}, {1, 1}, {1, 1}, 2, 2, {65}, 0, 800, 60, 32, -1100,
     0.0, kLayered, 0x478a8a21e0289ce3ULL, {0x463dfcb35b2411f9ULL, 0x303e4e41f79619c3ULL}},
};
// clang-format on

TEST(ReceiveRoadGolden, EveryResultFieldKeepsItsReferenceHash) {
  for (const GoldenCase &c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome o = decode(c);
    EXPECT_EQ(o.ppdus, 1U);
    EXPECT_EQ(o.mpdus, c.mcs.size());
    EXPECT_TRUE(o.allPassed);
    EXPECT_EQ(o.decodedHash, c.decodedHash) << "0x" << std::hex << o.decodedHash;
    if (const auto hash = golden::onThisArchitecture(c.hash)) {
      EXPECT_EQ(o.hash, *hash) << "0x" << std::hex << o.hash;
    }
  }
}

} // namespace
