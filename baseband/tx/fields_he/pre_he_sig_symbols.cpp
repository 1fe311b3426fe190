#include "baseband/tx/fields_he/pre_he_sig_symbols.h"

#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields_he/pre_he_field_map.h"
#include "baseband/tx/fields_he/pre_he_tones.h"

namespace ZD::wlan::internal {

namespace {

template <class Config>
void modulate(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal_T, 2>& grid,
              const Config& cfg, coder::array<creal_T, 2>& y)
{
    const int n = grid.size(0);
    coder::array<creal_T, 3> mapped;
    const double factor = hePreHEGridMap(grid, 56.0 * (n / 64), cfg, mapped);
    b_wlanOFDMModulate(plans, mapped, n / 4.0, y);
    for (auto& v : y) v = creal_T{v.re * factor, v.im * factor};
}

}  // namespace

void placePreHESigSymbol(coder::array<creal_T, 2>& grid, int symbol, int subchannel, const creal_T* values,
                         const coder::array<double, 2>& pilots)
{
    static constexpr double kPlainPilots[kPreHESigPilots] = {1.0, 1.0, 1.0, -1.0};
    const int first = 64 * subchannel;
    for (int k = 0; k < kPreHESigTones; ++k) {
        grid.at(first + preHESigToneOffsets()[static_cast<std::size_t>(k)], symbol) = values[k];
    }
    for (int k = 0; k < kPreHESigPilots; ++k) {
        const double p = pilots.numel() == 0 ? kPlainPilots[k] : pilots.at(k, symbol);
        grid.at(first + preHESigPilotOffsets()[static_cast<std::size_t>(k)], symbol) = {p, 0.0};
    }
}

void modulatePreHESigGrid(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal_T, 2>& grid,
                          const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    modulate(plans, grid, cfg, y);
}

void modulatePreHESigGrid(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal_T, 2>& grid,
                          const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    modulate(plans, grid, cfg, y);
}

}  // namespace ZD::wlan::internal
