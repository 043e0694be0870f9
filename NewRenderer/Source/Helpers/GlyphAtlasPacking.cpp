// Glyph atlas packing: places every glyph that is not fixed on as few pages
// as it can, row by row in alternating directions, each glyph as high as
// those already below it allow.

#include "Helpers/FontInfo.h"
#include "Helpers/FontTextureLayout.h"
#include "Helpers/TTFFontInterface.h"

#include <algorithm>
#include <cmath>

namespace ox
{
namespace
{
struct CharacterList
{
    std::vector<CharacterMetric*> records;
    int32_t area = 0;
};

int32_t AreaOf(const CharacterMetric& record)
{
    return (record.width + 1) * (record.height + 1);
}

void ComputeArea(CharacterList& list)
{
    list.area = 0;
    for (const CharacterMetric* record : list.records)
        list.area += AreaOf(*record);
}

void SortByHeight(std::vector<CharacterMetric*>& records)
{
    std::sort(records.begin(), records.end(),
              [](const CharacterMetric* a, const CharacterMetric* b) { return a->height < b->height; });
}

int32_t RoundSide(int32_t side, bool powerOfTwo)
{
    if (powerOfTwo)
    {
        int32_t result = 1;
        while (result < side)
            result <<= 1;
        return result;
    }
    return (side + 31) / 32 * 32;
}

struct AtlasBin
{
    explicit AtlasBin(const AtlasSettings& settings)
        : minSide(settings.minSide), maxSide(settings.maxSide), square(settings.square != 0),
          powerOfTwo(settings.powerOfTwo != 0)
    {
        width = height = heightLimit = minSide;
    }

    int32_t width = 0;
    int32_t height = 0;
    int32_t heightLimit = 0;
    int32_t usedArea = 0;
    int32_t direction = 0;
    int16_t cursor = 0;
    std::vector<CharacterMetric*> placed;
    int32_t minSide = 0;
    int32_t maxSide = 0;
    bool square = false;
    bool powerOfTwo = false;
    bool stale = true;

    void ResetRows()
    {
        usedArea = 0;
        direction = 0;
        cursor = 0;
        placed.clear();
        if (square)
            height = heightLimit = width;
        else
        {
            height = minSide;
            heightLimit = maxSide;
        }
    }

    size_t PickNext(const CharacterList& list)
    {
        if (direction == 0)
        {
            for (size_t i = 0; i < list.records.size(); ++i)
            {
                if (list.records[i]->width + cursor + 1 < width)
                    return i;
            }
            cursor = static_cast<int16_t>(width);
            direction = 1;
            return 0;
        }
        for (size_t i = 0; i < list.records.size(); ++i)
        {
            if (list.records[i]->width < cursor)
                return i;
        }
        cursor = 0;
        direction = 0;
        return 0;
    }

    int16_t FindTop(int32_t x0, int32_t x1) const
    {
        int32_t top = 0;
        for (const CharacterMetric* q : placed)
        {
            if (x1 < q->x)
                continue;
            if (x0 < q->x + q->width)
                top = std::max(top, q->y + q->height + 1);
        }
        return static_cast<int16_t>(top);
    }

    void PackList(CharacterList& list)
    {
        int32_t maxBottom = 0;
        while (!list.records.empty())
        {
            const size_t index = PickNext(list);
            CharacterMetric* record = list.records[index];
            if (direction == 1)
                cursor = static_cast<int16_t>(cursor - (record->width + 1));
            const int32_t x = cursor;
            int32_t y = FindTop(x, x + record->width);
            if (y > 0)
                y += 1;
            const int32_t bottom = y + record->height + 1;
            if (bottom > heightLimit)
                break;
            maxBottom = std::max(maxBottom, bottom);
            placed.push_back(record);
            record->x = static_cast<int16_t>(x);
            record->y = static_cast<int16_t>(y);
            list.records.erase(list.records.begin() + static_cast<ptrdiff_t>(index));
            list.area -= AreaOf(*record);
            usedArea += AreaOf(*record);
            if (direction == 0)
                cursor = static_cast<int16_t>(cursor + record->width + 1);
        }
        const int32_t h = RoundSide(std::max(maxBottom, height), powerOfTwo);
        height = std::clamp(h, minSide, maxSide);
    }

