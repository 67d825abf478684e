#include "core/part.h"
