"""A small X client over Xlib (ctypes, no module to install) that does to
the game's window what the desktop does from outside: a window manager
minimising and restoring it (WM_STATE), maximising it (_NET_WM_STATE) or
closing it (WM_DELETE_WINDOW), another window taking the keyboard focus, a
tool destroying it (XDestroyWindow) or killing its client (XKillClient); a
player's clicks and keys through the XTest extension; and reads back what
the server shows of it."""

import ctypes
import ctypes.util
import time

_x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                          ctypes.POINTER(ctypes.c_ulong),
                          ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                          ctypes.POINTER(ctypes.c_uint)]
_x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                               ctypes.c_int,
                               ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
_x.XCreateSimpleWindow.restype = ctypes.c_ulong
_x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
for _name in ("XMapWindow", "XDestroyWindow", "XKillClient"):
    getattr(_x, _name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
_x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                              ctypes.POINTER(ctypes.c_int)]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                          ctypes.c_void_p]

_x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_ulong)]
_x.XStringToKeysym.restype = ctypes.c_ulong
_x.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x.XKeysymToKeycode.restype = ctypes.c_ubyte
_x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xtest = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
_xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_ulong]
_xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                        ctypes.c_ulong]
_xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

# Xlib's default handler ends this process on a protocol error (a focus
# given to a window not yet shown): this one only counts them.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_errors = [0]


@_ERROR_HANDLER
def _count_error(display, event):
    _errors[0] += 1
    return 0


_x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x.XSetErrorHandler(_count_error)

class _ImageFunctions(ctypes.Structure):
    _fields_ = [("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)),
                ("get_pixel", ctypes.c_void_p), ("put_pixel", ctypes.c_void_p),
                ("sub_image", ctypes.c_void_p),
                ("add_pixel", ctypes.c_void_p)]


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", _ImageFunctions)]


class _WindowAttributes(ctypes.Structure):
    # XWindowAttributes: only the geometry is read; the rest is room.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("rest", ctypes.c_long * 32)]


_x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                    ctypes.POINTER(_WindowAttributes)]
_x.XGetImage.restype = ctypes.POINTER(_Image)
_x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                         ctypes.c_uint,
                         ctypes.c_ulong, ctypes.c_int]
_x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                  ctypes.c_long,
                                  ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
_ALL_PLANES = 0xFFFFFFFFFFFFFFFF
_Z_PIXMAP = 2
_SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)

