#pragma once

#include "Plinth/unistring.h"
#include "Trellis/ScriptTrigger.h"

#include <cstdint>
#include <memory>
#include <vector>

class TNDocWindow;

// One row of the trigger setup window: whether the trigger is set (0 off,
// 1 on, 2 mixed: the selected objects disagree) and the trigger as edited.
struct TriggerDialogEntry {
    explicit TriggerDialogEntry(uint16_t id, bool mixed = false) : rowTrigger(id), mixedAllowed(mixed) {}
    // off, on, mixed, off with the mixed state allowed; else off, on, off.
    uint16_t AdvanceState();

    uint16_t rowState = 0;
    Vireo::ScriptTrigger rowTrigger;
    bool mixedAllowed = false;
};

// The rows of the trigger setup window and the window whose file names the
// scripts; isModified is set by the first change made through the window.
class TriggerDialogModel {
public:
    explicit TriggerDialogModel(TNDocWindow& window) : m_window(window) {}
    virtual ~TriggerDialogModel() = default;

    TNDocWindow& GetContextWindow() const { return m_window; }
    size_t GetCount() const { return m_entries.size(); }
    TriggerDialogEntry* GetEntry(int row) const;
    bool IsModified() const { return m_modified; }
    void SetModified() { m_modified = true; }

    int IndexOfFirstEnabledItemOrZero() const;
    void EventNameForIndex(int row, Vireo::unistring& out) const;
    void EventDescriptionForIndex(int row, Vireo::unistring& out) const;
    void ResultDescriptionForIndex(int row, Vireo::unistring& out) const;
    void ScriptNameForIndex(int row, Vireo::unistring& out) const;
    void ScriptNameFromTrigger(const Vireo::ScriptTrigger& trigger, Vireo::unistring& out, bool withDetails) const;

protected:
    TriggerDialogEntry& AddEntry(uint16_t id, bool mixedAllowed);

private:
    TNDocWindow& m_window;
    std::vector<std::unique_ptr<TriggerDialogEntry>> m_entries;
    bool m_modified = false;
};

// Lets the user pick the row's script with the extended script picker;
// true when the trigger changed. hasScript tells whether the row's trigger
// names a script afterwards.
bool SelectScript(TriggerDialogModel& model, int row, bool& hasScript);
