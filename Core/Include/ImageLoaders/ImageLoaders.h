#pragma once

// The image loaders: one stateless function per file type that decodes an
// image from a stream reader positioned at the start of the file. The caller
// picks the loader (as a rule by the file-name extension). Each answers a new
// image, or an empty pointer after logging why the file was refused; an
// answered image always holds every one of its pixels. Sides above
// Util::kMaxImageDimension are refused. Calls on different readers may run in
// parallel.
//
// Outputs (rows top to bottom):
//   BMP  8-bit palettised and 24-bit  R, G, B (8-bit also RLE8-compressed)
//   DDS  A8R8G8B8, DXT1, DXT3, DXT5   A, R, G, B (top level only)
//   JPEG                              R, G, B
//   PNG  any PNG                      A, R, G, B

#include <memory>

namespace ox
{
class IStreamReader;
struct SImageData;

namespace Bitmap
{
std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader);
}
namespace DDS
{
std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader);
}
namespace JPG
{
std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader);
}
namespace PNG
{
std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader);
}
} // namespace ox
