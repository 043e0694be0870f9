#include "GameObjects/ImageButton.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CImageButton, "CImageButton", 0)

bool CImageButton::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
