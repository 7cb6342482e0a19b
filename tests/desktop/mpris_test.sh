#!/usr/bin/env bash
# The player on a private session bus, read and driven by playerctl as the
# desktop's media keys and widgets do. CTest runs it under dbus-run-session,
# which starts the bus and ends it afterwards.
# Usage: mpris_test.sh PLAYER
set -euo pipefail
player=$1
source "$(dirname "$0")/player_session.sh"
pid=
monitor=
source=
server=
stop_radio() { [ -z "$source$server" ] && return; kill $source $server 2>/dev/null || true; wait $source $server 2>/dev/null || true; source= server=; }
radio=
cleanup() {
  [ -n "$monitor" ] && kill "$monitor" 2>/dev/null || true
  [ -n "$radio" ] && { stop_radio; rm -rf "$radio"; }
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ctl() { playerctl -p tavrinsonic "$@" 2>/dev/null || true; }
# Waits up to 5 s (or $tries tenths) for `playerctl ARGS` to print VALUE.
tries=50
expect() {
  local value=$1; shift
  for _ in $(seq "$tries"); do
    [ "$(ctl "$@")" = "$value" ] && { echo "ok: $* = $value"; return 0; }
    sleep 0.1
  done
  fail "playerctl $* gave '$(ctl "$@")', expected '$value'"
}
# Waits up to 5 s for `playerctl ARGS` to print a number from LOW to HIGH.
expect_between() {
  local low=$1 high=$2; shift 2
  local got
  for _ in $(seq 50); do
    got=$(ctl "$@")
    if [ -n "$got" ] && awk -v v="$got" -v l="$low" -v h="$high" 'BEGIN { exit !(v >= l && v <= h) }'; then
      echo "ok: $* = $got"
      return 0
    fi
    sleep 0.1
  done
  fail "playerctl $* gave '$got', expected $low to $high"
}

# Waits up to 3 s for a PropertiesChanged signal that carries TEXT.
saw_signal() {
  for _ in $(seq 30); do grep -q "string \"$1\"" "$work/signals.log" && return 0; sleep 0.1; done
  return 1
}

# Two tagged tracks of 40 s in a list.
for n in 1 2; do
  sox -n -r 44100 -c 2 -b 16 "$work/tone$n.wav" synth 40 sine $((330 * n)) vol 0.3
  lame --quiet --id3v2-only -b 64 --tt "Song $n" --ta "The Artist" --tl "The Album" --tn "$n" \
    "$work/tone$n.wav" "$work/song$n.mp3"
done
printf '%s\n%s\n' "$work/song1.mp3" "$work/song2.mp3" > "$work/list.m3u"

"$player" "$work/list.m3u" > "$work/player.log" 2>&1 &
pid=$!
expect Playing status
[ "$(playerctl -l 2>/dev/null | grep -c '^tavrinsonic')" = 1 ] || fail "the player is not listed once"
expect "Song 1" metadata xesam:title
expect "The Artist" metadata xesam:artist
expect "The Album" metadata xesam:album
expect_between 39000000 41000000 metadata mpris:length

ctl play-pause
expect Paused status
ctl play-pause
expect Playing status

dbus-monitor --session "type='signal',path='/org/mpris/MediaPlayer2',member='PropertiesChanged'" \
  > "$work/signals.log" 2>&1 &
monitor=$!
sleep 0.5
ctl next
expect "Song 2" metadata xesam:title
saw_signal "Song 2" || fail "no PropertiesChanged with the new title"

ctl position 30
expect_between 29.5 32 position
ctl volume 0.5
expect_between 0.47 0.51 volume
ctl loop Track
expect Track loop
ctl shuffle On
expect On shuffle

# A station's new title: a private Icecast server on loopback, fed at the
# pace of its sound by ffmpeg, its title set through the server's admin page.
# The server runs as "nobody" when started as root: its folder is one that
# user can reach.
radio=$(mktemp -d /tmp/tavrinsonic-radio.XXXXXX)
chmod 777 "$radio"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
owner=
[ "$(id -u)" -eq 0 ] && owner="<changeowner><user>nobody</user><group>nogroup</group></changeowner>"
cat > "$radio/icecast.xml" <<XML
<icecast><hostname>127.0.0.1</hostname>
<limits><sources>2</sources><burst-size>0</burst-size></limits>
<authentication><source-password>source</source-password><admin-user>admin</admin-user>
<admin-password>admin</admin-password></authentication>
<listen-socket><port>$port</port><bind-address>127.0.0.1</bind-address></listen-socket>
<paths><basedir>$radio</basedir><logdir>$radio</logdir><webroot>/usr/share/icecast2/web</webroot>
<adminroot>/usr/share/icecast2/admin</adminroot></paths>
<logging><errorlog>error.log</errorlog><accesslog>access.log</accesslog><loglevel>2</loglevel></logging>
<security><chroot>0</chroot>$owner</security></icecast>
XML
icecast2 -c "$radio/icecast.xml" > "$radio/server.log" 2>&1 &
server=$!
ffmpeg -nostdin -loglevel error -re -stream_loop -1 -i "$work/song1.mp3" -c copy -id3v2_version 0 \
  -content_type audio/mpeg -f mp3 "icecast://source:source@127.0.0.1:$port/radio.mp3" &
source=$!
title() { curl -s -o /dev/null -u admin:admin \
  "http://127.0.0.1:$port/admin/metadata?mount=/radio.mp3&mode=updinfo&song=$1" || fail "the title $1 was refused"; }
up=
for _ in $(seq 100); do
  curl -s -m 1 -o /dev/null -f "http://127.0.0.1:$port/status-json.xsl" 2>/dev/null &&
    curl -s -m 1 -u admin:admin "http://127.0.0.1:$port/admin/listmounts" | grep -q radio.mp3 && { up=1; break; }
  sleep 0.1
done
[ -n "$up" ] || { fail "the radio did not come up: $(cat "$radio/server.log" "$radio/error.log" 2>/dev/null)"; exit 1; }
title First+Title
dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.tavrinsonic /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Player.OpenUri "string:http://127.0.0.1:$port/radio.mp3"
expect "First Title" metadata xesam:title
title Second+Title
# The server passes a title on at its next metadata point in the stream.
tries=150 expect "Second Title" metadata xesam:title
saw_signal "Second Title" || fail "no PropertiesChanged with the station's new title"
stop_radio

# A second start hands its file over and ends; it never takes the name.
"$player" "$work/song1.mp3" > /dev/null 2>&1 || true
[ "$(playerctl -l 2>/dev/null | grep -c '^tavrinsonic')" = 1 ] || fail "a second instance took a name"

# Quit closes as Exit does: the settings it saves hold what playerctl set.
dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.tavrinsonic /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Quit
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  fail "Quit did not end the player"
else
  wait "$pid" || { fail "the player ended with status $?"; cat "$work/player.log"; }
  pid=
  grep -qi '"Shuffle"=dword:00000001' "$XDG_CONFIG_HOME/tavrinsonic/registry.reg" || fail "shuffle not saved"
fi

echo "$((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
