#pragma once
// The one header a catalogue file includes: the declaration macros, the base message types,
// the codec and the registry that RK_MESSAGE files its class in.
#include "protocol/core/Codec.h"
#include "protocol/core/Declare.h"
#include "protocol/core/Messages.h"
#include "protocol/core/Registry.h"
