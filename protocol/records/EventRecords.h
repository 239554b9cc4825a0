#pragma once
// The player's state in timed events. Event ids are event schedule table ids.
#include "protocol/core/Protocol.h"

// The player's progress in one step event (attendance and the like).
#define RK_RECORD_RAKMEVENT(X)       \
    X(0, playerUID, int64)           \
    X(1, eventMasterID, int32)       \
    X(2, eventProgress, int32)       \
    X(3, eventRewardStep, int32)     \
    X(4, currentStepMax, int32)      \
    X(5, nextStepMax, int32)         \
    X(6, currentMissionDelta, int32) \
    X(7, missionDeltaMax, int32)     \
    X(8, regDate, timestamp)         \
    X(9, updDate, timestamp)
RK_RECORD(RakmEvent, RK_RECORD_RAKMEVENT);

// The progress of one mission of an event-mission event.
#define RK_RECORD_PEVENTMISSIONACTINFO(X) \
    X(0, EventMasterId, int32)            \
    X(1, EventMissionMasterId, int32)     \
    X(2, MissionCount, int32)             \
    X(3, MissionMaxCount, int32)
RK_RECORD(PEventMissionActInfo, RK_RECORD_PEVENTMISSIONACTINFO);

// The state of one event-mission event with its missions; RewardBit has bit BitIndex of each
// claimed mission reward set.
#define RK_RECORD_PEVENTMISSIONMETAINFO(X)                 \
    X(0, EventMasterId, int32)                             \
    X(1, OpenStep, int32)                                  \
    X(2, NextOpenDate, timestamp)                          \
    X(3, RewardBit, int64)                                 \
    X(4, FinalReward, bool)                                \
    X(5, EventMissionActInfos, list<PEventMissionActInfo>)
RK_RECORD(PEventMissionMetaInfo, RK_RECORD_PEVENTMISSIONMETAINFO);

// The state of an event-mission event without its missions.
#define RK_RECORD_PEVENTMISSIONMETAONLYINFO(X) \
    X(0, EventMasterId, int32)                 \
    X(1, OpenStep, int32)                      \
    X(2, NextOpenDate, timestamp)              \
    X(3, RewardBit, int64)                     \
    X(4, FinalReward, bool)
RK_RECORD(PEventMissionMetaOnlyInfo, RK_RECORD_PEVENTMISSIONMETAONLYINFO);

// The player's points in one progress event.
#define RK_RECORD_PPROGRESSEVENTINFO(X) \
    X(0, EventScheduleMasterId, int32)  \
    X(1, ProgressCount, int32)          \
    X(2, RewardStep, int32)
RK_RECORD(PProgressEventInfo, RK_RECORD_PPROGRESSEVENTINFO);
