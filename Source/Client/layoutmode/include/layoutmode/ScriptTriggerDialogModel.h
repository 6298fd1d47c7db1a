#pragma once

#include "Trellis/ScriptTrigger.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The events each trigger dialog offers, in the order of its rows.
inline constexpr std::array<uint16_t, 5> WindowTriggerSet { 201, 202, 204, 205, 206 };
inline constexpr std::array<uint16_t, 12> LayoutTriggerSet { 103, 104, 105, 102, 101, 109, 111, 106, 107, 110, 112, 113 };

// One row of a trigger dialog: whether the trigger is set (0 off, 1 on,
// 2 mixed) and the trigger as edited.
class DialogTriggerEntry {
public:
    enum State : uint16_t { kOff = 0, kOn = 1, kMixed = 2 };

    explicit DialogTriggerEntry(uint16_t id) : m_trigger(id) {}
    virtual ~DialogTriggerEntry() = default;

    uint16_t GetState() const { return m_state; }
    void SetState(uint16_t state) { m_state = state; }
    Vireo::ScriptTrigger& GetTrigger() { return m_trigger; }
    const Vireo::ScriptTrigger& GetTrigger() const { return m_trigger; }
    bool IsTriStateAllowed() const { return m_triStateAllowed; }

private:
    uint16_t m_state = kOff;
    Vireo::ScriptTrigger m_trigger;
    bool m_triStateAllowed = false;
};

// The triggers a dialog edits, one entry a row; changed is set by the
// first edit and never cleared.
class ScriptTriggerDialogModel {
public:
    virtual ~ScriptTriggerDialogModel() = default;

    // Appends the entries' ids that ids does not hold yet, in entry order.
    void AddModelIDsToList(std::vector<uint16_t>& ids) const;
    // The first entry that is not off; 0 when every one is.
    size_t IndexOfFirstEnabledItemOrZero() const;

    size_t GetCount() const { return m_entries.size(); }
    DialogTriggerEntry* GetEntry(int row) const;
    bool IsChanged() const { return m_changed; }
    void SetChanged() { m_changed = true; }

protected:
    DialogTriggerEntry& AddEntry(uint16_t id);
    const std::vector<std::unique_ptr<DialogTriggerEntry>>& Entries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<DialogTriggerEntry>> m_entries;
    bool m_changed = false;
};
