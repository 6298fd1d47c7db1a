/*
 * Describes script triggers: which modes they fire in, and the name, description and result text
 * of their events. The texts come from one constant table that the three static getters search by
 * id through Find. An id without an entry still gets a made-up name, but empty descriptions.
 */
#include "Trellis/ScriptTrigger.h"

namespace Vireo {

namespace {

struct EventTexts {
    uint16_t id;
    const char* name;
    const char* description;
    const char* result;
};

// Shared by the object and the layout keystroke events, the two entries that have a result text.
constexpr const char kKeyRefused[] = "If the script's result is False, the key is not entered.";

// Entries are found by id, so their order does not matter, but an id must appear once: Find stops
// at the first match.
constexpr EventTexts kEvents[] = {
    { ScriptTrigger::kOnObjectEnter, "OnObjectEnter", "Runs after the object became active.", "" },
    { ScriptTrigger::kOnObjectExit, "OnObjectExit", "Runs after the object stopped being active.", "" },
    { ScriptTrigger::kOnObjectModify, "OnObjectModify", "Runs after a changed value of the object was entered.", "" },
    { ScriptTrigger::kOnObjectKeystroke, "OnObjectKeystroke", "Runs when a key is typed into the active object.",
        kKeyRefused },
    { ScriptTrigger::kOnPanelSwitch, "OnPanelSwitch", "Runs after another panel of the object was shown.", "" },
    { ScriptTrigger::kOnLayoutEnter, "OnLayoutEnter", "Runs after the layout was shown.", "" },
    { ScriptTrigger::kOnRecordLoad, "OnRecordLoad", "Runs after a record became the current record.", "" },
    { ScriptTrigger::kOnRecordCommit, "OnRecordCommit", "Runs after the record's changes were saved.", "" },
    { ScriptTrigger::kOnRecordRevert, "OnRecordRevert", "Runs after the record's changes were undone.", "" },
    { ScriptTrigger::kOnLayoutKeystroke, "OnLayoutKeystroke", "Runs when a key is typed anywhere on the layout.",
        kKeyRefused },
    { ScriptTrigger::kOnModeEnter, "OnModeEnter", "Runs after the window entered a mode.", "" },
    { ScriptTrigger::kOnModeExit, "OnModeExit", "Runs after the window left a mode.", "" },
    { ScriptTrigger::kOnLayoutExit, "OnLayoutExit", "Runs after the window left the layout for another.", "" },
    { ScriptTrigger::kOnViewChange, "OnViewChange", "Runs after the layout was switched to another view.", "" },
    { ScriptTrigger::kOnLayoutSizeChange, "OnLayoutSizeChange", "Runs after the window was resized.", "" },
    { ScriptTrigger::kOnRecordCreate, "OnRecordCreate", "Runs after a new record was made.", "" },
    { ScriptTrigger::kOnRecordDelete, "OnRecordDelete", "Runs after a record was deleted.", "" },
    { ScriptTrigger::kOnFileOpen, "OnFileOpen", "Runs after the file's first window opened.", "" },
    { ScriptTrigger::kOnFileClose, "OnFileClose", "Runs before the file's last window closes.", "" },
    { ScriptTrigger::kOnWindowOpen, "OnWindowOpen", "Runs after a window of the file opened.", "" },
    { ScriptTrigger::kOnWindowClose, "OnWindowClose", "Runs before a window of the file closes.", "" },
    { ScriptTrigger::kOnWindowActivate, "OnWindowActivate", "Runs after a window of the file became the front window.",
        "" },
};

// The result points into the constant table, so it stays valid and must not be freed. Null means
// the id has no entry.
const EventTexts* Find(uint16_t id)
{
    for (const EventTexts& e : kEvents)
        if (e.id == id)
            return &e;
    return nullptr;
}

}

const unistring& ScriptTrigger::GetParamText() const
{
    // The method returns a reference, so the empty text must outlive the call; a local one would
    // dangle.
    static const unistring kNone;
    return m_parameter ? *m_parameter : kNone;
}

// The modes form a mask, so a trigger can fire in several. One with the Browse and Preview bits
// fires for 0 and 3 but not for 1. User mode 2 and unknown modes never fire.
bool ScriptTrigger::FiresInMode(int16_t userMode) const
{
    switch (userMode) {
    case 0: return m_modes & kBrowseMode;
    case 1: return m_modes & kFindMode;
    case 3: return m_modes & kPreviewMode;
    default: return false;
    }
}

unistring ScriptTrigger::GetEventNameStr(uint16_t id)
{
    const EventTexts* e = Find(id);
    // If 999 has no entry, its name reads "Event 999", so a list of triggers shows no blank line.
    return e ? unistring::FromUTF8(e->name) : unistring::FromUTF8("Event " + std::to_string(id));
}

unistring ScriptTrigger::GetEventDescriptionStr(uint16_t id)
{
    const EventTexts* e = Find(id);
    return e ? unistring::FromUTF8(e->description) : unistring();
}

// Empty text means either an unknown id or an event without a result text; callers cannot tell
// which from this alone.
unistring ScriptTrigger::GetResultDescriptionStr(uint16_t id)
{
    const EventTexts* e = Find(id);
    return e ? unistring::FromUTF8(e->result) : unistring();
}

}
