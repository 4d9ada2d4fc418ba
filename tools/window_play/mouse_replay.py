#!/usr/bin/env python3
"""Plays a recorded pointer session into a FrogRun window with the X mouse (xdotool).

usage: mouse_replay.py SESSION RECORDED_ANALYTICS LIVE_ANALYTICS START_FILE GAME_PID

SESSION is a `frogrun --record` file (times since launch, window pixels with the origin bottom left, in
the 540 x 960 window). Events keep their recorded spacing; after each result the clock is set again from
the window game's own analytics.jsonl, so a slower frame rate in the window does not pile up over levels.
START_FILE holds the wall time (seconds) at which the game was launched.
"""
import json
import os
import subprocess
import sys
import time

WINDOW_HEIGHT = 960


def progression(path, statuses):
    times = []
    if not os.path.exists(path):
        return times
    with open(path) as lines:
        for line in lines:
            try:
                event = json.loads(line)
            except ValueError:
                continue  # a line still being written
            if event.get("kind") == "progression" and event.get("status") in statuses:
                times.append(event["time"])
    return times


def main():
    session, recorded_analytics, live_analytics, start_file, game_pid = sys.argv[1:6]
    with open(session) as f:
        events = json.load(f)
    recorded_results = progression(recorded_analytics, ("complete", "fail"))
    running = lambda: os.path.exists("/proc/" + game_pid)

    window = None
    while window is None and running():
        found = subprocess.run(["xdotool", "search", "--name", "FrogRun"], capture_output=True, text=True)
        if found.stdout.strip():
            window = found.stdout.split()[0]
        else:
            time.sleep(0.05)
    with open(start_file) as f:
        launched = float(f.read())

    shift = 0.0  # how much later than recorded the window game reached its last result
    results_seen = 0
    first_press_wall = None
    game_clock_zero = None  # the wall time at which the window game's clock read 0
    sent = 0
    for event in events:
        if not running():
            break
        while results_seen < len(recorded_results) and event["t"] > recorded_results[results_seen]:
            if game_clock_zero is None:
                starts = progression(live_analytics, ("start",))
                if starts and first_press_wall is not None:
                    game_clock_zero = first_press_wall - starts[0]
            live_results = progression(live_analytics, ("complete", "fail"))
            if game_clock_zero is not None and len(live_results) > results_seen:
                shift = (game_clock_zero + live_results[results_seen]) - (launched + recorded_results[results_seen])
                results_seen += 1
            elif not running():
                break
            else:
                time.sleep(0.02)
        delay = launched + event["t"] + shift - time.time()
        if delay > 0:
            time.sleep(delay)
        x, y = int(round(event["x"])), int(round(WINDOW_HEIGHT - event["y"]))
        command = ["xdotool", "mousemove", "--window", window, str(x), str(y)]
        if event["type"] == "down":
            command += ["mousedown", "1"]
            if first_press_wall is None:
                first_press_wall = time.time()
        elif event["type"] == "up":
            command += ["mouseup", "1"]
        subprocess.run(command, stderr=subprocess.DEVNULL)
        sent += 1
    print(f"mouse_replay: {sent} of {len(events)} pointer events sent", file=sys.stderr)


if __name__ == "__main__":
    main()
