#include "core/CfoNode.h"
#include "core/Entity.h"
