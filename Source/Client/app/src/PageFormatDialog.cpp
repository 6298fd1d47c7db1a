/*
 * Runs the page setup panel on a held page format and writes the choices back into it. DoModal
 * fills the panel from the held format and, only after OK, builds a separate format from the
 * chosen paper, orientation and scale. That one is copied over the held format, which the print
 * session then validates before m_format updates its settings. A cancel or a failed creation
 * returns false before the held format is touched.
 */
#include "app/PageFormatDialog.h"

#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintJob.h"

#include "AppKit/NSPageLayout.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "CorePrinting/PMPaper.h"

#include <cmath>
#include <vector>

int32_t PageFormatDialog::mPageFormatDialogCount = 0;

namespace {

// The format keeps whole points, so a listed paper matches within half a point.
constexpr double kWholePointTolerance = 0.5;

// Ties the count to a scope, so it drops again on each return path of DoModal after the panel's
// setup has begun.
class OpenCount {
public:
    explicit OpenCount(int32_t& count) : m_count(count) { ++m_count; }
    ~OpenCount() { --m_count; }

private:
    int32_t& m_count;
};

}

bool PageFormatDialog::DoModal()
{
    PMPageFormat* held = m_format.GetPMPageFormat();
    if (!held)
        return false;
    OpenCount open(mPageFormatDialogCount);
    std::vector<PMPaper> papers = PMPaper::List();
    NSInteger selected = -1;
    for (size_t i = 0; i < papers.size() && selected < 0; ++i)
        if (papers[i].name == held->paper.name)
            selected = NSInteger(i);
    // The search by size counts only when no listed paper has the held name, since its loop runs
    // only while selected is negative.
    const PMPaper near = PMPaper::ForSize(held->paper.width, held->paper.height, kWholePointTolerance);
    for (size_t i = 0; i < papers.size() && selected < 0; ++i)
        if (papers[i].name == near.name)
            selected = NSInteger(i);
    // A paper found neither by name nor by size is added at the end so the pop-up can show it:
    // after 12 listed papers it gets index 12.
    if (selected < 0) {
        selected = NSInteger(papers.size());
        papers.push_back(held->paper);
    }

    NSRef<NSPageLayout> panel = NSMake<NSPageLayout>();
    for (const PMPaper& p : papers)
        panel->paperPopUp().addItemWithTitle(p.name);
    panel->paperPopUp().selectItemAtIndex(selected);
    const bool turned = held->orientation == kPMLandscape || held->orientation == kPMReverseLandscape;
    panel->orientationPopUp().selectItemAtIndex(turned ? 1 : 0);
    panel->scaleField().setStringValue(std::to_string(std::lround(held->scale)));
    if (panel->runModal() != NSModalResponseOK)
        return false;

    const NSInteger chosen = panel->paperPopUp().indexOfSelectedItem();
    PMPageFormatRef edited;
    // A nonzero status means no format was made. An index of -1, for no selection, falls back to
    // the held paper.
    if (PMCreatePageFormatWithPMPaper(edited, chosen >= 0 && size_t(chosen) < papers.size() ? papers[chosen] : held->paper))
        return false;
    PMSetOrientation(*edited, panel->orientationPopUp().indexOfSelectedItem() == 1 ? kPMLandscape : kPMPortrait, false);
    // A scale the format refuses (not a number, out of range) keeps the old one.
    const int scale = panel->scaleField().intValue();
    PMSetScale(*edited, scale >= 1 && scale <= 10000 ? double(scale) : held->scale);
    PMCopyPageFormat(*edited, *held);
    PMSessionValidatePageFormat(*PrintJob::GetPMPrintSession(), *held, nullptr);
    m_format.UpdateSettingsAsNeeded();
    return true;
}
