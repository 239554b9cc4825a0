#!/usr/bin/env bash
# A custom room's match over a real room: the scripted game server plays an account without a
# party (its team query answered empty: the lobby waits for that answer before it takes taps); the
# input script opens the mode list, taps the custom-room entry and creates a solo room;
# a member joins and readies by script; the leader's Start is tapped (repeated until it lands),
# the start reply is followed by the found match, whose runtime configuration
# `rakmoor match --config-out` made; the match-found popup opens ("popup MatchFoundPopup"),
# hands over after its 6 s and the match reaches its first verified frame ("match Ingame").
set -u
roomserver=$1 rakmoor=$2 fakeservers=$3 work=$4
mkdir -p "$work"
rm -rf "$work/data"
"$rakmoor" match --rules 1 --players 4 --bots 3 --seed 11 --config-out "$work/config.hex" >"$work/config.out" 2>&1 || {
  cat "$work/config.out"; exit 1; }
hex=$(cat "$work/config.hex")
cat >"$work/script.json" <<JSON
{
  "replies": {
    "C2G.LoginReq": [{"message": "C2G.LoginRes", "body": {"token": "tok-1", "playerInfo": {"playerUID": 1, "name": "Player1",
      "selectedPilotMasterID": 101, "selectedRobotMasterID": 201, "totalTrophyRewardStep": 1, "trophy": 120,
      "currencies": {"Gold": {"amount": 100}, "BattleToken": {"amount": 4, "LastRechargedDate": "2026-12-15T12:00:00Z"}},
      "pilots": {"101": {"pilotBaseInfo": {"PilotMasterID": 101, "Level": 3, "Trophy": 120}, "pilotPlayLogInfo": {"TrophyCount": 130, "GamePlayCount": 12, "WinningCount": 2, "KillCount": 9}}},
      "robots": {"201": {"robotMasterID": 201, "robotLevel": 1}}}}}],
    "C2G.HeartBeatReq": [{"message": "C2G.HeartBeatRes"}],
    "C2G.GetPlayerTeamInfoReq": [{"message": "C2G.GetPlayerTeamInfoRes", "body": {}}],
    "C2G.MoveSceneLocationReq": [{"message": "C2G.MoveSceneLocationRes", "body": {"locationType": "Lobby"}}],
    "C2G.CreateRoomReq": [
      {"message": "C2G.CreateRoomRes", "body": {"roomCode": "R1", "ruleSetTid": 100001, "battleType": 1}},
      {"message": "C2G.JoinRoomSig", "delayMs": 800, "body": {"roomSlotType": "Normal", "slotInfo": {"playerUID": 2, "name": "Player2", "pilotLevel": 1, "slotIndex": 1, "pilotMasterID": 101, "robotMasterID": 201}}},
      {"message": "C2G.ReadyRoomSig", "delayMs": 1200, "body": {"isReady": true, "playerUID": 2}}
    ],
    "C2G.StartRoomReq": [
      {"message": "C2G.StartRoomRes"},
      {"message": "C2G.CompleteMatchmakingSig", "delayMs": 300, "body": {
        "seed": 11, "mapID": 1, "isClientSingleMode": false, "tarvelFixedRegion": "kr",
        "completedMatchmakingInfo": {"matchID": "m-room-1", "gameModeTid": 300000, "roomType": 0, "ruleSetTid": 1, "mapTid": 1,
          "runtimeConfigBytes": "$hex",
          "teamPlayerBattleInfoMap": {"1": [{"playerUID": 1, "name": "Player1", "pilotMasterID": 101, "robotMasterID": 201}]}}}}
    ]
  }
}
JSON
# 960 x 540 screen, y from the bottom, frames counted from the lobby's start: the mode button, the
# custom-room entry of the mode list, the popup's solo create button, then the room's Start.
{
  echo "@Lobby 200 tap 705 52"
  echo "@Lobby 550 tap 843 280"
  echo "@Lobby 640 tap 375 330"
  for f in $(seq 840 40 3900); do echo "@Lobby $f tap 825 98"; done
} >"$work/room.input"
port=$((20000 + RANDOM % 20000))
# The headless client steps its match many times faster than real time: the relay's budget
# for a sender, set for a client in real time, is raised to fit it.
"$roomserver" --port "$port" --room m-room-1:1 --max-events 100000 --max-event-bytes 100000000 >"$work/roomserver.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do grep -q listening "$work/roomserver.out" && break; sleep 0.1; done
"$fakeservers" --script "$work/script.json" -- \
  "$rakmoor" client --headless --server {game} --room "127.0.0.1:$port" --frames 5000 --input-script "$work/room.input" \
  --data "$work/data" >"$work/client.out" 2>&1
order=$(grep -E "scene Lobby|page FriendlyMatchScreen|popup MatchFoundPopup|match Ingame" "$work/client.out" |
        sed -E 's/.*(scene Lobby|page FriendlyMatchScreen|popup MatchFoundPopup|match Ingame).*/\1/' | uniq | tr '\n' ',')
expected="scene Lobby,page FriendlyMatchScreen,popup MatchFoundPopup,match Ingame,"
if [ "$order" != "$expected" ]; then
  echo "order: $order"; echo "expected: $expected"
  echo "client:"; cat "$work/client.out"
  echo "relay:"; cat "$work/roomserver.out"
  exit 1
fi
grep -E "popup|page|match |scene " "$work/client.out"
