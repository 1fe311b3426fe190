#include "baseband/numeric/kernel_registry.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ZD::numeric {

InstructionSet instructionSetCapOf(const char* value, InstructionSet highestRun)
{
    if (value == nullptr || *value == '\0') return highestRun;
    for (InstructionSet isa : {InstructionSet::generic, InstructionSet::avx2, InstructionSet::avx512}) {
        if (std::strcmp(value, instructionSetName(isa)) != 0) continue;
        if (isa > highestRun) {
            throw std::invalid_argument(std::string("ZUVEVURIRU_ISA=") + value +
                                        " is refused: the highest instruction set this processor and build run is " +
                                        instructionSetName(highestRun));
        }
        return isa;
    }
    throw std::invalid_argument(std::string("ZUVEVURIRU_ISA=\"") + value +
                                "\" is no instruction set: use generic, avx2 or avx512");
}

InstructionSet highestInstructionSetRun()
{
    for (InstructionSet isa : {InstructionSet::avx512, InstructionSet::avx2})
        if (processorSupports(isa)) return isa;
    return InstructionSet::generic;
}

InstructionSet instructionSetCap()
{
    static const InstructionSet cap = instructionSetCapOf(std::getenv("ZUVEVURIRU_ISA"), highestInstructionSetRun());
    return cap;
}

}  // namespace ZD::numeric
