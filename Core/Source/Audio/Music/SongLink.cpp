#include "Audio/Music/SongLink.h"
#include "Audio/Music/Song.h"
#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CProject_SongLink, "CProject_SongLink", 0)

bool CProject_SongLink::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_SongLink, m_Song, "", "Song"));
    type->AddField(OX_RTTI_FIELD(type, CProject_SongLink, m_Weight, "", "Weight"));
    return true;
}

std::shared_ptr<CProject_Song> CProject_SongLink::GetSong() const
{
    return m_Song.lock();
}

void CProject_SongLink::SetSong(const std::shared_ptr<CProject_Song>& song)
{
    m_Song = reference_ptr<CProject_Song>(song);
}
} // namespace ox
