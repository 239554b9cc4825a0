// Shard 1 of the walk over every declared record (RecordWalkShards.h).
#include <gtest/gtest.h>

#include "protocol/records/tests/RecordWalkShards.h"

namespace {

RK_RECORD_WALK_SHARD(1)

}  // namespace