ICONIC_STATE, NORMAL_STATE = 3, 1
REVERT_TO_PARENT = 2
CLIENT_MESSAGE = 33


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    # XEvent is 24 longs.
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class XClient:
    def __init__(self, display):
        self.display = _x.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open display %s" % display)

    def close(self):
        if self.display:
            _x.XCloseDisplay(self.display)
            self.display = None

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not _x.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                             ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            _x.XFree(children)
        return found

    def find_window(self, title, timeout=10.0):
        """The client window of that title, waiting for it to appear; 0 when
        none does. Under a window manager it sits in the manager's frame."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for top in self._children(_x.XDefaultRootWindow(self.display)):
                for window in [top] + self._children(top):
                    name = ctypes.c_char_p()
                    if _x.XFetchName(self.display, window, ctypes.byref(name)) and name.value:
                        matches = name.value.decode("utf-8", "replace") == title
                        _x.XFree(name)
                        if matches:
                            return window
            time.sleep(0.05)
        return 0

    def size(self, window):
        """The window's inside: (width, height)."""
        attributes = _WindowAttributes()
        _x.XSync(self.display, 0)
        if not _x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return 0, 0
        return attributes.width, attributes.height

    def pixels(self, window):
        """What the X server shows of the window: (width, height, stride,
        pixels), the pixels' rows top first, each pixel four bytes (blue,
        green, red, unused); None when it cannot be read."""
        width, height = self.size(window)
        if width <= 0 or height <= 0:
            return None
        image = _x.XGetImage(self.display, window, 0, 0, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            return None
        try:
            img = image.contents
            if img.bits_per_pixel != 32:
                return None
            return width, height, img.bytes_per_line, ctypes.string_at(img.data,
                                                                       img.bytes_per_line * height)
        finally:
            img.f.destroy_image(image)

    def maximise(self, window, on=True):
        """What a title bar's maximise button asks a window manager for:
        _NET_WM_STATE with both maximised states."""
        event = _Event()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom("_NET_WM_STATE")
        event.xclient.format = 32
        event.xclient.data[0] = 1 if on else 0
        event.xclient.data[1] = self.atom("_NET_WM_STATE_MAXIMIZED_VERT")
        event.xclient.data[2] = self.atom("_NET_WM_STATE_MAXIMIZED_HORZ")
        event.xclient.data[3] = 1
        _x.XSendEvent(self.display, _x.XDefaultRootWindow(self.display), 0, _SUBSTRUCTURE_MASKS,
                      ctypes.byref(event))
        _x.XSync(self.display, 0)

    def window_manager_running(self):
        """True once a window manager has said so on the root window
        (_NET_SUPPORTING_WM_CHECK)."""
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        if _x.XGetWindowProperty(self.display, _x.XDefaultRootWindow(self.display),
                                 self.atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, 0, 0,
                                 ctypes.byref(kind),
                                 ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                 ctypes.byref(data)) != 0:
            return False
        if data:
            _x.XFree(data)
        return count.value > 0

    def atom(self, name):
        return _x.XInternAtom(self.display, name.encode(), 0)

    def set_wm_state(self, window, state):
        """What a window manager writes when it minimises (ICONIC_STATE) or
        restores (NORMAL_STATE) a window."""
        data = (ctypes.c_long * 2)(state, 0)
        wm_state = self.atom("WM_STATE")
        _x.XChangeProperty(self.display, window, wm_state, wm_state, 32, 0, data, 2)
        _x.XSync(self.display, 0)

    def ask_to_close(self, window):
        """A window manager's close button: WM_DELETE_WINDOW."""
        event = _Event()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom("WM_DELETE_WINDOW")
        _x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        _x.XSync(self.display, 0)

    def make_window(self):
        """Another client's window, shown."""
        root = _x.XDefaultRootWindow(self.display)
        window = _x.XCreateSimpleWindow(self.display, root, 0, 0, 100, 100, 0, 0, 0)
        _x.XMapWindow(self.display, window)
        _x.XSync(self.display, 0)
        return window

    def focus(self, window):
        """Gives the window the keyboard focus; true when it has it."""
        _x.XSetInputFocus(self.display, window, REVERT_TO_PARENT, 0)
        _x.XSync(self.display, 0)
        focused, revert = ctypes.c_ulong(), ctypes.c_int()
        _x.XGetInputFocus(self.display, ctypes.byref(focused), ctypes.byref(revert))
        return focused.value == window

    def destroy(self, window):
        _x.XDestroyWindow(self.display, window)
        _x.XSync(self.display, 0)

    def kill_client(self, window):
        _x.XKillClient(self.display, window)
        _x.XSync(self.display, 0)

    def click(self, window, x, y):
        """The left button pressed and released at (x, y) of the window, as
        a player's mouse does."""
        root = _x.XDefaultRootWindow(self.display)
        at_x, at_y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        _x.XTranslateCoordinates(self.display, window, root, x, y, ctypes.byref(at_x),
                                 ctypes.byref(at_y),
                                 ctypes.byref(child))
        _xtest.XTestFakeMotionEvent(self.display, -1, at_x.value, at_y.value, 0)
        _xtest.XTestFakeButtonEvent(self.display, 1, 1, 0)
        _xtest.XTestFakeButtonEvent(self.display, 1, 0, 0)
        _x.XSync(self.display, 0)

    def press_key(self, window, name):
        """The key of that X name ("a") pressed and released, to the window
        (given the focus first)."""
        self.focus(window)
        code = _x.XKeysymToKeycode(self.display, _x.XStringToKeysym(name.encode()))
        _xtest.XTestFakeKeyEvent(self.display, code, 1, 0)
        _xtest.XTestFakeKeyEvent(self.display, code, 0, 0)
        _x.XSync(self.display, 0)
