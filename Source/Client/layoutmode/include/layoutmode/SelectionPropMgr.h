#pragma once

#include "layoutmode/PropGroupBase.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Plinth/CharacterStyle.h"
#include "Plinth/ParagraphStyle.h"

#include <string>
#include <vector>

class DSDocWindow;

// A document window's property manager. What the window asks of it is
// kept in order until the inspector lands.
class SelectionPropMgr {
public:
    // The text being edited, as the data-entry layer gives it.
    struct TextHooks {
        // The styles of the edited text's selection; false while no text is edited.
        bool (*read)(DSDocWindow&, Vireo::CharacterStyle&, Vireo::ParagraphStyle&) = nullptr;
        // Gives the members the style's mask carries to the selection.
        bool (*applyCharStyle)(DSDocWindow&, const Vireo::CharacterStyle&) = nullptr;
        bool (*applyParaStyle)(DSDocWindow&, const Vireo::ParagraphStyle&) = nullptr;
    };
    static void SetTextHooks(const TextHooks& hooks);

    explicit SelectionPropMgr(DSDocWindow& window);
    ~SelectionPropMgr();
    SelectionPropMgr(const SelectionPropMgr&) = delete;
    SelectionPropMgr& operator=(const SelectionPropMgr&) = delete;

    void UpdateValues() { m_calls.push_back("UpdateValues"); }
    void AnalyzeSelection(bool all);
    void PropertiesMayHaveChanged(bool b);
    void ResetDefaultSelectionAttrs() { m_calls.push_back("Reset"); }
    void StopUsingPropGroup() { m_calls.push_back("StopUsingPropGroup"); }
    const std::vector<std::string>& Calls() const { return m_calls; }
    TSelectionAttrs& GetSelectionAttrs() { return m_attrs; }
    PropGroup& GetPropGroup() { return m_props; }
    // Reads the edited text's formatting into the properties.
    void ReadTextProperties();

    static std::vector<std::string>* sLifeLog;

private:
    void ApplyTextProperty(Prop& prop);

    DSDocWindow& m_window;
    std::vector<std::string> m_calls;
    TSelectionAttrs m_attrs;
    PropGroup m_props;
    Vireo::CharacterStyle m_textStyle;
    Vireo::ParagraphStyle m_paraStyle;
};
