#pragma once

#include "Trellis/LayoutObject.h"
#include "Trellis/TNScript.h"

namespace Vireo {

// Objects grouped to move as one; a group with a script acts as one button.
class GroupLayoutObject : public LayoutObject {
public:
    GroupLayoutObject() : LayoutObject(kGroup) {}
    const unistring& GetScriptName() const { return m_script; }
    void SetScriptName(unistring s) { m_script = std::move(s); }
    // The group's button step, run in place of a script; id 0 for none.
    const TNScriptStep& GetScriptStep() const { return m_step; }
    void SetScriptStep(TNScriptStep step) { m_step = std::move(step); }
    const TNScriptStep* GetButtonStep() const override { return &m_step; }
    using LayoutObject::GetButtonStep;
    bool IsButton() const { return !m_script.empty() || m_step.id != 0; }
    // The group's bounds become the union of its members' in store; a
    // group without members keeps its own.
    void UpdateBoundsBasedOnChildren(LayoutObjectStore& store) const;

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<GroupLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_script;
    TNScriptStep m_step { 0 };
};

}
