#!/usr/bin/env python3
"""Wraps the raw AAC frames of an ADTS stream into a CAF file ("desc", "kuki",
"pakt", "data"), because ffmpeg's CAF writer refuses AAC.

usage: make_aac_caf.py in.adts out.caf source_frames [description_rate]
description_rate writes another rate into "desc" than the stream's (a file
whose header disagrees with its decoder)."""
import struct
import sys

RATES = [96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350]
PRIMING = 1024  # ffmpeg's AAC encoder delay


def descriptor(tag, body):
    return bytes([tag, 0x80, 0x80, 0x80, len(body)]) + body


def varint(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(groups))


def chunk(kind, body):
    return kind + struct.pack(">q", len(body)) + body


def main():
    adts = open(sys.argv[1], "rb").read()
    source_frames = int(sys.argv[3])
    packets = []
    pos = 0
    while pos + 7 <= len(adts):
        header = adts[pos:pos + 9]
        assert header[0] == 0xFF and (header[1] & 0xF0) == 0xF0
        protection_absent = header[1] & 1
        profile = (header[2] >> 6) + 1
        rate_index = (header[2] >> 2) & 0xF
        channels = ((header[2] & 1) << 2) | (header[3] >> 6)
        length = ((header[3] & 3) << 11) | (header[4] << 3) | (header[5] >> 5)
        skip = 7 if protection_absent else 9
        packets.append(adts[pos + skip:pos + length])
        pos += length
    rate = RATES[rate_index]
    desc_rate = float(sys.argv[4]) if len(sys.argv) > 4 else float(rate)
    asc = struct.pack(">H", (profile << 11) | (rate_index << 7) | (channels << 3))
    decoder_config = bytes([0x40, 0x15, 0, 0, 0]) + struct.pack(">II", 0, 0) + descriptor(5, asc)
    cookie = descriptor(3, struct.pack(">HB", 0, 0) + descriptor(4, decoder_config) + descriptor(6, b"\x02"))
    total = len(packets) * 1024
    remainder = total - PRIMING - source_frames
    valid = total - PRIMING - remainder
    table = b"".join(varint(len(p)) for p in packets)
    out = b"caff" + struct.pack(">HH", 1, 0)
    out += chunk(b"desc", struct.pack(">dIIIIII", desc_rate, 0x61616320, 0, 0, 1024, channels, 0))
    out += chunk(b"kuki", cookie)
    out += chunk(b"pakt", struct.pack(">qqii", len(packets), valid, PRIMING, remainder) + table)
    out += chunk(b"data", struct.pack(">I", 1) + b"".join(packets))
    open(sys.argv[2], "wb").write(out)


main()
