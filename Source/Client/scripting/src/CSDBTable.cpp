/*
 * Defines the table peer, whose event handling is all inherited from CSDBObject.
 */
#include "CSDBTable.h"

NS_DEFINE_CLASS(CSDBTable, CSDBObject, nullptr)
