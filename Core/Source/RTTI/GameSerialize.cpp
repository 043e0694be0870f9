#include "RTTI/GameSerialize.h"

#include "IO/BaseStream.h"
#include "IO/ByteReader.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TriggerDef.h"
#include "Utilities/BinaryEncoding.h"
#include "Utilities/Log.h"
#include "Utilities/VarUInt.h"

#include <algorithm>
#include <cstring>

namespace ox
{
namespace
{
// Member ids stay below this; table capacities never exceed it.
constexpr uint32_t kMaxMemberIds = 0xFFFF;

uint32_t ChunkHeaderSize(bool small)
{
    return small ? 3u : 4u;
}

// The saver hands its buffered bytes to the stream at the end of every
// top-level chunk, and of any chunk once this many are waiting.
constexpr size_t kFlushBytes = 256 * 1024;
} // namespace

// --- Saver --------------------------------------------------------------------

struct CGameSaver::SChunk
{
    uint8_t m_Id = 0;
    uint8_t m_Version = 0;
    bool m_Small = false;
    bool m_MayWiden = false;
    uint32_t m_Bytes = 0;
    uint32_t m_StartPos = 0;
};

struct CGameSaver::STables
{
    // What every record of a field starts with: its id and the placeholder
    // for the value's size, as wide as the largest size the field allows.
    struct SFieldHead
    {
        uint8_t m_Bytes[10] = {};
        uint8_t m_Length = 0;
        uint8_t m_Width = 0;
        uint32_t m_Maximum = 0;
    };

