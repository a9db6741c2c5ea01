#!/usr/bin/python3
"""Checks what a screen reader sees of the running もけらん over the AT-SPI bus: the main window
and the about box by role and name, the lists named and labelled by their titles, their
selection read and changed, the panels named, a panel value labelled by its title and announced
when it changes, the folder dialog's default button, and the about box's link.
Drives the program with xdotool; exits non-zero, saying why, on the first failure."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def find(root, predicate):
    """The first accessible below root (itself included) that predicate takes."""
    if predicate(root):
        return root
    for child in root:
        if child is not None:
            found = find(child, predicate)
            if found is not None:
                return found
    return None


def labelled_by(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def application(name, seconds=20):
    for _ in range(seconds * 10):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    fail(f"no application named {name} on the accessibility bus")


def window(app, role, name, seconds=20):
    for _ in range(seconds * 10):
        for child in app:
            if child is not None and child.getRoleName() == role and child.name == name:
                return child
        time.sleep(0.1)
    fail(f"no {role} named {name} among {[(c.getRoleName(), c.name) for c in app if c]}")


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def events_while(kind, action, seconds=3):
    """(role, name) of the sources of the events of kind while action ran."""
    seen = []

    def note(event):
        seen.append((event.source.getRoleName(), event.source.name))

    pyatspi.Registry.registerEventListener(note, kind)
    GLib.timeout_add(300, lambda: action() and False)
    GLib.timeout_add(seconds * 1000, lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(note, kind)
    return seen


def name_changes_while(action):
    """The accessibles whose name changed while action ran, by role."""
    return events_while("object:property-change:accessible-name", action)


def check_replay_table(app):
    """The replay table is a table with its columns' titles, its cells named by their texts; the
    filter field is labelled; the chart says in words what it shows."""
    keys("ctrl+l")
    table_window = window(app, "frame", "リプレイ一覧")
    grid = None
    for _ in range(100):  # the rows are read on a thread of their own
        grid = find(table_window, lambda a: a.getRoleName() == "table" and a.name == "リプレイ一覧")
        # Both lists show the one folder: its two replays on each side.
        if grid is not None and grid.queryTable().nRows == 4 and "a.sr2" in [
                grid.queryTable().getAccessibleAt(row, 1).name for row in range(4)]:
            break
        time.sleep(0.1)
    else:
        fail(f"no table of the four rows in the replay table's window: {grid}")
    cells = grid.queryTable()
    titles = [cells.getColumnHeader(column).name for column in range(cells.nColumns)]
    if titles != ["フォルダ", "ファイル名", "日時", "サイズ", "MODE", "COURSE", "DRIVER", "TIME", "CAR"]:
        fail(f"the replay table's columns are titled {titles}")
    field = find(table_window, lambda a: a.getRoleName() == "text" and a.name == "絞り込み")
    if field is None:
        fail("the replay table's filter field has no name")
    chart = find(table_window, lambda a: a.name == "TIME の推移のグラフ")
    for _ in range(50):  # drawn again once the rows have been read
        if chart is not None and "4 点" in chart.description:
            break
        time.sleep(0.1)
    else:
        fail(f"the chart does not say what it shows: {chart and chart.description!r}")
    keys("Escape")


def main():
    app = application("mokeran")
    main_window = window(app, "frame", "もけらん")
    for title in ("SR2フォルダ", "一時フォルダ"):
        lists = find(main_window, lambda a: a.getRoleName() == "list" and a.name == title)
        if lists is None:
            fail(f"no list named {title}")
        if labelled_by(lists) != [title]:
            fail(f"the list {title} is labelled by {labelled_by(lists)}")
        if not lists.getState().contains(pyatspi.STATE_MULTISELECTABLE):
            fail(f"the list {title} does not say that several replays can be selected")
    for title, count in (("DRIVER", 2), ("COURSE", 4)):  # both course lines of both panels
        values = [a for a in pyatspi.findAllDescendants(
            main_window, lambda a: a.getRoleName() == "label" and labelled_by(a) == [title])]
        if len(values) != count:
            fail(f"{len(values)} panel values are labelled by {title}, not {count}")
    for name in ("SR2フォルダ", "一時フォルダ", "フォルダ"):
        if find(main_window, lambda a: a.getRoleName() == "panel" and a.name == name) is None:
            fail(f"no panel named {name}")

    # The selected replays can be read and changed, as a screen reader's commands do.
    table = find(main_window, lambda a: a.getRoleName() == "list" and a.name == "SR2フォルダ")
    table = table.queryTable()
    table.addRowSelection(0)
    table.addRowSelection(1)
    if list(table.getSelectedRows()) != [0, 1]:
        fail(f"selecting both replays left {list(table.getSelectedRows())} selected")
    table.removeRowSelection(0)
    if list(table.getSelectedRows()) != [1]:
        fail(f"unselecting the first left {list(table.getSelectedRows())} selected")
    table.removeRowSelection(1)

    # A replay chosen from the keyboard fills its panel, and a screen reader hears of it.
    changed = name_changes_while(lambda: keys("Tab", "Down"))
    if not any(role == "label" and name for role, name in changed):
        fail(f"no panel value announced its new text: {changed}")

    # The folder dialog: a tree of folders only, no column header, named by its prompt; a
    # screen reader hears of the folder the keyboard moves to.
    keys("ctrl+s")
    dialog = window(app, "dialog", "フォルダーの参照")
    tree = find(dialog, lambda a: a.getRoleName() == "tree")
    if tree is None or tree.name != "セガラリー２フォルダの選択":
        fail("the folder tree is missing or not named by the prompt")
    roles = {child.getRoleName() for child in tree}
    if "table column header" in roles or tree[0].name != "コンピューター":
        fail(f"the tree shows {roles}, first {tree[0].name!r}")
    ok = find(dialog, lambda a: a.getRoleName() == "push button" and a.name == "OK")
    if ok is None or not ok.getState().contains(pyatspi.STATE_IS_DEFAULT):
        fail("the folder dialog's OK is not its default button")
    focused = events_while("focus:", lambda: keys("Home", "Down"))
    now = [c.name for c in tree if c.getState().contains(pyatspi.STATE_FOCUSED)]
    if not focused or focused[-1][1] != "/" or now != ["/"]:
        fail(f"the focus was announced on {focused}, the tree has it on {now}")
    keys("Escape")

    # Without a window manager nothing gives the main window the focus back.
    subprocess.run(["xdotool", "search", "--name", "^もけらん$", "windowfocus", "--sync"], check=True)
    check_replay_table(app)
    subprocess.run(["xdotool", "search", "--name", "^もけらん$", "windowfocus", "--sync"], check=True)
    keys("alt+h", "a")
    about = window(app, "dialog", "もけらんについて")
    link = find(about, lambda a: a.getRoleName() == "link")
    if link is None or link.name != "https://mokeran.example.org/":
        fail("the about box has no link to the home page")
    if link.description != "Go! to Mirkano Homepage":
        fail(f"the link's description is {link.description!r}")
    keys("Escape")


if __name__ == "__main__":
    main()
