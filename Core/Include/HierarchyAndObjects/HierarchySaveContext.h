#pragma once

// The state of one hierarchy save. A binary save either writes into a saver
// that its caller opened (one hierarchy among others in a game save) or
// stands alone and makes its own saver, whose result goes to the writer
// compressed. An XML save fills a node with the whole hierarchy or with a
// chosen set of its objects.

#include <cstddef>
#include <memory>

namespace ox
{
class CGameSaver;
class CHierarchyObject;
class IStreamWriter;
class IXMLNode;

struct SHierarchySaveContext
{
    // The saver to write into; empty for a stand-alone save, which puts the
    // saver it made here (and keeps it there).
    std::shared_ptr<CGameSaver> m_Saver;
    // The output writer.
    std::shared_ptr<IStreamWriter> m_Writer;
};

struct SHierarchyXmlSaveContext
{
    // Becomes the HIERARCHY element.
    IXMLNode* m_Node = nullptr;
    // The objects to save, m_ObjectCount of them (empty entries are passed
    // over); none and 0 for the whole hierarchy.
    CHierarchyObject* const* m_Objects = nullptr;
    size_t m_ObjectCount = 0;
};
} // namespace ox