    std::vector<const CClassTypeInfo*> m_Types;
    std::vector<const CTriggerDef*> m_Triggers;
    std::vector<const CClassField*> m_Fields;
    std::vector<SFieldHead> m_FieldHeads; // by field id, set when entered
    std::vector<const CFunctionDef*> m_Functions;
};

CGameSaver::CGameSaver() = default;
CGameSaver::~CGameSaver() = default;

void CGameSaver::Fail(const char* reason)
{
    if (!m_Failed)
    {
        OX_LOG_ERROR("ox::CGameSaver::Fail", 0, "Binary save failed: %s", reason);
    }
    m_Failed = true;
}

bool CGameSaver::InitSaver(const std::shared_ptr<IStreamWriter>& writer)
{
    if (!writer || m_Writer)
    {
        return false;
    }
    std::shared_ptr<IStream> stream = writer->GetStream();
    if (!stream)
    {
        return false;
    }
    m_Writer = writer;
    m_Stream = stream;
    m_Chunks.clear();
    m_Pending.Clear();
    m_Failed = false;
    m_HeaderPos = stream->GetSize();
    m_Tables = std::make_unique<STables>();
    m_Tables->m_Types.assign(CTypeInfo::GetTypeIdCount() + 1, nullptr);
    m_Tables->m_Triggers.assign(CClassTypeInfo::GetTriggerIdCount() + 1, nullptr);
    m_Tables->m_Fields.assign(CClassTypeInfo::GetFieldIdCount() + 1, nullptr);
    m_Tables->m_FieldHeads.assign(m_Tables->m_Fields.size(), STables::SFieldHead());
    m_Tables->m_Functions.assign(CClassTypeInfo::GetFunctionIdCount() + 1, nullptr);
    m_Size = 0;
    m_TopLevelBytes = 0;
    const uint32_t header[3] = {kGameFileMagic, 0, 0};
    for (uint32_t word : header)
    {
        if (m_Writer->Write(word) != 4)
            Fail("the header could not be written");
    }
    m_Size = 12;
    return true;
}

bool CGameSaver::IsInitialized() const
{
    return m_Writer && m_Tables;
}

void CGameSaver::Count(uint32_t bytes)
{
    m_Size += bytes;
    if (!m_Chunks.empty())
    {
        m_Chunks.back().m_Bytes += bytes;
    }
}

bool CGameSaver::BeginChunk(uint8_t id, uint8_t version, bool small)
{
    if (!IsInitialized())
    {
        return false;
    }
    OX_ASSERT(m_Chunks.size() < kMaxChunkDepth - 1 && "m_StackUsage < 99");
    OX_ASSERT(id <= 15 && "Id <= 15");
    OX_ASSERT(version <= 7 && "Version <= 7");
    if (m_Chunks.size() >= kMaxChunkDepth - 1 || id > 15 || version > 7)
    {
        Fail("a chunk could not be opened");
        return false;
    }
    SChunk chunk;
    chunk.m_Id = id;
    chunk.m_Version = version;
    chunk.m_Small = small;
    chunk.m_StartPos = GetSize();
    m_Chunks.push_back(chunk);
    const uint8_t header[4] = {static_cast<uint8_t>(id | (version << 4) | (small ? 0x80 : 0)), 0, 0, 0};
    const uint32_t length = ChunkHeaderSize(small);
    Append(header, length);
    Count(length);
    return true;
}

bool CGameSaver::BeginChunkSmallIfFits(uint8_t id, uint8_t version)
{
    if (!BeginChunk(id, version, true))
    {
        return false;
    }
    m_Chunks.back().m_MayWiden = true;
    return true;
}

bool CGameSaver::WidenChunk(SChunk& chunk)
{
    // Nothing is patched inside a chunk once it is closed, so its content
    // may move; the parents' records and the header lie before it.
    const uint32_t content = chunk.m_StartPos + ChunkHeaderSize(true);
    if (!m_Pending.IsEmpty() && content >= m_PendingStart)
    {
        // The content has not left the buffer yet.
        m_Pending.InsertZero(content - m_PendingStart);
        chunk.m_Small = false;
        chunk.m_Bytes += 1;
        m_Size += 1;
        return true;
    }
    if (!Flush())
    {
        return false;
    }
    const uint32_t end = m_Stream->GetSize();
    if (!m_Stream->GetData() || m_Stream->Tell() != end || m_Writer->Write(uint8_t(0)) != 1)
    {
        return false;
    }
    uint8_t* data = m_Stream->GetData();
    if (!data || m_Stream->GetSize() != end + 1)
    {
        Fail("a chunk could not be widened");
        return false;
    }
    std::memmove(data + content + 1, data + content, end - content);
    chunk.m_Small = false;
    chunk.m_Bytes += 1;
    m_Size += 1;
    return true;
}

bool CGameSaver::EndChunk()
{
    OX_ASSERT(!m_Chunks.empty() && "m_pCurChunk && m_StackUsage>0");
    if (m_Chunks.empty())
    {
        return false;
    }
    SChunk chunk = m_Chunks.back();
    m_Chunks.pop_back();
    const uint32_t total = GetSize();
    OX_ASSERT(chunk.m_Bytes == total - chunk.m_StartPos && "Bytes == ( TotalSize-m_pCurChunk->StartPos )");
    if (chunk.m_Small && chunk.m_MayWiden && chunk.m_Bytes > 0xFFFFu)
    {
        WidenChunk(chunk);
    }
    const uint32_t limit = chunk.m_Small ? 0xFFFFu : 0xFFFFFFu;
    if (chunk.m_Bytes > limit)
    {
        // The size field cannot hold it; a truncated size would corrupt the file.
        Fail(chunk.m_Small ? "a small chunk exceeds 0xFFFF bytes" : "a chunk exceeds 0xFFFFFF bytes");
    }
    const uint8_t header[4] = {
        static_cast<uint8_t>(chunk.m_Id | (chunk.m_Version << 4) | (chunk.m_Small ? 0x80 : 0)),
        static_cast<uint8_t>(chunk.m_Bytes), static_cast<uint8_t>(chunk.m_Bytes >> 8),
        static_cast<uint8_t>(chunk.m_Bytes >> 16)};
    const uint32_t length = ChunkHeaderSize(chunk.m_Small);
    if (!Patch(header, length, chunk.m_StartPos))
    {
        Fail("a chunk header could not be patched");
    }
    if (m_Chunks.empty())
    {
        // The data area is the sequence of top-level chunks.
        m_TopLevelBytes += chunk.m_Bytes;
        OX_ASSERT(m_TopLevelBytes == m_Size - 12);
    }
    else
    {
        m_Chunks.back().m_Bytes += chunk.m_Bytes;
    }
    if (m_Chunks.empty() || m_Pending.GetSize() >= kFlushBytes)
    {
        Flush();
    }
    return true;
}

void CGameSaver::Append(const void* data, uint32_t count)
{
    if (m_Pending.IsEmpty())
    {
        m_PendingStart = m_Stream->GetSize();
    }
    m_Pending.Write(data, count);
}

bool CGameSaver::Flush()
{
    if (m_Pending.IsEmpty())
    {
        return true;
    }
    const uint32_t size = static_cast<uint32_t>(m_Pending.GetSize());
    const uint32_t written = m_Writer->Write(m_Pending.GetData(), size);
    m_Pending.Clear();
    if (written != size)
    {
        Fail("bytes could not be written");
        return false;
    }
    return true;
}

// A few bytes from a fixed-size array: one copy of the whole array.
template <size_t N> inline void CGameSaver::AppendSmall(const uint8_t (&bytes)[N], uint32_t count)
{
    if (m_Pending.IsEmpty())
    {
        m_PendingStart = m_Stream->GetSize();
    }
    m_Pending.WriteFirst(bytes, count);
    Count(count);
}

bool CGameSaver::SaveUint8(uint8_t value)
{
    if (!m_Writer)
    {
        return false;
    }
    const uint8_t bytes[1] = {value};
    AppendSmall(bytes, 1);
    return true;
}

bool CGameSaver::SaveUint32(uint32_t value)
{
    if (!m_Writer)
    {
        return false;
    }
    uint8_t bytes[4];
    Util::StoreLittleEndian32(bytes, value);
    AppendSmall(bytes, 4);
    return true;
}

uint32_t CGameSaver::SaveMultibyteUint32(uint32_t value, uint32_t minimumBytes)
{
    if (!m_Writer)
    {
        return 0;
    }
    uint8_t bytes[5];
    const uint32_t length = Util::EncodeVarUInt(value, bytes, minimumBytes);
    AppendSmall(bytes, length);
    return length;
}

bool CGameSaver::SaveString(const std::string& text)
{
    if (text.size() > UINT32_MAX)
    {
        Fail("a string is too long");
        return false;
    }
    return SaveMultibyteUint32(static_cast<uint32_t>(text.size())) != 0 &&
           SaveBytes(text.data(), static_cast<uint32_t>(text.size()));
}

bool CGameSaver::SaveBytes(const void* data, uint32_t count)
{
    if (!m_Writer)
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    Append(data, count);
    Count(count);
    return true;
}

bool CGameSaver::SaveGUID(const VELL_GUID& guid)
{
    uint8_t bytes[16];
    const GUID& id = guid.m_guid;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(id.Data1 >> (8 * i));
    bytes[4] = static_cast<uint8_t>(id.Data2);
    bytes[5] = static_cast<uint8_t>(id.Data2 >> 8);
    bytes[6] = static_cast<uint8_t>(id.Data3);
    bytes[7] = static_cast<uint8_t>(id.Data3 >> 8);
    std::memcpy(bytes + 8, id.Data4, 8);
    if (!m_Writer)
    {
        return false;
    }
    AppendSmall(bytes, 16);
    return true;
}

// Rewrites bytes already written: in the buffer while they are there, in
// place when the stream lies in memory.
bool CGameSaver::Patch(const void* bytes, uint32_t count, uint32_t position)
{
    if (!m_Pending.IsEmpty() && position >= m_PendingStart)
    {
        const uint32_t offset = position - m_PendingStart;
        if (offset > m_Pending.GetSize() || count > m_Pending.GetSize() - offset)
        {
            return false;
        }
        std::memcpy(m_Pending.GetData() + offset, bytes, count);
        return true;
    }
    if (!m_Pending.IsEmpty() && count > m_PendingStart - position && !Flush())
    {
        // The bytes straddle the stream's end and the buffer.
        return false;
    }
    uint8_t* data = m_Stream->GetData();
    if (data && position <= m_Stream->GetSize() && count <= m_Stream->GetSize() - position)
    {
        std::memcpy(data + position, bytes, count);
        return true;
    }
    return m_Writer->WriteAtPos(bytes, count, position) == count;
}

bool CGameSaver::SaveUint32At(uint32_t value, uint32_t position)
{
    const bool inPayload = !m_Chunks.empty() &&
                           position >= m_Chunks.back().m_StartPos + ChunkHeaderSize(m_Chunks.back().m_Small);
    OX_ASSERT(inPayload && "m_pCurChunk && Pos>=(m_pCurChunk->StartPos+(m_pCurChunk->Small?3:4))");
    if (!inPayload)
    {
        return false;
    }
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    if (!Patch(bytes, 4, position))
    {
        Fail("a word could not be patched");
        return false;
    }
    return true;
}

uint32_t CGameSaver::SaveMultibyteUint32At(uint32_t value, uint32_t position, uint32_t minimumBytes)
{
    const bool inPayload = !m_Chunks.empty() &&
                           position >= m_Chunks.back().m_StartPos + ChunkHeaderSize(m_Chunks.back().m_Small);
    OX_ASSERT(inPayload && "m_pCurChunk && Pos>=(m_pCurChunk->StartPos+(m_pCurChunk->Small?3:4))");
    if (!inPayload)
    {
        return 0;
    }
    uint8_t bytes[5];
    const uint32_t length = Util::EncodeVarUInt(value, bytes, minimumBytes);
    if (length != minimumBytes && minimumBytes > 1)
    {
        // The value outgrew the width reserved for it.
        Fail("a patched number does not fit its placeholder");
        return 0;
    }
    if (!Patch(bytes, length, position))
    {
        Fail("a number could not be patched");
        return 0;
    }
    return length;
}

namespace
{
template <class T> bool Enter(std::vector<const T*>& table, uint32_t id, const T* member)
{
    OX_ASSERT(id < 0xFFFF && "GetUniqueID() < 0xFFFF");
    OX_ASSERT(id < table.size() && "Id < MapSize");
    if (id >= 0xFFFF || id >= table.size())
    {
        return false;
    }
    table[id] = member;
    return true;
}

// A member is entered together with its class, so a member already in its
// table needs no more look-ups.
template <class T> bool IsEntered(const std::vector<const T*>& table, uint32_t id, const T* member)
{
    return id < table.size() && table[id] == member;
}
} // namespace

bool CGameSaver::SaveTypeInfo(const CClassTypeInfo& type)
{
    if (!m_Tables || !Enter(m_Tables->m_Types, type.GetUniqueID(), &type))
    {
        Fail("a class has no dictionary id");
        return false;
    }
    return SaveMultibyteUint32(type.GetUniqueID()) != 0;
}

bool CGameSaver::SaveTriggerDef(const CTriggerDef& trigger)
{
    if (m_Tables && IsEntered(m_Tables->m_Triggers, trigger.GetUniqueID(), &trigger))
    {
        return SaveMultibyteUint32(trigger.GetUniqueID()) != 0;
    }
    CClassTypeInfo* scope = trigger.GetScopeClassUnsafe();
    if (!m_Tables || !scope || !Enter(m_Tables->m_Types, scope->GetUniqueID(), scope) ||
        !Enter(m_Tables->m_Triggers, trigger.GetUniqueID(), &trigger))
    {
        Fail("a trigger definition has no dictionary id");
        return false;
    }
    return SaveMultibyteUint32(trigger.GetUniqueID()) != 0;
}

bool CGameSaver::EnterFieldDef(const CClassField& field)
{
    if (m_Tables && IsEntered(m_Tables->m_Fields, field.GetUniqueID(), &field))
    {
        return true;
    }
    CClassTypeInfo* scope = field.GetScopeClassUnsafe();
    if (!m_Tables || !scope || !Enter(m_Tables->m_Types, scope->GetUniqueID(), scope) ||
        !Enter(m_Tables->m_Fields, field.GetUniqueID(), &field))
    {
        Fail("a field has no dictionary id");
        return false;
    }
    STables::SFieldHead& head = m_Tables->m_FieldHeads[field.GetUniqueID()];
    head.m_Maximum = field.GetMaxFieldSize();
    const uint32_t idLength = Util::EncodeVarUInt(field.GetUniqueID(), head.m_Bytes, 0);
    head.m_Width = static_cast<uint8_t>(Util::EncodeVarUInt(head.m_Maximum, head.m_Bytes + idLength, 0));
    head.m_Length = static_cast<uint8_t>(idLength + head.m_Width);
    return true;
}

bool CGameSaver::SaveFieldDef(const CClassField& field)
{
    return EnterFieldDef(field) && SaveMultibyteUint32(field.GetUniqueID()) != 0;
}

bool CGameSaver::SaveFunctionDef(const CFunctionDef& function)
{
    if (m_Tables && IsEntered(m_Tables->m_Functions, function.GetUniqueID(), &function))
    {
        return SaveMultibyteUint32(function.GetUniqueID()) != 0;
    }
    CClassTypeInfo* scope = function.GetScopeClassUnsafe();
    if (!m_Tables || !scope || !Enter(m_Tables->m_Types, scope->GetUniqueID(), scope) ||
        !Enter(m_Tables->m_Functions, function.GetUniqueID(), &function))
    {
        Fail("a function has no dictionary id");
        return false;
    }
    return SaveMultibyteUint32(function.GetUniqueID()) != 0;
}

bool CGameSaver::SaveFieldRecord(const CClassField& field, const void* object)
{
    if (!m_Writer || !EnterFieldDef(field))
    {
        return false;
    }
    const STables::SFieldHead& head = m_Tables->m_FieldHeads[field.GetUniqueID()];
    const uint32_t maximum = head.m_Maximum;
    const uint32_t width = head.m_Width;
    AppendSmall(head.m_Bytes, head.m_Length);
    // The value goes straight into the buffer, where its size is then filled in.
    const size_t sizeOffset = m_Pending.GetSize() - width;
    field.SaveToBytes(object, m_Pending);
    const uint32_t written = static_cast<uint32_t>(m_Pending.GetSize() - sizeOffset - width);
    Count(written);
    OX_ASSERT(written <= maximum && "Size <= pField->GetMaxFieldSize()");
    if (written > maximum)
    {
        // Its size would not fit the width reserved for it.
        Fail("a value is larger than its field allows");
        return false;
    }
    OX_ASSERT(!m_Chunks.empty() && "a field record lies inside a chunk");
    if (m_Chunks.empty())
    {
        return false;
    }
    // written <= maximum: its encoding takes exactly the placeholder's width.
    Util::EncodeVarUInt(written, m_Pending.GetData() + sizeOffset, width);
    return true;
}

uint32_t CGameSaver::GetSize() const
{
    if (!m_Stream)
    {
        return 0;
    }
    return m_Pending.IsEmpty() ? m_Stream->GetSize()
                               : m_PendingStart + static_cast<uint32_t>(m_Pending.GetSize());
}

std::vector<CClassField*> CGameSaver::TakeFieldList()
{
    std::vector<CClassField*> fields = std::move(m_FieldList);
    m_FieldList.clear();
    return fields;
}

void CGameSaver::GiveBackFieldList(std::vector<CClassField*>&& fields)
{
    if (fields.capacity() > m_FieldList.capacity())
    {
        m_FieldList = std::move(fields);
    }
}

IStreamWriter* CGameSaver::GetWriter()
{
    Flush();
    return m_Writer.get();
}

bool CGameSaver::WriteTables()
{
    STables& t = *m_Tables;
    auto table = [&](auto& entries, auto writeRecord)
    {
        const uint32_t countPos = GetSize();
        SaveUint32(0);
        SaveUint32(static_cast<uint32_t>(entries.size()));
        uint32_t count = 0;
        for (uint32_t id = 0; id < entries.size(); ++id)
        {
            if (!entries[id])
                continue;
            SaveMultibyteUint32(id);
            writeRecord(*entries[id]);
            ++count;
        }
        const uint8_t bytes[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                                  static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
        if (!Patch(bytes, 4, countPos))
            Fail("a dictionary count could not be patched");
    };
    auto scopeId = [&](CClassTypeInfo* scope)
    {
        const uint32_t id = scope ? scope->GetUniqueID() : 0;
        OX_ASSERT(scope && id < t.m_Types.size() && t.m_Types[id]);
        SaveMultibyteUint32(id);
    };
    table(t.m_Types, [&](const CClassTypeInfo& type) { SaveString(type.GetName()); });
    table(t.m_Triggers,
          [&](const CTriggerDef& trigger)
          {
              scopeId(trigger.GetScopeClassUnsafe());
              SaveString(trigger.GetName());
          });
    table(t.m_Fields,
          [&](const CClassField& field)
          {
              scopeId(field.GetScopeClassUnsafe());
              SaveString(field.GetFullName());
              SaveMultibyteUint32(field.GetSavedTypeCode());
          });
    table(t.m_Functions,
          [&](const CFunctionDef& function)
          {
              scopeId(function.GetScopeClassUnsafe());
              SaveString(function.GetDecoratedName());
          });
    return !m_Failed;
}

bool CGameSaver::CloseSave()
{
    OX_ASSERT(m_Chunks.empty() && "m_pCurChunk==0");
    if (!m_Writer || !m_Tables || !m_Chunks.empty())
    {
        return false;
    }
    const uint32_t dictionary = GetSize();
    WriteTables();
    Flush();
    const uint8_t words[8] = {static_cast<uint8_t>(dictionary),       static_cast<uint8_t>(dictionary >> 8),
                              static_cast<uint8_t>(dictionary >> 16), static_cast<uint8_t>(dictionary >> 24),
                              static_cast<uint8_t>(m_Size),           static_cast<uint8_t>(m_Size >> 8),
                              static_cast<uint8_t>(m_Size >> 16),     static_cast<uint8_t>(m_Size >> 24)};
    if (m_Writer->WriteAtPos(words, 8, m_HeaderPos + 4) != 8)
    {
        Fail("the header could not be patched");
    }
    const bool result = !m_Failed;
    m_Writer.reset();
    m_Stream.reset();
    m_Tables.reset();
    m_Pending.Clear();
    return result;
}

// --- Loader -------------------------------------------------------------------

struct CGameLoader::SChunk
{
    uint8_t m_Id = 0;
    uint8_t m_Version = 0;
    bool m_Small = false;
    uint32_t m_Size = 0;
    uint32_t m_StartPos = 0;
};

struct CGameLoader::STables
{
    std::vector<std::shared_ptr<CClassTypeInfo>> m_Types;
    std::vector<std::shared_ptr<CTriggerDef>> m_Triggers;
    std::vector<std::string> m_TriggerNames;
    std::vector<std::shared_ptr<CClassField>> m_Fields;
    std::vector<std::shared_ptr<CFunctionDef>> m_Functions;
};

CGameLoader::CGameLoader() = default;
CGameLoader::~CGameLoader() = default;

void CGameLoader::Fail(const char* reason)
{
    if (!m_Failed)
    {
        OX_LOG_ERROR("ox::CGameLoader::Fail", 0, "Binary data is corrupt: %s", reason);
    }
    m_Failed = true;
    m_InPlaceEnd = 0;
}

uint32_t CGameLoader::GetPosition() const
{
    if (!m_Stream)
    {
        return 0;
    }
    return m_Data && !m_Lent ? m_Cursor : m_Stream->Tell();
}

uint32_t CGameLoader::GetRemaining() const
{
    if (!m_Stream)
    {
        return 0;
    }
    const uint32_t end = m_Chunks.empty() ? m_DataEnd : m_Chunks.back().m_StartPos + m_Chunks.back().m_Size;
    const uint32_t position = GetPosition();
    return position < end ? end - position : 0;
}

void CGameLoader::TakeBackPosition()
{
    if (!m_Lent)
    {
        return;
    }
    // The reader may have moved the stream, and its bytes may have moved.
    m_Lent = false;
    m_Data = m_Stream->GetData();
    m_DataSize = m_Stream->GetSize();
    m_Cursor = std::min(m_Stream->Tell(), m_DataSize);
    UpdateInPlaceEnd();
}

IStreamReader& CGameLoader::LendReader()
{
    if (m_Data && !m_Lent)
    {
        Internal::SeekAbsolute(*m_Stream, m_Cursor);
        m_Lent = true;
        m_InPlaceEnd = 0;
    }
    return *m_Reader;
}

IStreamReader* CGameLoader::GetReader()
{
    return m_Reader ? &LendReader() : nullptr;
}

// The loader's cursor may read up to here in place: the end of the current
// chunk (or data) within the stream's bytes; 0 while the stream is not read in
// place, the reader is lent out or the load has failed.
void CGameLoader::UpdateInPlaceEnd()
{
    const uint32_t end = m_Chunks.empty() ? m_DataEnd : m_Chunks.back().m_StartPos + m_Chunks.back().m_Size;
    m_InPlaceEnd = m_Data && !m_Lent && !m_Failed ? std::min(end, m_DataSize) : 0;
}

bool CGameLoader::Need(uint32_t bytes)
{
    if (m_Cursor < m_InPlaceEnd && bytes <= m_InPlaceEnd - m_Cursor)
    {
        return true;
    }
    if (m_Failed || !m_Reader)
    {
        return false;
    }
    TakeBackPosition();
    if (bytes > GetRemaining() || (m_Data && bytes > m_DataSize - m_Cursor))
    {
        Fail("a read runs past its chunk");
        return false;
    }
    return true;
}

// count bytes that Need() has just granted.
bool CGameLoader::ReadNeeded(void* data, uint32_t count)
{
    if (m_Data)
    {
        if (count == 1)
            *static_cast<uint8_t*>(data) = m_Data[m_Cursor];
        else
            std::memcpy(data, m_Data + m_Cursor, count);
        m_Cursor += count;
        return true;
    }
    if (m_Reader->Read(data, count) != count)
    {
        Fail("bytes could not be read");
        return false;
    }
    return true;
}

// Brings the stream's own position up to the loader's.
bool CGameLoader::SyncStream()
{
    if (m_Data && !m_Lent && !Internal::SeekAbsolute(*m_Stream, m_Cursor))
    {
        Fail("a position could not be reached");
        return false;
    }
    return true;
}

bool CGameLoader::SeekTo(uint32_t position)
{
    TakeBackPosition();
    if (m_Data && position <= m_DataSize)
    {
        m_Cursor = position;
        return true;
    }
    if (m_Data || !m_Stream || !Internal::SeekAbsolute(*m_Stream, position))
    {
        Fail("a position could not be reached");
        return false;
    }
    return true;
}

bool CGameLoader::InitLoader(const std::shared_ptr<IStreamReader>& reader)
{
    if (!reader || m_Reader)
    {
        return false;
    }
    std::shared_ptr<IStream> stream = reader->GetStream();
    if (!stream)
    {
        return false;
    }
    m_Failed = false;
    m_Chunks.clear();
    m_Data = nullptr;
    m_InPlaceEnd = 0;
    m_Tables = std::make_unique<STables>();
    const uint32_t start = stream->Tell();
    const uint32_t size = stream->GetSize();
    uint32_t header[3] = {};
    for (uint32_t& word : header)
    {
        if (reader->Read(word) != 4)
        {
            Internal::SeekAbsolute(*stream, start);
            return false;
        }
    }
    if (header[0] != kGameFileMagic)
    {
        Internal::SeekAbsolute(*stream, start);
        return false;
    }
    m_Reader = reader;
    m_Stream = stream;
    m_Lent = false;
    m_Data = stream->GetData();
    m_DataSize = size;
    m_Cursor = start + 12;
    m_DataStart = start + 12;
    const uint32_t dictionary = header[1];
    if (dictionary < m_DataStart || dictionary > size)
    {
        Fail("the dictionary position lies outside the file");
        m_Reader.reset();
        m_Stream.reset();
        m_Data = nullptr;
        m_InPlaceEnd = 0;
        return false;
    }
    m_DataEnd = dictionary;
    UpdateInPlaceEnd();
    if (!ReadDictionary(dictionary, size) || !SeekTo(m_DataStart) || !SyncStream())
    {
        m_Reader.reset();
        m_Stream.reset();
        m_Data = nullptr;
        m_InPlaceEnd = 0;
        return false;
    }
    return true;
}

bool CGameLoader::ReadDictionary(uint32_t dictionaryPosition, uint32_t end)
{
    static const char* const kFunction = "ox::CGameLoader::InitLoader";
    if (!SeekTo(dictionaryPosition))
    {
        return false;
    }
    // While the dictionary is read, "the data" is the dictionary itself.
    m_DataEnd = end;
    UpdateInPlaceEnd();
    STables& t = *m_Tables;
    CRTTISystem* registry = CRTTISystem::Get();
    auto readTable = [&](auto& entries, auto readRecord) -> bool
    {
        uint32_t count = 0;
        uint32_t capacity = 0;
        if (!LoadUint32(count) || !LoadUint32(capacity))
            return false;
        // Ids stay below 0xFFFF; every record takes at least two bytes.
        if (capacity > kMaxMemberIds + 1 || count > capacity || count > GetRemaining() / 2)
        {
            Fail("a dictionary table is larger than the file");
            return false;
        }
        entries.clear();
        entries.resize(capacity);
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t index = 0;
            if (!LoadMultibyteUint32(index))
                return false;
            const bool valid = index < capacity && !entries[index];
            OX_ASSERT(index < capacity && "Index < MapSize");
            if (!readRecord(valid ? index : UINT32_MAX))
                return false;
        }
        return true;
    };
    auto scopeClass = [&](uint32_t id) -> std::shared_ptr<CClassTypeInfo>
    { return id < t.m_Types.size() ? t.m_Types[id] : nullptr; };
    std::string name;
    const bool ok =
        readTable(t.m_Types,
                  [&](uint32_t index)
                  {
                      if (!LoadString(name))
                          return false;
                      if (index != UINT32_MAX && registry)
                          t.m_Types[index] = registry->FindTypeByName(name, false);
                      return true;
                  }) &&
        readTable(t.m_Triggers,
                  [&](uint32_t index)
                  {
                      uint32_t scope = 0;
                      if (!LoadMultibyteUint32(scope) || !LoadString(name))
                          return false;
                      if (index == UINT32_MAX)
                          return true;
                      if (t.m_TriggerNames.size() <= index)
                          t.m_TriggerNames.resize(t.m_Triggers.size());
                      t.m_TriggerNames[index] = name;
                      if (auto cls = scopeClass(scope))
                          t.m_Triggers[index] = cls->FindTriggerDef(name);
                      return true;
                  }) &&
        readTable(t.m_Fields,
                  [&](uint32_t index)
                  {
                      uint32_t scope = 0;
                      uint32_t typeCode = 0;
                      if (!LoadMultibyteUint32(scope) || !LoadString(name) || !LoadMultibyteUint32(typeCode))
                          return false;
                      if (index == UINT32_MAX)
                          return true;
                      std::shared_ptr<CClassTypeInfo> cls = scopeClass(scope);
                      std::shared_ptr<CClassField> field = cls ? cls->FindMemberByName("", name) : nullptr;
                      if (field && !field->IsBinStorageAllowed())
                          field.reset();
                      if (field && field->GetSavedTypeCode() != typeCode)
                      {
                          OX_LOG_WARNING(kFunction, 0,
                                         "Field %s for class %s can't be loaded - incompatible types %d!=%d",
                                         name.c_str(), cls->GetName().c_str(), static_cast<int>(typeCode),
                                         static_cast<int>(field->GetSavedTypeCode()));
                          field.reset();
                      }
                      t.m_Fields[index] = field;
                      return true;
                  }) &&
        readTable(t.m_Functions,
                  [&](uint32_t index)
                  {
                      uint32_t scope = 0;
                      if (!LoadMultibyteUint32(scope) || !LoadString(name))
                          return false;
                      if (index != UINT32_MAX)
                      {
                          if (auto cls = scopeClass(scope))
                              t.m_Functions[index] = cls->FindFunctionByDecoratedName(name);
                      }
                      return true;
                  });
    m_DataEnd = dictionaryPosition;
    UpdateInPlaceEnd();
    return ok && !m_Failed;
}

bool CGameLoader::OpenChunk(uint8_t expectedId, uint8_t& version)
{
    if (m_Failed || !m_Reader)
    {
        return false;
    }
    if (m_Chunks.size() >= kMaxChunkDepth)
    {
        Fail("chunks are nested too deep");
        return false;
    }
    const uint32_t start = GetPosition();
    uint8_t header = 0;
    if (!LoadUint8(header))
    {
        return false;
    }
    const bool small = (header & 0x80) != 0;
    uint8_t sizeBytes[3] = {};
    if (!LoadBytes(sizeBytes, small ? 2 : 3))
    {
        return false;
    }
    const uint32_t size = sizeBytes[0] | (sizeBytes[1] << 8) | (small ? 0 : sizeBytes[2] << 16);
    const uint32_t headerSize = ChunkHeaderSize(small);
    // The chunk, header included, must lie within its parent.
    if (size < headerSize || size - headerSize > GetRemaining())
    {
        Fail("a chunk's size does not fit its parent");
        return false;
    }
    const uint8_t id = header & 0x0F;
    if (id != expectedId)
    {
        SeekTo(start + size);
        return false;
    }
    SChunk chunk;
    chunk.m_Id = id;
    chunk.m_Version = (header >> 4) & 0x07;
    chunk.m_Small = small;
    chunk.m_Size = size;
    chunk.m_StartPos = start;
    m_Chunks.push_back(chunk);
    UpdateInPlaceEnd();
    version = chunk.m_Version;
    return true;
}

bool CGameLoader::EndChunk()
{
    OX_ASSERT(!m_Chunks.empty() && "m_pCurChunk");
    if (m_Chunks.empty())
    {
        return false;
    }
    const SChunk chunk = m_Chunks.back();
    m_Chunks.pop_back();
    UpdateInPlaceEnd();
    const uint32_t end = chunk.m_StartPos + chunk.m_Size;
    if (GetPosition() > end)
    {
        Fail("a chunk was read past its end");
    }
    return SeekTo(end) && SyncStream() && !m_Failed;
}

bool CGameLoader::LoadUint8(uint8_t& value)
{
    if (m_Cursor < m_InPlaceEnd)
    {
        value = m_Data[m_Cursor++];
        return true;
    }
    if (!Need(1) || !ReadNeeded(&value, 1))
    {
        Fail("a byte could not be read");
        return false;
    }
    return true;
}

bool CGameLoader::LoadUint32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!Need(4) || !ReadNeeded(bytes, 4))
    {
        Fail("a word could not be read");
        return false;
    }
    value = Util::LoadLittleEndian32(bytes);
    return true;
}

