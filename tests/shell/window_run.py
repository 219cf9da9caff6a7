"""The real `tessaro` playing a game in a window under an Xvfb of its own,
its log read while it runs, so that a check can act on the window (through
x_client.py) once the game has reached a point it logs."""

import os
import re
import subprocess
import threading
import time

from check_window_plugins import start_xvfb, stop_xvfb


class WindowRun:
    def __init__(self, tessaro, game, work, extra=(), window_manager=False):
        """With window_manager, openbox manages the windows of the X server
        from before the game starts."""
        self.lines = []
        self._changed = threading.Condition()
        self.server, self.display = start_xvfb(work)
        self.process = None
        self.manager = None
        if not self.server:
            return
        if window_manager and not self._start_window_manager():
            self.stop_server()
            return
        env = dict(os.environ, DISPLAY=self.display, ALSOFT_DRIVERS="null", NO_AT_BRIDGE="1",
                   XDG_DATA_HOME=os.path.join(work, "xdg"))
        # In the sanitizer build the X client libraries' allocations are
        # reported at exit from a GL driver already unloaded (see
        # check_start_script_failure.py); these checks are about the run.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        self.process = subprocess.Popen(
            [tessaro, "--resources", game, "--writable", os.path.join(work, "writable"),
             "--size", "320x240"] + list(extra),
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def ok(self):
        return self.process is not None

    def _start_window_manager(self, timeout=10.0):
        from x_client import XClient
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL,
                                        env=dict(os.environ, DISPLAY=self.display))
        client = XClient(self.display)
        try:
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline and self.manager.poll() is None:
                if client.window_manager_running():
                    return True
                time.sleep(0.05)
            return False
        finally:
            client.close()

    def _read(self):
        for raw in self.process.stdout:
            with self._changed:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def count(self, pattern):
        with self._changed:
            return sum(1 for line in self.lines if re.search(pattern, line))

    def wait_for(self, pattern, times=1, timeout=15.0):
        """Waits until `times` lines match; false when the run ended or the
        time passed first."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while sum(1 for line in self.lines if re.search(pattern, line)) < times:
                left = deadline - time.monotonic()
                if left <= 0 or (self.process.poll() is not None and not self._reader.is_alive()):
                    return False
                self._changed.wait(min(left, 0.1))
            return True

    def finish(self, timeout=20.0):
        """The exit status (negative for a signal; None when it had to be
        killed) and the whole log. Stops the X server too, if still up."""
        status = None
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._reader.join(timeout=5)
        self.stop_server()
        return status, "\n".join(self.lines)

    def stop_server(self):
        if self.manager and self.manager.poll() is None:
            self.manager.terminate()
            try:
                self.manager.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.manager.kill()
                self.manager.wait()
        if self.server and self.server.poll() is None:
            stop_xvfb(self.server)


def act_on_window(run, act):
    """Finds the game's window and calls act(client, window), which ends by
    closing it, for its problems; then waits for the run's end, which must
    come with status 0. The problems and the run's log."""
    from x_client import XClient
    client = XClient(run.display)
    try:
        window = client.find_window("Tessaro")
        problems = act(client, window) if window else ["no window titled Tessaro"]
    finally:
        client.close()
    status, out = run.finish()
    if status != 0:
        problems.append("exit status %s after the window was closed, expected 0" % status)
    return problems, out
