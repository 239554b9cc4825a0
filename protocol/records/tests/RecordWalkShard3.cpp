// Shard 3 of the walk over every declared record (RecordWalkShards.h).
#include <gtest/gtest.h>

#include "protocol/records/tests/RecordWalkShards.h"

namespace {

RK_RECORD_WALK_SHARD(3)

}  // namespace
