#include "base/Assert.h"
#include "core/Entity.h"
