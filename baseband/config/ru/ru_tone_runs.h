// RU tone plans held as runs of consecutive subcarriers: one list of runs per RU,
// RUs in order from the lowest frequency. Shared by the HE and EHT tone plans.
#pragma once

#include "baseband/numeric/coder_array.h"

#include <initializer_list>
#include <vector>

namespace ZD::wlan::internal::ru_runs {

struct Run {
    int first;
    int last;
};

// The subcarriers of one RU; an RU without runs is vacant (its tones are NaN).
struct Ru {
    std::vector<Run> runs;
    int vacantTones = 0;
};

using Table = std::vector<Ru>;

// One RU per entry of `list`; an RU of several runs is given as one inner list.
Table table(std::initializer_list<std::initializer_list<Run>> list);
// Every RU of `t` moved by `shift` subcarriers (vacant RUs stay vacant).
Table shifted(const Table& t, int shift);
// The RUs of the tables one after another.
Table joined(std::initializer_list<Table> parts);
// All RUs of `t` together as one RU.
Table merged(const Table& t);
// An RU of `tones` NaN subcarriers.
Ru vacant(int tones);

int toneCount(const Ru& ru);
// Writes the RU's subcarriers (NaN for a vacant RU) as a column.
void write(const Ru& ru, coder::array<double, 1>& out);
// Appends the RU's subcarriers to `out`.
void append(const Ru& ru, std::vector<double>& out);

// The 20 and 40 MHz tables, common to the HE and EHT tone plans (sizes 26, 52,
// 106, 242 and, at 40 MHz, 484).
const Table& plan20(int size);
const Table& plan40(int size);

}  // namespace ZD::wlan::internal::ru_runs
