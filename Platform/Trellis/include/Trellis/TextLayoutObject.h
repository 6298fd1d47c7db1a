#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

class TextLayoutObject : public LayoutObject {
public:
    TextLayoutObject() : LayoutObject(kText) {}
    const unistring& GetText() const { return m_text; }
    void SetText(unistring t) { m_text = std::move(t); }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<TextLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_text;
};

}
