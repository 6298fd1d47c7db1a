#pragma once

#include "DesignSurface/IActiveObjectViewEventTarget.h"
#include "DesignSurface/IStackedViewObject.h"
#include "Lattice/BaseBackedView.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Vireo {
struct ObjectStyle;
class TNWindowModel;
}
class LayoutObjectRenderProxyManager;
class LayoutPartBlockViewController;
class LayoutView;

// A run of layout parts and the parent of the object views placed in them.
// A form has one for all its parts but the navigation parts; each row of a
// list or table is one holding a single part, with a row of its own.
class PartsView : public BaseBackedView, public IStackedViewObject, public IActiveObjectViewEventTarget {
public:
    // A row of the found set: the record and its offset from 1 (0 no record).
    struct Row {
        uint64_t recordID = 0;
        int64_t offset = 0;
        friend bool operator==(const Row&, const Row&) = default;
    };

    PartsView(Vireo::TNWindowModel& window, LayoutObjectRenderProxyManager& manager, bool ownRow);

    virtual void Init(LayoutView& layoutView);
    LayoutView* GetLayoutView() const { return m_layoutView; }
    Vireo::TNWindowModel& GetWindow() const { return m_window; }
    LayoutObjectRenderProxyManager& GetRenderProxyManager() const { return m_manager; }

    // Parts.
    void AddPartIndex(int16_t index) { m_partIndexes.push_back(index); }
    const std::vector<int16_t>& GetPartIndexes() const { return m_partIndexes; }
    bool HasPartIndex(const int16_t& index) const;
    // The first listed part with the index (any for -1) still in the layout.
    const Vireo::LayoutPart* GetLayoutPart(int16_t index) const;
    const Vireo::LayoutPart* GetLayoutPartOfType(Vireo::LayoutPart::PartType type) const;
    const Vireo::LayoutPart* GetLastLayoutPart() const;
    double GetLayoutPartOffset() const;
    double GetTotalHeight(bool withExtensions, bool withNavigation) const;
    Vireo::CoordRect GetPartBounds(const Vireo::LayoutPart& part, bool forPreview) const;
    void SetPartWidth(Vireo::CoordRect& rect, Vireo::LayoutPart::PartType type, bool forPreview) const;

    // Row.
    Row GetRow() const;
    int64_t GetRecOffset() const { return GetRow().offset; }
    void SetRow(const Row& row);
    bool HasOwnRow() const { return m_ownRow != nullptr; }
    bool IsCurrentRow() const;
    // Alternate styling applies to even row offsets.
    bool IsAltInstance(const Vireo::LayoutPart* part) const;

    // Style and state of a listed part.
    Vireo::TNStyle::State GetPartState(int16_t index) const;
    const Vireo::ObjectStyle* GetPartStyle(int16_t index) const;

    void SetShowFieldFrames(bool show);
    bool GetShowFieldFrames() const { return m_showFieldFrames; }

    // Part block views.
    void InstallPartViewsIfNeeded();
    void ClearPartViews();
    void ScheduleComponentLayout(bool layoutNeeded, bool styleChanged);
    void LayoutComponentsIfNeeded();
    LayoutPartBlockViewController* GetPartController(int16_t index) const;
    size_t GetPartViewCount() const { return m_controllers.size(); }

    bool GetRetiredToPool() const override { return m_retired; }
    void SetRetiredToPool(bool retired) override;
    void SetDescendantsAnnounced(bool on) { m_descendantsAnnounced = on; }
    bool GetDescendantsAnnounced() const { return m_descendantsAnnounced; }

    // A press on the part background shows the field frames until release.
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    // Clicks on the parts themselves are taken in browse mode only.
    bool CanAcceptEvent(const IEvent* event) const override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnEndMouseTracking() override;

    void NeedsDisplayInRect(const Vireo::CoordRect& rect, bool fromChild = false) override;
    void OnMessage(int32_t message, const std::vector<uint8_t>& data) override;
    std::string DebugStr() const override;

    static constexpr int32_t kLayoutComponentsMessage = 10005;

protected:
    ~PartsView() override;

private:
    bool IsUsablePart(int16_t index) const;

    Vireo::TNWindowModel& m_window;
    LayoutObjectRenderProxyManager& m_manager;
    std::vector<int16_t> m_partIndexes;
    bool m_showFieldFrames = false;
    std::unique_ptr<Row> m_ownRow;
    bool m_retired = false;
    LayoutView* m_layoutView = nullptr;
    bool m_descendantsAnnounced = false;
    std::map<int16_t, std::unique_ptr<LayoutPartBlockViewController>> m_controllers;
    bool m_partViewsInstalled = false;
};
