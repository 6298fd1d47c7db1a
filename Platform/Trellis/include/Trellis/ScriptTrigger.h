#pragma once

#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <optional>

namespace Vireo {

// A script set to run on an event of a layout object, a layout or a file's
// windows: the event, the script (in the file itself or in a file the
// file references), a parameter calculation and the modes it fires in.
class ScriptTrigger {
public:
    // Events of a layout object.
    enum ObjectEvent : uint16_t { kOnObjectEnter = 1, kOnObjectExit = 2, kOnObjectModify = 3, kOnObjectKeystroke = 4,
        kOnPanelSwitch = 7 };
    // Events of a layout.
    enum LayoutEvent : uint16_t { kOnLayoutEnter = 101, kOnRecordLoad = 102, kOnRecordCommit = 103,
        kOnRecordRevert = 104, kOnLayoutKeystroke = 105, kOnModeEnter = 106, kOnModeExit = 107, kOnLayoutExit = 109,
        kOnViewChange = 110, kOnLayoutSizeChange = 111, kOnRecordCreate = 112, kOnRecordDelete = 113 };
    // Events of a file's windows.
    enum WindowEvent : uint16_t { kOnFileOpen = 201, kOnFileClose = 202, kOnWindowOpen = 204, kOnWindowClose = 205,
        kOnWindowActivate = 206 };
    enum ModeFlags : uint32_t { kBrowseMode = 0x1, kFindMode = 0x2, kPreviewMode = 0x4 };

    ScriptTrigger() = default;
    // A trigger of the event with no script, firing in browse mode. Only a
    // keystroke's script may refuse its event; the others run once the
    // event has happened.
    explicit ScriptTrigger(uint16_t id) : m_id(id) {}

    uint16_t GetID() const { return m_id; }
    void SetID(uint16_t id) { m_id = id; }
    // KNull (empty) when no script is chosen.
    const HBAbstractKey& GetScriptKey() const { return m_script; }
    void SetScriptKey(const HBAbstractKey& k) { m_script = k; }
    // KNull for a script of the trigger's own file.
    const HBAbstractKey& GetFileReferenceKey() const { return m_fileReference; }
    void SetFileReferenceKey(const HBAbstractKey& k) { m_fileReference = k; }
    uint32_t GetModeFlags() const { return m_modes; }
    void SetModeFlags(uint32_t m) { m_modes = m; }
    // The parameter calculation, when there is one.
    const std::optional<unistring>& GetParameter() const { return m_parameter; }
    const unistring& GetParamText() const;
    void SetParamText(const unistring& text) { m_parameter = text; }
    void ClearParameter() { m_parameter.reset(); }

    bool HasScript() const { return !m_script.IsNull(); }
    // The script's number in its file's script catalog (0 for none).
    uint32_t GetScriptNumber() const { return uint32_t(m_script.GetSerialKeyValue()); }
    void SetScriptNumber(uint32_t n) { m_script = n ? HBAbstractKey::Serial(n) : HBAbstractKey(); }
    // Whether it fires in the window mode (0 browse, 1 find, 3 preview).
    bool FiresInMode(int16_t userMode) const;

    // The display texts of an event: its name, what makes it happen and
    // what the script's result does (empty when the result is ignored).
    static unistring GetEventNameStr(uint16_t id);
    static unistring GetEventDescriptionStr(uint16_t id);
    static unistring GetResultDescriptionStr(uint16_t id);

    friend bool operator==(const ScriptTrigger&, const ScriptTrigger&) = default;

private:
    uint16_t m_id = 0;
    HBAbstractKey m_script;
    HBAbstractKey m_fileReference;
    uint32_t m_modes = kBrowseMode;
    std::optional<unistring> m_parameter;
};

}
