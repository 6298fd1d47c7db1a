/*
 * Answers a help context request with an empty string, whatever the page.
 */
#include "framework/XModel.h"

Vireo::unistring XModel::GetHelpContextIDForPage(long) const
{
    return {};
}
