#include "layoutmode/TSelectionAttrs.h"

const Vireo::ParagraphStyle& TSelectionAttrs::GetParaStyle(State) const
{
    return m_para;
}

void TSelectionAttrs::SetParaStyle(const Vireo::ParagraphStyle& style, State)
{
    m_para = style;
}
