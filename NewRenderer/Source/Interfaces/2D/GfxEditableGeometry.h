#pragma once

// The arrays of the custom drawables and their two writing modes. In the
// defining mode every add appends; in the editing mode every add overwrites
// the next element in place and what lies past an array's end is dropped,
// so a mesh of fixed size is rewritten without allocation. The index type
// is the drawable's (16 or 32 bits).

#include "Utilities/MathTypes.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ox
{
template <class TIndex> class TGfxEditableGeometry
{
public:
    explicit TGfxEditableGeometry(int coordSets) : m_CoordSets(coordSets) {}

    uint32_t IndicesPerPrimitive() const { return m_PrimitiveType == 1 ? 3u : 2u; }

    // Grows (never shrinks) the arrays for the editing mode.
    void Reserve(int32_t primitiveType, uint32_t vertexCount, uint32_t primitiveCount)
    {
        m_PrimitiveType = primitiveType;
        Grow(m_Positions, vertexCount, vec3{0.0f, 0.0f, 0.0f});
        Grow(m_Colors, vertexCount, color{1.0f, 1.0f, 1.0f, 1.0f});
        for (int set = 0; set < m_CoordSets; ++set)
            Grow(m_Coords[set], size_t{vertexCount} * 2, 0.0f);
        Grow(m_Indices, size_t{primitiveCount} * IndicesPerPrimitive(), TIndex{0});
    }

    bool Begin(int32_t primitiveType)
    {
        if (m_Defining || m_Editing)
            return false;
        if (primitiveType == 1 || primitiveType == 2)
            m_PrimitiveType = primitiveType;
        ClearArrays();
        m_Defining = true;
        return true;
    }
    // Refused outside the defining mode; the colours must be none or one per
    // position, otherwise the caller clears the geometry.
    bool CanEnd() const { return m_Defining && !m_Editing; }
    bool ColorsMatch() const { return m_Colors.empty() || m_Colors.size() == m_Positions.size(); }
    bool BeginUpdate()
    {
        if (m_Defining || m_Editing)
            return false;
        m_VertexCursor = m_IndexCursor = m_ColorCursor = m_CoordCursor[0] = m_CoordCursor[1] = 0;
        m_Editing = true;
        return true;
    }
    bool CanEndUpdate() const { return !m_Defining && m_Editing; }

    void ClearArrays()
    {
        m_Positions.clear();
        m_Colors.clear();
        m_Indices.clear();
        m_Coords[0].clear();
        m_Coords[1].clear();
        m_PrimitiveCount = 0;
    }

    void AddVertex(const vec3& position) { Add(m_Positions, m_VertexCursor, position); }
    void AddColor(const color& value) { Add(m_Colors, m_ColorCursor, value); }
    void AddPair(int set, float u, float v)
    {
        std::vector<float>& pairs = m_Coords[set];
        uint32_t& cursor = m_CoordCursor[set];
        if (m_Defining)
            pairs.insert(pairs.end(), {u, v});
        if (m_Editing && size_t{cursor} * 2 < pairs.size())
        {
            pairs[size_t{cursor} * 2] = u;
            pairs[size_t{cursor} * 2 + 1] = v;
            ++cursor;
        }
    }
    void AddIndex(TIndex index)
    {
        if (m_Defining)
        {
            m_Indices.push_back(index);
            m_PrimitiveCount = static_cast<uint32_t>(m_Indices.size() / IndicesPerPrimitive());
        }
        if (m_Editing)
            Add(m_Indices, m_IndexCursor, index);
    }
    void AddTriangle(TIndex a, TIndex b, TIndex c)
    {
        if (m_Defining)
        {
            m_Indices.insert(m_Indices.end(), {a, b, c});
            m_PrimitiveCount = static_cast<uint32_t>(m_Indices.size() / IndicesPerPrimitive());
        }
        if (m_Editing && size_t{m_IndexCursor} + 2 < m_Indices.size())
        {
            m_Indices[m_IndexCursor] = a;
            m_Indices[m_IndexCursor + 1] = b;
            m_Indices[m_IndexCursor + 2] = c;
            m_IndexCursor += 3;
        }
    }

    // White colours and zero coordinates where none were given; false when
    // a count still differs from the positions'.
    bool FillDefaults()
    {
        const size_t n = m_Positions.size();
        if (m_Colors.empty())
            m_Colors.assign(n, color{1.0f, 1.0f, 1.0f, 1.0f});
        bool match = m_Colors.size() == n;
        for (int set = 0; set < m_CoordSets; ++set)
        {
            if (m_Coords[set].empty())
                m_Coords[set].assign(n * 2, 0.0f);
            match = match && m_Coords[set].size() == n * 2;
        }
        return match;
    }
    // Colour i times the drawable's colour, channel by channel.
    color TintedColor(size_t i, const color& tint) const
    {
        const color& c = m_Colors[i];
        return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }

    std::vector<vec3> m_Positions;
    std::vector<color> m_Colors;
    std::vector<TIndex> m_Indices;
    std::vector<float> m_Coords[2];
    int32_t m_PrimitiveType = 1;
    uint32_t m_PrimitiveCount = 0;
    bool m_Editing = false;
    bool m_Defining = false;

private:
    template <class T> static void Grow(std::vector<T>& array, size_t size, const T& fill)
    {
        if (array.size() < size)
            array.resize(size, fill);
    }
    template <class T> void Add(std::vector<T>& array, uint32_t& cursor, const T& value)
    {
        if (m_Defining)
            array.push_back(value);
        if (m_Editing && cursor < array.size())
            array[cursor++] = value;
    }

    int m_CoordSets;
    uint32_t m_VertexCursor = 0;
    uint32_t m_IndexCursor = 0;
    uint32_t m_ColorCursor = 0;
    uint32_t m_CoordCursor[2] = {};
};
} // namespace ox
