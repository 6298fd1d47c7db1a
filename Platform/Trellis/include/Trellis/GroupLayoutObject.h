#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// Objects grouped to move as one; a group with a script acts as one button.
class GroupLayoutObject : public LayoutObject {
public:
    GroupLayoutObject() : LayoutObject(kGroup) {}
    const unistring& GetScriptName() const { return m_script; }
    void SetScriptName(unistring s) { m_script = std::move(s); }
    bool IsButton() const { return !m_script.empty(); }
    // The group's bounds become the union of its members' in store; a
    // group without members keeps its own.
    void UpdateBoundsBasedOnChildren(LayoutObjectStore& store) const;

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<GroupLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_script;
};

}
