#pragma once

// Test helper: deflates bytes with zlib itself, so the readers under test are
// checked against the reference encoder. windowBits 15 gives zlib data, -15
// raw deflate data.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace ox::test
{
inline std::vector<uint8_t> ZlibDeflate(const std::vector<uint8_t>& data, int windowBits)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
} // namespace ox::test
