#pragma once

#include "layoutmode/Prop.h"
#include "layoutmode/PropGroupBase.h"

#include <vector>

class PropGroupDefinition;
class TNDocWindow;

// The live properties of one window, built from a definition.
class PropGroup : public PropGroupBase {
public:
    PropGroup(const PropGroupDefinition& definition, const TNDocWindow& window);

    // The window whose properties these are.
    const TNDocWindow& GetWindow() const { return m_window; }

    // Null for a key the group lacks.
    Prop* GetProp(const std::string& key) const { return static_cast<Prop*>(GetPropBase(key)); }

    // Run on every property in key order but those listed.
    void PrepareForUpdate(const std::vector<Prop*>* except = nullptr);
    void FinalizeAfterUpdate(const std::vector<Prop*>* except = nullptr);

    // The property a definition entry of that type code makes; null for an unknown code.
    static std::unique_ptr<Prop> Create(int32_t type, PropBase::Key key, const PropFormatter* formatter,
        double minValue, double maxValue, const TNDocWindow& window);

private:
    const TNDocWindow& m_window;
};
