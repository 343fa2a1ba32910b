#!/usr/bin/env python3
"""Looks at and acts on the windows of an X display as a user's desktop does.

    x11windows.py frame <title>     prints "x y width height maximized" of the
                                    outer frame of the window whose title is
                                    <title> (nothing while there is none)
    x11windows.py maximize <title>  asks the window manager to maximise the
                                    window, as its title button does
    x11windows.py restore <title>   asks the window manager to give the
                                    window back its normal size
    x11windows.py move <title> x y  asks the window manager to move the
                                    window's outer frame to x, y, as the
                                    user's drag does
    x11windows.py close <title>     asks the window manager to close the
                                    window, as its close box does
    x11windows.py inside <title>    prints "x y width height" of the window's
                                    inside (without the frame)
    x11windows.py ping <title>      pings the window's program as a window
                                    manager does (_NET_WM_PING) and prints 1
                                    once it answers: it has then read every
                                    event the display sent it before
    x11windows.py keys <title> k... makes the window the active one and
                                    types the keys, each a key name or names
                                    joined by "+" to be held together
                                    ("Alt_L+f"), through the XTest extension
    x11windows.py panel <height>    puts a panel of that height along the
                                    bottom of the screen, which the work
                                    area leaves out, until its input ends
    x11windows.py workarea          prints "x y width height" of the work area
    x11windows.py manager           prints 1 once a window manager runs

The display is $DISPLAY. Only the X library (libX11) is used, through ctypes.
"""
import ctypes
import ctypes.util
import os
import sys
import time

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XTranslateCoordinates.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
x11.XGetGeometry.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
    ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x11.XFlush.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
root = x11.XDefaultRootWindow(display)


def atom(name):
    return x11.XInternAtom(display, name.encode(), 0)


def prop(window, name, kind):
    """The items of a property: bytes for 8-bit ones, a list of numbers else."""
    actual, fmt = ctypes.c_ulong(), ctypes.c_int()
    count, after = ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    if x11.XGetWindowProperty(display, window, atom(name), 0, 65536, 0, kind, ctypes.byref(actual),
                              ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                              ctypes.byref(data)) != 0 or not data.value:
        return None
    try:
        if fmt.value == 8:
            return ctypes.string_at(data.value, count.value)
        return list((ctypes.c_ulong * count.value).from_address(data.value))
    finally:
        x11.XFree(data)


def find(title):
    for window in prop(root, "_NET_CLIENT_LIST", 0) or []:
        name = prop(window, "_NET_WM_NAME", atom("UTF8_STRING"))
        if name is not None and name.decode("utf-8", "replace") == title:
            return window
    return None


def frame(window):
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
    r, gx, gy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    w, h, b, d = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    x11.XGetGeometry(display, window, ctypes.byref(r), ctypes.byref(gx), ctypes.byref(gy), ctypes.byref(w),
                     ctypes.byref(h), ctypes.byref(b), ctypes.byref(d))
    left, right, top, bottom = (prop(window, "_NET_FRAME_EXTENTS", 0) or [0, 0, 0, 0])[:4]
    state = prop(window, "_NET_WM_STATE", 0) or []
    maximized = atom("_NET_WM_STATE_MAXIMIZED_VERT") in state
    return (x.value - left, y.value - top, w.value + left + right, h.value + top + bottom, int(maximized))


def client_message(window, message, *data):
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = atom(message)
    event.client.format = 32
    for n, value in enumerate(data):
        event.client.data[n] = value
    return event


def send(window, message, *data):
    """A request to the window manager about the window, as a pager or the
    user's desktop sends it."""
    mask = (1 << 19) | (1 << 20)  # SubstructureRedirect, SubstructureNotify
    x11.XSendEvent(display, root, 0, mask, ctypes.byref(client_message(window, message, *data)))
    x11.XFlush(display)


def maximize(window, on):
    # 1 add, 0 remove; source 2: asked by the user's desktop
    send(window, "_NET_WM_STATE", 1 if on else 0, atom("_NET_WM_STATE_MAXIMIZED_VERT"),
         atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2)


