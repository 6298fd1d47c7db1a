#pragma once

#include "Plinth/RefCountedObj.h"

#include <cstdint>
#include <memory>

namespace Vireo {
class LayoutPart;
class TNWindowModel;
}
class DSDocPrintLVController;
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
        IView& Root() const { return *m_root; }
        const Vireo::LayoutPart& Part() const { return *m_part; }

    private:
        friend class DSDocLayoutPartPool;
        PartViews() = default;
        Vireo::RefCountedObjPtr<IView> m_root;
        std::unique_ptr<DSDocPrintLVController> m_controller;
        const Vireo::LayoutPart* m_part = nullptr;
    };

    DSDocLayoutPartPool(Vireo::TNWindowModel& window, DSDocPrintProducer& producer,
        LayoutObjectRenderProxyManager& manager);
    ~DSDocLayoutPartPool();
    DSDocLayoutPartPool(const DSDocLayoutPartPool&) = delete;
    DSDocLayoutPartPool& operator=(const DSDocLayoutPartPool&) = delete;

    // The record's part laid out for its row, the given width and the
    // view flags of the print style; null when the layout has no such part.
    std::unique_ptr<PartViews> CreatePopulated1PartLayoutView(const TPagePartRec& rec, double width, uint32_t flags);

private:
    Vireo::TNWindowModel& m_window;
    DSDocPrintProducer& m_producer;
    LayoutObjectRenderProxyManager& m_manager;
    LayoutObjectViewFactory* m_factory;
};
