#!/usr/bin/python3
"""A Secret Service that takes every call and never answers.

It owns org.freedesktop.secrets on the session bus given in the
environment. Only the question whether a service is there at all (the
Collections property) gets a reply, so that a client goes on to the calls
that then hang. Every call received is appended to the log file named as
the first argument.
"""
import sys

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
from gi.repository import GLib

SERVICE = "org.freedesktop.secrets"


def main():
    log_path = sys.argv[1]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    unanswered = []  # kept so that no reply is ever sent for them

    def on_message(connection, message):
        if message.get_type() != dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL:
            return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
        call = f"{message.get_interface()}.{message.get_member()} {message.get_path()}"
        with open(log_path, "a") as log:
            log.write(call + "\n")
        if message.get_interface() == "org.freedesktop.DBus.Properties" and message.get_member() == "Get" \
                and message.get_args_list() == ["org.freedesktop.Secret.Service", "Collections"]:
            reply = dbus.lowlevel.MethodReturnMessage(message)
            reply.append(dbus.Array([], signature="o"), signature="v")
            connection.send_message(reply)
        else:
            unanswered.append(message)
        return dbus.lowlevel.HANDLER_RESULT_HANDLED

    bus.add_message_filter(on_message)
    bus.request_name(SERVICE, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
