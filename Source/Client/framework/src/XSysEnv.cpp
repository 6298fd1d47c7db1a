#include "framework/XSysEnv.h"

XSysEnv& XGetSysEnv()
{
    static XSysEnv env;
    return env;
}
