/*
 * Points text input at the document's active text view when the base class names the root view and
 * the document has active text; otherwise the base answer stands.
 */
#include "docwindow/TNDocWindowTopLevelViewMacIMESupport.h"

#include "docwindow/ITNDocTextInputSource.h"

NS_DEFINE_CLASS(TNDocWindowTopLevelViewMacIMESupport, TopLevelViewMacIMESupport, nullptr)

IView* TNDocWindowTopLevelViewMacIMESupport::getKeyboardView() const
{
    IView* view = TopLevelViewMacIMESupport::getKeyboardView();
    if (!docTopLevelView || !view || view != rootView() || !docTopLevelView->HasActiveText())
        return view;
    IView* text = docTopLevelView->GetActiveTextView();
    return text ? text : view;
}