    void PlaceList(CharacterList& list)
    {
        int32_t area = list.area;
        CharacterList copy;
        for (;;)
        {
            width = height = heightLimit = minSide;
            usedArea = 0;
            direction = 0;
            cursor = 0;
            placed.clear();
            int32_t side = static_cast<int32_t>(std::floor(std::sqrt(static_cast<float>(area))));
            side = side >= minSide ? std::min(side, maxSide) : minSide;
            width = powerOfTwo ? RoundSide(side < 2 ? 1 : side, true) : RoundSide(side, false);
            if (square)
                height = heightLimit = width;
            else
            {
                height = minSide;
                heightLimit = maxSide;
            }
            copy = list;
            PackList(copy);
            if (copy.records.empty() || (width >= maxSide && heightLimit >= maxSide))
                break;
            area += std::max(copy.area, 4096);
        }
        list = copy;
        stale = false;
    }

    bool TryAddList(CharacterList& other)
    {
        const AtlasBin saved = *this;
        CharacterList joined;
        joined.records = placed;
        joined.records.insert(joined.records.end(), other.records.begin(), other.records.end());
        SortByHeight(joined.records);
        ComputeArea(joined);
        ResetRows();
        PackList(joined);
        if (joined.records.empty())
        {
            other.records.clear();
            other.area = 0;
            stale = false;
            return true;
        }
        *this = saved;
        stale = true;
        return false;
    }

    void Relayout()
    {
        height = 0;
        usedArea = 0;
        direction = 0;
        cursor = 0;
        CharacterList list;
        list.records = std::move(placed);
        placed.clear();
        ComputeArea(list);
        PackList(list);
    }
};

struct Group
{
    std::vector<CharacterList> lists;
    IFontInfo* font = nullptr;
};
} // namespace

bool CTTFFontInterface::BuildLayouts(IFontInfo* font, const AtlasSettings& settings)
{
    return BuildLayouts(std::vector<IFontInfo*>{font}, settings);
}

bool CTTFFontInterface::BuildLayouts(const std::vector<IFontInfo*>& fonts, const AtlasSettings& settings)
{
    std::vector<Group> groups;
    for (IFontInfo* font : fonts)
    {
        if (!font || font->GetCharacters().empty())
            continue;
        CharacterList list;
        for (CharacterMetric& record : font->GetCharacters())
        {
            if (!record.handle || !(record.handle->flags & CHARACTER_FIXED))
                list.records.push_back(&record);
        }
        ComputeArea(list);
        SortByHeight(list.records);
        if (list.records.empty())
            continue;

        std::vector<std::shared_ptr<CFontTextureLayout>>& layouts = font->GetTextureLayouts();
        layouts.erase(std::remove_if(layouts.begin(), layouts.end(),
                                     [](const std::shared_ptr<CFontTextureLayout>& layout)
                                     { return !layout || !layout->IsBaked(); }),
                      layouts.end());

        Group* target = nullptr;
        for (Group& group : groups)
        {
            if (!group.font || group.font->GetBytesPerPixel() == font->GetBytesPerPixel())
                target = &group;
        }
        if (!target)
        {
            groups.emplace_back();
            target = &groups.back();
        }
        target->lists.push_back(std::move(list));
        target->font = font;
    }
    if (groups.empty())
        return false;
    for (Group& group : groups)
    {
        std::sort(group.lists.begin(), group.lists.end(),
                  [](const CharacterList& a, const CharacterList& b) { return a.area > b.area; });
    }

    std::vector<AtlasBin> bins;
    for (Group& group : groups)
    {
        while (!group.lists.empty())
        {
            CharacterList list = std::move(group.lists.front());
            group.lists.erase(group.lists.begin());
            AtlasBin bin(settings);
            bin.PlaceList(list);
            while (!list.records.empty())
            {
                // A page that takes nothing would be followed by others
                // forever: a glyph too large for any page fails the build.
                if (bin.placed.empty())
                    return false;
                bins.push_back(std::move(bin));
                bin = AtlasBin(settings);
                bin.PlaceList(list);
            }
            for (size_t i = 0; i < group.lists.size();)
            {
                if (bin.TryAddList(group.lists[i]))
                {
                    group.lists.erase(group.lists.begin() + static_cast<ptrdiff_t>(i));
                    i = 0;
                }
                else
                    ++i;
            }
            bins.push_back(std::move(bin));
        }
    }

    for (AtlasBin& bin : bins)
    {
        if (bin.placed.empty())
            continue;
        const CFontInfo* firstFont = bin.placed.front()->handle ? bin.placed.front()->handle->owner : nullptr;
        auto page = std::make_shared<CFontTextureLayout>(bin.width, bin.height,
                                                         firstFont ? firstFont->GetBytesPerPixel() : 1);
        if (bin.stale)
            bin.Relayout();
        for (CharacterMetric* record : bin.placed)
        {
            CFontInfo* owner = record->handle ? record->handle->owner : nullptr;
            if (owner)
                record->layout = owner->AddLayout(page);
            if (!page->AddCharacterMetric(record, false))
                return false;
        }
    }
    return true;
}
} // namespace ox
