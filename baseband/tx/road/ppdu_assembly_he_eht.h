// The HE and EHT branches of the format-specific part of a transmission:
// the configuration from the transmit parameters, one A-MPDU per user padded
// to the user's PSDU length, and the format's waveform. A multi-user PPDU takes
// one MPDU list for every user or one per user; a user whose list is empty
// sends nothing in its RU while the others are sent. No MPDU list at all gives
// a no-data packet. A request the road cannot carry throws
// std::invalid_argument naming the value.
#pragma once

#include "baseband/tx/road/ppdu_assembly.h"

AssembledPPDU assembleHESU(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                           TxConfigurationSet& out, ZD::coder::array<creal_T, 2>& waveform);
AssembledPPDU assembleHEMU(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                           TxConfigurationSet& out, ZD::coder::array<creal_T, 2>& waveform);
// The EHT SU configuration is not handed back.
AssembledPPDU assembleEHTSU(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                            ZD::coder::array<creal_T, 2>& waveform);
AssembledPPDU assembleEHTMU(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                            TxConfigurationSet& out, ZD::coder::array<creal_T, 2>& waveform);