// The compact number at the cursor when it lies whole and valid in place;
// false, with nothing read, otherwise (the reading path then reports it).
inline bool CGameLoader::LoadNumberInPlace(uint32_t& value)
{
    if (m_Cursor >= m_InPlaceEnd)
    {
        return false;
    }
    // Most numbers (ids, counts, sizes) take one byte.
    const uint8_t first = m_Data[m_Cursor];
    if (first < 0x80)
    {
        value = first;
        ++m_Cursor;
        return true;
    }
    const uint32_t length = Util::VarUIntLength(first);
    if (length > 5 || length > m_InPlaceEnd - m_Cursor ||
        Util::DecodeVarUInt(value, length, m_Data + m_Cursor) != length)
    {
        return false;
    }
    m_Cursor += length;
    return true;
}

bool CGameLoader::LoadMultibyteUint32(uint32_t& value)
{
    if (LoadNumberInPlace(value))
    {
        return true;
    }
    value = 0;
    uint8_t bytes[5] = {};
    if (!LoadUint8(bytes[0]))
    {
        return false;
    }
    const uint32_t length = Util::VarUIntLength(bytes[0]);
    if (length > 5 || (length > 1 && !LoadBytes(bytes + 1, length - 1)) ||
        Util::DecodeVarUInt(value, length, bytes) != length)
    {
        Fail("an invalid number");
        value = 0;
        return false;
    }
    return true;
}

