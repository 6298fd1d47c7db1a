#pragma once

#include "CSDBObject.h"

// The peer of a cell of a table: answers what every database object answers.
class CSDBCell : public CSDBObject {
    NS_DECLARE_CLASS(CSDBCell)
};
