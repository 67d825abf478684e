#include "toolkit/xvt_types.h"
