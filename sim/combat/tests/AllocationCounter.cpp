// The test binary's operator new counts the allocations of each thread: the kit's counter
// (platform/lockstep/tests/AllocationCounter.h) serves these tests too.
#include "platform/lockstep/tests/AllocationCounter.cpp"
