/*
 * Turns each conditional format of the attributes into a rule, in the same order, carrying over
 * its condition as the formula and leaving the rule's other members at their defaults.
 */
#include "Trellis/CFCondition.h"

#include "Trellis/ExtendedAttrs.h"

namespace Vireo {

const TNStyle::Color CFCondition::kHighlightYellowColor { 1, 1, 0, 1, false };

std::vector<CFCondition> GetCFConditions(const BaseExtendedAttrs& attrs)
{
    std::vector<CFCondition> rules;
    rules.reserve(attrs.conditions.size());
    for (const ConditionalFormat& format : attrs.conditions) {
        CFCondition rule;
        rule.formula = format.condition;
        rules.push_back(std::move(rule));
    }
    return rules;
}

}
