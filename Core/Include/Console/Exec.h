#pragma once

// The console's global commands: words typed without a class word. Walking
// and editing the object trees (ExecNavigation.cpp) and the general commands
// (ExecGeneral.cpp). The console stands on one object, kept by GUID only, so
// that nothing is held alive and a destroyed object is simply not found.

#include "RTTI/RttiClass.h"
#include "RTTI/RttiCommon.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>

namespace ox
{
class CFunctionDef;
class CHierarchyObject;
class IProperty;

class exec : public CRttiClass
{
    OX_RTTI_CLASS(exec, CRttiClass)
public:
    // Object navigation and properties.
    static void cd(const char* text);
    static void cdm();
    static void cdm(vec2 point);
    static void cdi(int32_t index);
    static void ls();
    static void ls(int32_t depth);
    static void rm();
    static void rm(const char* text);
    static void rmi(int32_t index);
    static void listp();
    static void getallp();
    static void getallp(const char* className);
    static void getp(const char* name);
    static void getp(const char* group, const char* name);
    static void getp(const char* className, const char* dot, const char* name);
    static void getp(const char* className, const char* dot, const char* group, const char* name);
    static void setp(const char* name, const char* value);
    static void setp(const char* group, const char* name, const char* value);
    static void setp(const char* className, const char* dot, const char* name, const char* value);
    static void setp(const char* className, const char* dot, const char* group, const char* name,
                     const char* value);
    static void create(const char* className);
    static void create(const char* className, const char* name);

    // General commands.
    static void savegame();
    static void map(const char* cheat);
    static void language(const char* language);
    static void mem();
    static void help();
    static void help(const char* typeName);
    static void debug();
    static void helpers();
    static void exit();
    static void achievlog();
    static void crashgame();
    static void sleepandresume();
    static void savehierarchy();
    static void savehierarchy(const char* fileName);
    static void setgamespeed(float factor);
    static void getgamespeed();
    static void genscrns(const char* name);
    static void getscreeninfo();
    static void framelimit(int32_t limit);
    static void framelimit();
    static void uid();
    static void aid();
    static void vid();

    // Shared operations.
    static void SetCurrentObject(const std::shared_ptr<CHierarchyObject>& object);
    static std::shared_ptr<CHierarchyObject> GetCurrentObject();
    // The current object, or else the root of the console's project's
    // current map; empty when there is neither.
    static std::shared_ptr<CHierarchyObject> GetStartingObject();
    static std::shared_ptr<CHierarchyObject> GetObject(const char* command, const char* text);
    static std::shared_ptr<CHierarchyObject> GetObject(const char* command, int32_t index);
    static std::shared_ptr<IProperty> GetObjectProperty(const char* command, const char* name,
                                                        const char* group);
    static void DoLS(const std::shared_ptr<CHierarchyObject>& object, int32_t depth, int32_t deepest);
    // How "help" shows a command: name( type , type ) - description.
    static std::string FormatSignature(const CFunctionDef& function);
};
} // namespace ox
