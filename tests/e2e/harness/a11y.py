"""Reading the program's windows as a screen reader does, over AT-SPI.

A private D-Bus session bus, the accessibility bus launcher and the registry
are started for the stage. The program gets only the session bus: Qt finds
the accessibility bus through it, and given AT_SPI_BUS_ADDRESS itself it
would never register. This process, the reader, talks to the accessibility
bus directly.

Properties are read one at a time (reading all of a Qt object's properties
at once has brought Qt down). Popup menus are not in Qt's accessible tree;
their entries are heard as focus events, which are registered for before the
program starts, as a screen reader running on the desktop already is."""

import os
import time

from .procs import StageError, wait_until

SESSION_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
REGISTRY = "/usr/libexec/at-spi2-registryd"


def _gio():
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib
    return Gio, GLib


def _connect(address):
    Gio, _ = _gio()
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


def _call(connection, destination, path, interface, method, args=None, reply="(s)"):
    Gio, GLib = _gio()
    return connection.call_sync(destination, path, interface, method, args,
                                GLib.VariantType.new(reply), Gio.DBusCallFlags.NO_AUTO_START, 2000, None)


def _has_owner(connection, name):
    _, GLib = _gio()
    try:
        answer = _call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")
        return answer.unpack()[0]
    except Exception:
        return False


