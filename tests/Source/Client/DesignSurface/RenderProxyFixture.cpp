/*
 * Builds and takes down the window that the render proxy tests work in. SetUp copies the primary
 * file, opens it through a session that signs in by itself and makes a root view. Open then opens
 * a window on a layout and creates the proxy manager, and AddView needs both of them. TearDown
 * goes the other way, from the views to the file.
 */
#include "RenderProxyFixture.h"

#include "Lattice/ViewSystem.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"

#include <filesystem>

namespace tn::test {

const Vireo::LayoutObject* RecordingObjectView::GetLayoutObject() const
{
    // Looked up anew on each call, so the view holds no pointer into the layout. A window without
    // a layout gives null.
    const auto& layout = m_window.GetLayout();
    return layout ? layout->GetObjectStore().GetObject(m_objectKey) : nullptr;
}

Vireo::DBError ProxySession::Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
    Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int)
{
    // When an error is passed in, the call fails with error 1 and does not offer the same name
    // again.
    if (error)
        return Vireo::DBError(1);
    info.SetToUserNamePassword(u"Admin", u"");
    return {};
}

void RenderProxyTest::SetUp()
{
    // The view system is shared by the whole process, so it is reset here and in TearDown to keep
    // one test's messages out of the next.
    ViewSystem::Reset();
    auto copy = m_dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, copy);
    ASSERT_FALSE(m_session.OpenFileUser(m_file, { copy }));
    m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
    ASSERT_NE(m_fu, nullptr);
    m_root = Vireo::MakeRefCounted<IView>();
    m_root->SetOrphaned(false);
}

void RenderProxyTest::TearDown()
{
    // Detaching goes through the manager, so it must come before the manager is reset.
    for (auto& v : m_views)
        v->Detach();
    m_views.clear();
    m_manager.reset();
    m_root = nullptr;
    ViewSystem::Reset();
    if (m_file)
        m_session.CloseFileUser(m_file);
}

Vireo::TNWindowModel* RenderProxyTest::Open(const char16_t* layoutName)
{
    auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(layoutName);
    EXPECT_TRUE(layout);
    Vireo::TNWindowModel* w = nullptr;
    // A layout that is not found has already failed the check above, and key 0 is passed so that
    // the null pointer is not followed.
    EXPECT_FALSE(m_session.OpenWindow(*m_fu, layout ? layout->GetKey() : 0, nullptr, nullptr, 0, &w));
    m_window = w;
    m_manager = std::make_unique<NovaLayoutObjectRenderProxyManager>(*w, "screen");
    return w;
}

uint32_t RenderProxyTest::FieldObjectKey(const char16_t* field) const
{
    const auto& store = m_window->GetLayout()->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const auto& o = store.GetObjectAt(i);
        // Returns the first match in the store's order, so a field placed twice gives the earlier
        // object.
        if (o.GetKind() == Vireo::LayoutObject::kField
            && static_cast<const Vireo::FieldLayoutObject&>(o).GetFieldName() == field)
            return o.GetKey();
    }
    ADD_FAILURE() << "no field object";
    return 0;
}

Vireo::RefCountedObjPtr<RecordingObjectView> RenderProxyTest::AddView(std::string name, uint32_t objectKey,
    uint64_t row, int16_t repetition)
{
    auto view = Vireo::MakeRefCounted<RecordingObjectView>(std::move(name), m_log, *m_window, objectKey, row,
        repetition);
    m_root->AddChild(view.get());
    view->Attach(*m_manager);
    m_views.push_back(view);
    return view;
}

void RenderProxyTest::Dispatch()
{
    ViewSystem::DispatchImmediateMessages();
}

}
