#pragma once

#include "Plinth/ParagraphStyle.h"

#include <cstdint>

// The formatting that a window's selection shows and that new objects
// take. For now its paragraph style of the normal state, with the mask of
// the attributes that an edit has set.
class TSelectionAttrs {
public:
    enum State : int32_t { kNormalState = 0 };
    enum ParaMask : uint32_t { kLeftIndentSet = 1, kFirstIndentSet = 2, kRightIndentSet = 4, kTabsSet = 0x100 };

    const Vireo::ParagraphStyle& GetParaStyle(State state = kNormalState) const;
    void SetParaStyle(const Vireo::ParagraphStyle& style, State state = kNormalState);
    uint32_t GetParaMask() const { return m_paraMask; }
    void MarkParaSet(uint32_t bits) { m_paraMask |= bits; }
    void ClearParaMask() { m_paraMask = 0; }

private:
    Vireo::ParagraphStyle m_para;
    uint32_t m_paraMask = 0;
};
