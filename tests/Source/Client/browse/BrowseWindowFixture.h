// A document window over the primary file, driven through its own native
// window: clicks at the place of an object, typed keys, stored values.
#pragma once

#include "browse/ActiveObject.h"
#include "browse/BRWS.h"

#include "DocWindowFixture.h"
#include "HeadlessApp.h"

#include "DesignSurface/LayoutObjectView.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "docwindow/TopLevelViewMac.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace tn::test {

const bool kFontsPinned = [] {
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 1);
    return true;
}();

constexpr Vireo::LayoutObject::Key kLastName = 4, kFirstName = 6;

class BrowseWindowTest : public tn::test::DocWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kFontsPinned);
        NSApplication::sharedApplication();
        BRWS_Install(false);
        tn::test::DocWindowTest::SetUp();
        if (auto form = m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form"))
            PrepareLayout(*form);
        m_w = Open();
        ASSERT_NE(m_w, nullptr);
        Native().makeKeyAndOrderFront(nullptr);
        m_w->UpdateWindow();
    }
    void TearDown() override
    {
        tn::test::DocWindowTest::TearDown();
        TNDocWindow::SetDataEntryHooks({});
    }
    // Changes the stored patient form before the window opens it.
    virtual void PrepareLayout(Vireo::TNLayout& form) { (void)form; }
    // Finds the practice's first patients (Becker, Hoffmann, Schulz, Wagner
    // for four), in the order of the file.
    void FindFirstPatients(int count)
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        Vireo::DBRequestCursor find;
        find.AddRequest().Add(schema.FindField(schema.FindTable(u"Patients"), u"Id"),
            Vireo::unistring::FromUTF8("<=" + std::to_string(count)));
        ASSERT_FALSE(m_w->GetDataEntryModel().FindRecords(find));
        ASSERT_EQ(m_w->GetRowSet()->GetRowCount(), count);
        m_w->UpdateWindow();
    }
    NSWindow& Native() { return *m_w->GetWindowController()->GetNativeWindowPtr(); }
    TNDocWindowTopLevelView& TopLevel() { return *m_w->GetWindowController()->GetCocoaController()->getTopLevelCocoaView(); }

    // The visible view of the object (not the hidden one of an edited object).
    LayoutObjectView* ViewOf(Vireo::LayoutObject::Key key)
    {
        LayoutObjectView* found = nullptr;
        IView::TraverseViewAndDescendants(TopLevel().backEnd(), [&](IView* v) {
            auto* o = dynamic_cast<LayoutObjectView*>(v);
            if (!found && o && o->IsVisibleInHierarchy() && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == key)
                found = o;
        });
        EXPECT_NE(found, nullptr);
        return found;
    }
    // The window point at a place of the object's view.
    CGPoint PointAt(Vireo::LayoutObject::Key key, Vireo::CoordPoint local)
    {
        LayoutObjectView* found = ViewOf(key);
        return found ? PointIn(*found, local) : CGPoint {};
    }
    // The window point at a place of any view of the window.
    CGPoint PointIn(IView& view, Vireo::CoordPoint local)
    {
        const Vireo::CoordPoint inRoot = view.ConvertPointToView(local, TopLevel().backEnd());
        CGPoint p { inRoot.x, TopLevel().bounds().size.height - inRoot.y };
        for (const NSView* v = &TopLevel(); v; v = v->superview()) {
            p.x += v->frame().origin.x;
            p.y += v->frame().origin.y;
        }
        return p;
    }
    // The window point over the middle of the object's view.
    CGPoint PointOver(Vireo::LayoutObject::Key key)
    {
        LayoutObjectView* found = ViewOf(key);
        return found ? PointAt(key, { found->GetFrame().width / 2, found->GetFrame().height / 2 }) : CGPoint {};
    }
    void ClickAt(const CGPoint& p)
    {
        m_app.mouseDown(Native(), p);
        m_app.mouseUp(Native(), p);
        m_app.runFor(0.05);
    }
    void Click(Vireo::LayoutObject::Key key) { ClickAt(PointOver(key)); }
    // A press, drags in four steps and a release; window points. The keys
    // go down after the press (Shift on the press toggles the selection).
    void DragFromTo(const CGPoint& from, const CGPoint& to, NSUInteger modifiers = 0, bool pressWithKeys = false)
    {
        m_app.mouseDown(Native(), from, pressWithKeys ? modifiers : 0);
        for (int i = 1; i <= 4; ++i) {
            const CGPoint p { from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4 };
            m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, p, modifiers, 0, Native().windowNumber(), 1));
        }
        m_app.mouseUp(Native(), to, modifiers);
        m_app.runFor(0.05);
        m_w->UpdateWindow();
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            m_app.keyDown(std::string(1, c));
        m_app.runFor(0.05);
    }
    std::string Stored(const char16_t* field)
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        Vireo::DBData value;
        EXPECT_FALSE(proxy.GetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), field), 1, value));
        return value.GetAsText().ToUTF8();
    }
    ActiveObject* Active() { return BRWS_GetActive(*m_w); }
    // The view and what lies in it drawn over white: the pixel at a point of its bounds.
    static uint32_t PixelOfView(IView& view, Vireo::CoordPoint p)
    {
        const Vireo::CoordRect b = view.GetBounds();
        auto image = IImage::CreateWithSize({ 0, 0, b.width, b.height }, true, false, 1);
        {
            auto g = image->CreateGraphics();
            g->SetFillColor(igColor::kWhite);
            g->FillRect({ 0, 0, b.width, b.height });
            g->Translate(-b.left, -b.top);
            view.DrawTree(*g, b);
        }
        cairo_surface_t* s = image->GetSurface();
        cairo_surface_flush(s);
        const int x = int(p.x - b.left), y = int(p.y - b.top);
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
    }

    tn::test::HeadlessApp m_app;
    TNDocWindow* m_w = nullptr;
};

}
