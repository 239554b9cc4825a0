#!/usr/bin/env bash
# The relay killed mid-match and started again, twice: `rakmoor client` finds a match in a real
# room (as client-room.sh), and once the game plays roomserver is killed and started again on its
# port. The session rejoins the room (the new relay takes the rejoin as a join), the map scene is
# loaded again and the match plays again ("game Playing" after "Tarvel Connection Restored").
# The relay is killed a second time as soon as the connection is restored, while the map scene
# loads or the match starts again: the match resumes in its scene, plays again, and is played to
# its result ("game Reward" after the first restore).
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
    "C2G.LoginReq": [{"message": "C2G.LoginRes", "body": {"token": "tok-1", "playerInfo": {"playerUID": 1, "name": "Player1"}}}],
    "C2G.HeartBeatReq": [{"message": "C2G.HeartBeatRes"}],
    "C2G.StartMatchmakingReq": [
      {"message": "C2G.StartMatchmakingRes"},
      {"message": "C2G.CompleteMatchmakingSig", "delayMs": 300, "body": {
        "seed": 11, "mapID": 1, "isClientSingleMode": false, "tarvelFixedRegion": "kr",
        "completedMatchmakingInfo": {"matchID": "m-room-1", "gameModeTid": 100001, "roomType": 1, "ruleSetTid": 1, "mapTid": 1,
          "runtimeConfigBytes": "$hex",
          "teamPlayerBattleInfoMap": {"1": [{"playerUID": 1, "pilotMasterID": 101, "robotMasterID": 201}]}}}}
    ]
  }
}
JSON
port=$((20000 + RANDOM % 20000))
start_relay() {
  # The headless client steps its match many times faster than real time: the relay's budget
  # for a sender, set for a client in real time, is raised to fit it.
  "$roomserver" --port "$port" --room m-room-1:1 --max-events 100000 --max-event-bytes 100000000 >>"$work/roomserver.out" 2>&1 &
  server=$!
}
: >"$work/roomserver.out"
start_relay
trap 'kill $server 2>/dev/null; kill $client 2>/dev/null' EXIT
for _ in $(seq 50); do grep -q listening "$work/roomserver.out" && break; sleep 0.1; done
"$fakeservers" --script "$work/script.json" -- \
  "$rakmoor" client --headless --server {game} --room "127.0.0.1:$port" --find-match --frames 30000 \
  --data "$work/data" >"$work/client.out" 2>&1 &
client=$!
for _ in $(seq 600); do grep -q "game Playing" "$work/client.out" && break; sleep 0.1; done
if ! grep -q "game Playing" "$work/client.out"; then
  echo "the match never played:"; cat "$work/client.out"; exit 1
fi
sleep 1
kill $server
wait $server 2>/dev/null
echo "relay killed" >>"$work/roomserver.out"
start_relay
for _ in $(seq 600); do grep -q "Tarvel Connection Restored" "$work/client.out" && break; sleep 0.1; done
kill $server
wait $server 2>/dev/null
echo "relay killed again" >>"$work/roomserver.out"
start_relay
wait $client
back=$(awk '/Tarvel Connection Restored/ { restored = 1 } restored && /game Playing/ { print; exit }' "$work/client.out")
ended=$(awk '/Tarvel Connection Restored/ { restored = 1 } restored && /game Reward/ { print; exit }' "$work/client.out")
if [ -z "$back" ] || [ -z "$ended" ]; then
  echo "client:"; cat "$work/client.out"
  echo "relay:"; cat "$work/roomserver.out"
  exit 1
fi
grep -E "Tarvel Connection|match |scene |game " "$work/client.out"
