#include "Widgets/Frame.h"

#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/IGfxRenderer.h"
#include "RTTI/MemberHandle.h"
#include "SchemaAndProperty/DropDownList.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"
#include "WidgetDeclare.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CFrame, "CFrame", 0)

const char* const CFrame::kPieceNames[PieceCount] = {
    "Top Edge",        "Bottom Edge",      "Left Edge",          "Right Edge",
    "Top Left Corner", "Top Right Corner", "Bottom Left Corner", "Bottom Right Corner",
};

namespace
{
const char* const kTextureDescription = "Name of the image file to be used as a texture.";
std::array<MemberHandle, CFrame::PieceCount> s_PieceHandles;
MemberHandle s_BackgroundHandle;

std::shared_ptr<IDropDownList> DecoratorClasses()
{
    std::shared_ptr<CDropDownList> list = CDropDownList::MakeShared(BT_STRING);
    FillDropDownListWithClasses(list.get(), "CFrameDecorator");
    return list;
}

void Place(IGfxImage2D& image, const vec2& position, const vec2& size)
{
    image.SetTransform(CreateTranslation(position.x, position.y, 0.0f));
    image.SetSize(size.x, size.y);
}
} // namespace

bool CFrame::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CFrame;
    CClassTypeInfo::SetDefaultCategory("Graphics");
    type->AddField(OX_RTTI_FIELD(type, C, m_Margin, "", "Margin"));
    for (size_t i = 0; i < PieceCount; ++i)
    {
        const std::string name = std::string(kPieceNames[i]) + " Texture";
        const size_t offset = offsetof(C, m_PieceTextures) + i * sizeof(std::string);
        s_PieceHandles[i].Assign(widgets::AsImageFile(type->AddField(rtti::MakeMemberField<std::string>(
                                     MakeFieldKey(type->GetName(), "", name), offset)))
                                 << FieldDescription{kTextureDescription});
    }
    s_BackgroundHandle.Assign(widgets::AsImageFile(type->AddField(
                                  OX_RTTI_FIELD(type, C, m_BackgroundTexture, "", "Background Texture")))
                              << FieldDescription{kTextureDescription});
    widgets::AddObjectList(type, "Frame Decorators", &DecoratorClasses);
    CClassTypeInfo::SetDefaultCategory("");
    return true;
}

CFrame::CFrame()
{
    m_BoolFields |= NoInputFlag;
}

void CFrame::UpdateImage(std::shared_ptr<IGfxImage2D>& image, const std::string& texture,
                         EGfxAlphaMode::TYPE mode)
{
    if (!KeepImageForTexture(image, texture))
        return;
    image->SetImageName(WidgetResolveImageName(texture));
    image->SetAlphaMode(mode);
    image->SetColor(GetColorAbsolute());
    image->SetSize(image->GetTextureWidth(), image->GetTextureHeight());
    image->SetVisible(IsVisible());
}

void CFrame::UpdatePiece(int index)
{
    if (index < 0 || index >= PieceCount)
        return;
    UpdateImage(m_PieceImages[static_cast<size_t>(index)], m_PieceTextures[static_cast<size_t>(index)],
                EGfxAlphaMode::DEFAULT);
}

void CFrame::UpdatePieces()
{
    for (int i = 0; i < PieceCount; ++i)
        UpdatePiece(i);
}

void CFrame::UpdateBackground()
{
    UpdateImage(m_BackgroundImage, m_BackgroundTexture, EGfxAlphaMode::OPAQUE);
}

void CFrame::AssignRenderPriorities(bool)
{
    IGfxRenderer* renderer = HierarchyServices().m_Renderer;
    if (!renderer)
        return;
    if (m_BackgroundImage)
        m_BackgroundImage->SetRenderPriority(static_cast<uint32_t>(renderer->NextId()));
    for (const std::shared_ptr<IGfxImage2D>& image : m_PieceImages)
        if (image)
            image->SetRenderPriority(static_cast<uint32_t>(renderer->NextId()));
}

CFrame::SLayout CFrame::ComputeLayout(const vec2& frameSize, const std::array<vec2, PieceCount>& s,
                                      const vec2& margin)
{
    const float W = frameSize.x;
    const float H = frameSize.y;
    SLayout layout;
    auto set = [&](EPiece piece, float x, float y, float w, float h)
    {
        layout.m_Position[piece] = vec2{x, y};
        layout.m_Size[piece] = vec2{w, h};
    };
    set(TopLeftCorner, 0.0f, 0.0f, s[TopLeftCorner].x, s[TopLeftCorner].y);
    set(TopRightCorner, W - s[TopRightCorner].x, 0.0f, s[TopRightCorner].x, s[TopRightCorner].y);
    set(BottomLeftCorner, 0.0f, H - s[BottomLeftCorner].y, s[BottomLeftCorner].x, s[BottomLeftCorner].y);
    set(BottomRightCorner, W - s[BottomRightCorner].x, H - s[BottomRightCorner].y, s[BottomRightCorner].x,
        s[BottomRightCorner].y);
    set(TopEdge, s[TopLeftCorner].x - 2.0f, 0.0f, W - s[TopLeftCorner].x - s[TopRightCorner].x + 4.0f,
        s[TopEdge].y);
    set(BottomEdge, s[BottomLeftCorner].x - 2.0f, H - s[BottomEdge].y,
        W - s[BottomLeftCorner].x - s[BottomRightCorner].x + 4.0f, s[BottomEdge].y);
    set(LeftEdge, 0.0f, s[TopLeftCorner].y - 2.0f, s[LeftEdge].x,
        H - s[TopLeftCorner].y - s[BottomLeftCorner].y + 4.0f);
    set(RightEdge, W - s[RightEdge].x, s[TopRightCorner].y - 2.0f, s[RightEdge].x,
        H - s[TopRightCorner].y - s[BottomRightCorner].y + 4.0f);
    layout.m_BackgroundPosition = margin;
    layout.m_BackgroundSize = vec2{std::max(W - 2.0f * margin.x, 0.0f), std::max(H - 2.0f * margin.y, 0.0f)};
    return layout;
}

