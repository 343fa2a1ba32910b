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
    x11windows.py manager           prints 1 once a window manager runs

The display is $DISPLAY. Only the X library (libX11) is used, through ctypes.
"""
import ctypes
import ctypes.util
import sys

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


def send(window, message, *data):
    """A request to the window manager about the window, as a pager or the
    user's desktop sends it."""
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = atom(message)
    event.client.format = 32
    for n, value in enumerate(data):
        event.client.data[n] = value
    mask = (1 << 19) | (1 << 20)  # SubstructureRedirect, SubstructureNotify
    x11.XSendEvent(display, root, 0, mask, ctypes.byref(event))
    x11.XFlush(display)


def maximize(window, on):
    # 1 add, 0 remove; source 2: asked by the user's desktop
    send(window, "_NET_WM_STATE", 1 if on else 0, atom("_NET_WM_STATE_MAXIMIZED_VERT"),
         atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2)


def move(window, x, y):
    # the outer frame's corner (north-west gravity, 1), only x and y given
    # (bits 8 and 9), asked by the user's desktop (source 2, bits 12-15)
    send(window, "_NET_MOVERESIZE_WINDOW", 1 | (3 << 8) | (2 << 12), x, y)


def main():
    command = sys.argv[1]
    if command == "manager":
        print(1 if prop(root, "_NET_SUPPORTING_WM_CHECK", 0) else 0)
        return 0
    title = sys.argv[2]
    window = find(title)
    if window is None:
        return 0
    if command == "frame":
        print(*frame(window))
    elif command in ("maximize", "restore"):
        maximize(window, command == "maximize")
    elif command == "move":
        move(window, int(sys.argv[3]), int(sys.argv[4]))
    elif command == "close":
        send(window, "_NET_CLOSE_WINDOW", 0, 2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
