/*
 * Turns status updates of a document window into key-value change notices on its status model, so
 * that whatever watches a key can read it anew. Most methods only name their keys and pass them to
 * one helper, which does nothing while there is no model. The layouts and the formatting keys are
 * announced outside that helper, because the first also marks data dirty and the second belong to
 * another object.
 */
#include "docwindow/TNDocWindowStatusReceiver.h"

#include "docwindow/TNDocWindowStatusModel.h"

void TNDocWindowStatusReceiver::Announce(std::initializer_list<const char*> keys)
{
    if (!m_model)
        return;
    for (const char* key : keys) {
        // Nothing is set between the two calls; they only tell observers to look again. Both must
        // carry the same key to stay a matched pair.
        m_model->willChangeValueForKey(key);
        m_model->didChangeValueForKey(key);
    }
}

void TNDocWindowStatusReceiver::UpdateUserMode(IDocWindowStatusModel* model)
{
    Announce({ "userMode" });
    // These keys live on the formatting model, so a notice on the window's model would not reach
    // its observers. Either model may be null.
    if (TNFormattingStatusModel* formatting = m_model ? m_model->formattingStatusModel() : nullptr)
        for (const char* key : { "shapeFormatVisible", "allowModifyLineWidth", "allowModifyLineColor",
                 "allowModifyFillColor", "allowModifyFillEffect" }) {
            formatting->willChangeValueForKey(key);
            formatting->didChangeValueForKey(key);
        }
    UpdateShowHideButtons(model);
}

void TNDocWindowStatusReceiver::UpdateMenuSet(IDocWindowStatusModel*)
{
    Announce({ "menuState" });
}

void TNDocWindowStatusReceiver::UpdateShowHideButtons(IDocWindowStatusModel*)
{
    Announce({ "textFormattingToolbarActive" });
}

void TNDocWindowStatusReceiver::UpdateLayouts(IDocWindowStatusModel*)
{
    if (!m_model)
        return;
    m_model->willChangeValueForKey("layouts");
    // The mark is set before the second notice, so an observer that reads the layouts in answer to
    // it finds them already marked dirty.
    m_model->setLayoutsDirty();
    m_model->didChangeValueForKey("layouts");
}

void TNDocWindowStatusReceiver::UpdateCurrentLayout(IDocWindowStatusModel*)
{
    Announce({ "currentLayoutName", "currentLayoutKey", "layoutTableName", "allowSetLayout", "layoutThemeName" });
}

void TNDocWindowStatusReceiver::UpdateNavigationProperties(IDocWindowStatusModel*)
{
    Announce({ "currentNavIndex", "sliderNavIndex", "allowSetNavIndex", "maxNavIndexValid", "maxNavIndex",
        "countOfAllRecords", "sortStatus", "hasFoundSet", "countOfFoundSet", "percentageFound",
        "imageForPercentageFound", "recordsFound", "stringForPercentageFound", "omitFindRequest", "allowSetLayout",
        "browseNavTextFirstLine", "browseNavTextSecondLine" });
}

void TNDocWindowStatusReceiver::UpdateCurrentView(IDocWindowStatusModel*)
{
    Announce({ "viewAsForm", "viewAsList", "viewAsTable", "viewMode", "allowSetViewForm", "allowSetViewList",
        "allowSetViewTable" });
}

void TNDocWindowStatusReceiver::UpdateQuickFindProperties(IDocWindowStatusModel*)
{
    Announce({ "isQuickFindControlEnabled", "quickFindHistory" });
}

void TNDocWindowStatusReceiver::UpdateSavedFinds(IDocWindowStatusModel*)
{
    Announce({ "savedFinds" });
}

void TNDocWindowStatusReceiver::UpdateRecentFinds(IDocWindowStatusModel*)
{
    Announce({ "recentFinds" });
}

void TNDocWindowStatusReceiver::UpdateScriptStatus(IDocWindowStatusModel*)
{
    Announce({ "scriptPaused", "allowScriptAbort" });
}

// The layout toolbar shows the current tool.
void TNDocWindowStatusReceiver::UpdateLayoutTool(IDocWindowStatusModel*)
{
    Announce({ "currentTool", "isCurrentToolLocked" });
}
