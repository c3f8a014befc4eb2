# Checks and the launcher's life, shared by the end-to-end scripts. Sourced by a script that
# has set `wait_window` (scripts/wait-window) and runs in the folder holding Korvane.exe.
passed=0
failed=0
check() { # description, then a command that must succeed
    local what=$1; shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what" >&2; fi
}
# Starts Korvane.exe and waits for its window; sets launcher_pid and window_id.
start_launcher() { # [seconds for the start-up relayout and first frame]
    wine Korvane.exe >/dev/null 2>&1 &
    launcher_pid=$!
    window_id=$("$wait_window" "Korvane" 30)
    sleep "${1:-0}"
}
# A close request (WM_CLOSE through taskkill, not a kill); waits up to ten seconds for the end.
stop_launcher() {
    kill -0 "$launcher_pid" 2>/dev/null && wine taskkill /im Korvane.exe >/dev/null 2>&1
    local i
    for i in $(seq 1 100); do
        kill -0 "$launcher_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$launcher_pid" 2>/dev/null
}
# Moves the pointer to (x, y) and waits for it to arrive; a pointer that is there already is
# left alone (a synchronous move would wait for a motion that never comes).
pointer_to() { # x y
    local at
    at=$(xdotool getmouselocation --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x "," y}')
    [ "$at" = "$1,$2" ] || xdotool mousemove --sync "$1" "$2"
}
# Answers a message box: the box gets the keyboard focus first, then the keys (Return, the
# default button, unless others are given) are pressed, again while the box is still up (up
# to five tries over five seconds).
answer_box() { # X window id of the box, [keys]
    local box=$1 i
    shift
    [ $# -gt 0 ] || set -- Return
    for i in 1 2 3 4 5; do
        xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$box" || return 0
        xdotool windowfocus "$box" 2>/dev/null
        sleep 0.3
        xdotool key "$@"
        sleep 0.7
    done
    return 1
}
# Runs the command until it succeeds, for up to five seconds.
becomes() { # command
    local i
    for i in $(seq 1 50); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# The tally, and the script's result.
report() {
    echo "$passed passed, $failed failed"
    [ "$failed" = 0 ]
}
