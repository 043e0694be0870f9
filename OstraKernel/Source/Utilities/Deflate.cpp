#include "Utilities/Deflate.h"

#include "Utilities/Log.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace OX_KERNEL_NS::Util
{
bool CompressDeflate(const void* data, size_t size, bool raw, std::vector<uint8_t>& out)
{
    out.clear();
    if (size == 0)
        return true;

    z_stream stream{};
    // Negative window bits ask zlib for bare deflate data without header or trailer.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, raw ? -15 : 15, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::CompressDeflate"), 0, "Failed to initialise the deflater.");
        return false;
    }

    const Bytef* input = static_cast<const Bytef*>(data);
    size_t inputLeft = size;
    uint8_t piece[65536];
    int result = Z_OK;
    while (result == Z_OK)
    {
        // zlib counts in unsigned int; larger inputs go in several pieces.
        if (stream.avail_in == 0 && inputLeft != 0)
        {
            const size_t take = std::min<size_t>(inputLeft, UINT_MAX);
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = static_cast<uInt>(take);
            input += take;
            inputLeft -= take;
        }
        stream.next_out = piece;
        stream.avail_out = sizeof(piece);
        result = deflate(&stream, inputLeft == 0 ? Z_FINISH : Z_NO_FLUSH);
        out.insert(out.end(), piece, piece + (sizeof(piece) - stream.avail_out));
    }
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::CompressDeflate"), 0, "Deflating %zu bytes failed (zlib %d).",
                     size, result);
        out.clear();
        return false;
    }
    return true;
}
} // namespace OX_KERNEL_NS::Util
