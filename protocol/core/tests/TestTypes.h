#pragma once
// Types declared only for the codec's tests: one of every wire-type word, a message with a
// secret, a message with a run of positions without members, a bus message, and the classes
// of the worked bodies.
// The classes declared here are filed in the registry by every unit that includes this file.
#ifndef RK_PROTO_FILING
#define RK_PROTO_FILING 1
#endif
#include "protocol/core/Protocol.h"

namespace TestCh {

#define RK_TESTCH_INNER(X) \
    X(0, id, int32)        \
    X(1, label, string)
RK_CHANNEL_RECORD(TestCh, Inner, RK_TESTCH_INNER);

// Position 17 has no member.
#define RK_TESTCH_ALLWORDS(X)                         \
    X(0, flag, bool)                                  \
    X(1, small, uint8)                                \
    X(2, shortValue, int16)                           \
    X(3, number, int32)                               \
    X(4, big, int64)                                  \
    X(5, ratio, float32)                              \
    X(6, precise, float64)                            \
    X(7, text, string)                                \
    X(8, blob, bytes)                                 \
    X(9, when, timestamp)                             \
    X(10, reward, RewardType)                         \
    X(11, items, list<Inner>)                         \
    X(12, ids, set<int32>)                            \
    X(13, byName, map<string, Inner>)                 \
    X(14, exchanged, tuple<RewardType, int32, int32>) \
    X(15, inner, Inner)                               \
    X(16, names, list<string>)                        \
    X(18, counts, map<CurrencyType, int32>)
RK_CHANNEL_RECORD(TestCh, AllWords, RK_TESTCH_ALLWORDS);

// Members that the credential check looks at: two unmarked credentials (sessionKey, password),
// one marked, and two that are none (an integer battleToken, a plain string).
#define RK_TESTCH_CREDENTIALS(X)          \
    X(0, sessionKey, string)              \
    X(1, accessToken, string, Secret)     \
    X(2, battleToken, int32)              \
    X(3, password, bytes)                 \
    X(4, nickname, string)
RK_CHANNEL_RECORD(TestCh, Credentials, RK_TESTCH_CREDENTIALS);

#define RK_TESTCH_SECRETREQ(X)            \
    X(1, accessToken, string, Secret)     \
    X(2, DID, string)                     \
    X(3, PelkPlayerID, int64)
RK_MESSAGE(TestCh, SecretReq, IMsg, CtoG_LoginReq, RK_TESTCH_SECRETREQ);

// Positions 2-22 have no member.
#define RK_TESTCH_GAPRES(X) \
    X(23, missionInfo, map<MissionType, list<Inner>>)
RK_MESSAGE(TestCh, GapRes, IResMsg, CtoG_RefreshMissionRes, RK_TESTCH_GAPRES);

#define RK_TESTCH_WORDSRES(X) \
    X(2, words, AllWords)
RK_MESSAGE(TestCh, WordsRes, IResMsg, CtoG_LoginRes, RK_TESTCH_WORDSRES);

RK_MESSAGE(TestCh, EmptyReq, IMsg, CtoG_LogoutReq, RK_NO_FIELDS);

#define RK_TESTCH_CHATMSG(X) \
    X(1, text, string)
RK_PUBSUB_MESSAGE(TestCh, ChatMsg, ChatFriend, RK_TESTCH_CHATMSG);

// The three classes of the worked bodies, under their ids.
#define RK_TESTCH_SELECTROBOTREQ(X) \
    X(1, robotMasterID, int32)
RK_MESSAGE(TestCh, SelectRobotReq, IMsg, CtoG_SelectRobotReq, RK_TESTCH_SELECTROBOTREQ);

#define RK_TESTCH_SELECTROBOTRES(X) \
    X(2, selectedRobotMasterID, int32)
RK_MESSAGE(TestCh, SelectRobotRes, IResMsg, CtoG_SelectRobotRes, RK_TESTCH_SELECTROBOTRES);

#define RK_TESTCH_HEARTBEATREQ(X) \
    X(1, ClientDate, timestamp)
RK_MESSAGE(TestCh, HeartBeatReq, IMsg, CtoG_HeartBeatReq, RK_TESTCH_HEARTBEATREQ);

}  // namespace TestCh
