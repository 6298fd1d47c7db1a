#pragma once

#include "CSDBObject.h"

// The peer of a table: answers what every database object answers.
class CSDBTable : public CSDBObject {
    NS_DECLARE_CLASS(CSDBTable)
};
