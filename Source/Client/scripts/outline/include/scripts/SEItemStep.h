#pragma once

#include "scripts/SEItem.h"

// A script step's item: its own description and the step's id.
class SEItemStep : public SEItem {
    NS_DECLARE_CLASS(SEItemStep)
public:
    std::string description() const override { return m_description; }
    void setDescription(std::string description) { m_description = std::move(description); }
    NSInteger stepID() const { return m_stepID; }
    void setStepID(NSInteger id) { m_stepID = id; }

private:
    std::string m_description;
    NSInteger m_stepID = 0;
};