bool CGameLoader::LoadString(std::string& text)
{
    uint32_t length = 0;
    if (!LoadMultibyteUint32(length) || !Need(length))
    {
        text.clear();
        return false;
    }
    text.resize(length);
    return LoadBytes(text.data(), length);
}

bool CGameLoader::LoadBytes(void* data, uint32_t count)
{
    if (count == 0)
    {
        return !m_Failed;
    }
    if (!Need(count) || !ReadNeeded(data, count))
    {
        Fail("bytes could not be read");
        return false;
    }
    return true;
}

bool CGameLoader::LoadGUID(VELL_GUID& guid)
{
    uint8_t bytes[16];
    if (!LoadBytes(bytes, 16))
    {
        return false;
    }
    guid = VELL_GUID();
    GUID& id = guid.m_guid;
    id.Data1 = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
    id.Data2 = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    id.Data3 = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
    std::memcpy(id.Data4, bytes + 8, 8);
    return true;
}

namespace
{
template <class T> std::shared_ptr<T> Lookup(const std::vector<std::shared_ptr<T>>& table, uint32_t id)
{
    return id < table.size() ? table[id] : nullptr;
}
} // namespace

std::shared_ptr<CClassTypeInfo> CGameLoader::LoadTypeInfo()
{
    uint32_t id = 0;
    return m_Tables && LoadMultibyteUint32(id) ? Lookup(m_Tables->m_Types, id) : nullptr;
}

