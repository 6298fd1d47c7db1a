#include "text/XTextParagraph.h"

XTextParagraph::XTextParagraph(XText&, uint32_t start, uint32_t size, const Vireo::ParagraphStyle& style, float top)
    : m_start(start), m_size(size), m_top(top), m_style(style)
{
}

void XTextParagraph::AddLine(std::unique_ptr<XTextLine> line)
{
    line->m_paragraph = this;
    line->m_offsetInParagraph = m_advance;
    m_textBottom = m_advance + line->GetTextHeight();
    m_advance += line->GetLineAdvance();
    m_lines.push_back(std::move(line));
}

void XTextParagraph::Reposition(int32_t shift, float dy)
{
    m_start += shift;
    m_top += dy;
    for (auto& l : m_lines)
        l->Reposition(shift);
}
