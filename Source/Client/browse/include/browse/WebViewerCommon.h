#pragma once

#include "Trellis/ELO_Instance.h"
#include "Trellis/WVStatusBarBase.h"
#include "Trellis/WebContainerContext.h"

#include <functional>
#include <memory>

namespace Vireo {
class DBContainerContextMenuBuilderInterface;
}
class IView;
class TNContainerContextMenuBuilder;
class TNDocWindow;

// What every web viewer has whatever its engine: the container it shows,
// its view and its container menu, and the storing of a dropped file or a
// fetched link into that container.
class WebViewerCommon : public Vireo::ELO_Instance {
public:
    ~WebViewerCommon() override;
    // A new viewer on the platform's engine; Init before use.
    static std::unique_ptr<WebViewerCommon> Create();
    // The instance of a layout object of the window: a web viewer with its
    // status bar, or an interactive container; null for other objects.
    static std::unique_ptr<Vireo::ELO_Instance> CreateForObject(TNDocWindow& window, Vireo::LayoutObject::Key key);
    // Gives the instance its new source at the level, marked changed when
    // asked. When the instance fails, remake gives a fresh one (the render
    // proxy registers it) and the source goes to that one; its failure is
    // not caught. The instance that took the source is returned.
    static Vireo::ELO_Instance* ResetWVSource(Vireo::ELO_Instance* instance,
        std::unique_ptr<Vireo::ELO_DBDataSource> source, Vireo::ELO_NeedSourceLevel level, bool markChanged,
        const std::function<Vireo::ELO_Instance*()>& remake);
    // A status bar the viewer keeps for its life.
    void SetOwnedStatusBar(std::unique_ptr<Vireo::WVStatusBarBase> bar);

    void SetIView(IView* view);
    IView* GetView() const { return m_view; }
    Vireo::WebContainerContext* GetWebContainerContext() const { return m_context.get(); }
    void SetWebContainerContext(std::unique_ptr<Vireo::WebContainerContext> context) { m_context = std::move(context); }
    Vireo::DBContainerContextMenuBuilderInterface* GetContextMenuInterface() const { return m_menu; }
    void SetContextMenuInterface(Vireo::DBContainerContextMenuBuilderInterface* menu) { m_menu = menu; }
    // The entered container's menu builder and the value it is built for
    // (none: the builder leaves).
    void SetContainerMenu(TNContainerContextMenuBuilder* builder, std::function<Vireo::DBData()> value);
    // Lets go of the builder when it is the one set.
    void ReleaseContainerMenu(const TNContainerContextMenuBuilder* builder)
    {
        if (builder == m_containerMenu)
            SetContainerMenu(nullptr, {});
    }
    // The builder of the container's menu, reset for its value now; the
    // interface set, else null.
    Vireo::DBContainerContextMenuBuilderInterface* PrepareContextMenu();
    virtual void InternalSetVisible(bool visible);
    // The view that shows the viewer (an IView), kept by its id; none: null.
    void SetHostView(void* view) override;
    uint64_t GetHostViewID() const { return m_hostViewID; }

    void LoadSource(const Vireo::unistring& url) override = 0;
    virtual void LoadContent(const uint8_t* bytes, size_t length, const std::string& mimeType,
        const std::string& encoding, bool) = 0;
    void Refresh() override = 0;
    virtual void GoBackward() = 0;
    virtual void GoForward() = 0;
    virtual void ClearHistory() = 0;
    virtual void ClearPage() = 0;
    // Stores the file at the path into the container field of the viewer's record.
    virtual int LoadContentIntoWebContainerData(const Vireo::unistring& path);
    // A link dropped with the Command key (the URL without its scheme, which
    // comes apart): fetched into the container unless it names a page.
    virtual int FetchContentIntoWebContainerData(const Vireo::unistring& scheme, const Vireo::unistring& url);
    int LoadDroppedContentIntoWebContainerData(const Vireo::unistring& path) { return LoadContentIntoWebContainerData(path); }
    // Fetches the URL (scheme included) into the file: 0, else 5 (no
    // answer), 2 (empty, too large or failed) or 3 (the file not written).
    virtual int DownloadToLocalFile(const Vireo::unistring& url, const std::string& path) = 0;
    virtual void Reload() {}
    virtual int RunJavaScript(const Vireo::DBDataVect& args, Vireo::DBData* out) { (void)args; (void)out; return 3; }
    virtual TNDocWindow* GetDocWindow() const { return nullptr; }

    // Whether the Command key is down; tests set it.
    static bool (*s_commandKeyDown)();

protected:
    WebViewerCommon() = default;

private:
    IView* m_view = nullptr;
    std::unique_ptr<Vireo::WebContainerContext> m_context;
    Vireo::DBContainerContextMenuBuilderInterface* m_menu = nullptr;
    TNContainerContextMenuBuilder* m_containerMenu = nullptr;
    std::function<Vireo::DBData()> m_containerValue;
    std::unique_ptr<Vireo::WVStatusBarBase> m_ownedStatusBar;
    uint64_t m_hostViewID = 0;
};