def move(window, x, y):
    # the outer frame's corner (north-west gravity, 1), only x and y given
    # (bits 8 and 9), asked by the user's desktop (source 2, bits 12-15)
    send(window, "_NET_MOVERESIZE_WINDOW", 1 | (3 << 8) | (2 << 12), x, y)


def inside(window):
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                              ctypes.byref(child))
    r, gx, gy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    w, h, b, d = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    x11.XGetGeometry(display, window, ctypes.byref(r), ctypes.byref(gx), ctypes.byref(gy), ctypes.byref(w),
                     ctypes.byref(h), ctypes.byref(b), ctypes.byref(d))
    return (x.value, y.value, w.value, h.value)


def ping(window):
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    # The answer is sent to the root window, for those who listen to its
    # structure (Qt) or to its substructure (the standard).
    x11.XSelectInput(display, root, (1 << 17) | (1 << 19))
    stamp = 1 + os.getpid()
    event = client_message(window, "WM_PROTOCOLS", atom("_NET_WM_PING"), stamp, window)
    # To the program that made the window (no event mask).
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    deadline = time.monotonic() + 25
    while time.monotonic() < deadline:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if (event.client.type == 33 and event.client.data[0] == atom("_NET_WM_PING")
                    and event.client.data[1] == stamp):
                print(1)
                return
        time.sleep(0.02)
    print(0)


def keys(window, names):
    xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    # source 2 (a pager, as the user's click), no time stamp, no window active
    send(window, "_NET_ACTIVE_WINDOW", 2, 0, 0)
    x11.XSync(display, 0)
    for chord in names:
        codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
                 for name in chord.split("+")]
        for code in codes:
            xtst.XTestFakeKeyEvent(display, code, 1, 0)
        for code in reversed(codes):
            xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XSync(display, 0)


def panel(height):
    x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                        ctypes.c_ulong]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    screen = x11.XDefaultScreen(display)
    width, full = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
    window = x11.XCreateSimpleWindow(display, root, 0, full - height, width, height, 0, 0, 0)
    cardinal, atom_type = 6, 4  # XA_CARDINAL, XA_ATOM
    dock = (ctypes.c_ulong * 1)(atom("_NET_WM_WINDOW_TYPE_DOCK"))
    x11.XChangeProperty(display, window, atom("_NET_WM_WINDOW_TYPE"), atom_type, 32, 0, dock, 1)
    # left, right, top, bottom, then the start and end of each along its edge
    strut = (ctypes.c_ulong * 12)(0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1)
    x11.XChangeProperty(display, window, atom("_NET_WM_STRUT_PARTIAL"), cardinal, 32, 0, strut, 12)
    x11.XChangeProperty(display, window, atom("_NET_WM_STRUT"), cardinal, 32, 0, strut, 4)
    x11.XMapWindow(display, window)
    x11.XFlush(display)
    sys.stdin.read()


def main():
    command = sys.argv[1]
    if command == "manager":
        print(1 if prop(root, "_NET_SUPPORTING_WM_CHECK", 0) else 0)
        return 0
    if command == "workarea":
        print(*(prop(root, "_NET_WORKAREA", 0) or [0, 0, 0, 0])[:4])
        return 0
    if command == "panel":
        panel(int(sys.argv[2]))
        return 0
    title = sys.argv[2]
    window = find(title)
    if window is None:
        return 0
    if command == "frame":
        print(*frame(window))
    elif command == "inside":
        print(*inside(window))
    elif command == "ping":
        ping(window)
    elif command == "keys":
        keys(window, sys.argv[3:])
    elif command in ("maximize", "restore"):
        maximize(window, command == "maximize")
    elif command == "move":
        move(window, int(sys.argv[3]), int(sys.argv[4]))
    elif command == "close":
        send(window, "_NET_CLOSE_WINDOW", 0, 2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
