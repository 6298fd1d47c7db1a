/*
 * Runs the calculation dialog for one formula whose result type and context come from the caller.
 * SetItems shows both as plain text and hides the context pop-up. On OK, ReadItems takes the
 * formula from the controls and checks it in that context, and only a pass goes on to
 * CTNDialog::OnOK.
 */
#include "calc/SpecifyCalculationDlog.h"

#include "dialogs/CursorStack.h"
#include "dialogs/TNTableAliasLayoutPopup.h"
#include "framework/XResString.h"

#include "Plinth/unistring.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBTableAliasCatalog.h"

using Vireo::unistring;

namespace {

constexpr int16_t kTextList = 329;
constexpr int16_t kFirstTypeName = 2256, kNoContext = 3180;

// A prompt without its control characters.
unistring Cleaned(const Vireo::unistring& text)
{
    unistring out;
    // Characters are dropped, not replaced: A, tab, B becomes AB.
    for (char16_t c : text.str())
        if (c >= 0x20 && c != 0x7F)
            out += unistring(std::u16string(1, c));
    return out;
}

}

// The base class is built before any member, so the catalog is created in its argument and
// m_ownCatalog takes the address from Catalog() afterwards.
SpecifyCalculationDlog::SpecifyCalculationDlog(Vireo::DBFileUser& file, Vireo::DBDataType resultType,
    const Vireo::unistring& formula, uint64_t contextAlias, const Vireo::TNLayout* layout, bool parseOption,
    int32_t promptIndex)
    : CCalculationDlog(*new Vireo::DBTableAliasCatalog(file), false, formula, contextAlias, layout, parseOption)
    , m_ownCatalog(&Catalog())
    , m_resultType(resultType)
    , m_promptIndex(promptIndex)
{
}

SpecifyCalculationDlog::~SpecifyCalculationDlog() = default;

void SpecifyCalculationDlog::SetItems()
{
    CCalculationDlog::SetItems();
    ShowCtl(kTypeTitle, true, false);
    if (m_promptIndex) {
        SetCtlText(kPrompt, Cleaned(XGetResString(kTextList, int16_t(m_promptIndex))));
        ShowCtl(kPrompt, true, false);
    }
    // The type's numeric value is the offset into the name strings, so value 2 reads string 2258;
    // renumbering DBDataType would change the labels.
    SetCtlText(kTypeLabel, XGetResString(kTextList, int16_t(kFirstTypeName + int(m_resultType))));
    ShowCtl(kTypeLabel, true, false);
    ShowCtl(kContainerNote, m_resultType == Vireo::DBDataType::kContainer, false);
    ShowCtl(kContextPopup, false, false);
    // In place of the pop-up: the occurrence the formula is read in.
    const unistring context = Context() ? Catalog().GetName(Context()) : XGetResString(kTextList, kNoContext);
    SetCtlText(kFixedNote, context);
    ShowCtl(kFixedNote, true, false);
    if (m_fixedContext) {
        if (auto* popup = MAC_DYNAMIC_DOWNCAST(TNTableAliasLayoutPopup, GetDlgItem(kTablePopup)))
            popup->SetSelectByTableKey(Context());
        SetCtlEnable(kTablePopup, false);
        SetCtlEnable(kFieldList, false);
    }
}

bool SpecifyCalculationDlog::ReadItems()
{
    PushCursor(kCursorBusy);
    const uint64_t context = Context();
    CCalculationDlog::ReadItems();
    // The context pop-up is hidden: the formula keeps the context it came with.
    Vireo::unistring formula;
    uint64_t ignored = 0;
    GetCalculation(formula, ignored);
    const uint32_t options = ParseOption() ? Vireo::DBCalcFormula::kAllowUnqualified : Vireo::DBCalcFormula::kNoOption;
    // IsValid gets a copy, so Parse below works on the text as GetCalculation returned it.
    Vireo::unistring checked = formula;
    Vireo::DBError error
        = Vireo::DBCalcFormula::IsValid(checked, context, Catalog().GetSchema(), Scanner().GetLocale(), options);
    // With ParseOption set, Parse is skipped and m_compiled receives this object unparsed.
    auto compiled = std::make_unique<Vireo::DBCalcFormula>();
    if (!error && !ParseOption())
        error = compiled->Parse(formula, context, Catalog().GetSchema(), Scanner().GetLocale());
    // Popped before the error branch, so both exits drop the busy cursor and HandleParseError runs
    // without it.
    PopCursor();
    if (error) {
        HandleParseError(error, {});
        return false;
    }
    m_compiled = std::move(compiled);
    return true;
}

void SpecifyCalculationDlog::OnOK()
{
    if (ReadItems())
        CTNDialog::OnOK();
}
