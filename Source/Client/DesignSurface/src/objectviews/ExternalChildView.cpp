/*
 * Gives the plain answers of a child view with nothing to show: no tooltip, and empty source and
 * content.
 */
#include "DesignSurface/ExternalChildView.h"

#include "Stratum/DBData.h"

Vireo::unistring ExternalChildView::GetToolTipUnistringFromPt(const Vireo::CoordPoint&) const { return {}; }

void ExternalChildView::GetSource(Vireo::DBData& result) const { result = Vireo::DBData(); }

void ExternalChildView::GetContent(Vireo::DBData& result) { result = Vireo::DBData(); }
