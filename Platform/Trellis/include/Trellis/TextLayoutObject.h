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

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<TextLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_text;
    ParagraphStyle m_paragraph;
};

}
