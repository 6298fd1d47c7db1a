#pragma once

#include "framework/XListDataSpec.h"
#include "framework/XWndObserver.h"

// Writes a list's item count into a static text of the dialog whenever the
// list's row count changes.
class XListItemCountDisplay : public XUIBehavior {
public:
    // stringList 0: the digits in the text's current wording are replaced.
    XListItemCountDisplay(XWndView* view, short textId, XListDataSpec& list, short stringList = 0,
        short singularIndex = 0, short pluralIndex = 0);
    ~XListItemCountDisplay() override;

    void OnNotify(XAspect* aspect) override;
    void UpdateItemCount();

private:
    short m_textId;
    short m_stringList;
    short m_singular;
    short m_plural;
    XListDataSpec& m_list;
    XListDataBroadcaster m_broadcaster;
};
