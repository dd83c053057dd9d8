#!/usr/bin/python3
"""Reads the Linux program through the accessibility bus, as a screen reader
does. Starts the program (given as the first argument) from a folder of its
own with a source file to open (so that it opens on the Compile panel),
presses the splash window's OK button and clears Hide Options through the bus,
and reads the Compile panel's tree: every control in view that can take the
focus must have a name (a drop-down list may take it from the label that
names it), the boxes and lists carry the names of their labels and frames,
the Browse button says what it does, and the tabs and the status bar are
named. Prints the counts; exits 1 when anything fails."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

TITLE = "The Ombril Design Environment"


def wait_for(what, find, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit("no %s on the accessibility bus after %.0f s" % (what, timeout))


def walk(node):
    # Read afresh: windows made since the last look (a panel's controls are
    # made when it first comes into view) are not in a cached tree.
    node.clear_cache()
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def find(root, role, name=None):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle", "toggle"):
            action.doAction(i)
            return
    action.doAction(0)


def spoken_name(node):
    """What a screen reader says a control is called: its name, or for a
    drop-down list (whose name is its value) the label that names it."""
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                label = relation.getTarget(i)
                if label is not None and label.name.strip():
                    return label.name.replace("&", "")
    return node.name


def showing_focusable(root):
    for node in walk(root):
        states = node.getState()
        if states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING):
            yield node


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="ombrix-atspi.")
    try:
        # The program keeps its settings beside itself: a folder of its own.
        shutil.copy(program, os.path.join(work, "ombrix"))
        source = os.path.join(work, "game.omb")
        open(source, "w").close()
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        proc = subprocess.Popen([os.path.join(work, "ombrix"), source], cwd=work, env=env)
        try:
            return read_program(proc.pid)
        finally:
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def read_program(pid):
    app = wait_for("program", lambda: application(pid))
    app.set_cache_mask(pyatspi.Atspi.Cache.NONE)
    # The splash window, and the message that a first start has no settings
    # file: each is closed with its OK button.
    def console_or_ok():
        console = find(app, pyatspi.ROLE_FRAME, TITLE)
        if console is not None and console.getState().contains(pyatspi.STATE_SHOWING):
            return console
        ok = find(app, pyatspi.ROLE_PUSH_BUTTON, "OK")
        if ok is not None:
            press(ok)
            time.sleep(0.5)
        return None
    console = wait_for("console window", console_or_ok)
    tabs = wait_for("tab list", lambda: find(console, pyatspi.ROLE_PAGE_TAB_LIST))
    names = [t.name for t in (tabs.getChildAtIndex(i) for i in range(tabs.childCount))
             if t is not None and t.getRole() == pyatspi.ROLE_PAGE_TAB]
    failures = []
    if names != ["Edit", "Compile", "Play", "Spelling"]:
        failures.append("tab names %r" % names)
    status = find(console, pyatspi.ROLE_STATUS_BAR)
    if status is None or not status.name:
        failures.append("the status bar has no name")

    # The program opens on the Compile panel (it was given a source file),
    # here with its options in view: Hide Options cleared through the bus.
    wait_for("Compile panel in view",
             lambda: next((n for n in showing_focusable(console)
                           if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Compile"), None), 10)
    hide = next((n for n in showing_focusable(console)
                 if n.getRole() == pyatspi.ROLE_CHECK_BOX and n.name == "Hide Options"), None)
    if hide is None:
        failures.append("Compile: no Hide Options box")
    elif hide.getState().contains(pyatspi.STATE_CHECKED):
        press(hide)
        wait_for("Compile options in view", lambda: find(console, pyatspi.ROLE_LIST), 10)
    checked = unnamed = 0
    for node in showing_focusable(console):
        checked += 1
        if not spoken_name(node).strip():
            unnamed += 1
            failures.append("Compile: a %s without a name" % node.getRoleName())
    want = {
        "Ombril source code file": pyatspi.ROLE_TEXT,
        "'Include' Folders Search List": pyatspi.ROLE_LIST,
        "Compile": pyatspi.ROLE_PUSH_BUTTON,
        "Hide Options": pyatspi.ROLE_CHECK_BOX,
        "Modify": pyatspi.ROLE_PUSH_BUTTON,
    }
    for name, role in want.items():
        if find(console, role, name) is None:
            failures.append("Compile: no %s named %r" % (pyatspi.Role(role), name))
    browse = find(console, pyatspi.ROLE_PUSH_BUTTON, "Browse")
    if browse is None or not browse.description:
        failures.append("Compile: the Browse button says nothing of what it does")
    print("[ accessibility bus ] Compile panel: %d focusable controls read, %d without a name" % (checked, unnamed))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures or checked < 15 else 0


if __name__ == "__main__":
    sys.exit(main())
