#!/usr/bin/env python3
"""Writes the receive timing cases of this folder from the original capture set.

Usage: make_cases.py SOURCE_FOLDER

The files are complex float32 (little-endian I then Q), one per receive
antenna, 20 Msample/s, at the small scale of the originals. Each .truth.txt
lists the PPDUs that lie whole in its file, one `ppdu` line each (first sample
in the file, length, format, MCS, streams) followed by one `mpdu` line per MPDU
sent (octets in hex); the CSI case adds its channel as `tap` lines (delay, then
the 2x2 matrix, receive antenna by transmit antenna, real and imaginary parts).

- cut_p93_24_703_a.cf32 and vht7_cut_b.cf32 are copied as they are. The
  first has no truth beside it: two Non-HT 36 Mbit/s PPDUs of 128 and 528
  octets at samples 1896 and 5000.
- ht4_sgi_lead1578.cf32 holds the short-GI HT MCS 4 PPDU (PPDU 10 of its
  capture) with 1578 samples before it and 2000 after; its samples from 78 on
  are the original ht4_sgi_cut.cf32 (checked here).
- csi_peer_cut_0.cf32 and _1.cf32 hold, one after the other, PPDUs 2, 10, 16
  and 19 of the two-antenna capture, each with 800 samples before it and 400
  after: the four whose start came out early.
"""
import json
import shutil
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent


def samples(path):
    data = path.read_bytes()
    return [struct.unpack_from('<2f', data, 8 * k) for k in range(len(data) // 8)]


def write(path, values):
    path.write_bytes(b''.join(struct.pack('<2f', *v) for v in values))


def ppdu_lines(truth, placement, start):
    t = truth
    lines = ['ppdu %d %d %s %d %d' % (start, placement['length'], t['fmt'], t['mcs'], t['nss'])]
    lines += ['mpdu %s' % m for m in t['mpdus']]
    return lines


def main(source):
    source = Path(source)
    for name in ('cut_p93_24_703_a.cf32', 'vht7_cut_b.cf32'):
        shutil.copyfile(source / name, HERE / name)

    vht = json.loads((source / 'vht7_1ss_s23201_45.truth.json').read_text())
    first = 66452
    (HERE / 'vht7_cut_b.truth.txt').write_text(
        '\n'.join(ppdu_lines(vht['truth'][14], vht['placements'][14], vht['placements'][14]['start'] - first)) + '\n')

    ht = json.loads((source / 'ht4_sgi_s4401.truth.json').read_text())
    p = ht['placements'][10]
    lead = 1578
    whole = samples(source / 'ht4_sgi_s4401_0.cf32')
    cut = whole[p['start'] - lead:p['start'] + p['length'] + 2000]
    original = samples(source / 'ht4_sgi_cut.cf32')
    assert cut[lead - 1500:] == original, 'the lead-1500 cut is not the tail of this one'
    write(HERE / 'ht4_sgi_lead1578.cf32', cut)
    (HERE / 'ht4_sgi_lead1578.truth.txt').write_text('\n'.join(ppdu_lines(ht['truth'][10], p, lead)) + '\n')

    csi = json.loads((source / 'csi_peer_ht_0_2_3_40.truth.json').read_text())
    antennas = [samples(source / ('csi_peer_ht_0_2_3_40_%d.cf32' % a)) for a in (0, 1)]
    cuts = [[], []]
    lines = []
    for k in (2, 10, 16, 19):
        p = csi['placements'][k]
        lines += ppdu_lines(csi['truth'][k], p, len(cuts[0]) + 800)
        for a in (0, 1):
            cuts[a] += antennas[a][p['start'] - 800:p['start'] + p['length'] + 400]
    for delay, matrix in csi['taps']:
        lines.append('tap %d %s' % (delay, ' '.join('%r %r' % tuple(v) for row in matrix for v in row)))
    for a in (0, 1):
        write(HERE / ('csi_peer_cut_%d.cf32' % a), cuts[a])
    (HERE / 'csi_peer_cut.truth.txt').write_text('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(sys.argv[1])
