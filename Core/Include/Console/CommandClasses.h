#pragma once

// The console's command classes with a class word ("achiev.gain steam"):
// achievements, memory tests, the Synergy client, sound, music, renderer and
// class registry. Every command is static; the classes are abstract and
// cannot be created from the console.

#include "RTTI/RttiClass.h"
#include "RTTI/RttiCommon.h"

#include <cstdint>
#include <string>

namespace ox
{
class CAchievementsExec : public CRttiClass
{
    OX_RTTI_CLASS(CAchievementsExec, CRttiClass)
public:
    static void list();
    static void gain();
    static void gain(const std::string& word);
    static void clear();
    static void clear(const std::string& word);
};

class CMemExec : public CRttiClass
{
    OX_RTTI_CLASS(CMemExec, CRttiClass)
public:
    static void testfree();
    static void leak();
    static void leak(uint64_t bytes);
    // "10 485 760 B": groups of three digits joined by blanks.
    static std::string FormatByteCount(uint64_t bytes);
    static uint64_t GetLeakTotal();
};

class CSynergyExec : public CRttiClass
{
    OX_RTTI_CLASS(CSynergyExec, CRttiClass)
public:
    static void connect(const std::string& host);
    static void connect(const std::string& host, const std::string& name);
    static void connect(const std::string& host, const std::string& name, int32_t port);
    static void disconnect();
    static void status();
};

class CMusicExec : public CRttiClass
{
    OX_RTTI_CLASS(CMusicExec, CRttiClass)
public:
    static void enable();
    static void disable();
};

class CRTTISystemExec : public CRttiClass
{
    OX_RTTI_CLASS(CRTTISystemExec, CRttiClass)
public:
    static void logcreated();
    static void loginstances();
};

class CRendererExec : public CRttiClass
{
    OX_RTTI_CLASS(CRendererExec, CRttiClass)
public:
    static void Switch(const std::string& name);
    static void reset();
    static void setgldebuglevel(uint32_t level);
    static void vsync();
    static void logtextures();
    static void gammacorrection(float value);
    static void renderscale(float value);
    static void forcevbcommitmode(bool on);
    static void forceibcommitmode(bool on);
};

class CSoundExec : public CRttiClass
{
    OX_RTTI_CLASS(CSoundExec, CRttiClass)
public:
    // The console's identity among the audio device's mute requesters.
    static constexpr uintptr_t kMuteRequester = 0xDEADBEEF;

    static void mute();
    static void mute(float seconds);
    static void unmute();
    static void unmute(float seconds);
    static void reloadsounds();
    static void logsounds();
    static void logsounds(bool on);
    static void logwork();
    static void logwork(bool on);
    static void loaddata();
    static void unloaddata();
    static void setfilter(const std::string& filter);
    static void enablesounds();
    static void disablesounds();
    static void enablesoundsload();
    static void disablesoundsload();
    static void stats();
};
} // namespace ox
