#include "docwindow/TNDocWindowStatusModel.h"

#include "framework/XResString.h"
#include "Plinth/ParamText.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int16_t kStrings = 329;

std::string Decimal(int64_t n)
{
    return std::to_string(n);
}

std::string Text(int16_t index, const std::string& p0, const std::string& p1)
{
    Vireo::unistring text = XGetResString(kStrings, index);
    Vireo::Unicode::ParamText(text, Vireo::unistring::FromUTF8(p0), Vireo::unistring::FromUTF8(p1), {}, {});
    return text.ToUTF8();
}

// The leading whole number of the text, 0 when it starts with none.
int64_t LeadingNumber(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

}

TNDocWindowStatusModel::TNDocWindowStatusModel(IDocWindowStatusModel* model)
    : m_model(model), m_receiver(std::make_unique<TNDocWindowStatusReceiver>(this))
{
    m_model->Attach(m_receiver.get());
    m_formatting = std::make_unique<TNFormattingStatusModel>(m_model->GetFormattingStatusModel());
    m_target = m_model->GetCurrentNavIndex();
}

TNDocWindowStatusModel::~TNDocWindowStatusModel()
{
    stopListeningToModel();
}

void TNDocWindowStatusModel::stopListeningToModel()
{
    if (!m_listening)
        return;
    m_listening = false;
    m_formatting->stopListeningToModel();
    m_model->Detach(m_receiver.get());
}

const std::vector<TNDocWindowStatusModel::KeyedObject>& TNDocWindowStatusModel::layouts()
{
    if (!m_layoutsDirty)
        return m_layouts;
    m_layoutsDirty = false;
    m_layouts.clear();
    IKeyedObjectCollection* collection = m_model->GetLayouts();
    if (!collection)
        return m_layouts;
    std::unique_ptr<IKeyedObjectCollectionIterator> it = collection->CreateIterator();
    it->First();
    while (it->Next())
        m_layouts.push_back({ it->CurrentItemName().ToUTF8(), it->CurrentItemKey() });
    collection->DestroyIterator(it);
    return m_layouts;
}

void TNDocWindowStatusModel::setCurrentQuickFindControlText(const std::string& text)
{
    m_model->SetQuickFindControlText(Vireo::unistring::FromUTF8(text));
}

std::string TNDocWindowStatusModel::objectInQuickFindHistoryAtIndex(int64_t index) const
{
    return m_model->GetQuickFindHistoryAt(index).ToUTF8();
}

void TNDocWindowStatusModel::addToQuickFindHistory(const std::string& text)
{
    m_model->AddToQuickFindHistory(Vireo::unistring::FromUTF8(text));
}

int64_t TNDocWindowStatusModel::validateCurrentNavIndex(const std::string& typed) const
{
    int64_t n = LeadingNumber(typed);
    if (n == 0)
        return m_model->GetCurrentNavIndex();
    if (m_model->GetMaxNavIndexValid())
        n = std::min(n, m_model->GetMaxNavIndex(false));
    return std::max<int64_t>(n, 1);
}

void TNDocWindowStatusModel::setCurrentNavIndex(int64_t index)
{
    // Dragging the slider to its end in preview lays out every page first.
    if (!m_model->GetMaxNavIndexValid() && m_tracking && index == m_model->GetMaxNavIndex(false))
        index = m_model->GetMaxNavIndex(true);
    m_model->SetCurrentNavIndex(index, false);
}

int TNDocWindowStatusModel::PercentShown(float p)
{
    if (p > 99 && p < 100)
        p = 99;
    return int(std::ceil(p));
}

std::string TNDocWindowStatusModel::PieImagePart(bool hasFoundSet, int percent, int64_t countOfAll)
{
    if (!hasFoundSet)
        return countOfAll == 0 ? "0" : "none";
    return Decimal(percent >= 1 && percent <= 4 ? 5 : percent / 5 * 5);
}

std::string TNDocWindowStatusModel::imageNameForPercentageFound() const
{
    return "pie_chart_" + PieImagePart(hasFoundSet(), percentageFound(), m_model->GetCountOfAllRecords()) + "Template";
}

std::string TNDocWindowStatusModel::stringForPercentageFound() const
{
    const int percent = hasFoundSet() ? percentageFound() : 100;
    return Text(718, Decimal(percent), Decimal(m_model->GetCountOfAllRecords()));
}

std::string TNDocWindowStatusModel::browseNavTextFirstLine() const
{
    if (!hasFoundSet())
        return Decimal(m_model->GetMaxNavIndex(false));
    return Text(714, Decimal(m_model->GetCountOfFoundSet()), Decimal(m_model->GetCountOfAllRecords()));
}

std::string TNDocWindowStatusModel::browseNavTextSecondLine() const
{
    return Text(hasFoundSet() ? 715 : 716, m_model->GetSortStatus().ToUTF8(), {});
}

int64_t TNDocWindowStatusModel::targetRecordIndex()
{
    if (m_tracking)
        return m_target;
    if (!m_targetChanged && m_target != m_model->GetCurrentNavIndex())
        updateTargetFromNavIndex();
    return currentNavIndex();
}

void TNDocWindowStatusModel::setTargetRecordIndex(int64_t index)
{
    willChangeValueForKey("targetRecordIndex");
    m_target = index;
    m_targetChanged = true;
    didChangeValueForKey("targetRecordIndex");
}

int64_t TNDocWindowStatusModel::validateTargetRecordIndex(double value) const
{
    if (int64_t(value) == 0)
        return validateCurrentNavIndex("0");
    return validateCurrentNavIndex(Decimal(int64_t(std::floor(value + 0.5))));
}

void TNDocWindowStatusModel::sliderPressed(double value)
{
    m_tracking = true;
    setTargetRecordIndex(validateTargetRecordIndex(value));
}

void TNDocWindowStatusModel::sliderReleased()
{
    applyTargetToNavIndex();
    m_tracking = false;
}

void TNDocWindowStatusModel::applyTargetToNavIndex()
{
    if (m_target != 0 && m_target != m_model->GetCurrentNavIndex())
        setCurrentNavIndex(m_target);
    m_targetChanged = false;
}

void TNDocWindowStatusModel::updateTargetFromNavIndex()
{
    m_target = m_model->GetCurrentNavIndex();
    m_targetChanged = false;
}

bool TNDocWindowStatusModel::isPrevTargetRecordNavigable() const
{
    return (m_tracking ? m_target : m_model->GetCurrentNavIndex()) > 1;
}

bool TNDocWindowStatusModel::isNextTargetRecordNavigable() const
{
    return (m_tracking ? m_target : m_model->GetCurrentNavIndex()) < m_model->GetMaxNavIndex(false);
}

void TNDocWindowStatusModel::setViewMode(int mode)
{
    if (mode != viewMode())
        m_model->SetViewMode(mode);
}

void TNDocWindowStatusModel::setViewAs(int mode, bool on)
{
    if (on && viewMode() != mode)
        setViewMode(mode);
}
