#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

class TextLayoutObject : public LayoutObject {
public:
    TextLayoutObject() : LayoutObject(kText) {}
    const unistring& GetText() const { return m_text; }
    void SetText(unistring t) { m_text = std::move(t); }
    // ITextFlags: the size is fixed, the text holds merge fields or symbols.
    uint32_t GetTextFlags() const { return m_textFlags; }
    void SetTextFlags(uint32_t flags) { m_textFlags = flags; }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<TextLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_text;
    uint32_t m_textFlags = 0;
};

}
