/*
 * Creates the text and scroll content views that the layout code asks for through the platform
 * factory interface. Each new view is handed to ViewSystem for auto-release before it is returned,
 * so callers get a pointer they do not own outright.
 */
#include "DesignSurface/TNControlViewFactory.h"

#include "Lattice/CVScrollableContent.h"
#include "Lattice/ViewSystem.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "text/TextView.h"

#include <map>
#include <memory>

namespace {

// A text view keeps a reference to its font mapper, so each file's mapper
// stays for the process.
const Vireo::DBFontMapper& MapperForFile(Vireo::DBFile& file)
{
    // The map is allocated once and not deleted, so the mappers are not destroyed with other
    // statics at exit.
    static auto* mappers = new std::map<const Vireo::DBFile*, std::unique_ptr<Vireo::DBFontMapper>>;
    // Indexing adds an empty entry for a new file, which is filled just below; later calls for
    // that file return the same mapper.
    std::unique_ptr<Vireo::DBFontMapper>& mapper = (*mappers)[&file];
    if (!mapper)
        mapper = std::make_unique<Vireo::DBFontMapper>(file);
    return *mapper;
}

}

IView* TNControlViewFactory::CreateTextView(Vireo::TNWindowModel* window, LayoutObjectView*)
{
    if (!window)
        return nullptr;
    auto* view = new TextView(MapperForFile(window->GetFileUser().GetFile()), false);
    ViewSystem::AutoReleaseView(view);
    return view;
}

IView* TNControlViewFactory::CreateInteractiveTextView(Vireo::TNWindowModel* window, LayoutObjectView* view)
{
    // Interactive text uses the same kind of view, and so also gives null without a window.
    return CreateTextView(window, view);
}

IView* TNControlViewFactory::CreateScrollableContentView(IView* view, IScrollViewDelegate* delegate, bool)
{
    auto* content = new CVScrollableContent;
    ViewSystem::AutoReleaseView(content);
    content->Init(view, delegate);
    return content;
}

IPlatformControlViewFactory* GetPlatformControlViewFactory()
{
    // One factory shared by all callers, built on the first call.
    static TNControlViewFactory factory;
    return &factory;
}
