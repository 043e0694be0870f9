#include "Helpers/MovieDecoder.h"

namespace ox
{
bool CMovieDecoder::Load()
{
    if (!DoLoad())
        return false;
    m_FrameRate = QueryFrameRate();
    return true;
}

bool CMovieDecoder::Unload()
{
    return DoUnload();
}

bool CMovieDecoder::GetSize(uint32_t& width, uint32_t& height)
{
    width = height = 0;
    return false;
}

bool CMovieDecoder::GetTextureSize(uint32_t& width, uint32_t& height)
{
    width = height = 0;
    return false;
}

bool CMovieDecoder::GetFrameCount(int32_t& count)
{
    count = -1;
    return false;
}

std::string MakeAlphaCompanionName(const std::string& path)
{
    // Only a dot in the file name itself counts, not one in a folder name.
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "_alpha";
    return path.substr(0, dot) + "_alpha" + path.substr(dot);
}

std::shared_ptr<IMovieDecoder> CreateMovieDecoder(const std::string&)
{
    // The decoders register here as they are built.
    return {};
}
} // namespace ox
