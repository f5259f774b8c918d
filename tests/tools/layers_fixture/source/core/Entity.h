#include "math/kvector9.h"
#include "core/SceneManager.h"
