#pragma once

// A resizable frame drawn from four corner pieces, four edge pieces
// stretched between them and a background inset by a margin; and its
// decorators, non-visual children that keep another 2-D object at one of the
// frame's corners, optionally shifted along an edge.

#include "Interfaces/2D/IGfxObject2D.h"
#include "RTTI/ReferencePtr.h"
#include "Widgets/Widget.h"

#include <array>
#include <memory>
#include <string>

namespace ox
{
class IGfxImage2D;

class CFrame : public CWidget
{
    OX_RTTI_CLASS(CFrame, CWidget)
public:
    // The border pieces, in declaration order.
    enum EPiece
    {
        TopEdge,
        BottomEdge,
        LeftEdge,
        RightEdge,
        TopLeftCorner,
        TopRightCorner,
        BottomLeftCorner,
        BottomRightCorner,
        PieceCount
    };
    static const char* const kPieceNames[PieceCount];

    // Where the pieces and the background go; the edges overlap each
    // neighbouring corner by 2 pixels and the background is never negative.
    struct SLayout
    {
        std::array<vec2, PieceCount> m_Position;
        std::array<vec2, PieceCount> m_Size;
        vec2 m_BackgroundPosition;
        vec2 m_BackgroundSize;
    };
    // pieceSizes: each piece's texture size, (0, 0) for an absent piece.
    static SLayout ComputeLayout(const vec2& frameSize, const std::array<vec2, PieceCount>& pieceSizes,
                                 const vec2& margin);

    // Makes, updates or removes the drawables of the eight pieces (blend
    // mode 1, each at its texture's size), of one piece, and of the
    // background (blend mode 0).
    void UpdatePieces();
    void UpdatePiece(int index);
    void UpdateBackground();
    // Places and sizes the present pieces and the background, then the
    // decorators' targets.
    void UpdateLayout();
    // Places the target of every decorator of "Frame Decorators".
    void CalculateAllDecorators();

    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void OnTransformationUpdated() override;
    // The background draws first, then the pieces in their order, so corners
    // cover edges and every piece covers the background.
    void AssignRenderPriorities(bool changed) override;

    CFrame();

    const std::shared_ptr<IGfxImage2D>& GetPieceImage(EPiece piece) const { return m_PieceImages[piece]; }
    const std::shared_ptr<IGfxImage2D>& GetBackgroundImage() const { return m_BackgroundImage; }
    void SetPieceTexture(EPiece piece, const std::string& name) { m_PieceTextures[piece] = name; }
    void SetBackgroundTexture(const std::string& name) { m_BackgroundTexture = name; }
    void SetMargin(const vec2& margin) { m_Margin = margin; }

private:
    // The drawable of one texture name: made, given the texture, blend mode,
    // colour, texture size and visibility, or removed for an empty name.
    void UpdateImage(std::shared_ptr<IGfxImage2D>& image, const std::string& texture,
                     EGfxAlphaMode::TYPE mode);

    vec2 m_Margin;
    std::array<std::string, PieceCount> m_PieceTextures;
    std::string m_BackgroundTexture;
    std::array<std::shared_ptr<IGfxImage2D>, PieceCount> m_PieceImages;
    std::shared_ptr<IGfxImage2D> m_BackgroundImage;
};

class CFrameDecorator : public CHierarchyObject
{
    OX_RTTI_CLASS(CFrameDecorator, CHierarchyObject)
public:
    // Bits of "Positioning": the corner (bits 0-3: 2 top-right, 3
    // bottom-left, 4 bottom-right, any other top-left), the shift (0x20
    // along x, 0x10 along y, inward) and 0x100: "Offset" in percent of the
    // frame's width or height.
    static vec2 ComputePoint(int positioning, float offset, const vec2& frameSize);

    // Puts the target at its point of the frame, in the frame's local space.
    void CalculatePosition(const std::shared_ptr<CFrame>& frame);
    void Construct() override;
    void OnPropertyChange(const CClassField& field) override;

    void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target);
    void SetPositioning(int positioning, float offset)
    {
        m_Positioning = positioning;
        m_Offset = offset;
    }

    // Asks the nearest frame above the decorator to place it.
    void Refresh();

private:
    reference_ptr<CHierarchyObject2D> m_TargetObject;
    int m_Positioning = 49;
    float m_Offset = 0.0f;
};
} // namespace ox
