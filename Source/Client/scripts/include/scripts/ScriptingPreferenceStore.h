#pragma once

#include "Plinth/unistring.h"
#include "Trellis/TNStyle.h"

class XRegistry;
struct ScriptingPreferences;

// The script workspace preferences in a registry: the colours as CSS text,
// the function list's filter and whether new scripts are listed in the
// scripts menu. Without a registry the application's is used (or, in tools
// and tests, a registry of this process, which reads the same domain).
class ScriptingPreferenceStore {
public:
    ScriptingPreferenceStore();
    explicit ScriptingPreferenceStore(XRegistry& registry) : m_registry(registry) {}

    bool Read(ScriptingPreferences& prefs);
    bool Write(const ScriptingPreferences& prefs);
    // A colour stored as CSS text; tries the "ScriptWorkspace" section when
    // the given one has none. The colour is unchanged when nothing parses.
    bool ReadTNColor(const Vireo::unistring& section, const Vireo::unistring& key, Vireo::TNStyle::Color& color);
    bool WriteTNColor(const Vireo::unistring& section, const Vireo::unistring& key, const Vireo::TNStyle::Color& color);

private:
    XRegistry& m_registry;
};

// Key texts.
extern const Vireo::unistring kScriptingWorkspaceColorPurpose_ScriptFlow;
extern const Vireo::unistring kScriptingWorkspaceColorPurpose_Comment;
extern const Vireo::unistring kScriptingWorkspaceColorPurpose_Disabled;
extern const Vireo::unistring kScriptingWorkspaceColorPurpose_Incompatible;
extern const Vireo::unistring kScriptingWorkspaceColorPurpose_TableField;
extern const Vireo::unistring kScriptingWorkspaceColorPurpose_RegularStep;
extern const Vireo::unistring kScriptingWorkspaceColorPurpose_Problem;
extern const Vireo::unistring kNewlyCreatedScriptsInScriptsMenu;
