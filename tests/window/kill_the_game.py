#!/usr/bin/env python3
"""The real game killed at several moments by the signals a player's system sends: its local server must never be
left running, its data folder must not stay locked, and the next start must find the account the last one made.

SIGTERM and SIGINT end the game as a window's close does: it leaves its frame loop, stops its server and exits
with success. SIGKILL and SIGHUP end it at once; the server, which asked for a signal on its parent's death, then
ends by itself. The moments: the title, the loading chain just after the title's tap, and the home page (twice:
the second start must log the first start's account in, not make a new one).

Usage: kill_the_game.py BIN_DIR  (runs itself again under xvfb-run)."""

import os
import signal
import sqlite3
import subprocess
import sys
import time

import windowgame as wg

TIME_LIMIT = 150.0


class Failed(Exception):
    pass


def accounts(home):
    """The user ids the local server keeps, read while no server runs."""
    database = os.path.join(home.data, "vesk", "server", "vesk.db")
    with sqlite3.connect(database) as connection:
        return sorted(row[0] for row in connection.execute("SELECT user_id FROM accounts"))


def start(bin_dir, home):
    """The game started in `home`, with its server and its window there; on the title after the splash."""
    game = wg.Game(bin_dir, home)
    server = game.server()
    if server is None:
        raise Failed("the game started no local server")
    window = wg.find_window(15)
    if not window:
        raise Failed("no window named Vesk appeared")
    time.sleep(4.0)
    if game.fault():
        raise Failed("the game reported a fault: " + game.fault())
    if game.ended() or not wg.process_alive(server):
        raise Failed("the game or its server ended by itself")
    return game, server, window


def kill(game, server, signal_number, moment):
    """Sends the signal and checks how the game ended and that its server went with it."""
    name = signal.Signals(signal_number).name
    game.process.send_signal(signal_number)
    try:
        code = game.process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failed(f"{name} {moment}: the game did not end within 15 s")
    clean = signal_number in (signal.SIGTERM, signal.SIGINT)
    if clean and code != 0:
        raise Failed(f"{name} {moment}: the game ended with {code}, not as a window's close ends it")
    deadline = time.monotonic() + 5
    while wg.process_alive(server) and time.monotonic() < deadline:
        time.sleep(0.05)
    if wg.process_alive(server):
        raise Failed(f"{name} {moment}: the local server {server} still runs after the game ended")
    if game.fault():
        raise Failed(f"{name} {moment}: the game reported a fault: " + game.fault())
    print(f"{name} {moment}: the game ended ({code}) and its server with it")


def inner(bin_dir, fbdir):
    home = wg.Home()
    # The display's libraries leave a little memory behind that the leak check reports; the exit code must be the
    # game's own.
    home.env["LSAN_OPTIONS"] += ":exitcode=0"
    games = []
    try:
        game, server, window = start(bin_dir, home)
        games.append(game)
        kill(game, server, signal.SIGTERM, "on the title")

        game, server, window = start(bin_dir, home)
        games.append(game)
        wg.click(wg.window_geometry(window), wg.WIDTH / 2, wg.HEIGHT / 2 + 40)
        time.sleep(0.5)
        kill(game, server, signal.SIGINT, "in the loading chain")

        game, server, window = start(bin_dir, home)
        games.append(game)
        problem = wg.await_home_page(game, fbdir, window, 60)
        if problem:
            raise Failed(problem)
        kill(game, server, signal.SIGKILL, "on the home page")
        made = accounts(home)
        if len(made) != 1:
            raise Failed(f"the server keeps the accounts {made}, not the one the game made")

        game, server, window = start(bin_dir, home)
        games.append(game)
        problem = wg.await_home_page(game, fbdir, window, 60)
        if problem:
            raise Failed("after the kill: " + problem)
        kill(game, server, signal.SIGHUP, "on the home page again")
        if accounts(home) != made:
            raise Failed(f"the game started again made another account: {accounts(home)} after {made}")

        # The folder is free again: the next server takes it and stays.
        game, server, window = start(bin_dir, home)
        games.append(game)
        kill(game, server, signal.SIGTERM, "on the title at the last start")
        return 0
    except Failed as failure:
        print(failure)
        for number, game in enumerate(games):
            print(f"output of start {number + 1}:\n" + "\n".join(game.stop()))
        return 1
    finally:
        for game in games:
            game.stop()
        home.remove()


if __name__ == "__main__":
    sys.exit(wg.main(__file__, inner, TIME_LIMIT))
