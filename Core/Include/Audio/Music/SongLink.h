#pragma once
// An entry of a playlist: a song and its weight in random playlists.
#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ReferencePtr.h"
#include <memory>

namespace ox
{
class CProject_Song;

class CProject_SongLink : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_SongLink, CHierarchyObject)
public:
    std::shared_ptr<CProject_Song> GetSong() const;
    float GetWeight() const { return m_Weight; }
    void SetSong(const std::shared_ptr<CProject_Song>& song);
    void SetWeight(float weight) { m_Weight = weight; }

private:
    float m_Weight = 1.0f;
    reference_ptr<CProject_Song> m_Song;
};
} // namespace ox
