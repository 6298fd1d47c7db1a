/*
 * Carries out the sliding and shrinking of layout objects through the base SlideMgr, and records
 * each step with the preview controller so a page part can be rebuilt without arranging it again.
 * The overrides do the work first and then pass a record to Record, which files it under the
 * current page and part with a running number. ShrinkUpdateFromCachedInfo reads those records back
 * and calls the same overrides, with recording switched off. SetCurrentPagePart must therefore be
 * called before either recording or replaying.
 */
#include "DesignSurface/DSDocSlideMgr.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/IRenderProxyView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PaginationRecords.h"
#include "Stratum/HBPosition.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"

#include <cstdlib>
#include <cstring>

namespace {

// The key takes the first four bytes of the field; the rest is zeroed so that no stray memory is
// stored. GetKey reads it back the same way.
void PutKey(TShrinkUpdateRec& r, uint32_t key)
{
    std::memset(r.objectKey, 0, sizeof r.objectKey);
    std::memcpy(r.objectKey, &key, sizeof key);
}

uint32_t GetKey(const TShrinkUpdateRec& r)
{
    uint32_t key = 0;
    std::memcpy(&key, r.objectKey, sizeof key);
    return key;
}

}

DSDocSlideMgr::DSDocSlideMgr(IGraphics* graphics, DSDocPreviewControllerBase* controller)
    : m_graphics(graphics), m_controller(controller)
{
}

// The sequence number is not restarted here. It runs on across parts, so it still rises within
// each one.
void DSDocSlideMgr::SetCurrentPagePart(uint64_t page, int16_t part)
{
    m_page = page;
    m_part = part;
}

void DSDocSlideMgr::Record(TShrinkUpdateRec& record)
{
    // Without a controller the steps are carried out but not kept.
    if (m_replaying || !m_controller)
        return;
    m_controller->CacheShrinkageInfo(uint32_t(m_page), m_part, m_sequence++, record);
}

void DSDocSlideMgr::ShrinkUpdate(const Vireo::LayoutObject& object, int16_t repetition, const Vireo::CoordRect& frame,
    double horizontal, double vertical, bool firstFlag, bool secondFlag)
{
    Vireo::SlideMgr::ShrinkUpdate(object, repetition, frame, horizontal, vertical, firstFlag, secondFlag);
    // The frame is not stored. On replay it is taken from the object's bounds, so only the
    // amounts, flags and repetition need recording.
    TShrinkUpdateRec r;
    r.command = TShrinkUpdateRec::kShrinkUpdate;
    PutKey(r, object.GetKey());
    r.repetition = repetition;
    r.first = horizontal;
    r.second = vertical;
    r.flag = firstFlag;
    r.secondFlag = secondFlag;
    Record(r);
}

void DSDocSlideMgr::ApplyRepeatingFieldAdjustments(LayoutObjectView& view, const Vireo::CoordRect& rect) const
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(view.GetLayoutObject());
    // The sign of the count gives the direction, so its size is tested: -3 is three repetitions
    // running across. A single one needs no adjustment.
    if (!field || std::abs(int(field->GetRepetitionCount())) < 2)
        return;
    const ShrinkItem* item = GetLayoutObjShrinkItem(field->GetKey(), view.GetRepetition());
    if (!item)
        return;
    const bool across = field->GetRepetitionCount() < 0;
    // A repetition shrunk to 1 point or less along its direction is hidden.
    if ((across ? rect.width : rect.height) <= 1.0) {
        view.SetVisible(false);
        return;
    }
    // Undoes the hiding from an earlier pass, when the repetition has content again.
    view.SetVisible(true);
    constexpr int kTop = 0, kLeft = 3;
    const bool afterAnother = item->flags & 0x20;
    // Passing false as well as true restores a border suppressed earlier. Either block may be
    // null.
    for (CSSBlockView* block : { view.GetSelfComponent(), view.GetInnerBorderComponent() })
        if (block)
            block->SetSuppressedBorder(across ? kLeft : kTop, afterAnother);
}

void DSDocSlideMgr::ShrinkUpdateRepeatingFields(const Vireo::FieldLayoutObject& field, bool flag)
{
    // A field that slides neither left nor up is neither adjusted nor recorded.
    if (!(field.GetFlags() & (Vireo::LayoutObject::kSlideLeft | Vireo::LayoutObject::kSlideUp)))
        return;
    Vireo::SlideMgr::ShrinkUpdateRepeatingFields(field, flag);
    TShrinkUpdateRec r;
    r.command = TShrinkUpdateRec::kRepeatingFieldUpdate;
    PutKey(r, field.GetKey());
    r.flag = flag;
    Record(r);
}

void DSDocSlideMgr::CalcSlideDeltas(double delta, bool flag)
{
    Vireo::SlideMgr::CalcSlideDeltas(delta, flag);
    TShrinkUpdateRec r;
    r.command = TShrinkUpdateRec::kSlideDeltas;
    r.first = delta;
    r.flag = flag;
    Record(r);
}

// Only makes the record; creating the child views now is left to the caller.
void DSDocSlideMgr::RecordCreateChildrenCmd(const Vireo::LayoutObject& object, bool flag)
{
    TShrinkUpdateRec r;
    r.command = TShrinkUpdateRec::kCreateChildViews;
    PutKey(r, object.GetKey());
    r.flag = flag;
    Record(r);
}

bool DSDocSlideMgr::ShrinkUpdateFromCachedInfo(Vireo::LayoutObjectStore& store, LayoutView* layoutView)
{
    if (!m_controller)
        return false;
    const std::vector<TShrinkUpdateRec> records = m_controller->ReadShrinkRecords(uint32_t(m_page), m_part);
    // False tells the caller that nothing was replayed for this page part.
    if (records.empty())
        return false;
    // Replaying records nothing.
    m_replaying = true;
    // The order matters, since the slide amounts build on the shrink steps recorded before them.
    for (const TShrinkUpdateRec& r : records) {
        switch (r.command) {
        case TShrinkUpdateRec::kShrinkUpdate:
            // An object that is no longer in the store is skipped, and the replay goes on with the
            // next step.
            if (const Vireo::LayoutObject* object = store.GetObject(GetKey(r))) {
                const Vireo::XRect& b = object->GetBounds();
                ShrinkUpdate(*object, r.repetition, { double(b.left), double(b.top), double(b.Width()), double(b.Height()) },
                    r.first, r.second, r.flag != 0, r.secondFlag != 0);
            }
            break;
        case TShrinkUpdateRec::kRepeatingFieldUpdate:
            if (const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(store.GetObject(GetKey(r))))
                ShrinkUpdateRepeatingFields(*field, r.flag != 0);
            break;
        case TShrinkUpdateRec::kSlideDeltas:
            CalcSlideDeltas(r.first, r.flag != 0);
            break;
        case TShrinkUpdateRec::kCreateChildViews:
            // Child views can be made only when a layout view is given; without one this step is
            // passed over.
            if (layoutView)
                if (auto* view = dynamic_cast<IRenderProxyView*>(layoutView->GetView(GetKey(r), 1)))
                    view->CreateChildLayoutObjectViewsIfNeeded(r.flag != 0);
            break;
        default:
            break;
        }
    }
    // Recording stays off until this line, so the loop must not return early.
    m_replaying = false;
    return true;
}
