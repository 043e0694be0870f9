#pragma once

// Texts shared by the widget declarations.

namespace ox
{
// The file filter of every image-name field.
inline constexpr const char* kWidgetImageFileFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; VELL "
                                                      "image (*.vellimage);;All image formats (*.dds *.jpg "
                                                      "*.jpeg *.png)";
} // namespace ox
