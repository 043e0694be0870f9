// Character overrides: images drawn in place of some characters of a font.
// The records an override replaced are kept and restored when it goes away.

#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/IGfxImage.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <map>

namespace ox
{
namespace
{
// What an override needs of its image: size and where it lies in its texture.
struct SOverrideImage
{
    float width = 0.0f;
    float height = 0.0f;
    vec2 topLeft;
    vec2 bottomRight;
    bool rotated = false;
};

bool LookupImage(CGfxRenderer& renderer, const std::string& name, SOverrideImage& out)
{
    const std::shared_ptr<IGfxImage> image = renderer.GetImage(name);
    if (!image)
        return false;
    out.width = static_cast<float>(image->GetWidth());
    out.height = static_cast<float>(image->GetHeight());
    image->TransformTexCoord(out.topLeft, vec2{0.0f, 0.0f});
    image->TransformTexCoord(out.bottomRight, vec2{1.0f, 1.0f});
    out.rotated = image->IsRotated();
    return true;
}

int Round(float value)
{
    return static_cast<int>(value + 0.5f);
}

bool Contains(const std::vector<uint32_t>& codes, uint32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
} // namespace

bool CFontInfo::OverrideCharacters(const std::vector<CharacterOverride>& overrides)
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    if (!renderer)
        return false;
    const float s = m_Scale;

    auto findCharacter = [this](uint32_t code) -> CharacterMetric*
    {
        for (CharacterMetric& character : m_Characters)
        {
            if (character.code == code)
                return &character;
        }
        return nullptr;
    };

    std::vector<CharacterMetric> newCharacters;
    std::vector<CharacterHandle> newHandles;
    std::map<std::string, std::vector<uint32_t>> codesByImage;
    std::vector<uint32_t> newlyOverridden;
    std::vector<uint32_t> listCodes;

    for (const CharacterOverride& entry : overrides)
    {
        SOverrideImage image;
        // A missing image comes back as an empty placeholder: nothing to show.
        if (!LookupImage(*renderer, entry.imageName, image) || image.width <= 0.0f || image.height <= 0.0f)
            continue;
        const bool wasOverridden = Contains(m_OverriddenCodes, entry.code);

        CharacterMetric* record = findCharacter(entry.code);
        uint32_t* flags = nullptr;
        if (record)
        {
            if (!wasOverridden && record->handle && (record->handle->flags & CHARACTER_FIXED))
                m_ReplacedCharacters.push_back(*record);
            if (record->handle)
                flags = &record->handle->flags;
        }
        else
        {
            auto pending = std::find_if(newCharacters.begin(), newCharacters.end(),
                                        [&entry](const CharacterMetric& c) { return c.code == entry.code; });
            if (pending == newCharacters.end())
            {
                newCharacters.emplace_back();
                newCharacters.back().code = entry.code;
                CharacterHandle handle;
                handle.owner = this;
                handle.flags = CHARACTER_FIXED | CHARACTER_OVERRIDE;
                newHandles.push_back(handle);
                pending = newCharacters.end() - 1;
            }
            record = &*pending;
            flags = &newHandles[static_cast<size_t>(pending - newCharacters.begin())].flags;
        }
        if (flags)
            *flags = (*flags & ~CHARACTER_IGNORE_COLOR) | ((entry.flags & 1) ? CHARACTER_IGNORE_COLOR : 0);

        float w = entry.width != 0 ? static_cast<float>(entry.width) : image.width;
        float t = entry.height != 0 ? static_cast<float>(entry.height) : image.height;
        if ((entry.flags & 2) && s * t != 0.0f)
        {
            const float k = static_cast<float>(m_Ascender - m_Descender) / (s * t);
            w *= k;
            t *= k;
        }
        record->width = static_cast<int16_t>(Round(s * w));
        record->height = static_cast<int16_t>(Round(s * t));
        record->advance = static_cast<int16_t>(Round((static_cast<float>(entry.left + entry.right) + w) * s));
        record->left = static_cast<int16_t>(Round(s * static_cast<float>(entry.left)));
        record->top = static_cast<int16_t>(-Round(s * static_cast<float>(entry.top)) -
                                           (entry.baseLine - 1) *
                                               Round((static_cast<float>(entry.top + entry.bottom) + t) * s));
        record->x = 0;
        record->y = 0;

        const vec2 tl = image.topLeft;
        const vec2 br = image.bottomRight;
        const vec2 tr = image.rotated ? vec2{tl.x, br.y} : vec2{br.x, tl.y};
        const vec2 bl = image.rotated ? vec2{br.x, tl.y} : vec2{tl.x, br.y};
        const float uv[8] = {tl.x, tl.y, tr.x, tr.y, br.x, br.y, bl.x, bl.y};
        std::copy(uv, uv + 8, record->uv);

        codesByImage[entry.imageName].push_back(entry.code);
        if (!wasOverridden && !Contains(newlyOverridden, entry.code))
            newlyOverridden.push_back(entry.code);
        listCodes.push_back(entry.code);
    }

