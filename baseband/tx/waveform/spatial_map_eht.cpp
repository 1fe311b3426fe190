/*
 * Gives each pairing of mapping and symbol form its own entry point, all of which end in mapRU.
 * That function checks the field, sizes y and calls the shared kernel, so the entry points differ
 * only in the constants they pass and in whether a matrix is supplied.
 */
#include "baseband/tx/waveform/spatial_map_eht.h"

#include <stdexcept>
#include <string>

namespace ZD::wlan::internal {

namespace {

enum class Symbols { One, Every };

void mapRU(const coder::array<creal_T, 3>& x, Symbols symbols, SpatialMappingKind kind,
           const coder::array<creal_T, 3>* Q, double numTx, coder::array<creal_T, 3>& y)
{
    // y is resized before the kernel reads x, so a shared array would have its input changed
    // first.
    if (&x == &y) throw std::invalid_argument("spatial mapping: the field and its output are the same array");
    // A field with no symbol columns is refused here too, whereas the every-symbol form accepts
    // it.
    if (symbols == Symbols::One && x.size(1) != 1) {
        throw std::invalid_argument("spatial mapping: one-symbol form given " + std::to_string(x.size(1)) +
                                    " symbols");
    }
    // Comes before the resize so that a bad antenna count leaves y alone. Refusals raised inside
    // the kernel come after y has taken its new size.
    const int ntx = mappedAntennaCount(numTx);
    const FieldShape shape{x.size(0), x.size(1), x.size(2)};
    // Stays at its default for Hadamard and Fourier, for which the kernel builds its own weights
    // and does not look at the view.
    MappingMatrixView matrix;
    if (Q) matrix = {Q->data(), Q->size(0), Q->size(1), Q->size(2)};
    y.set_size(shape.numSubcarriers, shape.numSymbols, ntx);
    // The empty last argument means no row list: a per-tone matrix is read in order, its first row
    // for the first mapped tone.
    mapFieldStreams(std::span<const creal_T>(x.data(), static_cast<std::size_t>(x.numel())),
                    std::span<creal_T>(y.data(), static_cast<std::size_t>(y.numel())), shape, kind, numTx, matrix,
                    {});
}

}  // namespace

SpatialMappingKind spatialMappingKindOfCode(std::uint8_t code)
{
    switch (code) {
    case 0:
        return SpatialMappingKind::Direct;
    case 1:
        return SpatialMappingKind::Hadamard;
    case 2:
        return SpatialMappingKind::Fourier;
    // A code such as 3 or 255 is not an error here; it selects the matrix supplied by the caller.
    default:
        return SpatialMappingKind::Custom;
    }
}

void spatialMappingHadamard(const coder::array<creal_T, 3>& x, double numTx, coder::array<creal_T, 3>& y)
{
    mapRU(x, Symbols::One, SpatialMappingKind::Hadamard, nullptr, numTx, y);
}

void spatialMappingFourier(const coder::array<creal_T, 3>& x, double numTx, coder::array<creal_T, 3>& y)
{
    mapRU(x, Symbols::One, SpatialMappingKind::Fourier, nullptr, numTx, y);
}

void spatialMappingCustom(const coder::array<creal_T, 3>& x, const coder::array<creal_T, 3>& Q, double numTx,
                          coder::array<creal_T, 3>& y)
{
    mapRU(x, Symbols::One, SpatialMappingKind::Custom, &Q, numTx, y);
}

void b_spatialMappingHadamard(const coder::array<creal_T, 3>& x, double numTx, coder::array<creal_T, 3>& y)
{
    mapRU(x, Symbols::Every, SpatialMappingKind::Hadamard, nullptr, numTx, y);
}

void b_spatialMappingFourier(const coder::array<creal_T, 3>& x, double numTx, coder::array<creal_T, 3>& y)
{
    mapRU(x, Symbols::Every, SpatialMappingKind::Fourier, nullptr, numTx, y);
}

void b_spatialMappingCustom(const coder::array<creal_T, 3>& x, const coder::array<creal_T, 3>& Q, double numTx,
                            coder::array<creal_T, 3>& y)
{
    mapRU(x, Symbols::Every, SpatialMappingKind::Custom, &Q, numTx, y);
}

}  // namespace ZD::wlan::internal
