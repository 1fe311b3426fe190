#include "baseband/tx/waveform/generator_buffers.h"

#include "baseband/engine/zuvevuriru_zedudored.h"

namespace ZD::wlan::internal {

GeneratorBuffers& generatorBuffers(ZuvevuriruZedudored* inst)
{
    return inst->getStackData()->pd->txGenerators.get<GeneratorBuffers>();
}

}  // namespace ZD::wlan::internal
