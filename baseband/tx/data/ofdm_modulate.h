// OFDM modulation of a frequency-domain grid: per transmit chain, every
// symbol's inverse DFT preceded by its cyclic prefix, symbols one after another.
//
// Grids are N x Nsym x Ntx, column-major, rows in ascending subcarrier order
// (row 1 is subcarrier -N/2, row N/2 + 1 is DC). The output is
// (samples) x Ntx. Nothing is scaled apart from the 1/N of the inverse DFT
// (and the oversampling factor of the oversampled forms, which keeps the
// amplitude of the plain rate). CP lengths are rounded half away from zero.
// A CP longer than the symbol continues the symbol cyclically backwards.
#pragma once

#include <span>

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

using ZD::coder::internal::fft::fftw::FftPlanState;

// The one modulator under every form. `grid` holds n x nsym x ntx values;
// symbol 1 gets a CP of `cpFirst` samples, every later symbol one of
// `cpOthers`. `out` holds (n * nsym + cpFirst + (nsym - 1) * cpOthers) x ntx
// values and is filled completely. Allocates nothing once the plan of the
// shape is cached in `plans`.
void modulateOfdmSymbols(FftPlanState& plans, std::span<const creal_T> grid, int n,
                         int nsym, int ntx, int cpFirst, int cpOthers,
                         std::span<creal_T> out);
// b_wlanOFDMModulate with every sample then multiplied by `gain`, in the pass
// that scales each symbol (the same products as scaling the output afterwards).
void modulateScaled(FftPlanState& plans, const coder::array<creal_T, 3>& grid, double cpLength, double gain,
                    coder::array<creal_T, 2>& y);

// Rows of the caller's memory a modulator writes in place: `chains` columns
// of `rows` samples, column t from first + t * stride (stride >= rows).
struct ChainRows {
    creal_T* first = nullptr;
    int rows = 0;
    int chains = 0;
    std::ptrdiff_t stride = 0;
};
// modulateScaled into `out`, which must have the output's rows and chains
// (std::invalid_argument otherwise, nothing written).
void modulateScaled(FftPlanState& plans, const coder::array<creal_T, 3>& grid, double cpLength, double gain,
                    const ChainRows& out);

// Many symbols, one CP length.
void b_wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                        double cpLength, coder::array<creal_T, 2>& y);
// Exactly two symbols, one CP length.
void c_wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                        double cpLength, coder::array<creal_T, 2>& y);
// One symbol (N x 1 x Ntx), no CP.
void wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                      coder::array<creal_T, 2>& y);
// One symbol (N x 1 x Ntx) with a CP.
void wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                      double cpLength, coder::array<creal_T, 2>& y);
// Two symbols with a CP each, oversampled by `osf` (> 1): the CP lengths are
// multiplied by osf and the grid is scaled by osf and padded with
// trunc((osf - 1) * N / 2) zero rows above and below; grid and CP list keep
// these values. osf <= 1 changes nothing. N * osf must be an even integer and
// osf * cp integral.
void wlanOFDMModulate(FftPlanState& plans, coder::array<creal_T, 3>& grid,
                      double cpLengths[2], double osf, coder::array<creal_T, 2>& y);
// Two symbols with a CP each, oversampled by 1.25 (N a multiple of 8); the
// caller's grid and CP list are not changed.
void wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                      const double cpLengths[2], coder::array<creal_T, 2>& y);

// The same forms on an engine, whose plan caches they use.
void b_wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                        double cpLength, coder::array<creal_T, 2>& y);
void c_wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                        double cpLength, coder::array<creal_T, 2>& y);
void wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                      coder::array<creal_T, 2>& y);
void wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                      double cpLength, coder::array<creal_T, 2>& y);
void wlanOFDMModulate(ZuvevuriruZedudored* inst, coder::array<creal_T, 3>& grid,
                      double cpLengths[2], double osf, coder::array<creal_T, 2>& y);
void wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                      const double cpLengths[2], coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal

namespace ZD::comm::internal::ofdm {

// Two symbols (grid N x 2 x Ntx) with a CP each, at the modulation length
// round(nfft) >= N: the grid's rows are centred in it with zero rows around.
// The counts nsym and ntx are those of the grid.
void modulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid, double nsym,
              double ntx, double nfft, const double cpLengths[2], coder::array<creal_T, 2>& y);
void modulate(ZD::coder::internal::fft::fftw::FftPlanState& plans,
              const coder::array<creal_T, 3>& grid, double nsym, double ntx, double nfft,
              const double cpLengths[2], coder::array<creal_T, 2>& y);

}  // namespace ZD::comm::internal::ofdm
