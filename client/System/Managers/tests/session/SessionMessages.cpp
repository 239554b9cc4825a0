// Files the login and heartbeat classes for this test executable, which links no catalogue.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Login.h"
