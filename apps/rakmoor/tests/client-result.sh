#!/usr/bin/env bash
# The offline battle royale's road out with a game server: the scripted game server answers the
# matchmaking with a found client-single-mode match (one human, UID 1, and 17 bots, the runtime
# configuration made by `rakmoor match --config-out`), its room held by roomserver; the local player stays idle until it is
# out; at Reward the client reports the match (SingleGameResultReq) and the server pushes the
# player's result (EndGamePlayerSig, placing 9, no reward deltas), so the road goes to "Result"
# rather than to the lobby after the wait; the result screen's "Lobby" button (clicked again and
# again once the result scene is up; the pass season runs for two more weeks of server time, so the
# button does not end in the ended-season restart) leads back to the lobby.
set -u
roomserver=$1 rakmoor=$2 fakeservers=$3 work=$4
mkdir -p "$work"
rm -rf "$work/data"
"$rakmoor" match --rules 1 --players 18 --bots 17 --seed 11 --config-out "$work/config.hex" >"$work/config.out" 2>&1 || {
  cat "$work/config.out"; exit 1; }
hex=$(cat "$work/config.hex")
cat >"$work/script.json" <<JSON
{
  "replies": {
    "C2G.LoginReq": [{"message": "C2G.LoginRes", "body": {"token": "tok-1", "ServerDate": "2026-12-15T12:00:00Z",
      "playerInfo": {"playerUID": 1, "name": "Player1",
        "currentPersonalSeasonInfo": {"SeasonIndex": 1, "SeasonMasterId": 1, "PassPoint": 0, "StepFree": 1, "ExpireDate": "2027-01-01T00:00:00Z"}}}}],
    "C2G.HeartBeatReq": [{"message": "C2G.HeartBeatRes"}],
    "C2G.StartMatchmakingReq": [
      {"message": "C2G.StartMatchmakingRes"},
      {"message": "C2G.CompleteMatchmakingSig", "delayMs": 300, "body": {
        "seed": 11, "mapID": 1, "isClientSingleMode": true, "tarvelFixedRegion": "kr",
        "completedMatchmakingInfo": {"matchID": "m-single-1", "gameModeTid": 100001, "roomType": 1, "ruleSetTid": 1, "mapTid": 1,
          "runtimeConfigBytes": "$hex",
          "teamPlayerBattleInfoMap": {"1": [{"playerUID": 1, "pilotMasterID": 101, "robotMasterID": 201}]}}}}
    ],
    "C2G.SingleGameResultReq": [
      {"message": "C2G.SingleGameResultRes"},
      {"message": "C2G.EndGamePlayerSig", "delayMs": 100, "body": {"playerUID": 1, "rank": 9, "battleToken": 1, "finalDeltas": {}}}
    ]
  }
}
JSON
# The lobby button: (440, -300) from the centre of the 1280 x 720 canvas, scaled by 0.75 to the
# 960 x 540 screen (y counted from the bottom), tapped every 20 frames from the result scene's
# activation on.
for f in $(seq 60 20 2000); do
  echo "@Result $f tap 810 45"
done >"$work/clicks.input"
port=$((20000 + RANDOM % 20000))
# The headless client steps its match many times faster than real time: the relay's budget
# for a sender, set for a client in real time, is raised to fit it.
"$roomserver" --port "$port" --room m-single-1:1 --max-events 100000 --max-event-bytes 100000000 >"$work/roomserver.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do grep -q listening "$work/roomserver.out" && break; sleep 0.1; done
"$fakeservers" --script "$work/script.json" -- \
  "$rakmoor" client --headless --server {game} --room "127.0.0.1:$port" --find-match --frames 16000 \
  --input-script "$work/clicks.input" \
  --data "$work/data" >"$work/client.out" 2>&1
status=$?
# In order: the lobby, Reward, the player's result, the result scene built with no gains (logged while it is
# made, before the scene is reported), then the lobby again.
order=$(grep -E "game Reward|OnEndGamePlayerSig|scene Result|finalDeltas.Count == 0|scene Lobby" "$work/client.out" |
        sed -E 's/.*(game Reward|OnEndGamePlayerSig|scene Result|finalDeltas.Count == 0|scene Lobby).*/\1/' | uniq | tr '\n' ',')
expected="scene Lobby,game Reward,OnEndGamePlayerSig,finalDeltas.Count == 0,scene Result,scene Lobby,"
if [ $status -ne 0 ] || [ "$order" != "$expected" ]; then
  echo "order: $order"; echo "expected: $expected"
  echo "client (exit $status):"; cat "$work/client.out"
  exit 1
fi
# Text keys the sample lacks: the test fails on these lines.
grep "no Language row for key" "$work/client.out" || true
grep -E "find match|match |game |scene |Player result" "$work/client.out"
