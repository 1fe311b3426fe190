#include "baseband/engine/ldpc_forwarders.h"

#include "baseband/engine/zuvevuriru_zedudored.h"

namespace ZD::wlan::internal {
namespace {

LdpcCodecCache& codecOf(ZuvevuriruZedudored* inst) { return inst->getStackData()->pd->ldpcCodec; }

}  // namespace

void ldpcEncodeCore_init(ZuvevuriruZedudored* inst) { ldpcEncodeCore_init(codecOf(inst).encoder); }

void ldpcDecoderConfiguation_init(ZuvevuriruZedudored* inst) { ldpcDecoderConfiguation_init(codecOf(inst).decoder); }

void ldpcEncodeCore(ZuvevuriruZedudored* inst, const coder::array<signed char, 2>& info, double rate,
                    coder::array<signed char, 2>& parity)
{
    ldpcEncodeCore(codecOf(inst).encoder, info, rate, parity);
}

void ldpcDecoderConfiguation(ZuvevuriruZedudored* inst, double rate, double codewordLength,
                             const coder::array<char, 2>& method, ldpcDecoderConfig& out)
{
    ldpcDecoderConfiguation(codecOf(inst).decoder, rate, codewordLength, method, out);
}

void wlanLDPCEncode(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& dataBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    double availableBits, coder::array<signed char, 1>& codedBits)
{
    wlanLDPCEncode(codecOf(inst), dataBits, payloadBits, rate, numCodewords, codewordLength, shorteningBits,
                   puncturedBits, repeatedBits, availableBits, codedBits);
}

void wlanLDPCDecode(ZuvevuriruZedudored* inst, const coder::array<float, 1>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const coder::array<char, 2>& termination, coder::array<signed char, 1>& decodedBits)
{
    wlanLDPCDecode(codecOf(inst), softBits, payloadBits, rate, numCodewords, codewordLength, shorteningBits,
                   puncturedBits, repeatedBits, method, minSumParameter, maxIterations, termination, decodedBits);
}

void wlanLDPCDecode(ZuvevuriruZedudored* inst, const coder::array<float, 1>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const char* termination, coder::array<signed char, 1>& decodedBits)
{
    wlanLDPCDecode(codecOf(inst), softBits, payloadBits, rate, numCodewords, codewordLength, shorteningBits,
                   puncturedBits, repeatedBits, method, minSumParameter, maxIterations, termination, decodedBits);
}

void wlanLDPCDecode(ZuvevuriruZedudored* inst, const coder::array<float, 2>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const char* termination, coder::array<signed char, 1>& decodedBits)
{
    wlanLDPCDecode(codecOf(inst), softBits, payloadBits, rate, numCodewords, codewordLength, shorteningBits,
                   puncturedBits, repeatedBits, method, minSumParameter, maxIterations, termination, decodedBits);
}

}  // namespace ZD::wlan::internal
