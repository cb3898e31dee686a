#!/usr/bin/env python3
"""The real game's window resized through odd and tiny sizes, and minimised, on the title and on the home page.

The game must live through each size without a fault, and after them still take taps where it draws: the title's
tap, made in a window whose screen is letterboxed, reaches the home page, and the home page's tab bar shows inside
the letterbox. A window dragged through many sizes draws its text at each size's own resolution; afterwards the
home page at its first size must look as it did before (its talk's arrow blinks: a few pixels may differ).

Usage: window_sizes.py BIN_DIR  (runs itself again under xvfb-run)."""

import sys
import time

import windowgame as wg

TIME_LIMIT = 120.0
ODD_SIZES = [(1, 1), (10, 10), (100, 50), (50, 400), (4000, 300)]
# The share of the picture's pixels that may differ after the drag: the blinking arrow and little else.
CHANGED_SHARE = 0.02


class Failed(Exception):
    pass


def resize(game, window, width, height, seconds):
    wg.xdotool("windowsize", window, str(width), str(height))
    time.sleep(seconds)
    if game.ended():
        raise Failed(f"the game ended at {width} x {height}")
    if game.fault():
        raise Failed(f"at {width} x {height} the game reported a fault: " + game.fault())


def changed_share(before, after):
    changed = total = 0
    for row_before, row_after in zip(before, after):
        for a, b in zip(row_before, row_after):
            total += 1
            if max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > 40:
                changed += 1
    return changed / max(total, 1)


def inner(bin_dir, fbdir):
    home = wg.Home()
    game = wg.Game(bin_dir, home)
    try:
        window = wg.find_window(15)
        if not window:
            raise Failed("no window named Vesk appeared")
        wg.xdotool("windowmove", window, "0", "0")
        time.sleep(4.0)

        # On the title: odd sizes, then minimised (unmapped) and resized while so, and back.
        for width, height in ODD_SIZES:
            resize(game, window, width, height, 1.0)
        wg.xdotool("windowunmap", window)
        time.sleep(0.5)
        resize(game, window, 1, 1, 0.5)
        wg.xdotool("windowmap", window)
        # A window taller than its screen's shape: letterboxed above and below.
        resize(game, window, 960, 720, 1.5)
        geometry = wg.window_geometry(window)
        if geometry[2:] != (960, 720):
            raise Failed(f"the window is {geometry[2]} x {geometry[3]}, not 960 x 720")
        problem = wg.await_home_page(game, fbdir, window, 60)
        if problem:
            raise Failed("after the odd sizes: " + problem)
        print("home page in a letterboxed window after the odd sizes")

        # On the home page: a window dragged through many sizes, then back to where it was.
        resize(game, window, 1280, 720, 3.0)
        screen = wg.game_screen(wg.window_geometry(window))
        before = wg.picture(fbdir, screen)
        for step in range(150):
            width = 400 + (step * 37) % 1500
            wg.xdotool("windowsize", window, str(width), str(width * 9 // 16 + step % 7 * 3))
            time.sleep(0.05)
        resize(game, window, 1280, 720, 2.0)
        if not wg.shows_tab_bar(fbdir, screen):
            wg.keep_picture(fbdir, screen, "after-drag")
            raise Failed("no tab bar after the drag")
        share = changed_share(before, wg.picture(fbdir, screen))
        if share > CHANGED_SHARE:
            wg.keep_picture(fbdir, screen, "after-drag")
            raise Failed(f"{share:.1%} of the home page looks other after the drag")
        print(f"the home page after a drag through 150 sizes: {share:.2%} of it changed")
        return 0
    except Failed as failure:
        print(failure)
        print("game output:\n" + "\n".join(game.stop()))
        return 1
    finally:
        game.stop()
        home.remove()


if __name__ == "__main__":
    sys.exit(wg.main(__file__, inner, TIME_LIMIT))
