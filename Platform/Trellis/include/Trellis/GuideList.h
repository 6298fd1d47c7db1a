#pragma once

#include "Trellis/TGuide.h"

#include <vector>

namespace Vireo {

// The guides of a layout, or a window's guides shared by all its layouts,
// in the order they were added.
class GuideList {
public:
    // A list holds at most this many guides; more are not added.
    static constexpr short kMaxGuides = 2000;

    short GetCount() const { return short(m_guides.size()); }
    const TGuide& Get(short index) const { return m_guides.at(size_t(index)); }
    TGuide& Get(short index) { return m_guides.at(size_t(index)); }
    // False when the list is full.
    bool Add(const TGuide& guide);
    void Remove(short index);
    friend bool operator==(const GuideList&, const GuideList&) = default;

private:
    std::vector<TGuide> m_guides;
};

}
