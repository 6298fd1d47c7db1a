#pragma once

#include "Plinth/ParagraphStyle.h"
#include "Trellis/LayoutObject.h"

namespace Vireo {

class TextLayoutObject : public LayoutObject {
public:
    TextLayoutObject() : LayoutObject(kText) { m_paragraph.mask = 0; }
    const unistring& GetText() const { return m_text; }
    void SetText(unistring t) { m_text = std::move(t); }
    // The paragraph attributes the object has of its own: those its mask
    // carries. The alignment is the style's.
    const ParagraphStyle& GetParagraphStyle() const { return m_paragraph; }
    void SetParagraphStyle(const ParagraphStyle& style);
    // ITextFlags: the size is fixed, the text holds merge fields or symbols.
    uint32_t GetTextFlags() const { return m_textFlags; }
    void SetTextFlags(uint32_t flags) { m_textFlags = flags; }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<TextLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_text;
    ParagraphStyle m_paragraph;
    uint32_t m_textFlags = 0;
};

}
