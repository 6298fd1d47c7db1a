// A window over a copy of the primary file in layout mode: selecting
// objects, asking a command's state, reading what the file holds after
// saving, and checking that a change is one undo step.
#pragma once

#include "BrowseWindowFixture.h"

#include "app/MenuState.h"
#include "framework/CMacCmdUI.h"
#include "layoutmode/LAY.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/SelectionPropMgr.h"

#include "AppKit/NSModalAnswers.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/SegmentedBarLayoutObject.h"
#include "Trellis/TNLayoutCatalog.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace tn::test {

class LayoutModeTest : public BrowseWindowTest {
protected:
    using LO = Vireo::LayoutObject;

    void SetUp() override
    {
        BrowseWindowTest::SetUp();
        NSModalAnswers::clear();
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        m_w->UpdateWindow();
    }
    void TearDown() override
    {
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every scripted answer was taken";
        NSModalAnswers::clear();
        PropGroupProxy::GetSelectionPropsProxy().SetPropGroup(nullptr);
        PropGroupProxy::GetDocWindowPropsProxy().SetPropGroup(nullptr);
        BrowseWindowTest::TearDown();
    }
    Vireo::LayoutObjectStore& Store() { return m_w->GetLayout()->GetObjectStore(); }
    LO& Object(LO::Key key) { return *Store().GetObject(key); }
    void Select(const std::vector<LO::Key>& keys)
    {
        for (const LO* o : Store().GetAllObjects())
            Store().SetFlags(o->GetKey(), o->GetFlags() & ~uint32_t(LO::kSelected));
        for (LO::Key key : keys)
            Store().SetFlags(key, Object(key).GetFlags() | LO::kSelected);
        m_w->GetSelectionPropMgr().PropertiesMayHaveChanged(false);
        MENU::Update(m_w, 0);
        m_w->GetSelectionPropMgr().AnalyzeSelection(false);
    }
    bool Enabled(uint32_t id, int* check = nullptr)
    {
        struct Recorder : CMacTestCmdUI {
            int mark = -1;
            void SetCheck(int m) override { mark = m; }
        } ui;
        ui.m_nID = id;
        LAY_UpdateCommand(m_w, &ui);
        if (check)
            *check = ui.mark;
        return ui.m_bEnabled;
    }
    // The object as the file holds it after the edits are saved.
    std::unique_ptr<LO> Stored(LO::Key key)
    {
        EXPECT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
        auto stored = m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
        const LO* object = stored ? stored->GetObjectStore().GetObject(key) : nullptr;
        return object ? object->Clone() : nullptr;
    }
    // A button bar of two segments, side by side.
    void AddButtonBar(LO::Key& bar, LO::Key (&segments)[2])
    {
        auto made = std::make_unique<Vireo::SegmentedBarLayoutObject>();
        made->SetBounds({ 400, 20, 430, 220 });
        ASSERT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &bar));
        for (int i = 0; i < 2; ++i) {
            auto segment = std::make_unique<Vireo::ButtonLayoutObject>();
            segment->SetSegment(true);
            segment->SetBounds({ 400, int16_t(20 + 100 * i), 430, int16_t(120 + 100 * i) });
            ASSERT_FALSE(Store().AddObject(std::move(segment), bar, &segments[i]));
        }
    }
    std::set<LO::Key> Keys()
    {
        std::set<LO::Key> keys;
        for (const LO* o : Store().GetAllObjects())
            keys.insert(o->GetKey());
        return keys;
    }
    // The objects the store has now and not before.
    std::vector<LO*> Added(const std::set<LO::Key>& before)
    {
        std::vector<LO*> added;
        for (LO* o : Store().GetAllObjects())
            if (!before.count(o->GetKey()))
                added.push_back(o);
        return added;
    }
    // The next modal run ends after the action has worked its window.
    static void Answer(std::function<void(NSWindow&)> action)
    {
        NSModalAnswers::push({ NSModalResponseStop, 0, [action](NSWindow* w) {
                                  if (w)
                                      action(*w);
                              } });
    }
    // Runs the change, expects one undo step that undo takes back and redo
    // gives again.
    void OneUndoStep(const std::function<void()>& change, const std::function<void()>& check)
    {
        Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
        const size_t steps = undo.UndoCount();
        const Vireo::TNLayout before = *m_w->GetLayout();
        change();
        ASSERT_EQ(undo.UndoCount(), steps + 1);
        check();
        const Vireo::TNLayout after = *m_w->GetLayout();
        undo.Undo();
        EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
        undo.Redo();
        EXPECT_TRUE(m_w->GetLayout()->SameAs(after));
    }
};

}