void CFrame::UpdateLayout()
{
    std::array<vec2, PieceCount> sizes{};
    for (size_t i = 0; i < PieceCount; ++i)
        if (m_PieceImages[i])
            sizes[i] = vec2{m_PieceImages[i]->GetTextureWidth(), m_PieceImages[i]->GetTextureHeight()};
    const SLayout layout = ComputeLayout(vec2{GetWidth(), GetHeight()}, sizes, m_Margin);
    for (size_t i = 0; i < PieceCount; ++i)
        if (m_PieceImages[i])
            Place(*m_PieceImages[i], layout.m_Position[i], layout.m_Size[i]);
    if (m_BackgroundImage)
        Place(*m_BackgroundImage, layout.m_BackgroundPosition, layout.m_BackgroundSize);
    CalculateAllDecorators();
}

void CFrame::CalculateAllDecorators()
{
    const std::shared_ptr<CClassField> field = GetTypeInfoRaw()->FindMemberByName("", "Frame Decorators");
    const CHierarchyObject* group = field ? FindGroupByName(*this, *field) : nullptr;
    if (!group)
        return;
    const auto self = std::static_pointer_cast<CFrame>(GetSelf());
    // Placing a target may not change the list, but walk a copy all the same.
    const std::vector<CHierarchyObject*> objects = group->GetChildren();
    for (CHierarchyObject* object : objects)
    {
        if (auto* decorator = dynamic_cast<CFrameDecorator*>(object))
            decorator->CalculatePosition(self);
        else
            OX_ASSERT(false && "decorator");
    }
}

void CFrame::OnCreate(bool loaded)
{
    CWidget::OnCreate(loaded);
    if (loaded)
        return;
    UpdatePieces();
    UpdateBackground();
    UpdateLayout();
}

void CFrame::OnLoad()
{
    CWidget::OnLoad();
    UpdatePieces();
    UpdateBackground();
    UpdateLayout();
}

void CFrame::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    if (s_BackgroundHandle.Refers(field))
        UpdateBackground();
    for (int i = 0; i < PieceCount; ++i)
        if (s_PieceHandles[static_cast<size_t>(i)].Refers(field))
            UpdatePiece(i);
    UpdateLayout();
}

void CFrame::OnTransformationUpdated()
{
    CWidget::OnTransformationUpdated();
    CalculateAllDecorators();
}

OX_RTTI_IMPLEMENT(CFrameDecorator, "CFrameDecorator", 0x8)

bool CFrameDecorator::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CFrameDecorator;
    type->AddField(OX_RTTI_FIELD(type, C, m_TargetObject, "", "Target object"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Positioning, "", "Positioning"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_Offset, "", "Offset"));
    return true;
}

vec2 CFrameDecorator::ComputePoint(int positioning, float offset, const vec2& frameSize)
{
    vec2 point;
    vec2 inward{1.0f, 1.0f};
    switch (positioning & 0xF)
    {
    case 2:
        point = vec2{frameSize.x, 0.0f};
        inward = vec2{-1.0f, 1.0f};
        break;
    case 3:
        point = vec2{0.0f, frameSize.y};
        inward = vec2{1.0f, -1.0f};
        break;
    case 4:
        point = frameSize;
        inward = vec2{-1.0f, -1.0f};
        break;
    default:
        break;
    }
    const bool percent = (positioning & 0x100) != 0;
    // Integer parts truncate toward zero: -10 + 0.5 gives -9.
    switch (positioning & 0xF0)
    {
    case 0x20:
    {
        const float o = percent ? offset * frameSize.x / 100.0f : offset;
        point.x += static_cast<float>(static_cast<int>(inward.x * o + 0.5f));
        break;
    }
    case 0x10:
    {
        const float o = percent ? offset * frameSize.y / 100.0f : offset;
        point.y += static_cast<float>(static_cast<int>(inward.y * o + 0.5f));
        break;
    }
    default:
        break;
    }
    return point;
}

void CFrameDecorator::CalculatePosition(const std::shared_ptr<CFrame>& frame)
{
    const std::shared_ptr<CHierarchyObject2D> target = m_TargetObject.lock();
    if (!frame || !target)
        return;
    const vec2 point = ComputePoint(m_Positioning, m_Offset, vec2{frame->GetWidth(), frame->GetHeight()});
    const vec2& pivot = frame->GetPivot();
    target->SetPosition(vec2{point.x - pivot.x, point.y - pivot.y});
}

void CFrameDecorator::Refresh()
{
    // Decorators live in the group that holds the frame's list: the nearest
    // frame above places them.
    for (std::shared_ptr<CHierarchyObject> node = GetParent(); node; node = node->GetParent())
    {
        if (auto frame = std::dynamic_pointer_cast<CFrame>(node))
        {
            CalculatePosition(frame);
            return;
        }
    }
}

void CFrameDecorator::Construct()
{
    // A new object gets its parent after OnCreate; construction is the first
    // step that sees the frame.
    CHierarchyObject::Construct();
    Refresh();
}

void CFrameDecorator::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject::OnPropertyChange(field);
    Refresh();
}

void CFrameDecorator::SetTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_TargetObject = reference_ptr<CHierarchyObject2D>(target);
}
} // namespace ox
