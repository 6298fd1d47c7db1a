#pragma once

#include "CSDBObject.h"

// The peer of a field: answers what every database object answers.
class CSField : public CSDBObject {
    NS_DECLARE_CLASS(CSField)
};
