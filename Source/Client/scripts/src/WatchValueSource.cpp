/*
 * Evaluates the user's watch expressions in the context of the running script and stores the
 * results with them. Refresh picks a window, solves each expression against its layout's table and
 * current record, and hands over all values at once. An expression that fails to parse or evaluate
 * shows the error value and does not stop the others.
 */
#include "WatchValueSource.h"

#include "scripts/DataViewerAuthentication.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/WatchViewerData.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

namespace {

const Vireo::unistring kErrorValue(u"?");

Vireo::unistring Solve(ScriptRuntime& runtime, Vireo::TNWindowModel& window, const Vireo::unistring& text)
{
    Vireo::TNFileUser& file = window.GetFileUser();
    const Vireo::TNLayout* layout = window.GetLayout().get();
    // Alias 0 means no table context: the formula is then parsed without one and evaluated with
    // record 0.
    const uint64_t alias = layout ? file.GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
    Vireo::DBCalcFormula formula;
    // Parse and Evaluate return a true value on failure.
    if (formula.Parse(text, alias, file.GetSchema()))
        return kErrorValue;
    const Vireo::ScriptStackElement* frame = runtime.GetCurrentElement();
    const Vireo::DBCalcFormula::VariableLookup variables = [&](const Vireo::unistring& name, Vireo::DBData& out) {
        // Matching at position 0 sends $$total to the globals, while $total goes to the current
        // stack element and is not found when there is none.
        if (name.ToUTF8().rfind("$$", 0) == 0)
            return runtime.GetGlobalVariables().GetVariableValue(name, out);
        return frame && frame->variables.GetVariableValue(name, out);
    };
    // Fields the login may not see read as the no-access text, unless the
    // viewer was unlocked with an account with full access to this file.
    formula.SetSeenByLogin(!IsDebugAuthenticatedFor(&file));
    Vireo::DBData value;
    if (formula.Evaluate(file, alias ? window.GetCurrentRecordID() : 0, value, variables))
        return kErrorValue;
    return value.GetAsText();
}

}

const Vireo::unistring& WatchValueSource::ErrorValue() { return kErrorValue; }

void WatchValueSource::Refresh()
{
    if (!m_data)
        return;
    const Vireo::ScriptStackElement* frame = m_runtime.GetCurrentElement();
    // The script's own window comes first; the data viewer's window is the fallback when there is
    // no stack element or it has no window.
    Vireo::TNWindowModel* window = frame && frame->window ? frame->window : m_runtime.GetDataViewerWindow();
    std::vector<Vireo::unistring> values;
    // One value is pushed per expression, even without a window, so values and expressions keep
    // the same positions.
    for (const Vireo::unistring& expression : m_data->GetExpressions())
        values.push_back(window ? Solve(m_runtime, *window, expression) : kErrorValue);
    m_data->SetValues(std::move(values));
}

int WatchValueSource::GetCount() const { return m_data ? int(m_data->GetExpressions().size()) : 0; }

Vireo::unistring WatchValueSource::GetName(int row) const
{
    Vireo::unistring name;
    if (m_data)
        m_data->GetName(row, name, false);
    return name;
}

// The watched expressions are the user's: clearing values of a script
// leaves them.
void WatchValueSource::Remove(const std::set<Vireo::unistring>&, std::vector<Vireo::unistring>&) {}

void WatchValueSource::Clear(bool, bool) {}