def start_buses(procs, workdir, env):
    """Starts the session bus, the accessibility bus and its registry.
    Returns (session address, accessibility bus address)."""
    for tool in (LAUNCHER, REGISTRY):
        if not os.path.exists(tool):
            raise StageError(f"{tool} is missing (package at-spi2-core)")
    folder = os.path.join(workdir, "dbus")
    os.makedirs(folder, exist_ok=True)
    socket_path = os.path.join(folder, "session")
    config = os.path.join(folder, "session.conf")
    with open(config, "w") as out:
        out.write(SESSION_CONFIG.format(socket=socket_path))
    session = procs.start("dbus-daemon", ["dbus-daemon", "--nofork", f"--config-file={config}"],
                          env=env, log_path=os.path.join(workdir, "dbus-session.log"))
    session_address = "unix:path=" + socket_path
    wait_until(lambda: os.path.exists(socket_path) or not session.running(), 20, "the session bus")
    if not session.running():
        raise StageError("the session bus ended at start:\n" + session.log_tail())
    bus_env = dict(env)
    bus_env["DBUS_SESSION_BUS_ADDRESS"] = session_address
    bus_env.pop("DISPLAY", None)
    launcher = procs.start("at-spi-bus-launcher", [LAUNCHER, "--launch-immediately", "--a11y=1"],
                           env=bus_env, log_path=os.path.join(workdir, "at-spi-bus-launcher.log"))
    connection = wait_until(lambda: _try_connect(session_address), 20, "a connection to the session bus")

    def a11y_address():
        if not launcher.running():
            raise StageError("the accessibility bus launcher ended:\n" + launcher.log_tail())
        if not _has_owner(connection, "org.a11y.Bus"):
            return None
        try:
            return _call(connection, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress").unpack()[0]
        except Exception:
            return None
    address = wait_until(a11y_address, 20, "the accessibility bus address", poll_s=0.02)
    registry_env = dict(bus_env)
    registry_env["AT_SPI_BUS_ADDRESS"] = address
    registry = procs.start("at-spi2-registryd", [REGISTRY], env=registry_env,
                           log_path=os.path.join(workdir, "at-spi2-registryd.log"))
    a11y = _connect(address)

    def registry_up():
        if not registry.running():
            raise StageError("the accessibility registry ended:\n" + registry.log_tail())
        return _has_owner(a11y, "org.a11y.atspi.Registry")
    wait_until(registry_up, 20, "the accessibility registry", poll_s=0.02)
    connection.close_sync(None)
    a11y.close_sync(None)
    return session_address, address


def _try_connect(address):
    try:
        return _connect(address)
    except Exception:
        return None


class Node:
    """What the reader knows of one accessible object, read when asked."""

    def __init__(self, reader, accessible):
        self.reader = reader
        self.acc = accessible

    def name(self):
        return self.acc.get_name() or ""

    def role(self):
        return self.acc.get_role_name() or ""

    def description(self):
        return self.acc.get_description() or ""

    def states(self):
        state_set = self.acc.get_state_set()
        Atspi = self.reader.Atspi
        return {Atspi.StateType(value).value_nick for value in state_set.get_states()}

    def children(self):
        count = self.acc.get_child_count()
        found = []
        for index in range(count):
            child = self.acc.get_child_at_index(index)
            if child is not None:
                found.append(Node(self.reader, child))
        return found

    def walk(self):
        yield self
        for child in self.children():
            yield from child.walk()

    def find(self, role=None, name=None):
        return [node for node in self.walk()
                if (role is None or node.role() == role) and (name is None or node.name() == name)]

    def text(self):
        """The text of a label or an entry, through the Text interface when
        it has one, else its name."""
        text = self.acc.get_text_iface() if hasattr(self.acc, "get_text_iface") else None
        if text is not None:
            return self.reader.Atspi.Text.get_text(text, 0, -1) or ""
        return self.name()

    def extents(self):
        """(x, y, width, height) on the screen."""
        component = self.acc.get_component_iface()
        if component is None:
            raise StageError(f"{self.role()} {self.name()!r} has no position")
        rect = self.reader.Atspi.Component.get_extents(component, self.reader.Atspi.CoordType.SCREEN)
        return rect.x, rect.y, rect.width, rect.height

    def centre(self):
        x, y, width, height = self.extents()
        return x + width // 2, y + height // 2

    def describe(self):
        return f"{self.role()} {self.name()!r}"

    def do_action(self, name):
        """Does the object's action of this name (a button's "Press"), as a
        reader does on the user's command; returns what the program answered."""
        Atspi = self.reader.Atspi
        actions = self.acc.get_action_iface()
        count = Atspi.Action.get_n_actions(actions) if actions is not None else 0
        for index in range(count):
            # The action's own name, not the one translated for the user
            # (the library marks the call deprecated, naming no other).
            if Atspi.Action.get_action_name(actions, index) == name:
                return Atspi.Action.do_action(actions, index)
        raise StageError(f"{self.describe()} has no action {name!r}")


class Reader:
    """The screen reader: focus events from the start, the tree on demand."""

    def __init__(self, session_address, a11y_address):
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session_address
        os.environ["AT_SPI_BUS_ADDRESS"] = a11y_address
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        self.Atspi = Atspi
        self.GLib = GLib
        Atspi.init()
        self.events = []  # (monotonic, type, role, name, detail1)
        self.listener = Atspi.EventListener.new(self._heard)
        for kind in ("object:state-changed:focused", "focus:"):
            self.listener.register(kind)
        self.pump()

    def _heard(self, event):
        try:
            source = event.source
            role = source.get_role_name() if source is not None else ""
            name = source.get_name() if source is not None else ""
        except Exception:
            role, name = "", ""
        self.events.append((time.monotonic(), event.type, role, name or "", event.detail1))

    def listen(self, kinds):
        """Registers for more kinds of event from now on, as a reader that
        follows the selection and the texts does; the program learns of it
        from the registry."""
        for kind in kinds:
            self.listener.register(kind)
        self.pump()

    def heard(self, prefix, since=0.0):
        """(type, role, name, detail1) of the events of a type beginning with
        prefix heard after since, in order."""
        return [(kind, role, name, detail) for at, kind, role, name, detail in self.events
                if at >= since and kind.startswith(prefix)]

    def pump(self):
        context = self.GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait(self, condition, timeout_s, what):
        return wait_until(condition, timeout_s, what, poll_s=0.01, pump=self.pump)

    def applications(self):
        desktop = self.Atspi.get_desktop(0)
        return [Node(self, desktop.get_child_at_index(i)) for i in range(desktop.get_child_count())
                if desktop.get_child_at_index(i) is not None]

    def application(self, name, pid=None, timeout_s=20):
        """The application of this name (and of this process, when given)."""
        def found():
            for app in self.applications():
                try:
                    if app.name() == name and (pid is None or app.acc.get_process_id() == pid):
                        app.acc.set_cache_mask(self.Atspi.Cache.NONE)
                        return app
                except Exception:
                    continue
            return None
        return self.wait(found, timeout_s, f"the application {name!r} on the accessibility bus")

    def window(self, app, name, timeout_s=10):
        """The application's top-level window with this name."""
        def found():
            try:
                for child in app.children():
                    if child.name() == name and "showing" in child.states():
                        return child
            except Exception:
                return None
            return None
        return self.wait(found, timeout_s, f"a window named {name!r}")

    def focus_names(self, since=0.0, role=None):
        """Names of the objects that gained the focus after since, in order."""
        return [name for at, kind, event_role, name, detail in self.events
                if at >= since and detail == 1 and kind.startswith("object:state-changed:focused")
                and (role is None or event_role == role)]
