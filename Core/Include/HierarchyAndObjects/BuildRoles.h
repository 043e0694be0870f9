#pragma once

// What the build step and the content reports of a hierarchy call on classes
// of higher modules (panels, tracks, lip-sync actions). Those classes
// implement these roles next to their reflected base; the hierarchy finds a
// role with dynamic_cast after the class test it already made.

#include <string>

namespace ox
{
// A panel ("CPanel" and derived): the texture it shows.
class IPanelRole
{
public:
    virtual ~IPanelRole() = default;
    virtual const std::string& GetTextureName() const = 0;
};

// A track ("CTrack" and derived): drops the keys that add nothing (those on a
// straight line between their neighbours); true when it has no keys at all.
class ITrackRole
{
public:
    virtual ~ITrackRole() = default;
    virtual bool Optimize() = 0;
};

// A lip-sync comment action ("CInvokeLipsyncCommentAction",
// "CInvokeLipsyncMajorCommentAction" and derived): the lip-sync object it
// refers to prepares the lip data of the action's line.
class ILipsyncActionRole
{
public:
    virtual ~ILipsyncActionRole() = default;
    virtual void PrepareLipData() = 0;
};
} // namespace ox
