#!/usr/bin/python3
"""The accessibility tests' screen reader: a small AT-SPI client.

Run with Debian's /usr/bin/python3 (pyatspi). It watches the applications
named on its command line and writes, one line each, tab-separated:

  ready                                   its listeners are registered
  event  TYPE DETAIL1 ROLE NAME DESCRIPTION   an event from a watched program
  node   DEPTH ROLE NAME DESCRIPTION      one object of a tree it was asked for
  end                                     the tree is complete

A line "tree" on its standard input asks for the watched applications'
trees; the end of its input ends it. It waits for the accessibility bus
launcher on the session bus first: asking before it is there would have
the session bus start another one.
"""

import sys
import time

from gi.repository import Gio, GLib

PATIENCE_S = 15

EVENTS = (
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:state-changed:showing",
    "object:state-changed:focused",
    "object:state-changed:checked",
    "object:children-changed",
)


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def say(*fields):
    sys.stdout.write("\t".join(str(f) for f in fields) + "\n")
    sys.stdout.flush()


# One role, two names: AT-SPI 2.46 (Debian 12) calls a push button "push
# button", 2.56 (Debian 13) "button", and Qt 6.4 and 6.8 follow them. The
# tests use the newer name on both.
RENAMED_ROLES = {"push button": "button"}


def role_of(obj):
    # From the role itself, as a screen reader acts on it, named by the
    # AT-SPI library rather than by the toolkit's words for it.
    name = Atspi.role_get_name(obj.getRole())
    return RENAMED_ROLES.get(name, name)


def application_of(obj):
    try:
        return obj.get_application().name
    except Exception:  # gone while being looked at
        return None


def on_event(event, watched):
    source = event.source
    if source is None or application_of(source) not in watched:
        return
    try:
        say("event", event.type, event.detail1, role_of(source), clean(source.name),
            clean(source.description))
    except Exception:  # gone while being looked at
        pass


def dump(obj, depth):
    try:
        say("node", depth, role_of(obj), clean(obj.name), clean(obj.description))
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None:
                dump(child, depth + 1)
    except Exception:  # gone while being looked at
        pass


def dump_trees(watched):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name in watched:
            dump(app, 0)
    say("end")


def wait_for_launcher():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    deadline = time.monotonic() + PATIENCE_S
    while time.monotonic() < deadline:
        owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameHasOwner",
                              GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                              Gio.DBusCallFlags.NONE, -1, None)
        if owned.unpack()[0]:
            return True
        time.sleep(0.05)
    return False


def main():
    if not wait_for_launcher():
        sys.exit("no accessibility bus launcher on the session bus")
    global pyatspi, Atspi  # imported only once the launcher is there
    import pyatspi
    from gi.repository import Atspi

    watched = set(sys.argv[1:])
    listener = lambda event: on_event(event, watched)
    pyatspi.Registry.registerEventListener(listener, *EVENTS)

    def on_input(channel, condition):
        line = channel.readline()
        if not line:
            pyatspi.Registry.stop()
            return False
        if line.strip() == "tree":
            dump_trees(watched)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()),
                      GLib.IO_IN | GLib.IO_HUP, on_input)
    def announce_ready():
        say("ready")
        return False

    GLib.idle_add(announce_ready)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