    // Overrides that went away: restore what they replaced, drop what they made.
    std::vector<uint32_t> removed;
    for (const uint32_t code : m_OverriddenCodes)
    {
        if (!Contains(listCodes, code))
            removed.push_back(code);
    }
    std::sort(removed.begin(), removed.end());
    std::vector<size_t> erase;
    for (const uint32_t code : removed)
    {
        CharacterMetric* record = findCharacter(code);
        if (record && record->layout < m_Layouts.size() && m_Layouts[record->layout])
        {
            std::vector<CharacterMetric*>& onPage = m_Layouts[record->layout]->GetCharacters();
            onPage.erase(std::remove(onPage.begin(), onPage.end(), record), onPage.end());
        }
        m_OverriddenCodes.erase(std::remove(m_OverriddenCodes.begin(), m_OverriddenCodes.end(), code),
                                m_OverriddenCodes.end());
        const auto replaced = std::find_if(m_ReplacedCharacters.begin(), m_ReplacedCharacters.end(),
                                           [code](const CharacterMetric& c) { return c.code == code; });
        if (replaced != m_ReplacedCharacters.end() && record)
        {
            CharacterHandle* handle = record->handle;
            *record = *replaced;
            record->handle = handle;
            if (handle)
                handle->flags &= ~CHARACTER_IGNORE_COLOR;
            m_ReplacedCharacters.erase(replaced);
            continue;
        }
        if (!record)
        {
            OX_ASSERT_HANDLER(__FILE__, __LINE__, "ox::CFontInfo::OverrideCharacters",
                              "characterIt != m_Characters.end()");
            continue;
        }
        erase.push_back(static_cast<size_t>(record - m_Characters.data()));
    }
    // Erase from the back so that the indices still to erase stay valid.
    std::sort(erase.rbegin(), erase.rend());
    for (const size_t index : erase)
    {
        m_Characters.erase(m_Characters.begin() + static_cast<ptrdiff_t>(index));
        if (index < m_Handles.size())
            m_Handles.erase(m_Handles.begin() + static_cast<ptrdiff_t>(index));
    }

    m_Characters.insert(m_Characters.end(), newCharacters.begin(), newCharacters.end());
    m_Handles.insert(m_Handles.end(), newHandles.begin(), newHandles.end());
    RebuildLinks();
    m_OverriddenCodes.insert(m_OverriddenCodes.end(), newlyOverridden.begin(), newlyOverridden.end());

    // One baked page per image, named after it.
    for (const auto& [name, codes] : codesByImage)
    {
        SOverrideImage image;
        if (!LookupImage(*renderer, name, image))
            continue;
        const int32_t width = static_cast<uint16_t>(static_cast<int>(image.width * s + 0.5f));
        const int32_t height = static_cast<uint16_t>(static_cast<int>(image.height * s + 0.5f));
        std::shared_ptr<CFontTextureLayout> page;
        for (const std::shared_ptr<CFontTextureLayout>& layout : m_Layouts)
        {
            if (layout && layout->GetWidth() == width && layout->GetHeight() == height &&
                layout->GetName() == name)
            {
                page = layout;
                break;
            }
        }
        if (!page)
        {
            page = std::make_shared<CFontTextureLayout>(width, height, m_BytesPerPixel);
            page->SetName(name);
            page->SetBaked(true);
        }
        const uint16_t index = AddLayout(page);
        for (const uint32_t code : codes)
        {
            if (CharacterMetric* record = findCharacter(code))
                record->layout = index;
        }
    }

    for (const std::shared_ptr<CFontTextureLayout>& layout : m_Layouts)
    {
        if (layout)
            layout->GetCharacters().clear();
    }
    for (CharacterMetric& character : m_Characters)
    {
        if (character.layout >= m_Layouts.size() || !m_Layouts[character.layout])
            continue;
        CFontTextureLayout& layout = *m_Layouts[character.layout];
        if (layout.GetBytesPerPixel() == m_BytesPerPixel)
            layout.GetCharacters().push_back(&character);
    }
    return true;
}
} // namespace ox
