#include "baseband/tx/data/data_field_context.h"

#include "baseband/engine/zuvevuriru_zedudored.h"

namespace ZD::wlan::internal {

DataFieldContext dataFieldContext(ZuvevuriruZedudored* inst, DataFieldScratch& scratch)
{
    ZedudoredPersistentData& pd = *inst->getStackData()->pd;
    return DataFieldContext{pd, pd.ldpcCodec, scratch};
}

DataFieldState& engineDataFieldState(ZuvevuriruZedudored* inst)
{
    return inst->getStackData()->pd->txDataField.get<DataFieldState>();
}

}  // namespace ZD::wlan::internal
