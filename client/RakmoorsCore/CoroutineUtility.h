#pragma once
// The global host of routines whose caller cannot run them on an object of its own (account
// model classes, views that may be switched off before the routine ends): routines started here
// live on a persistent object under the service root.
//
//   CoroutineUtility::Start(ReceiveRewards(...));
#include <string>

#include "client/RakmoorsCore/SuperObject.h"

class CoroutineUtility final : public SuperObject::Behaviour<CoroutineUtility> {
public:
    // Starts a routine on the host (made on first use). An empty handle when the host cannot be
    // made now (the soft restart prevents new managers, or the engine is shutting down).
    static engine::RoutineHandle Start(engine::Routine routine, std::string name = {}) {
        CoroutineUtility* host = Instance();
        if (host == nullptr) return {};
        return host->StartRoutine(std::move(routine), std::move(name));
    }
};

// The name other parts of the client know the host by.
using RoutineHost = CoroutineUtility;
