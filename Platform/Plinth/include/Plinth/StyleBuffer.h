#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vireo {

// Runs of one kind of style over a text, each from its start offset to the
// next run's start. Empty means the whole text has the default style.
template <typename T>
class StyleBuffer {
public:
    struct Run {
        uint32_t start;
        T style;
    };

    bool IsEmpty() const { return m_runs.empty(); }
    size_t RunCount() const { return m_runs.size(); }
    const Run& GetRun(size_t i) const { return m_runs[i]; }
    void Clear() { m_runs.clear(); }
    // Takes runs that start at 0 and ascend, as a reader has checked them.
    void Assign(std::vector<Run> runs) { m_runs = std::move(runs); }

    // Index of the run holding offset (the last of runs starting there), -1 when empty.
    int FindRun(uint32_t offset) const
    {
        if (m_runs.empty())
            return -1;
        size_t lo = 0, hi = m_runs.size();
        while (hi - lo > 1) {
            size_t mid = (lo + hi) / 2;
            if (m_runs[mid].start <= offset) lo = mid; else hi = mid;
        }
        return static_cast<int>(lo);
    }
    uint32_t RunStartAt(uint32_t offset) const { int i = FindRun(offset); return i < 0 ? 0 : m_runs[i].start; }
    T GetStyle(uint32_t offset, const T& def) const { int i = FindRun(offset); return i < 0 ? def : m_runs[i].style; }
    // Start of the first run beginning after offset, -1 when none.
    int64_t NextRunStart(uint32_t offset) const
    {
        int i = FindRun(offset);
        size_t n = i < 0 ? 0 : static_cast<size_t>(i) + 1;
        for (; n < m_runs.size(); ++n)
            if (m_runs[n].start > offset)
                return m_runs[n].start;
        return -1;
    }

    // Applies style to [start, start + len); merge takes only what its mask
    // carries. Only the runs of the range and their neighbours are touched,
    // so building a text run by run stays linear.
    void SetStyle(uint32_t start, uint32_t len, const T& style, bool merge, const T& def, uint32_t textLen)
    {
        if (len == 0)
            return;
        uint32_t end = start + len;
        if (m_runs.empty())
            m_runs.push_back({ 0, def });
        Split(start);
        if (end < textLen)
            Split(end);
        size_t first = LowerBound(start), last = end < textLen ? LowerBound(end) : m_runs.size();
        for (size_t i = first; i < last; ++i) {
            if (merge) m_runs[i].style.Merge(style); else m_runs[i].style = style;
        }
        Coalesce(first > 0 ? first - 1 : 0, std::min(last + 1, m_runs.size()));
    }

    void Insert(uint32_t pos, uint32_t n)
    {
        for (size_t i = LowerBound(pos); i < m_runs.size(); ++i)
            if (m_runs[i].start > pos || pos != 0)
                m_runs[i].start += n;
    }

    // Inserts n units at pos that carry style (a typing style).
    void InsertStyled(uint32_t pos, uint32_t n, const T& style, const T& def, uint32_t textLenAfter)
    {
        Insert(pos, n);
        SetStyle(pos, n, style, false, def, textLenAfter);
    }

    // Drops the runs that start at or past the end of a text of textLen
    // units (one run stays), those a later run at the same start replaces
    // and those equal to the run before; answers the mask of the attributes
    // that are the same over the whole text (T::SameAttributes).
    uint16_t RefactorStyles(uint32_t textLen)
    {
        std::vector<Run> out;
        for (const Run& r : m_runs) {
            if (!out.empty() && r.start >= textLen)
                break;
            if (!out.empty() && out.back().start == r.start)
                out.pop_back();
            if (!out.empty() && out.back().style == r.style)
                continue;
            out.push_back(r);
        }
        if (!out.empty())
            out.front().start = 0;
        m_runs.swap(out);
        uint16_t uniform = T::kMaskAll;
        for (size_t i = 1; i < m_runs.size(); ++i)
            uniform &= T::SameAttributes(m_runs.front().style, m_runs[i].style);
        return uniform;
    }

    void Delete(uint32_t pos, uint32_t n)
    {
        if (n == 0)
            return;
        uint32_t end = pos + n;
        std::vector<Run> out;
        for (size_t i = 0; i < m_runs.size(); ++i) {
            Run r = m_runs[i];
            uint32_t next = i + 1 < m_runs.size() ? m_runs[i + 1].start : UINT32_MAX;
            if (r.start >= pos && next <= end && !(r.start == 0 && next == UINT32_MAX))
                continue; // wholly deleted
            if (r.start >= end) r.start -= n;
            else if (r.start > pos) r.start = pos;
            out.push_back(r);
        }
        m_runs.swap(out);
        if (!m_runs.empty())
            m_runs.front().start = 0;
        Coalesce();
    }

private:
    // Index of the first run starting at or after offset.
    size_t LowerBound(uint32_t offset) const
    {
        size_t lo = 0, hi = m_runs.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (m_runs[mid].start < offset) lo = mid + 1; else hi = mid;
        }
        return lo;
    }
    void Split(uint32_t at)
    {
        int i = FindRun(at);
        if (i < 0 || m_runs[i].start == at)
            return;
        m_runs.insert(m_runs.begin() + i + 1, Run { at, m_runs[i].style });
    }
    // Joins runs of one start or one style within [from, to).
    void Coalesce(size_t from = 0, size_t to = SIZE_MAX)
    {
        to = std::min(to, m_runs.size());
        if (to <= from + 1)
            return;
        std::vector<Run> out;
        for (size_t i = from; i < to; ++i) {
            const Run& r = m_runs[i];
            if (!out.empty() && out.back().start == r.start) { out.back() = r; continue; }
            if (!out.empty() && out.back().style == r.style) continue;
            out.push_back(r);
        }
        if (out.size() == to - from)
            return;
        m_runs.erase(m_runs.begin() + std::ptrdiff_t(from + out.size()), m_runs.begin() + std::ptrdiff_t(to));
        std::copy(out.begin(), out.end(), m_runs.begin() + std::ptrdiff_t(from));
    }

    std::vector<Run> m_runs;
};

}
