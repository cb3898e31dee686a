#!/usr/bin/env python3
"""The real game in a real window: start `vesk` on a virtual display with an empty data folder, click through the
title with xdotool and wait for the home page.

The home page is told by the window's own picture, read from the virtual display's frame buffer: the bottom of the
screen shows the tab bar, five tabs of one width brighter than the ground between them (dimmed or not: a tutorial
highlight or talk may lie over the page). The same test is first run on the title's own picture and must fail
there, so a detector that sees tabs everywhere fails the test instead of passing it; the tabs must still be there a
second later; and the game must have reported no fault on its way there. A fault it reports (a line "vesk: ..." on
its output, such as a missing template) or a sanitizer's report ends the test at once, so a game that cannot reach
the home page fails in seconds rather than at the time limit.

Usage: title_to_home.py BIN_DIR  (runs itself again under xvfb-run)."""

import sys
import time

import windowgame as wg

TIME_LIMIT = 50.0


def inner(bin_dir, fbdir):
    home = wg.Home()
    game = wg.Game(bin_dir, home)
    try:
        window = wg.find_window(15)
        if not window:
            print("no window named Vesk appeared")
            return 1
        geometry = wg.window_geometry(window)
        print("window at", geometry)

        # The title: the splash hands over after its logo; the title's invitation blinks there.
        time.sleep(4.0)
        if game.ended():
            print("the game ended early")
            return 1
        if game.fault():
            print("the game reported a fault:", game.fault())
            return 1
        wg.keep_picture(fbdir, geometry, "title")
        if wg.shows_tab_bar(fbdir, geometry):
            print("the tab bar detector fires on the title: it cannot tell the home page")
            return 1

        # The loading chain runs; talks and messages of a new player's first minute are tapped through.
        problem = wg.await_home_page(game, fbdir, window, TIME_LIMIT - (time.monotonic() - game.started))
        if problem:
            print(problem)
            return 1
        print(f"home page after {time.monotonic() - game.started:.1f} s")
        return 0
    finally:
        lines = game.stop()
        if lines:
            print("game output:\n" + "\n".join(lines))
        home.remove()


if __name__ == "__main__":
    sys.exit(wg.main(__file__, inner, TIME_LIMIT))
