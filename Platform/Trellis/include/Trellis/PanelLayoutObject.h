#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// A panel of a tab control (kind 12) or of a slide control (kind 17).
class PanelLayoutObject : public LayoutObject {
public:
    explicit PanelLayoutObject(Kind kind = kTabPanel) : LayoutObject(kind) {}
    const unistring& GetLabel() const { return m_label; }
    void SetLabel(unistring l) { m_label = std::move(l); }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<PanelLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_label;
};

}
