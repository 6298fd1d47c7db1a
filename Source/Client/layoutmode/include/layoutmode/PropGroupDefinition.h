#pragma once

#include "layoutmode/PropBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class PropFormatter;

// One property of a definition: its type code, key, limits, flags and the
// formatter that applies its edits.
struct SinglePropInfo {
    int32_t mType = 0;
    PropBase::Key mKey = nullptr;
    double mMinValue = 0;
    double mMaxValue = 0;
    bool mForceNeverMixed = false;
    int32_t mDefaultValue = 0;
    const PropFormatter* mFormatter = nullptr;
};

// The ordered properties a group is built from. Two exist, each made on
// first use and kept for the life of the process: the properties of a
// layout selection and those of a document window.
class PropGroupDefinition {
public:
    void AddDefinition(std::unique_ptr<SinglePropInfo> info) { mEntries.push_back(std::move(info)); }
    const std::vector<std::unique_ptr<SinglePropInfo>>& Entries() const { return mEntries; }

    static PropGroupDefinition& GetSelectionPropsGroupDefinition();
    static PropGroupDefinition& GetDocWindowPropsGroupDefinition();

    // Every key there is, in the order they are defined.
    static const std::vector<PropBase::Key>& AllKeys();

private:
    std::vector<std::unique_ptr<SinglePropInfo>> mEntries;
    static PropGroupDefinition* mSelectionPropsDefP;
    static PropGroupDefinition* mDocWindowPropsDefP;
};
