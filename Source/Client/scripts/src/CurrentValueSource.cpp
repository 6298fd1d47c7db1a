/*
 * Gathers the values that the running script can see and hands them to the bound CurrentViewerData
 * in three groups. Refresh reads the current stack element for local variables, the runtime for
 * globals, and a window for the fields named by the steps. The field list m_fields grows from one
 * refresh to the next, while values are read anew each time. m_names mirrors the displayed rows,
 * so GetName can answer by row number even when no data is bound.
 */
#include "CurrentValueSource.h"

#include "scripts/CurrentViewerData.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/ViewerListDataSpec.h"
#include "Stratum/DBData.h"
#include "Stratum/DBVarMap.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <algorithm>
#include <map>

namespace {

using Entry = CurrentViewerData::Entry;

Vireo::unistring KindOf(const Vireo::DBData& value)
{
    switch (value.GetKind()) {
    case Vireo::DBData::Kind::kNumber:
        return u"Number";
    case Vireo::DBData::Kind::kDate:
        return u"Date";
    case Vireo::DBData::Kind::kTime:
        return u"Time";
    case Vireo::DBData::Kind::kTimestamp:
        return u"Timestamp";
    case Vireo::DBData::Kind::kContainer:
        return u"Container";
    default:
        return u"Text";
    }
}

// Looks up each variable's earlier selection by name; a name that was not listed before starts
// unselected.
std::vector<Entry> EntriesOf(const Vireo::DBVarMap& variables, const std::map<Vireo::unistring, bool>& selected)
{
    std::vector<Entry> entries;
    for (const auto& [name, value] : variables.GetAll()) {
        auto it = selected.find(name);
        entries.push_back({ name, value.GetAsText(), KindOf(value), it != selected.end() && it->second });
    }
    return entries;
}

}

void CurrentValueSource::Refresh()
{
    const Vireo::ScriptStackElement* frame = m_runtime.GetCurrentElement();
    if (frame && frame->script) {
        const auto& steps = frame->script->GetSteps();
        // Takes only the steps before nextStep, and the minimum keeps the index within the script
        // if nextStep lies past its end.
        for (size_t i = 0; i < std::min(frame->nextStep, steps.size()); ++i) {
            const Vireo::ScriptFieldSpec field = steps[i].GetFieldSpec(Vireo::TNScriptStep::kField);
            // Skips fields already known, so a step run in a loop adds its field once and the
            // first-seen order is kept.
            if (!field.IsUnknown() && std::find(m_fields.begin(), m_fields.end(), field) == m_fields.end())
                m_fields.push_back(field);
        }
    }
    // The selection is saved by name before SetGroup replaces the rows, because row numbers shift:
    // a selected local at row 0 stays selected when a new variable pushes it to row 1.
    std::map<Vireo::unistring, bool> selected;
    if (m_data)
        for (int row = 0; row < m_data->GetRowCount(); ++row)
            selected[m_data->GetItemText(row, CurrentViewerData::kColumnName)] = m_data->GetItemSelected(row);

    std::vector<Entry> locals = frame ? EntriesOf(frame->variables, selected) : std::vector<Entry>();
    std::vector<Entry> globals = EntriesOf(m_runtime.GetGlobalVariables(), selected);
    std::vector<Entry> fields;
    // The script's own window comes first; the data viewer's window serves when there is no frame
    // or the frame has none.
    Vireo::TNWindowModel* window = frame && frame->window ? frame->window : m_runtime.GetDataViewerWindow();
    for (const Vireo::ScriptFieldSpec& field : m_fields) {
        Entry entry { ViewerListDataSpec::QualifiedName(field), {}, u"Field", false };
        Vireo::DBData value;
        // ReadField's result tests false on success. A failed read, or no window at all, shows "?"
        // in place of a value.
        if (window && !ScriptRuntime::ReadField(*window, field, value))
            entry.value = value.GetAsText();
        else
            entry.value = u"?";
        auto it = selected.find(entry.name);
        entry.selected = it != selected.end() && it->second;
        fields.push_back(std::move(entry));
    }
    m_names.clear();
    // Must run before the groups are moved out below. The order is locals, globals, fields, as
    // CurrentViewerData shows them, though the group numbers differ.
    for (const std::vector<Entry>* group : { &locals, &globals, &fields })
        for (const Entry& entry : *group)
            m_names.push_back(entry.name);
    if (m_data) {
        m_data->SetGroup(0, std::move(locals));
        m_data->SetGroup(1, std::move(fields));
        m_data->SetGroup(2, std::move(globals));
    }
}

Vireo::unistring CurrentValueSource::GetName(int row) const
{
    return row >= 0 && size_t(row) < m_names.size() ? m_names[size_t(row)] : Vireo::unistring();
}

// Drops matching names from the rows, but reports only fields in removed; variables come back at
// the next refresh if they still exist.
void CurrentValueSource::Remove(const std::set<Vireo::unistring>& names, std::vector<Vireo::unistring>& removed)
{
    std::erase_if(m_fields, [&](const Vireo::ScriptFieldSpec& field) {
        const Vireo::unistring name = ViewerListDataSpec::QualifiedName(field);
        if (!names.count(name))
            return false;
        removed.push_back(name);
        return true;
    });
    std::erase_if(m_names, [&](const Vireo::unistring& name) { return names.count(name) != 0; });
}

void CurrentValueSource::Clear(bool all, bool)
{
    if (!all)
        return;
    m_fields.clear();
    m_names.clear();
}
