#include "Audio/Music/MusicPlaylist.h"
#include "Audio/Music/MusicManager.h"
#include "Audio/Music/Song.h"
#include "Audio/Music/SongLink.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "RTTI/ClassFieldImpl.h"
#include "SchemaAndProperty/DropDownList.h"
#include "Utilities/Log.h"
#include "Utilities/Random.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CProject_MusicPlaylist, "CProject_MusicPlaylist", 0)

namespace
{
// The editor offers song links (and their subclasses) as the playlist's items.
std::shared_ptr<IDropDownList> SongLinkClasses()
{
    std::shared_ptr<CDropDownList> list = CDropDownList::MakeShared(BT_STRING);
    FillDropDownListWithClasses(list.get(), "CProject_SongLink");
    return list;
}
} // namespace

bool CProject_MusicPlaylist::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_MusicPlaylist, m_PlaylistName, "", "Playlist Name"));
    type->AddField(MakeListField(MakeFieldKey(type->GetName(), "", "Songs")) << FieldFlags{CFF_LIST})
        << FieldValueList{&SongLinkClasses};
    type->AddField(OX_RTTI_FIELD(type, CProject_MusicPlaylist, m_FadeInTime, "", "Fade In Time"));
    type->AddField(OX_RTTI_FIELD(type, CProject_MusicPlaylist, m_FadeOutTime, "", "Fade Out Time"));
    type->AddField(OX_RTTI_FIELD(type, CProject_MusicPlaylist, m_FirstFadeInTime, "", "First Fade In Time"));
    type->AddField(OX_RTTI_FIELD(type, CProject_MusicPlaylist, m_LastFadeOutTime, "", "Last Fade Out Time"));
    type->AddField(OX_RTTI_FIELD(type, CProject_MusicPlaylist, m_DelayTime, "", "Delay Time"));
    type->AddField(OX_RTTI_FIELD(type, CProject_MusicPlaylist, m_Random, "", "Random"));
    type->AddField(OX_RTTI_FIELD(type, CProject_MusicPlaylist, m_Looped, "", "Looped"));
    type->AddField(OX_RTTI_FIELD(type, CProject_MusicPlaylist, m_SyncWithCutscene, "", "Sync with Cutscene"));
    return true;
}

void CProject_MusicPlaylist::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (auto manager = CMusicManager::GetInstance())
        manager->RegisterPlaylist(std::static_pointer_cast<CProject_MusicPlaylist>(GetSelf()));
    // The assertion reports the collection by the name "coll".
    auto coll = CHierarchyObjectCollection::FindObjectsByName(this, "Songs");
    OX_ASSERT(coll);
    if (!coll)
        return;
    for (const auto& item : coll->GetObjects())
    {
        auto* link = ostra_dynamic_cast<CProject_SongLink>(item.get());
        if (!link)
            continue;
        if (auto song = link->GetSong())
            m_Songs.push_back({song, link->GetWeight()});
    }
    // A random playlist starts at a random song.
    if (m_Random)
        PickNextSong();
}

std::shared_ptr<CProject_Song> CProject_MusicPlaylist::GetCurrentSong() const
{
    if (m_CurrentIndex < 0 || size_t(m_CurrentIndex) >= m_Songs.size())
        return nullptr;
    return m_Songs[size_t(m_CurrentIndex)].m_Song.lock();
}

std::shared_ptr<CProject_Song> CProject_MusicPlaylist::PickNextSong()
{
    if (m_Songs.empty())
        return nullptr;
    const int size = int(m_Songs.size());
    if (m_Random)
    {
        float total = 0.0f;
        for (const SongEntry& entry : m_Songs)
            if (!entry.m_Song.expired())
                total += entry.m_Weight;
        const float x = float(Util::Random()) / 32768.0f * total;
        m_CurrentIndex = size - 1;
        float sum = 0.0f;
        for (int i = 0; i < size; ++i)
        {
            if (!m_Songs[size_t(i)].m_Song.expired())
                sum += m_Songs[size_t(i)].m_Weight;
            if (sum >= x)
            {
                m_CurrentIndex = i;
                break;
            }
        }
    }
    else if (++m_CurrentIndex >= size)
        m_CurrentIndex = m_Looped ? 0 : size;
    return GetCurrentSong();
}

int CProject_MusicPlaylist::IndexOfSong(const std::shared_ptr<CProject_Song>& song) const
{
    for (size_t i = 0; i < m_Songs.size(); ++i)
        if (song && m_Songs[i].m_Song.lock() == song)
            return int(i);
    return -1;
}

void CProject_MusicPlaylist::GatherSongFiles(std::vector<std::string>& files) const
{
    for (const SongEntry& entry : m_Songs)
        if (auto song = entry.m_Song.lock())
            files.push_back(song->GetPlatformFileName());
}
} // namespace ox
