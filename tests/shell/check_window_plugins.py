#!/usr/bin/env python3
"""Runs the real `tessaro` executable in a window under its own Xvfb with a
game that makes a web view and a video player. Both back ends are plugin
libraries the shell opens on first need (start-up loads neither): the check
passes when the page reaches the game through its interface scheme and the
clip, made here by gst-launch-1.0, plays to its end.

    check_window_plugins.py TESSARO DEMO_DIR WORK_DIR
"""

import os
import resource
import select
import shutil
import subprocess
import sys
import time

from script_game import make_script_game

PAGE = """<html><body><script>
window.location.href = "tessaro://page/" + (6 * 7);
</script></body></html>
"""

MAIN_JS = """
var scene = cc.Scene.create();
cc.director.runWithScene(scene);
var size = cc.director.getWinSize();
// Ends the run once the page has spoken and the clip has ended.
var seen = {page: false, end: false};
function done(what) {
    seen[what] = true;
    if (seen.page && seen.end) cc.director.end();
}
var web = new ccui.WebView();
web.setContentSize(cc.size(200, 150));
web.setPosition(cc.p(size.width / 4, size.height / 2));
web.setJavascriptInterfaceScheme("tessaro");
web.setOnJSCallback(
    function (sender, url) { cc.log("window check: page said " + url); done("page"); });
scene.addChild(web);
web.loadFile("page.html");
var video = ccui.VideoPlayer.create();
video.setContentSize(cc.size(200, 150));
video.setPosition(cc.p(size.width * 3 / 4, size.height / 2));
video.addEventListener(function (sender, event) {
    cc.log("window check: video event " + event);
    if (event === 3) done("end");
});
scene.addChild(video);
video.setFileName("clip.ogv");
video.play();
"""


# The same game's web view in 4 GB of address space, too little for WebKit:
# the game goes on, told of the page's failure.
ROOMLESS_JS = """
var scene = cc.Scene.create();
cc.director.runWithScene(scene);
var web = new ccui.WebView();
web.setContentSize(cc.size(200, 150));
web.setPosition(cc.p(120, 160));
web.setOnDidFailLoading(
    function (sender, url) { cc.log("window check: page failed " + url); cc.director.end(); });
web.setOnDidFinishLoading(
    function (sender, url) { cc.log("window check: page loaded " + url); cc.director.end(); });
scene.addChild(web);
web.loadFile("page.html");
"""
ROOMLESS_ADDRESS_SPACE = 4000000 * 1024


def start_xvfb(work):
    # Xvfb picks a free display itself and writes its number once it accepts
    # connections; a lock file left by a server killed earlier is not a
    # display in use (Xvfb removes one whose process is gone).
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten",
                               "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], 0.1)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        if server.poll() is not None:
            break
    os.close(read_end)
    if not number.strip().isdigit():
        stop_xvfb(server)
        return None, None
    return server, ":" + number.strip().decode()


def stop_xvfb(server):
    # Terminated, not killed: Xvfb then removes its lock file and socket.
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def sanitized(program):
    # The sanitizers' shadow memory needs more than any such limit.
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


def main():
    tessaro, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    make_script_game(game, MAIN_JS)
    with open(os.path.join(game, "page.html"), "w") as f:
        f.write(PAGE)
    made = subprocess.run(
        ["timeout", "60", "gst-launch-1.0", "-q", "videotestsrc", "pattern=red", "num-buffers=20",
                           "!", "video/x-raw,width=64,height=48,framerate=30/1", "!",
                           "videoconvert", "!",
         "theoraenc", "!", "oggmux", "!", "filesink",
         "location=" + os.path.join(game, "clip.ogv")], capture_output=True)
    if made.returncode != 0:
        print("gst-launch-1.0 could not make the clip:", made.stderr.decode(errors="replace"))
        return 1
    server, display = start_xvfb(work)
    if not server:
        print("Xvfb did not start")
        return 1
    try:
        env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null", NO_AT_BRIDGE="1",
                   XDG_DATA_HOME=os.path.join(work, "xdg"),
                   XDG_CACHE_HOME=os.path.join(work, "cache"))
        # In the sanitizer build, LeakSanitizer's exit-time tracer faults while
        # stopping WebKit's and GStreamer's threads (its own crash, not a
        # leak report); this check is about the plugins opening, so leaks are
        # left to the unit tests of both back ends.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        run = subprocess.run(
            [tessaro, "--resources", game, "--writable", os.path.join(work, "writable"),
             "--size", "480x320", "--frames", "600"],
                             capture_output=True, text=True, timeout=150, env=env)
        roomless = None
        if "detect_leaks=1" not in os.environ.get("ASAN_OPTIONS", "") and not sanitized(tessaro):
            roomless_game = os.path.join(work, "roomless")
            make_script_game(roomless_game, ROOMLESS_JS)
            with open(os.path.join(roomless_game, "page.html"), "w") as f:
                f.write(PAGE)
            roomless = subprocess.run(
                [tessaro, "--resources", roomless_game, "--writable",
                 os.path.join(work, "writable-roomless"),
                 "--size", "480x320", "--frames", "600"], capture_output=True, text=True,
                timeout=150, env=env,
                preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS,
                                                      (ROOMLESS_ADDRESS_SPACE,) * 2))
    finally:
        stop_xvfb(server)
    out = run.stdout + run.stderr
    problems = []
    if run.returncode != 0:
        problems.append("tessaro exited with %d" % run.returncode)
    if "window check: page said tessaro://page/42" not in out:
        problems.append("the page never reached the game through its scheme")
    events = [l.split("video event ")[1].strip() for l in out.splitlines()
              if "window check: video event" in l]
    # PLAYING is 0 and COMPLETED 3.
    if not events or events[0] != "0" or events[-1] != "3":
        problems.append("the clip did not play to its end (events %s)" % events)
    if roomless is not None:
        said = roomless.stdout + roomless.stderr
        if roomless.returncode != 0:
            problems.append("under 4 GB tessaro exited with %d" % roomless.returncode)
        if said.count("WebView: no room to start WebKit: the process has ") != 1:
            problems.append("under 4 GB the view did not say once that WebKit had no room")
        if "window check: page failed file://" not in said or "page.html" not in said:
            problems.append("under 4 GB the page's failure never reached the game")
        if problems:
            out += "\n--- under 4 GB ---\n" + said
    if problems:
        print(out)
        for p in problems:
            print("FAIL:", p)
        return 1
    print("window plugins: web view and video player opened on first need")
    return 0


if __name__ == "__main__":
    sys.exit(main())
