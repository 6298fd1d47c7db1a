#pragma once

#include "Trellis/SlideMgr.h"

#include <cstdint>

namespace Vireo {
class LayoutObjectStore;
}
class DSDocPreviewControllerBase;
class IGraphics;
class LayoutObjectView;
class LayoutView;

// The program's slide manager: every shrink and slide command is also
// recorded in the preview controller's store for the current page and
// part, so that printing a page again replays them without measuring.
class DSDocSlideMgr : public Vireo::SlideMgr {
public:
    DSDocSlideMgr(IGraphics* graphics, DSDocPreviewControllerBase* controller);

    IGraphics* GetGraphics() const { return m_graphics; }
    void SetCurrentPagePart(uint64_t page, int16_t part);

    void ShrinkUpdate(const Vireo::LayoutObject& object, int16_t repetition, const Vireo::CoordRect& frame,
        double horizontal, double vertical, bool firstFlag, bool secondFlag) override;
    void ShrinkUpdateRepeatingFields(const Vireo::FieldLayoutObject& field, bool flag) override;
    void CalcSlideDeltas(double delta, bool flag) override;
    void RecordCreateChildrenCmd(const Vireo::LayoutObject& object, bool flag);
    // Slid repetitions of a field join without double borders: one after
    // another drops its leading edge (top, or left when they run across);
    // one shrunk to nothing in rect is hidden.
    void ApplyRepeatingFieldAdjustments(LayoutObjectView& view, const Vireo::CoordRect& rect) const;
    // Replays what was recorded for the current page and part; false when nothing was.
    bool ShrinkUpdateFromCachedInfo(Vireo::LayoutObjectStore& store, LayoutView* layoutView);
    uint32_t GetNextSequence() const { return m_sequence; }

private:
    void Record(struct TShrinkUpdateRec& record);

    IGraphics* m_graphics;
    DSDocPreviewControllerBase* m_controller;
    uint64_t m_page = 0;
    int16_t m_part = 0;
    uint32_t m_sequence = 0;
    bool m_replaying = false;
};
