#pragma once

// Print screen: the frame the renderer drew, as a PNG in the user's folder.

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
class CGfxRenderer;

// Writes width x height 32-bit ARGB words (the top row first) as a PNG into
// the folder under the first free name "screenshot_NNN.png" (001 to 999),
// through a temporary file so that no half-written picture is left. The path
// written; empty (logged) when nothing was.
std::string WriteScreenshot(const std::string& folder, int width, int height,
                            const std::vector<uint32_t>& pixels);

// Reads back the main window's last drawn frame and writes it into the folder;
// empty (logged) when the renderer has no frame to read.
std::string CaptureScreenshot(CGfxRenderer& renderer, const std::string& folder);
} // namespace ox
