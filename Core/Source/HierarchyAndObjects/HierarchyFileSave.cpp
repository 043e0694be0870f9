// Writing a hierarchy in its binary form: one save-root chunk (the layout is
// described where it is read, HierarchyFileLoad.cpp) inside the chunked object
// format. Standing alone, the save is written to memory first, closed and
// handed to the output compressed in one pass (the LZ4 container of binary
// hierarchy files); written into a saver that its caller opened, it is one
// more chunk of that file.

#include "HierarchyAndObjects/Hierarchy.h"

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchySaveContext.h"
#include "IO/IStream.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/GameSerialize.h"
#include "Utilities/Log.h"
#include "Utilities/Lz4.h"

#include <string>

namespace ox
{
namespace
{
constexpr uint8_t kSavedRootVersion = 1;

const char* const kSaveToStream = "ox::CHierarchy::SaveToStream";
const char* const kSaveBinary = "ox::CHierarchy::SaveBinaryV2";
} // namespace

bool CHierarchy::SaveToStream(IStreamWriter& writer)
{
    SHierarchySaveContext context;
    context.m_Writer = writer.GetSelf();
    return SaveToStream(context);
}

bool CHierarchy::SaveToStream(SHierarchySaveContext& context)
{
    if (!context.m_Saver && !context.m_Writer)
    {
        OX_LOG_ERROR(kSaveToStream, 1, "Can't save game - no output stream");
        return false;
    }
    const bool standAlone = !context.m_Saver;
    std::shared_ptr<IStreamWriter> output = context.m_Writer;
    std::shared_ptr<MemoryStream> memory;
    if (standAlone)
    {
        std::shared_ptr<IStream> outputStream = output->GetStream();
        memory = Util::CreateMemoryStream(outputStream ? outputStream->GetName().c_str() : nullptr);
        context.m_Writer = memory ? Util::CreateStreamWriter(memory, false) : nullptr;
        context.m_Saver = std::make_shared<CGameSaver>();
    }
    if (!context.m_Saver->IsInitialized() && !context.m_Saver->InitSaver(context.m_Writer))
    {
        OX_LOG_ERROR(kSaveToStream, 1, "Can't save game - initialize of CGameSaver failed");
        if (standAlone)
            context.m_Writer = output;
        return false;
    }
    bool saved = SaveBinaryV2(context);
    if (!standAlone)
        return saved;

    // Only a complete save reaches the output, so a failed one leaves the
    // caller's previous file alone.
    context.m_Writer = output;
    saved = context.m_Saver->CloseSave() && saved;
    std::shared_ptr<MemoryStream> packed =
        saved && memory->Seek(0, STREAM_SEEK_BEGIN) ? Util::CompressStream(memory, nullptr) : nullptr;
    if (!packed)
    {
        OX_LOG_ERROR(kSaveToStream, 1, "Failed to save hierarchy %s", m_Name.c_str());
        return false;
    }
    const uint32_t size = packed->GetSize();
    if (size > 0 && output->Write(packed->GetData(), size) != size)
    {
        OX_LOG_ERROR(kSaveToStream, 1, "Failed to save hierarchy %s: the output took only part of it",
                     m_Name.c_str());
        return false;
    }
    return true;
}

bool CHierarchy::SaveBinaryV2(SHierarchySaveContext& context)
{
    CGameSaver* saver = context.m_Saver.get();
    if (!saver || !saver->IsInitialized())
        return false;
    SetModified(false);
    if (!m_Root)
    {
        OX_LOG_ERROR(kSaveBinary, 1, "Can't save hierarchy %s - it has no root", m_Name.c_str());
        return false;
    }
    saver->BeginChunk(HIERARCHY_CHUNK_ID, kSavedRootVersion, false);
    // The loader reserves every GUID of the saved tree before it creates any
    // object, transient objects included (references to them stay unique).
    const uint32_t countAt = saver->GetSize();
    saver->SaveUint32(0);
    uint32_t count = 0;
    m_Root->WalkSubtree(
        [&](CHierarchyObject& object)
        {
            saver->SaveGUID(object.GetGUID());
            ++count;
        });
    saver->SaveUint32(1);
    SaveObjectBinary(*saver, *m_Root, true);
    saver->SaveUint32At(count, countAt);
    saver->EndChunk();
    return !saver->HasFailed();
}
} // namespace ox
