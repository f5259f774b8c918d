/*
 * Defines LiveEvents::count, which PingEvent and PongEvent adjust, starting at zero.
 */
#include "RecordingEntity.h"

int LiveEvents::count = 0;
