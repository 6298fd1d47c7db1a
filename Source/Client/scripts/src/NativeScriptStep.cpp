#include "scripts/NativeScriptStep.h"

#include "app/TNAppFileUser.h"
#include "app/TNScriptingPreferencesModel.h"
#include "scripts/IScriptView.h"
#include "scripts/NativeScript.h"
#include "scripts/NativeScriptStepParameter.h"
#include "scripts/ScriptingManager.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ScriptStep.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCommentStep = 89;
constexpr int16_t kTextList = 129;
constexpr int16_t kNoStepText = 562;
constexpr int16_t kObsoletePrefix = 207;
constexpr int kLastCompatibilityType = 6;
// Control steps and the steps that steer the run.
constexpr int kFlowSteps[] = { 1, 62, 68, 69, 70, 71, 72, 73, 85, 86, 90, 103, 125, 164 };

}

NativeScriptStep::NativeScriptStep(int indent, int index, NativeScript& owner, IScriptView* view)
    : m_indent(indent), m_index(index), m_owner(owner), m_view(view)
{
}

NativeScriptStep::~NativeScriptStep() = default;

std::vector<NativeScriptStepParameter*> NativeScriptStep::GetVisibleParameters()
{
    if (m_visible.empty() && !m_buildingVisible && EngineStep()) {
        m_buildingVisible = true;
        Vireo::DBSchema& schema = m_owner.GetFile().GetSchema();
        Vireo::ScriptStepParameters all
            = Vireo::ScriptStep::GetParameters(m_owner.GetStepList(), int16_t(m_index), &schema);
        m_parameterCount = int(all.size());
        for (auto& parameter : all)
            if (parameter->IsVisible())
                m_visible.push_back(std::make_unique<NativeScriptStepParameter>(std::move(parameter), this));
        if (m_view && m_view->ShowsProblems())
            m_hasProblem = Vireo::ScriptStep::HasProblemInOptions(m_owner.GetStepList(), int16_t(m_index), &schema);
        m_buildingVisible = false;
    }
    std::vector<NativeScriptStepParameter*> out;
    for (auto& parameter : m_visible)
        out.push_back(parameter.get());
    return out;
}

std::vector<NativeScriptStepParameter*> NativeScriptStep::GetOptionalParameters()
{
    if (m_optional.empty() && !m_buildingOptional && EngineStep()) {
        m_buildingOptional = true;
        Vireo::DBSchema& schema = m_owner.GetFile().GetSchema();
        for (auto& parameter : Vireo::ScriptStep::GetParameters(m_owner.GetStepList(), int16_t(m_index), &schema))
            if (parameter->GetImportance() == Vireo::ScriptStepParameter::kOptional)
                m_optional.push_back(std::make_unique<NativeScriptStepParameter>(std::move(parameter), this));
        m_buildingOptional = false;
    }
    std::vector<NativeScriptStepParameter*> out;
    for (auto& parameter : m_optional)
        out.push_back(parameter.get());
    return out;
}

void NativeScriptStep::InvalidateParameters()
{
    ++m_invalidations;
    m_visible.clear();
    m_optional.clear();
    m_hasProblem = false;
    m_owner.ForceRebuild();
}

const Vireo::TNScriptStep* NativeScriptStep::EngineStep() const
{
    return m_owner.GetVireoScriptStep(int16_t(m_index));
}

int NativeScriptStep::GetID() const
{
    const Vireo::TNScriptStep* step = EngineStep();
    return step ? std::abs(int(step->id)) : 0;
}

Vireo::unistring NativeScriptStep::GetName() const
{
    const int id = GetID();
    Vireo::unistring name = id ? Vireo::ScriptStep::GetName(int16_t(id), 1) : Vireo::unistring();
    if (name.empty())
        name = Vireo::DBResource::GetResourceString(kTextList, kNoStepText);
    if (id == kCommentStep)
        name = Vireo::unistring(u"# (") + name + Vireo::unistring(u")");
    if (IsObsolete())
        name = Vireo::DBResource::GetResourceString(kTextList, kObsoletePrefix) + name;
    return name;
}

bool NativeScriptStep::IsObsolete() const
{
    return EngineStep() && Vireo::ScriptStep::IsObsolete(int16_t(GetID()));
}

bool NativeScriptStep::IsCompatible() const
{
    return !m_view || IsCompatible(m_view->GetCompatibilityType());
}

bool NativeScriptStep::IsCompatible(int type) const
{
    if (type == 0)
        return true;
    if (type < 0 || type > kLastCompatibilityType)
        return false;
    uint32_t options = 0;
    Vireo::ScriptStep::GetUnstoredStepOptions(int16_t(GetID()), options);
    return (options & (1u << type)) != 0;
}

bool NativeScriptStep::IsEnabled() const
{
    const Vireo::TNScriptStep* step = EngineStep();
    return step && step->IsStepEnabled();
}

int NativeScriptStep::GetColorIndex() const
{
    const Vireo::TNScriptStep* step = EngineStep();
    if (!step)
        return kPlainColor;
    if (!step->IsStepEnabled())
        return kDisabledColor;
    if (m_view && (IsObsolete() || !IsCompatible()))
        return kIncompatibleColor;
    const int id = GetID();
    if (std::find(std::begin(kFlowSteps), std::end(kFlowSteps), id) != std::end(kFlowSteps))
        return kFlowColor;
    return id == kCommentStep ? kCommentColor : kPlainColor;
}

Vireo::TNStyle::Color NativeScriptStep::GetColor() const
{
    return ScriptingManager::TheManager().GetPreferences().GetColor(GetColorIndex());
}

bool NativeScriptStep::OpenScript()
{
    return m_owner.Open();
}
