#include "app/PageFormatDialog.h"

#include "DesignSurface/PageFormat.h"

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
    OpenCount open(mPageFormatDialogCount);
    std::vector<PMPaper> papers = PMPaper::List();
    const PMPaper current = PMPaper::ForSize(m_format.GetPaperWidth(), m_format.GetPaperHeight(), kWholePointTolerance);
    NSInteger selected = -1;
    for (size_t i = 0; i < papers.size() && selected < 0; ++i)
        if (papers[i].name == current.name)
            selected = NSInteger(i);
    if (selected < 0) {
        selected = NSInteger(papers.size());
        papers.push_back(current);
    }

    NSRef<NSPageLayout> panel = NSMake<NSPageLayout>();
    for (const PMPaper& p : papers)
        panel->paperPopUp().addItemWithTitle(p.name);
    panel->paperPopUp().selectItemAtIndex(selected);
    panel->orientationPopUp().selectItemAtIndex(m_format.GetOrientation() == PageFormat::kLandscape ? 1 : 0);
    panel->scaleField().setStringValue(std::to_string(m_format.GetScale()));
    if (panel->runModal() != NSModalResponseOK)
        return false;

    const NSInteger chosen = panel->paperPopUp().indexOfSelectedItem();
    if (chosen >= 0 && size_t(chosen) < papers.size())
        m_format.SetPaperSize(int32_t(std::lround(papers[chosen].width)), int32_t(std::lround(papers[chosen].height)));
    m_format.SetOrientation(panel->orientationPopUp().indexOfSelectedItem() == 1 ? PageFormat::kLandscape
                                                                                 : PageFormat::kPortrait);
    // A scale the format refuses (not a number, out of range) keeps the old one.
    const int scale = panel->scaleField().intValue();
    if (scale >= 1 && scale <= 10000)
        m_format.SetScale(int16_t(scale));
    return true;
}
