#include "FileSystem/HttpFileServer.h"

#include <array>
#include <utility>

namespace ox
{
namespace
{
// Extensions of the files a game's data holds, with their registered media
// types. Looked up with exact case, as the data names them.
constexpr std::array<std::pair<std::string_view, const char*>, 48> kContentTypes{{
    {".7z", "application/x-7z-compressed"},
    {".aac", "audio/aac"},
    {".avi", "video/x-msvideo"},
    {".bin", "application/octet-stream"},
    {".bmp", "image/bmp"},
    {".css", "text/css"},
    {".csv", "text/csv"},
    {".dds", "image/vnd-ms.dds"},
    {".flac", "audio/flac"},
    {".gif", "image/gif"},
    {".gz", "application/gzip"},
    {".htm", "text/html"},
    {".html", "text/html"},
    {".ico", "image/vnd.microsoft.icon"},
    {".jpeg", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".js", "application/javascript"},
    {".json", "application/json"},
    {".m4a", "audio/mp4"},
    {".md", "text/markdown"},
    {".mid", "audio/midi"},
    {".midi", "audio/midi"},
    {".mjs", "application/javascript"},
    {".mov", "video/quicktime"},
    {".mp3", "audio/mpeg"},
    {".mp4", "video/mp4"},
    {".mpeg", "video/mpeg"},
    {".oga", "audio/ogg"},
    {".ogg", "audio/ogg"},
    {".ogv", "video/ogg"},
    {".otf", "font/otf"},
    {".pdf", "application/pdf"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".tga", "image/x-tga"},
    {".tif", "image/tiff"},
    {".tiff", "image/tiff"},
    {".ttf", "font/ttf"},
    {".txt", "text/plain"},
    {".wav", "audio/wav"},
    {".weba", "audio/webm"},
    {".webm", "video/webm"},
    {".webp", "image/webp"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".xml", "text/xml"},
    {".zip", "application/zip"},
    {".zst", "application/zstd"},
}};
} // namespace

const char* GetHttpContentType(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot != std::string_view::npos)
    {
        const std::string_view extension = path.substr(dot);
        for (const auto& [known, type] : kContentTypes)
        {
            if (known == extension)
                return type;
        }
    }
    return "application/octet-stream";
}
} // namespace ox