std::shared_ptr<CTriggerDef> CGameLoader::LoadTriggerDef(std::string* savedName)
{
    uint32_t id = 0;
    if (!m_Tables || !LoadMultibyteUint32(id))
    {
        return nullptr;
    }
    if (savedName)
    {
        *savedName = id < m_Tables->m_TriggerNames.size() ? m_Tables->m_TriggerNames[id] : std::string();
    }
    return Lookup(m_Tables->m_Triggers, id);
}

std::shared_ptr<CClassField> CGameLoader::LoadFieldDef()
{
    uint32_t id = 0;
    return m_Tables && LoadMultibyteUint32(id) ? Lookup(m_Tables->m_Fields, id) : nullptr;
}

std::shared_ptr<CFunctionDef> CGameLoader::LoadFunctionDef()
{
    uint32_t id = 0;
    return m_Tables && LoadMultibyteUint32(id) ? Lookup(m_Tables->m_Functions, id) : nullptr;
}

bool CGameLoader::LoadFieldRecord(CRttiClass& object)
{
    uint32_t id = 0;
    if (!m_Tables || !(LoadNumberInPlace(id) || LoadMultibyteUint32(id)))
    {
        return false;
    }
    CClassField* field = id < m_Tables->m_Fields.size() ? m_Tables->m_Fields[id].get() : nullptr;
    uint32_t size = 0;
    if (!(LoadNumberInPlace(size) || LoadMultibyteUint32(size)) || !Need(size))
    {
        return false;
    }
    const uint32_t end = GetPosition() + size;
    const CClassTypeInfo* type = object.GetTypeInfoRaw();
    if (field && !(type && type->HasField(*field)))
    {
        // The dictionary may name any class's field; another class's field
        // would write outside this object.
        const CClassTypeInfo* scope = field->GetScopeClassUnsafe();
        OX_LOG_WARNING("ox::CGameLoader::LoadFieldRecord", 0,
                       "Field %s of class %s is not a member of %s - skipped", field->GetFullName().c_str(),
                       scope ? scope->GetName().c_str() : "", object.GetClassName());
        field = nullptr;
    }
    if (m_Data)
    {
        // In memory a field reads the record's own bytes and nothing beyond
        // (Need() has granted them).
        if (field)
        {
            ByteReader reader(m_Data + m_Cursor, size);
            field->SetFromBytes(&object, reader);
        }
        m_Cursor = end;
        return true;
    }
    if (field)
    {
        field->SetFromBinary(&object, LendReader());
    }
    return SeekTo(end);
}

bool CGameLoader::SkipBytes(int64_t count)
{
    if (m_Failed || !m_Stream)
    {
        return false;
    }
    const int64_t target = int64_t(GetPosition()) + count;
    const uint32_t end = GetPosition() + GetRemaining();
    const uint32_t begin = m_Chunks.empty() ? m_DataStart : m_Chunks.back().m_StartPos;
    if (target < begin || target > end)
    {
        Fail("a skip leaves its chunk");
        return false;
    }
    return SeekTo(static_cast<uint32_t>(target));
}
} // namespace ox
