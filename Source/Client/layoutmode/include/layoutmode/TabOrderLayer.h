#pragma once

#include "layoutmode/TabOrderTagView.h"

#include "Lattice/BaseBackedView.h"
#include "Trellis/LayoutObject.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

class LayoutObjectView;
class TNDocWindow;

// The transparent view over the layout while the tab order is set: one
// tag a repetition of every object that can be in the order, numbered by
// clicks in sequence or by typing into the active tag, written back into
// the objects when the window closes with OK.
class TabOrderLayer : public BaseBackedView {
public:
    static constexpr int32_t kMsgFinishActiveTag = 20002;
    static constexpr double kFlashSeconds = 0.7;
    // The kinds the window's buttons add and remove.
    enum TabKind : int16_t { kKindAll = 0, kKindFields = 1, kKindButtons = 10 };

    explicit TabOrderLayer(TNDocWindow& window);

    bool IsObjectTabbable(const Vireo::LayoutObject& object) const;
    static void GetArrowPoly(XGraphicsPolygon& polygon, const Vireo::CoordPoint& at, Arrow_Direction direction);
    static void AlignArrowPolyToFieldRect(Vireo::CoordRect& rect, XGraphicsPolygon& polygon, Arrow_Direction direction);

    // The tags of one object, when it is tabbable and has none yet.
    void AddTagView(LayoutObjectView* view);
    TabOrderTagView* AddTagView(LayoutObjectView* view, const Vireo::CoordRect& frame, const XGraphicsPolygon& polygon,
        Arrow_Direction direction, int16_t repetitionIndex);
    // The object's tags by repetition index; empty when it has none.
    const std::vector<TabOrderTagView*>& GetTags(Vireo::LayoutObject::Key key) const;
    bool HasTags(Vireo::LayoutObject::Key key) const { return m_tags.count(key) != 0; }
    int16_t GetTagCount() const { return m_tagCount; }
    int16_t GetNumberedCount() const { return m_numberedCount; }
    void CountNumbered(int16_t delta) { m_numberedCount = int16_t(m_numberedCount + delta); }
    int16_t GetLastNumber() const { return m_lastNumber; }
    const std::map<TabOrderTagView*, Vireo::CoordRect>& GetOutlines() const { return m_outlines; }

    // Interactive numbering.
    TabOrderTagView* GetActiveTag() const { return m_active; }
    void SetActiveTagView(TabOrderTagView* tag, bool onlyIfVisible = false, bool force = false);
    void SetActiveTagView(int16_t number, bool onlyIfVisible);
    // The active tag's editor.
    const std::string& GetActiveText() const { return m_activeText; }
    void SetActiveText(std::string text) { m_activeText = std::move(text); }
    TabOrderTagView* GetFlashingTag() const { return m_flashing; }
    void SetFlashingTagView(TabOrderTagView* tag);
    void FillObjectRepetitions(TabOrderTagView* tag);
    int16_t GetNextAvailableTabNumber(int16_t limit);
    int16_t ResetOrderedMap();
    int16_t ResolveTabNumber(int16_t h);
    void NormalizeOrders();
    // A press on a tag (from the tag's mouse handling).
    void PressTag(TabOrderTagView& tag, const Vireo::CoordPoint& where);

    // The order computed from the objects and kept while the window is open.
    void BeginTabSet();
    void NewTabOrder(int16_t& numbered);
    void CalcTabOrder();
    void UpdateArrows();
    void UpdateTabSetID();
    void AddTabs(int16_t kind);
    int16_t RemoveTabs(int16_t kind);
    void AddTabEntries(int16_t kind);
    void ClearTabEntries(int16_t kind);
    void SaveTabOrders();
    void EndTabSet();

    void Close(bool save);

    bool HitTest(const Vireo::CoordPoint& localPoint) const override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnTimer(uint64_t timerID) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    bool OnKeyDown(const IKeyDownEvent* event) override;
    bool OnTextInsertion(const ITextInputInsertEvent* event) override;
    void OnMessage(int32_t message, const std::vector<uint8_t>& data) override;
    bool WantsNativeView() const override { return true; }
    std::string DebugStr() const override { return "TabOrderLayer"; }

protected:
    ~TabOrderLayer() override;

private:
    // Position key: top, left, object index.
    using PositionKey = std::tuple<int16_t, int16_t, int16_t>;
    struct PositionEntry {
        Vireo::LayoutObject::Key key;
        int16_t repetition;
    };
    struct NumberEntry {
        int16_t number; // 0 none yet, -1 removed
        int16_t sequence;
    };
    struct OrderEntry {
        int16_t index, repetition, number;
    };
    static bool KindMatches(const Vireo::LayoutObject& object, int16_t kind);
    const Vireo::LayoutObject* ObjectAt(int16_t index) const;
    TabOrderTagView* TagOf(int16_t index, int16_t repetition) const;
    void FinishActiveTag();
    // Opens the popover and panels the tag's object lies in.
    void ShowObjectOf(const TabOrderTagView& tag);
    void UpdateCount(int16_t numbered);

    TNDocWindow* m_window;
    bool m_begun = false;
    std::vector<Vireo::LayoutObject*> m_objects;
    std::map<PositionKey, PositionEntry> m_positions;
    std::map<int16_t, std::map<int16_t, NumberEntry>> m_numbers;
    std::vector<OrderEntry> m_merge;
    std::map<Vireo::LayoutObject::Key, std::vector<TabOrderTagView*>> m_tags;
    std::map<int16_t, TabOrderTagView*> m_ordered;
    TabOrderTagView* m_active = nullptr;
    std::string m_activeText;
    int16_t m_tagCount = 0;
    int16_t m_numberedCount = 0;
    TabOrderTagView* m_flashing = nullptr;
    uint64_t m_flashTimer = 0;
    bool m_flashPhase = false;
    int16_t m_lastNumber = 0;
    std::map<TabOrderTagView*, Vireo::CoordRect> m_outlines;
};
