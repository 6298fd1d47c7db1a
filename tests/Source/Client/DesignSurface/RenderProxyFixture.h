/*
 * Gives render proxy tests a real window on a copied file and views that write down what they are
 * told. A test opens a layout, finds the key of a field's object, adds views for it and dispatches
 * the queued messages. The views append to one log that belongs to the fixture, so its order also
 * shows which view was told first. The manager makes a proxy for each view when it is attached and
 * destroys it when the view is detached.
 */
#pragma once

#include "DesignSurface/IRenderProxyView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "Lattice/IView.h"
#include "TempDir.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tn::test {

// A layout object view that records the messages it gets as "view: message".
class RecordingObjectView : public IView, public IRenderProxyView {
public:
    // Keeps references to the log and the window, so both must outlive the view.
    RecordingObjectView(std::string name, std::vector<std::string>& log, const Vireo::TNWindowModel& window,
        uint32_t objectKey, uint64_t row, int16_t repetition = 1)
        : m_name(std::move(name)), m_log(log), m_window(window), m_objectKey(objectKey), m_row(row),
          m_repetition(repetition) {}

    void Attach(LayoutObjectRenderProxyManager& manager)
    {
        m_manager = &manager;
        m_proxy = manager.CreateProxy(*this, uint32_t(m_repetition));
    }
    // Gives the proxy back to the manager that made it, which must still exist. A view that was
    // never attached has no manager and skips the call.
    void Detach()
    {
        if (m_manager)
            m_manager->DestroyProxy(m_proxy);
        m_proxy = nullptr;
    }

    LayoutObjectRenderProxy* GetProxy() const override { return m_proxy; }
    uint64_t GetMainRow() const override { return m_row; }
    uint64_t GetPortalRow() const override { return portalRow; }
    const Vireo::LayoutObject* GetLayoutObject() const override;
    int16_t GetRepetition() const override { return m_repetition; }
    void CreateChildLayoutObjectViewsIfNeeded(bool) override { m_log.push_back(m_name + ": children"); }
    void OnMessage(int32_t message, const std::vector<uint8_t>&) override
    {
        // Logged before the callback runs, so anything the callback causes comes later in the log.
        // Message 3 to a view named "a" reads "a: 3".
        m_log.push_back(m_name + ": " + std::to_string(message));
        if (onMessage)
            onMessage(message);
    }

    // Lets a test act in the middle of delivery. It is empty by default, and OnMessage checks for
    // that before calling it.
    std::function<void(int32_t)> onMessage;
    uint64_t portalRow = 0;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    const Vireo::TNWindowModel& m_window;
    uint32_t m_objectKey;
    uint64_t m_row;
    int16_t m_repetition;
    LayoutObjectRenderProxyManager* m_manager = nullptr;
    LayoutObjectRenderProxy* m_proxy = nullptr;
};

// Answers the sign-in request from code, so that opening the file needs no dialog.
class ProxySession : public Vireo::TNSession {
public:
    Vireo::DBError Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
        Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int) override;
};

// A window over a copy of the primary file, with a live root view that
// the test's object views are added to.
class RenderProxyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Vireo::TNWindowModel* Open(const char16_t* layoutName);
    uint32_t FieldObjectKey(const char16_t* field) const;
    // A field object for the named field, added to the window's layout.
    uint32_t AddFieldObject(const char16_t* field);
    Vireo::RefCountedObjPtr<RecordingObjectView> AddView(std::string name, uint32_t objectKey, uint64_t row,
        int16_t repetition = 1);
    // Delivers the queued messages.
    void Dispatch();

    // Declared first and so destroyed last, after the session and the file that were opened from
    // it.
    TempDir m_dir;
    ProxySession m_session;
    Vireo::DBFileUserPtr m_file;
    // The same object as m_file under its concrete type. It does not own it, so it must not be
    // used once the file is closed.
    Vireo::TNFileUser* m_fu = nullptr;
    // Set by Open and null until then, so Open must come before FieldObjectKey and AddView.
    Vireo::TNWindowModel* m_window = nullptr;
    std::unique_ptr<NovaLayoutObjectRenderProxyManager> m_manager;
    Vireo::RefCountedObjPtr<IView> m_root;
    std::vector<Vireo::RefCountedObjPtr<RecordingObjectView>> m_views;
    std::vector<std::string> m_log;
};

}
