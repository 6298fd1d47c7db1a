#pragma once

#include "Plinth/RefCountedObj.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vireo {
class LayoutPart;
class TNWindowModel;
}
class DSDocPrintLVController;
class DSDocPrintingTopLevelView;
class DSDocPrintProducer;
class IView;
class LayoutObjectRenderProxyManager;
class LayoutObjectViewFactory;
class LayoutView;
struct TPagePartRec;

// Builds the one-part layout views that pages are measured and drawn with,
// each bound to the record of a page-part record.
class DSDocLayoutPartPool {
public:
    // A part's layout view under a root of its own; taken apart when destroyed.
    class PartViews {
    public:
        ~PartViews();
        PartViews(const PartViews&) = delete;
        PartViews& operator=(const PartViews&) = delete;
        LayoutView& View() const;
        DSDocPrintingTopLevelView& Root() const { return *m_root; }
        const Vireo::LayoutPart& Part() const { return *m_part; }

    private:
        friend class DSDocLayoutPartPool;
        PartViews() = default;
        Vireo::RefCountedObjPtr<DSDocPrintingTopLevelView> m_root;
        std::unique_ptr<DSDocPrintLVController> m_controller;
        const Vireo::LayoutPart* m_part = nullptr;
        // Whether another record of its part may be shown in it.
        bool m_reusable = true;
    };

    DSDocLayoutPartPool(Vireo::TNWindowModel& window, DSDocPrintProducer& producer,
        LayoutObjectRenderProxyManager& manager);
    ~DSDocLayoutPartPool();
    DSDocLayoutPartPool(const DSDocLayoutPartPool&) = delete;
    DSDocLayoutPartPool& operator=(const DSDocLayoutPartPool&) = delete;

    // The record's part laid out for its row, the given width and the view
    // flags of the print style; null when the layout has no such part. The
    // views kept for the part's type are set up for the record when there
    // are some (created false); else new ones are made, kept for the next
    // record of the type, except for summaries, whose views come in
    // destroyAfterUse for the caller to drop.
    PartViews* InstallPrintableLayoutViewIntoPage(const TPagePartRec& rec, double width, uint32_t flags, bool& created,
        std::unique_ptr<PartViews>& destroyAfterUse);
    // Views of objects inside other objects that the kept views lack, made
    // before a slice of a part that began on an earlier page is drawn.
    void CreateChildViewsIfNeeded(PartViews& views);
    // How many part views were built, kept or not.
    uint32_t GetCreatedCount() const { return m_created; }
    // The views kept for a part type (0 to 11), or null.
    PartViews* GetKeptViews(size_t type) const { return type < m_kept.size() ? m_kept[type].get() : nullptr; }

private:
    std::unique_ptr<PartViews> CreatePopulated1PartLayoutView(const TPagePartRec& rec, double width, uint32_t flags);
    void SetupPrintableLayoutView(PartViews& views, const TPagePartRec& rec, double width, uint32_t flags);
    // The view flags, page number, print time and part of the record.
    void SetPrintContext(LayoutView& view, const TPagePartRec& rec, uint32_t flags);

    Vireo::TNWindowModel& m_window;
    DSDocPrintProducer& m_producer;
    LayoutObjectRenderProxyManager& m_manager;
    LayoutObjectViewFactory* m_factory;
    std::array<std::unique_ptr<PartViews>, 12> m_kept;
    uint32_t m_created = 0;
};
