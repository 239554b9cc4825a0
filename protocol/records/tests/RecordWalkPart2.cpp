// Part 2 of the walk over every declared record (RecordWalkParts.h).
#include <gtest/gtest.h>

#include "protocol/records/tests/RecordWalkParts.h"

namespace {

RK_RECORD_WALK_PART(2)

}  // namespace
