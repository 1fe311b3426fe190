#include "baseband/config/ru/ru_tone_runs.h"

#include <limits>

namespace ZD::wlan::internal::ru_runs {

Table table(std::initializer_list<std::initializer_list<Run>> list)
{
    Table t;
    for (const auto& ru : list) t.push_back(Ru{std::vector<Run>(ru), 0});
    return t;
}

Table shifted(const Table& t, int shift)
{
    Table out = t;
    for (Ru& ru : out) {
        for (Run& r : ru.runs) {
            r.first += shift;
            r.last += shift;
        }
    }
    return out;
}

Table joined(std::initializer_list<Table> parts)
{
    Table out;
    for (const Table& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Table merged(const Table& t)
{
    Ru all;
    for (const Ru& ru : t) all.runs.insert(all.runs.end(), ru.runs.begin(), ru.runs.end());
    return Table{all};
}

Ru vacant(int tones) { return Ru{{}, tones}; }

int toneCount(const Ru& ru)
{
    int n = ru.vacantTones;
    for (const Run& r : ru.runs) n += r.last - r.first + 1;
    return n;
}

void write(const Ru& ru, coder::array<double, 1>& out)
{
    out.set_size(toneCount(ru));
    int i = 0;
    for (const Run& r : ru.runs) {
        for (int k = r.first; k <= r.last; ++k) out[i++] = k;
    }
    for (int v = 0; v < ru.vacantTones; ++v) out[i++] = std::numeric_limits<double>::quiet_NaN();
}

void append(const Ru& ru, std::vector<double>& out)
{
    for (const Run& r : ru.runs) {
        for (int k = r.first; k <= r.last; ++k) out.push_back(k);
    }
    for (int v = 0; v < ru.vacantTones; ++v) out.push_back(std::numeric_limits<double>::quiet_NaN());
}

const Table& plan20(int size)
{
    static const Table t26 = table({{{-121, -96}}, {{-95, -70}}, {{-68, -43}}, {{-42, -17}}, {{-16, -4}, {4, 16}},
                                    {{17, 42}}, {{43, 68}}, {{70, 95}}, {{96, 121}}});
    static const Table t52 = table({{{-121, -70}}, {{-68, -17}}, {{17, 68}}, {{70, 121}}});
    static const Table t106 = table({{{-122, -17}}, {{17, 122}}});
    static const Table t242 = table({{{-122, -2}, {2, 122}}});
    switch (size) {
    case 26: return t26;
    case 52: return t52;
    case 106: return t106;
    default: return t242;
    }
}

const Table& plan40(int size)
{
    static const Table t26 = table({{{-243, -218}}, {{-217, -192}}, {{-189, -164}}, {{-163, -138}}, {{-136, -111}},
                                    {{-109, -84}},  {{-83, -58}},   {{-55, -30}},   {{-29, -4}},    {{4, 29}},
                                    {{30, 55}},     {{58, 83}},     {{84, 109}},    {{111, 136}},   {{138, 163}},
                                    {{164, 189}},   {{192, 217}},   {{218, 243}}});
    static const Table t52 = table({{{-243, -192}}, {{-189, -138}}, {{-109, -58}}, {{-55, -4}}, {{4, 55}}, {{58, 109}},
                                    {{138, 189}}, {{192, 243}}});
    static const Table t106 = table({{{-243, -138}}, {{-109, -4}}, {{4, 109}}, {{138, 243}}});
    static const Table t242 = table({{{-244, -3}}, {{3, 244}}});
    static const Table t484 = table({{{-244, -3}, {3, 244}}});
    switch (size) {
    case 26: return t26;
    case 52: return t52;
    case 106: return t106;
    case 242: return t242;
    default: return t484;
    }
}

}  // namespace ZD::wlan::internal::ru_runs
