#pragma once

// The objects of a resources tree: its root, folders of resource entries and
// one entry per resource file, with the per-resource settings the tools and
// the build apply and the messages of the last resource check.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyRoot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
class CProject_ResourcesRoot : public CHierarchyRoot
{
    OX_RTTI_CLASS(CProject_ResourcesRoot, CHierarchyRoot)
public:
    std::vector<std::string>& GetGatheredContexts() { return m_GatheredContexts; }

private:
    std::vector<std::string> m_GatheredContexts;
};

class CProject_Resources : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Resources, CHierarchyObject)
};

class CProject_TextureResources : public CProject_Resources
{
    OX_RTTI_CLASS(CProject_TextureResources, CProject_Resources)
};

class CProject_TextureResourcesUsed : public CProject_Resources
{
    OX_RTTI_CLASS(CProject_TextureResourcesUsed, CProject_Resources)
};

class CProject_TextureResourcesUnused : public CProject_Resources
{
    OX_RTTI_CLASS(CProject_TextureResourcesUnused, CProject_Resources)
};

class CProject_Resource : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Resource, CHierarchyObject)
public:
    // "Resource type" of an entry that was never given one.
    static constexpr int32_t kUnsetType = 13;

    CProject_Resource();
    ~CProject_Resource() override;

    // The check messages: texts keyed by "<a>-<b>-<c>".
    virtual void ClearMessages();
    virtual bool HasMessage(const std::string& a, const std::string& b, const std::string& c) const;
    virtual std::string GetMessage(const std::string& a, const std::string& b, const std::string& c) const;
    // Sets or replaces the text of the key; an empty text removes it.
    virtual void SetMessage(const std::string& a, const std::string& b, const std::string& c,
                            const std::string& text);
    virtual int32_t GetResourceType() const { return m_ResourceType; }
    virtual void SetResourceType(int32_t type) { m_ResourceType = type; }

    const std::vector<std::string>& GetErrorMessages() const { return m_ErrorMessages; }
    const std::vector<std::string>& GetMessageKeys() const { return m_MessageKeys; }

protected:
    // Entries of one kind read as that kind while their type is unset, and
    // storing that kind then keeps the type unset.
    int32_t GetTypeOrImplied(int32_t implied) const
    {
        return m_ResourceType == kUnsetType ? implied : m_ResourceType;
    }
    void SetTypeUnlessImplied(int32_t type, int32_t implied)
    {
        if (type != implied || m_ResourceType != kUnsetType)
            m_ResourceType = type;
    }

private:
    // The index of the key in both lists; -1 when absent (or when a file left
    // the lists of different lengths and the key has no message).
    int FindMessage(const std::string& key) const;

    std::vector<std::string> m_ErrorMessages;
    std::vector<std::string> m_MessageKeys;
    int32_t m_ResourceType = kUnsetType;
};

class CProject_TextureResource : public CProject_Resource
{
    OX_RTTI_CLASS(CProject_TextureResource, CProject_Resource)
public:
    CProject_TextureResource();
    ~CProject_TextureResource() override;

    // "Atlas category" plus one: a stored 0 reads as 1.
    int32_t GetAtlasCategory() const { return m_AtlasCategory + 1; }
    void SetAtlasCategory(int32_t category) { m_AtlasCategory = category; }
    bool IsExcludedFromAtlas() const { return m_ExcludeFromAtlas; }
    void SetExcludeFromAtlas(bool exclude) { m_ExcludeFromAtlas = exclude; }
    bool IsForcedIntoCommonGroup() const { return m_ForceCommonGroup; }
    void SetForceCommonGroup(bool force) { m_ForceCommonGroup = force; }
    int32_t GetAtlasDownscaleChoice() const { return m_AtlasDownscaleFactor; }
    void SetAtlasDownscaleChoice(int32_t choice) { m_AtlasDownscaleFactor = choice; }
    bool IsSharpenIfScaled() const { return m_SharpenIfScaled; }
    bool IsWrapped() const { return m_IsWrapped; }
    // The scale of an "Atlas downscale factor" code: 2, 4, 8, 0.5, 0.25 and
    // 0.125 for the codes 1 to 6, and 1 for any other code.
    static float DownscaleFactorOf(int32_t choice);
    float GetAtlasDownscaleFactor() const { return DownscaleFactorOf(m_AtlasDownscaleFactor); }

    // Answers 0 ("Texture") while the stored type is unset.
    int32_t GetResourceType() const override;
    void SetResourceType(int32_t type) override;
    // A texture scaled down cannot be sharpened: both clear "Sharpen if
    // scaled" when the factor is above 1.
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;

private:
    void ClearSharpenWhenDownscaled();

    bool m_ExcludeFromAtlas = false;
    bool m_ForceCommonGroup = false;
    int32_t m_AtlasDownscaleFactor = 0;
    bool m_SharpenIfScaled = true;
    bool m_IsWrapped = false;
    int32_t m_AtlasCategory = 0;
    std::string m_RuntimeName;
};

class CProject_VideoResource : public CProject_Resource
{
    OX_RTTI_CLASS(CProject_VideoResource, CProject_Resource)
public:
    bool IsFullscreenVideo() const { return m_FullscreenVideo; }
    bool IsForceSourceFormat() const { return m_ForceSourceFormat; }
    float GetSizeScale() const { return m_SizeScale; }
    float GetBitrateScale() const { return m_BitrateScale; }

    // Answers 2 ("Video") while the stored type is unset.
    int32_t GetResourceType() const override;
    void SetResourceType(int32_t type) override;
    // Keeping the source format and scaling exclude each other.
    void OnPropertyChange(const CClassField& field) override;

private:
    bool m_FullscreenVideo = false;
    bool m_ForceSourceFormat = false;
    float m_SizeScale = 1.0f;
    float m_BitrateScale = 1.0f;
};

class CProject_SoundResource : public CProject_Resource
{
    OX_RTTI_CLASS(CProject_SoundResource, CProject_Resource)
public:
    int32_t GetSoundCategory() const { return m_SoundCategory; }

private:
    int32_t m_SoundCategory = 0;
};

#define OX_PROJECT_PLAIN_RESOURCE(Name)                                                                      \
    class Name : public CProject_Resource                                                                    \
    {                                                                                                        \
        OX_RTTI_CLASS(Name, CProject_Resource)                                                               \
    };
OX_PROJECT_PLAIN_RESOURCE(CProject_CubemapResource)
OX_PROJECT_PLAIN_RESOURCE(CProject_FontResource)
OX_PROJECT_PLAIN_RESOURCE(CProject_LocalizedTextResource)
OX_PROJECT_PLAIN_RESOURCE(CProject_SpineSkeletonResource)
OX_PROJECT_PLAIN_RESOURCE(CProject_TextureAtlasResource)
#undef OX_PROJECT_PLAIN_RESOURCE
} // namespace ox
