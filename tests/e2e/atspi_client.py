#!/usr/bin/python3
# An assistive-technology client, as a screen reader stands on the accessibility bus (libatspi through
# pyatspi, which is what Orca uses), run by the end-to-end tests against the real program.
#   atspi_client.py PID tree EXPECTED.json   the whole tree: roles, names, descriptions, states, extents
#   atspi_client.py PID sweep                the whole tree agrees with itself: parents, indexes,
#                                            relations, places in sets, hidden pages, labels' text
#   atspi_client.py PID play                 pages switched and questions answered by actions
#   atspi_client.py PID points               what shows at a point, as mouse review finds it: a tile where a
#                                            tile lies, the picture where it shows
#   atspi_client.py PID keys WINDOW          focus followed through Tab, Ctrl+Tab and Space
#   atspi_client.py PID moved X Y W H        the window's and the button's extents after a move and resize
#   atspi_client.py PID relaid               tile 20 held while the window is laid out again: once its size
#                                            changes, it and the point at its middle are still tile 20; prints
#                                            "tile 20 at X Y W H" (desktop coordinates)
#   atspi_client.py PID nonsense ADDRESS     malformed calls straight on the bus; the program answers
#   atspi_client.py PID consume WINDOW       a keystroke listener: Tab consumed does not move the focus, keys
#                                            not consumed act in the order typed, also when it answers slowly
#   atspi_client.py 0 slowkeys ADDRESS       until SIGTERM: a keystroke listener answering each key 100 ms late
#   atspi_client.py 0 hungkeys ADDRESS       until SIGTERM: a keystroke listener that never answers
#   atspi_client.py PID collection           match rules through the Collection interface (roles, states,
#                                            interfaces, a count, inverted, from and to a node) against the
#                                            tree walked here, in its order
#   atspi_client.py PID exit                 "Выход" pressed by its action
#   atspi_client.py PID reach N              the program found on the desktop, page N shown by its tab's action
#   atspi_client.py PID quiet ADDRESS WINDOW no events while nobody listens; the focus told only while the
#                                            window is active, and again as it comes back
#   atspi_client.py 0 walk ADDRESS           until SIGTERM: every event listened to, the whole tree of whichever
#                                            program "logic-quiz" is running read again and again without the
#                                            cache; fails if any answer took more than 100 ms (time the program,
#                                            the bus or this client spent waiting for a CPU left out)
# It prints what is wrong and exits 1, or exits 0. Everything waits for events or states, with a deadline.
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

DEADLINE = 20.0
# The reward's words, as the pupil hears them.
RIGHT = "Ответ на вопрос %d верный: плитка %d убрана с картинки."
WRONG = "Ответ на вопрос %d неверный: плитка %d осталась на картинке."
PICTURE = "Картинка под плитками, открыто плиток: %d из 20"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


# ---- waiting: the client runs libatspi's own main loop (so its cache is used, as Orca's is), and
# waits inside it for conditions.

def wait_for(condition, what):
    ticker = GLib.timeout_add(20, lambda: True)
    deadline = time.monotonic() + DEADLINE
    context = GLib.MainContext.default()
    try:
        while time.monotonic() < deadline:
            if condition():
                return True
            context.iteration(True)
        return check(condition(), "timed out waiting for " + what + "; the focus was told on " +
                     repr(focused_events()[-3:]))
    finally:
        GLib.source_remove(ticker)


events = []


def on_event(event):
    events.append((event.type, event.source, event.detail1, event.any_data))


def find_app(pid):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    found.append(app)
                    return True
            except Exception:
                pass
        return False

    if not wait_for(look, "the program on the desktop"):
        try:  # who is there instead, for whoever reads the failure
            desktop = pyatspi.Registry.getDesktop(0)
            print("on the desktop:", [(app.name, app.get_process_id()) for app in desktop if app is not None],
                  flush=True)
        except Exception as e:
            print("the desktop could not be read:", e, flush=True)
    return found[0] if found else None


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def find(root, role, name=None):
    for node in walk(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def options(group):
    return [o for o in group if o.getRoleName() == "radio button"]


def focused_events():
    return [(e[1].getRoleName(), e[1].name) for e in events if e[0] == "object:state-changed:focused" and e[2] == 1]


# ---- the phases

def tree(app, expected_path):
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)

    def compare(node, want, where):
        role, name = node.getRoleName(), node.name
        where = where + "/" + role + " " + repr(name)
        check(role == want["role"], f"{where}: role {role!r}, expected {want['role']!r}")
        check(name == want["name"], f"{where}: name {name!r}, expected {want['name']!r}")
        check(node.description == want["description"],
              f"{where}: description {node.description!r}, expected {want['description']!r}")
        got = states(node) - {"active"}
        check(got == set(want["states"]), f"{where}: states {sorted(got)}, expected {sorted(want['states'])}")
        if "extents" in want:
            e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            check([e.x, e.y, e.width, e.height] == want["extents"],
                  f"{where}: extents {[e.x, e.y, e.width, e.height]}, expected {want['extents']}")
        children = [c for c in node]
        if check(len(children) == len(want["children"]),
                 f"{where}: {len(children)} children, expected {len(want['children'])}"):
            for i, (child, w) in enumerate(zip(children, want["children"])):
                check(child.getIndexInParent() == i, f"{where}: child {i} says it is child {child.getIndexInParent()}")
                compare(child, w, where)

    compare(app, expected, "")
    # What a pupil hears, letter for letter, whatever the copy says.
    check(find(app, "frame").name == "Тест по теме \"Основы логики\"", "the window's title")
    check(find(app, "push button", "Выход") is not None, "no push button \"Выход\"")
    check(find(app, "page tab", "Вопрос 20") is not None, "no page tab \"Вопрос 20\"")
    q13 = find(app, "panel", "Результат логического сложения высказывания и его отрицания даёт значение")
    check(q13 is not None and [o.name for o in options(q13)] == ["ложь", "истина", "ложь или истина"], "question 13")
    q16 = find(app, "panel", "Дистрибутивность - это...")
    check(q16 is not None and options(q16)[0].name == "правило  вынесения за скобки общих множителей или слагаемых",
          "question 16's doubled space")
    check(find(app, "image").name == "Картинка под плитками, открыто плиток: 0 из 20", "the picture's name")


def relations(node):
    return {(r.getRelationType(), tuple(r.getTarget(i) for i in range(r.getNTargets())))
            for r in node.getRelationSet()}


def attributes(node):
    return dict(a.split(":", 1) for a in node.getAttributes())


def sweep(app):
    nodes = list(walk(app))
    opposite = {pyatspi.RELATION_LABEL_FOR: pyatspi.RELATION_LABELLED_BY,
                pyatspi.RELATION_LABELLED_BY: pyatspi.RELATION_LABEL_FOR}
    sets = 0
    for node in nodes:
        where = f"{node.getRoleName()} {node.name!r}"
        # Parent, index and child agree.
        for i, child in enumerate(node):
            check(child.parent == node, f"{where}: child {i}'s parent is another")
            check(child.getIndexInParent() == i, f"{where}: child {i} says it is child {child.getIndexInParent()}")
        # Relations are reciprocal: a label names what names it; the members of a set all name the same set.
        for kind, targets in relations(node):
            for target in targets:
                theirs = relations(target)
                if kind in opposite:
                    check(any(k == opposite[kind] and node in t for k, t in theirs),
                          f"{where}: {kind} {target.name!r}, which does not say so back")
                elif kind == pyatspi.RELATION_MEMBER_OF:
                    check((kind, targets) in theirs, f"{where}: a member of a set {target.name!r} does not share")
        # posinset/setsize agree within each set: 1..setsize, the set listed last first, as GTK lists
        # it and readers that count from the relation expect.
        a = attributes(node)
        if "posinset" in a:
            sets += 1
            members = [t for k, t in relations(node) if k == pyatspi.RELATION_MEMBER_OF]
            check(len(members) == 1 and a["setsize"] == str(len(members[0])) and
                  members[0][len(members[0]) - int(a["posinset"])] == node, f"{where}: posinset {a} against its set")
        # Labels offer their words as text.
        if node.getRoleName() == "label":
            text = node.queryText()
            check(text.getText(0, -1) == node.name and text.characterCount == len(node.name),
                  f"{where}: its text {text.getText(0, -1)!r}")
            # Flat review's and say-all's questions: the first word, its first letter, where it lies.
            first = node.name.split(" ")[0]
            word = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)
            check(word[0].rstrip() == first and word[1] == 0, f"{where}: its first word {word}")
            check(text.getStringAtOffset(0, Atspi.TextGranularity.WORD)[0] == first, f"{where}: word string")
            check(text.getCharacterAtOffset(0) == ord(node.name[0]), f"{where}: its first letter")
            box = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
            whole = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            check(box[2] > 0 and whole.x <= box[0] < whole.x + whole.width, f"{where}: its first letter's place {box}")
        # Nothing under a page that is not shown is showing; nothing shows inside what does not.
        showing = "showing" in states(node)
        parent = node.parent
        if showing and node != app and parent.getRoleName() != "application":
            if parent.getRoleName() == "page tab":
                check("selected" in states(parent), f"{where} shows on a page not shown")
            else:
                check("showing" in states(parent), f"{where} shows inside {parent.name!r}, which does not")
    check(sets > 0, "no option carries its place in its set")
    print("swept", len(nodes), "nodes", flush=True)


def notice_shown(words):
    """A notification appeared holding a label with `words`, as readers speak it and show it on braille."""
    return any(e[0] == "object:state-changed:showing" and e[2] and e[1].getRoleName() == "notification" and
               e[1].childCount == 1 and e[1][0].getRoleName() == "label" and e[1][0].name == words for e in events)


def play(app):
    tabs = find(app, "page tab list")
    frame = find(app, "frame")
    tab3 = tabs[2]
    group3 = tab3[0]
    tile3 = find(frame, "panel", "3")
    check(tab3.name == "Вопрос 3" and group3.name == "Как в алгебре логики обозначаются истина и ложь?", "page 3")
    check("showing" not in states(group3), "question 3 shows before its page does")

    # A page tab's action shows its page: the selection moves, page 1's question hides.
    check(tab3.queryAction().getName(0) == "click", "a page tab's action is a click")
    check(tab3.queryAction().doAction(0), "the page tab's action was refused")
    wait_for(lambda: any(e[0].startswith("object:selection-changed") for e in events), "the page switch's event")
    wait_for(lambda: "selected" in states(tab3) and "showing" in states(group3), "page 3 shown and selected")
    check(tabs.querySelection().isChildSelected(2) and not tabs.querySelection().isChildSelected(0),
          "the tab list's selection")
    check("showing" not in states(tabs[0][0]), "question 1 still shows")

    # The right option's action answers: the group goes from its page, the tile from the picture.
    right = options(group3)[1]
    check(right.name == "1- истина, 0 - ложь" and right.getRoleName() == "radio button", "question 3's option 1")
    check(right.queryAction().doAction(0), "the option's action was refused")
    def removed(parent, child):
        return any(e[0] == "object:children-changed:remove" and e[1] == parent and e[3] is not None and
                   e[3].name == child.name for e in events)
    wait_for(lambda: removed(tab3, group3), "children-changed:remove for question 3's group")
    wait_for(lambda: removed(frame, tile3), "children-changed:remove for tile 3")
    check(tab3.childCount == 0 and tile3 not in [c for c in frame], "the group and the tile are still children")
    wait_for(lambda: not {"visible", "showing"} & states(group3), "the answered group's states")
    wait_for(lambda: "showing" not in states(tile3), "the removed tile's states")
    # The reward in words: on the page's tab, told again whenever it is reached, and on the picture.
    wait_for(lambda: tab3.description == RIGHT % (3, 3), "the words of a right answer on tab 3")
    # Heard at once, wherever the focus is: a notice appears with them.
    wait_for(lambda: notice_shown(RIGHT % (3, 3)), "the words of tab 3 shown as a notice")
    wait_for(lambda: find(frame, "image").name == PICTURE % 1, "the picture's words with one tile open")

    # Page 2 by the tab list's selection, answered wrongly: its group goes, tile 2 stays.
    check(tabs.querySelection().selectChild(1), "selecting page 2 was refused")
    tab2 = tabs[1]
    group2 = tab2[0]
    wait_for(lambda: "showing" in states(group2), "page 2 shown")
    check(options(group2)[2].queryAction().doAction(0), "the option's action was refused")
    wait_for(lambda: tab2.childCount == 0, "question 2's group to go")
    tile2 = find(frame, "panel", "2")
    check(tile2 is not None and "showing" in states(tile2), "a wrong answer took tile 2")
    wait_for(lambda: tab2.description == WRONG % (2, 2), "the words of a wrong answer on tab 2")
    check(find(frame, "image").name == PICTURE % 1, "a wrong answer opened the picture")
    wait_for(lambda: any(e[0] == "object:property-change:accessible-description" and e[1] == tab2 for e in events),
             "the description change told for tab 2")
    print("played", flush=True)


def points(app):
    frame = find(app, "frame")
    picture = find(frame, "image")
    tiles = [c for c in frame if c.getRoleName() == "panel"]
    screen = pyatspi.DESKTOP_COORDS

    def centre(node):
        e = extents(node)
        return e[0] + e[2] // 2, e[1] + e[3] // 2

    def inside(node, x, y):
        e = extents(node)
        return e[0] <= x < e[0] + e[2] and e[1] <= y < e[1] + e[3]

    # Where the picture shows: the first point of a grid over it that no tile covers (a tile is gone).
    e = extents(picture)
    uncovered = next(((x, y) for y in range(e[1] + 2, e[1] + e[3], 7) for x in range(e[0] + 2, e[0] + e[2], 7)
                      if not any(inside(t, x, y) for t in tiles)), None)
    check(uncovered is not None, "no part of the picture shows")
    cases = [(centre(find(frame, "panel", str(n))), "panel", str(n)) for n in (5, 12, 20)]
    cases += [(uncovered, "image", picture.name)] if uncovered else []
    for (x, y), role, name in cases:
        what = f"{role} {name!r} at {x},{y}"
        at = frame.queryComponent().getAccessibleAtPoint(x, y, screen)
        check(at is not None and at.getRoleName() == role and at.name == name,
              f"GetAccessibleAtPoint gave {at and (at.getRoleName(), at.name)!r}, not the {what}")
        # A reader asking the children in their order whether they hold the point meets only what shows.
        holding = [(c.getRoleName(), c.name) for c in frame if c.queryComponent().contains(x, y, screen)]
        check(holding == [(role, name)], f"the children holding the point are {holding!r}, not the {what}")
    outside = frame.queryComponent().getAccessibleAtPoint(-5, -5, screen)
    check(outside is None, "something of the window lies outside it")
    print("points", flush=True)


def keys(app, window):
    tabs = find(app, "page tab list")
    group1 = tabs[0][0]

    def press(key):
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        subprocess.run(["xdotool", "key", "--window", window, key], check=True)

    # From page 2 back to page 1: the focus is on its tab.
    press("ctrl+shift+Tab")
    wait_for(lambda: ("page tab", "Вопрос 1") in focused_events()[-1:], "focus on \"Вопрос 1\"")
    # Into the question: the focus lands on its first option, which a reader speaks.
    press("Tab")
    first = "это наука о формах и способах мышления"
    wait_for(lambda: ("radio button", first) in focused_events()[-1:], "focus on the first option")
    check("focused" in states(options(group1)[0]), "the first option's state")
    # The arrows move among the options, each heard as it is reached, and choose nothing.
    second = "это форма мышления, фиксирующая основные признаки обьекта"
    press("Down")
    wait_for(lambda: ("radio button", second) in focused_events()[-1:], "focus on the second option")
    check(tabs[0].childCount == 1 and "checked" not in states(options(group1)[1]), "an arrow chose an option")
    press("Up")
    wait_for(lambda: ("radio button", first) in focused_events()[-1:], "focus back on the first option")
    # Space chooses it: the right answer; the group goes and the focus with it, back to the tab.
    press("space")
    wait_for(lambda: tabs[0].childCount == 0, "question 1's group to go")
    wait_for(lambda: ("page tab", "Вопрос 1") in focused_events()[-1:], "focus back on \"Вопрос 1\"")
    # The words come as a notice. A reader would say the focused tab's description with it too: the
    # words are held back from the tab (not told, not its description) until the focus moves on.
    wait_for(lambda: notice_shown(RIGHT % (1, 1)), "the words of tab 1 shown as a notice")
    check(not any(e[0] == "object:property-change:accessible-description" and e[1] == tabs[0] for e in events),
          "tab 1's words told while the focus is on it")
    check(tabs[0].description == "", "tab 1's words would be said twice")
    check(find(find(app, "frame"), "panel", "1") is None, "tile 1 still there")
    print("keys", flush=True)


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return [e.x, e.y, e.width, e.height]


def moved(app, x, y, w, h):
    frame = find(app, "frame")
    wait_for(lambda: extents(frame) == [x, y, w, h], f"the frame's extents {[x, y, w, h]}, not {extents(frame)}")
    check(extents(find(app, "push button", "Выход")) == [x + 928, y + 456, 177, 49], "the button's extents")
    print("moved", flush=True)


def relaid(app):
    frame = find(app, "frame")
    tile = find(frame, "panel", "20")
    if not check(tile is not None, "no tile 20"):
        return
    before = extents(tile)
    print("holding tile 20", flush=True)
    if not wait_for(lambda: extents(tile)[2:] != before[2:], f"tile 20 to change its size from {before}"):
        return
    x, y, w, h = extents(tile)
    check(tile.name == "20", f"the tile held is now {tile.name!r}")
    at = frame.queryComponent().getAccessibleAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS)
    check(at is not None and at.name == "20", f"at tile 20's middle: {at.name if at else None!r}")
    print(f"tile 20 at {x} {y} {w} {h}", flush=True)


# Straight on the bus, as no reader: a connection of our own, without libatspi.
ROOT = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"


def open_bus(address):
    from gi.repository import Gio
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)


def answer_to(bus, dest, path, interface, method, args=None):
    """One call: ("ok", the answer), or ("error", the error's name) where it failed."""
    from gi.repository import Gio
    try:
        result = bus.call_sync(dest, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 5000, None)
        return ("ok", result.unpack() if result else None)
    except GLib.Error as e:
        return ("error", Gio.DBusError.get_remote_error(e) or e.message)


# table: malformed calls, each (path, interface, method, args, what must come back: an error, or an answer)
def nonsense_calls(frame_path):
    root, acc, i = ROOT, ACCESSIBLE, GLib.Variant
    return [
        ("/org/a11y/atspi/accessible/999999", acc, "GetRole", None, "error"),
        ("/org/a11y/atspi/accessible/18446744073709551616", acc, "GetRole", None, "error"),
        ("/org/a11y/atspi/accessible/0", acc, "GetRole", None, "error"),
        ("/org/a11y/atspi/accessible/00001", acc, "GetRole", None, "error"),
        ("/org/a11y/atspi/accessible/root/1", acc, "GetRole", None, "error"),
        ("/org/a11y/atspi/accessible", acc, "GetRole", None, "error"),
        ("/org/other", acc, "GetRole", None, "error"),
        (root, "org.a11y.atspi.NoSuchInterface", "GetRole", None, "error"),
        (root, acc, "NoSuchMethod", None, "error"),
        (root, acc, "GetChildAtIndex", i("(s)", ("zero",)), "error"),
        (root, acc, "GetChildAtIndex", i("(ii)", (0, 0)), "error"),
        (root, acc, "GetChildAtIndex", i("(i)", (2147483647,)), "error"),
        (root, acc, "GetChildAtIndex", i("(i)", (-2147483648,)), "error"),
        (root, "org.a11y.atspi.Component", "GetExtents", i("(u)", (0,)), "error"),
        (frame_path, "org.a11y.atspi.Component", "GetExtents", i("(u)", (4294967295,)), "ok"),
        (frame_path, "org.a11y.atspi.Component", "GetAccessibleAtPoint", i("(iiu)", (-2147483648, 2147483647, 7)), "ok"),
        (frame_path, "org.a11y.atspi.Component", "GetAccessibleAtPoint", i("(iiu)", (-2147483648, 2147483647, 0)), "ok"),
        (frame_path, "org.a11y.atspi.Component", "Contains", i("(iiu)", (2147483647, -2147483648, 2)), "ok"),
        (frame_path, "org.a11y.atspi.Action", "DoAction", i("(i)", (0,)), "error"),
        (frame_path, "org.a11y.atspi.Selection", "SelectChild", i("(i)", (0,)), "error"),
        (root, "org.freedesktop.DBus.Properties", "Set", i("(ssv)", (acc, "Name", i("s", "x"))), "error"),
        (root, "org.freedesktop.DBus.Properties", "Set", i("(ssv)", ("org.a11y.atspi.Application", "Id", i("s", "x"))), "error"),
        (root, "org.freedesktop.DBus.Properties", "Get", i("(ss)", (acc, "NoSuchProperty")), "error"),
    ]


def huge_indices(call, frame_path):
    """The huge indices of the notebook and its pages' actions; `call` asks the program."""
    acc, i = ACCESSIBLE, GLib.Variant
    tabs_path = None
    for index in range(30):
        got = call(frame_path, acc, "GetChildAtIndex", i("(i)", (index,)))
        if got[0] != "ok":
            break
        if call(got[1][0][1], acc, "GetRole")[1] == (38,):
            tabs_path = got[1][0][1]
    if not check(tabs_path is not None, "no page tab list"):
        return
    for index in (-1, 20, 2147483647):
        check(call(tabs_path, "org.a11y.atspi.Selection", "SelectChild", i("(i)", (index,)))[1] == (False,),
              f"SelectChild({index}) was taken")
        check(call(tabs_path, acc, "GetChildAtIndex", i("(i)", (index,)))[0] == "error",
              f"GetChildAtIndex({index}) answered")
    tab = call(tabs_path, acc, "GetChildAtIndex", i("(i)", (4,)))[1][0][1]
    for index in (-1, 1, 2147483647):
        check(call(tab, "org.a11y.atspi.Action", "DoAction", i("(i)", (index,)))[1] == (False,),
              f"DoAction({index}) was taken")
        check(call(tab, "org.a11y.atspi.Action", "GetName", i("(i)", (index,)))[1] == ("",),
              f"GetName({index}) named something")


def nonsense(address, pid):
    bus = open_bus(address)

    def call(dest, path, interface, method, args=None):
        return answer_to(bus, dest, path, interface, method, args)

    names = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames")[1][0]
    quiz = None
    for name in names:
        if name.startswith(":"):
            got = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)))
            if got[0] == "ok" and got[1][0] == pid:
                quiz = name
    if not check(quiz is not None, "the program is not on the accessibility bus"):
        return
    frame_path = call(quiz, ROOT, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (0,)))[1][0][1]
    for path, interface, method, args, want in nonsense_calls(frame_path):
        got = call(quiz, path, interface, method, args)
        check(got[0] == want, f"{method} on {path} ({interface}) with {args}: {got}, expected {want}")
        # Whatever came before, the program still answers.
        check(call(quiz, ROOT, ACCESSIBLE, "GetRole")[1] == (75,), f"no answer after {method} on {path}")
    huge_indices(lambda *args: call(quiz, *args), frame_path)
    print("nonsense", flush=True)


def reach(app, page, started):
    print(f"the program was on the desktop {time.monotonic() - started:.2f} s after the client started", flush=True)
    frame = find(app, "frame")
    check(frame is not None and frame.name == "Тест по теме \"Основы логики\"", "the window's title")
    tabs = find(app, "page tab list")
    if not check(tabs is not None and tabs.childCount == 20, "the page tab list with its 20 tabs"):
        return
    tab = tabs[page - 1]
    check(tab.name == f"Вопрос {page}", f"page tab {page} is called {tab.name!r}")
    check(tab.queryAction().doAction(0), "the page tab's action was refused")
    wait_for(lambda: "selected" in states(tab) and "showing" in states(tab[0]), f"page {page} shown and selected")
    print("reached", flush=True)


class QuizOnBus:
    """The program straight on the bus, as no reader: its signals are watched with a match rule of our
    own, which the registry knows nothing of."""

    def __init__(self, address, pid):
        from gi.repository import Gio
        self.bus = open_bus(address)
        found = []
        wait_for(lambda: found.append(self.unique_name(pid)) or found[-1] is not None,
                 "the program on the accessibility bus")
        self.quiz = found[-1]
        self.signals = []

        def watch(connection, message, incoming):
            if (incoming and message.get_message_type() == Gio.DBusMessageType.SIGNAL
                    and message.get_sender() == self.quiz):
                self.signals.append((message.get_interface(), message.get_member(), message.get_path()))
            return message

        self.bus.add_filter(watch)
        self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "AddMatch",
                  GLib.Variant("(s)", (f"type='signal',sender='{self.quiz}'",)))

    def call(self, dest, path, interface, method, args=None):
        from gi.repository import Gio
        return self.bus.call_sync(dest, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 5000,
                                  None).unpack()

    def ask(self, path, interface, method, args=None):
        return self.call(self.quiz, path, interface, method, args)

    def unique_name(self, pid):
        daemon = ("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus")
        for name in self.call(*daemon, "ListNames")[0]:
            if name.startswith(":") and self.call(*daemon, "GetConnectionUnixProcessID",
                                                  GLib.Variant("(s)", (name,)))[0] == pid:
                return name
        return None

    def child(self, path, index):
        return self.ask(path, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (index,)))[0][1]

    def find_role(self, path, role):
        index = 0
        while True:
            try:
                c = self.child(path, index)
            except GLib.Error:  # past the last child
                return None
            if self.ask(c, ACCESSIBLE, "GetRole")[0] == role:
                return c
            index += 1

    def do_action(self, path):
        return self.ask(path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (0,)))[0]

    def registered_events(self):
        return self.call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                         "GetRegisteredEvents")

    def settled(self):
        # Whatever the program sent before answering this has arrived: the filter sees each message as
        # it comes, before the answer is handed back.
        self.ask(ROOT, ACCESSIBLE, "GetRole")
        got = list(self.signals)
        self.signals.clear()
        return got


def quiet(address, pid, window):
    """Straight on the bus, as no reader (QuizOnBus); a reader's listener is registered half-way."""
    bus = QuizOnBus(address, pid)
    frame = bus.child(ROOT, 0)
    tabs = bus.find_role(frame, 38)
    button = bus.find_role(frame, 43)
    if not check(tabs and button, "no page tab list or button"):
        return
    bus.settled()
    check(bus.do_action(bus.child(tabs, 3)), "page 4's action was refused")
    early = bus.settled()
    listeners = bus.registered_events()
    check(early == [], f"events were sent while nobody listened: {early}; the registry's listeners: {listeners}")

    # A reader comes: its listener is registered before it acts, and from then on it hears. Registered
    # means the registry lists it: the registry tells the program before it answers, so the program has
    # heard of the listener before any call of ours made after the answer reaches it.
    pyatspi.Registry.registerEventListener(on_event, "object:", "focus:", "window:")
    wait_for(lambda: any(event.lower().startswith("object:") for _, event in bus.registered_events()[0]),
             "the registry listing the reader's listener")
    check(bus.do_action(bus.child(tabs, 4)), "page 5's action was refused")
    check(any(member == "SelectionChanged" for _, member, _ in bus.settled()), "no event for a listener")

    # The window in the background: the focus moves, but is not told until the window is active.
    check(bus.ask(frame, ACCESSIBLE, "GetState")[0][0] & (1 << 1) == 0, "the window is active before it was focused")
    check(bus.ask(button, "org.a11y.atspi.Component", "GrabFocus")[0], "the button refused the focus")
    check(not [s for s in bus.settled() if s[1] == "Focus"], "a focus event from a window in the background")
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    told = []
    wait_for(lambda: told.extend(bus.settled()) or any(s[1] == "Focus" for s in told), "the focus told on activation")
    members = [s[1] for s in told]
    check("Activate" in members and members.index("Activate") < members.index("Focus"), f"activation, then focus: {told}")
    check(("org.a11y.atspi.Event.Focus", "Focus", button) in told, f"the focus told on the button: {told}")
    print("quiet", flush=True)


LONGEST_WAIT = 0.1
heard = [0]


def cpu_wait(pid):
    # Nanoseconds the process's main thread has spent ready to run but waiting for a CPU.
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[1])
    except (OSError, IndexError, ValueError):
        return 0


class TreeWalker:
    """Reads the tree of whichever program "logic-quiz" is running, as a reader does, with every call a
    question on the bus, and times each answer."""

    def __init__(self, daemon):
        self.daemon = daemon  # the bus's pid
        self.stats = {"walks": 0, "calls": 0, "lost": 0, "longest": 0.0, "queued": 0.0, "slow": [], "pid": 0}

    def queued(self):
        return cpu_wait(self.stats["pid"]) + cpu_wait(self.daemon) + cpu_wait("self")

    def timed(self, call, *args):
        # The wait is the program's when it had the CPU it needed: on a busy machine, the time the
        # program, the bus or this client stood in the run queue is the machine's, and is left out.
        stats = self.stats
        queued = self.queued()
        started = time.monotonic()
        try:
            return call(*args)
        except Exception:
            # The program ended under the storm (its exit button, Alt+F4): its calls fail at once.
            stats["lost"] += 1
            raise
        finally:
            took = time.monotonic() - started
            if took > LONGEST_WAIT:
                queued = (self.queued() - queued) / 1e9
                stats["queued"] = max(stats["queued"], queued)
                took -= queued
            stats["calls"] += 1
            stats["longest"] = max(stats["longest"], took)
            if took > LONGEST_WAIT:
                stats["slow"].append((round(took, 3), call.__name__))

    def read(self, node, depth=0):
        self.timed(node.get_name)
        self.timed(node.get_role)
        self.timed(node.get_state_set)
        if depth > 0:
            self.timed(node.get_extents, Atspi.CoordType.SCREEN)
        for i in range(self.timed(node.get_child_count)):
            child = self.timed(node.get_child_at_index, i)
            if child is not None:
                self.read(child, depth + 1)

    def step(self):
        try:
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_name() == "logic-quiz":
                    app.set_cache_mask(Atspi.Cache.NONE)
                    self.stats["pid"] = app.get_process_id()
                    self.read(app)
                    self.stats["walks"] += 1
        except Exception:
            pass
        return True

    def finish(self):
        stats = self.stats
        print(f"walked {stats['walks']} times, {stats['calls']} calls ({stats['lost']} to a program gone), "
              f"{heard[0]} events; the longest wait {stats['longest'] * 1000:.0f} ms (and at most "
              f"{stats['queued'] * 1000:.0f} ms more in a slow call, waiting for a CPU)", flush=True)
        check(stats["walks"] > 0, "the tree was never read")
        check(heard[0] > 0, "no event came")
        check(not stats["slow"], f"answers slower than {LONGEST_WAIT * 1000:.0f} ms: {stats['slow'][:10]}")
        pyatspi.Registry.stop()
        return False


def walk_forever(address):
    """Reads the tree as a reader does, with every call a question on the bus, until SIGTERM."""
    from gi.repository import Gio
    import signal
    bus = open_bus(address)
    daemon = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetConnectionUnixProcessID", GLib.Variant("(s)", ("org.freedesktop.DBus",)), None,
                           Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    walker = TreeWalker(daemon)
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGTERM, walker.finish)
    # One walk after the other, with a breath between for the events.
    GLib.timeout_add(20, walker.step)


# ---- keys to the reader first

# The modifier masks a listener here registers for (the registry matches them exactly): none, Shift,
# Control, Alt, and their pairs.
KEY_MASKS = [0, 1, 4, 5, 8, 9, 12]


def listen_for_keys(decide):
    """Registers a keystroke listener as a reader does; returns the keys it hears, (name, pressed)."""
    heard = []

    def listener(event):
        heard.append((event.event_string, event.type == pyatspi.KEY_PRESSED_EVENT))
        return decide(event)

    pyatspi.Registry.registerKeystrokeListener(listener, mask=KEY_MASKS,
                                               kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                                               synchronous=True, preemptive=True)
    return heard


def within(condition, seconds):
    """Like wait_for, for a condition that may rightly stay false: no failure."""
    ticker = GLib.timeout_add(20, lambda: True)
    deadline = time.monotonic() + seconds
    try:
        while time.monotonic() < deadline and not condition():
            GLib.MainContext.default().iteration(True)
        return condition()
    finally:
        GLib.source_remove(ticker)


def consume(app, window):
    """A reader listening for keys: a key it consumes does not act in the program; the others act, in
    the order they were typed, also when the reader answers slowly."""
    mode = {"consume": "Tab", "delay": 0.0}

    def decide(event):
        if mode["delay"]:
            time.sleep(mode["delay"])
        return event.event_string == mode["consume"]

    heard = listen_for_keys(decide)

    def press(*keys):
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        subprocess.run(["xdotool", "key", "--window", window, *keys], check=True)

    tab1 = find(app, "page tab list")[0]
    wait_for(lambda: "focused" in states(tab1), "the focus on \"Вопрос 1\" at the start")
    # The program hears of the listener through the registry's signal; from then on every key comes.
    for _ in range(int(DEADLINE)):
        press("a")
        if within(lambda: ("a", False) in heard, 1.0):
            break
    wait_for(lambda: ("a", False) in heard, "a key from the program")
    check(("a", True) in heard, "the press of \"a\" not heard, only its release")
    start = len(focused_events())
    # Tab consumed: no move. Then Tab and Down not consumed: into the question, to its second option.
    press("Tab")
    wait_for(lambda: ("Tab", False) in heard, "the consumed Tab's release")
    mode["consume"] = None
    press("Tab", "Down")
    first = "это наука о формах и способах мышления"
    second = "это форма мышления, фиксирующая основные признаки обьекта"
    wait_for(lambda: ("radio button", second) in focused_events()[-1:], "the focus on the second option")
    check(focused_events()[start:] == [("radio button", first), ("radio button", second)],
          "the focus went " + repr(focused_events()[start:]))
    # A reader slow to answer: the keys still act, in order (Up to the first option, then back to the tab).
    mode["delay"] = 0.2
    start = len(focused_events())
    press("Up", "shift+Tab")
    wait_for(lambda: ("page tab", "Вопрос 1") in focused_events()[-1:], "the focus back on \"Вопрос 1\"")
    check(focused_events()[start:] == [("radio button", first), ("page tab", "Вопрос 1")],
          "the focus went " + repr(focused_events()[start:]))
    print("consume", flush=True)


def keys_forever(address, delay):
    """Until SIGTERM: a keystroke listener that answers every key after `delay` seconds, or (no delay)
    one that takes every key and never answers at all."""
    import signal
    if delay is not None:
        heard = listen_for_keys(lambda event: (time.sleep(delay), False)[1])
    else:
        heard = never_answer(address)

    def finish():
        print(f"{len(heard)} keys came", flush=True)
        check(heard, "no key came from the program")
        pyatspi.Registry.stop()
        return False

    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGTERM, finish)


kept = []  # what must live as long as the client: the hung listener's connection


def never_answer(address):
    """A keystroke listener registered straight with the registry, whose calls are taken and never
    answered: a reader that hangs."""
    from gi.repository import Gio
    bus = open_bus(address)
    node = Gio.DBusNodeInfo.new_for_xml(
        '<node><interface name="org.a11y.atspi.DeviceEventListener"><method name="NotifyEvent">'
        '<arg direction="in" type="(uiuuisb)"/><arg direction="out" type="b"/></method></interface></node>')
    taken = []  # the calls, kept and never answered
    path = "/org/quiz/test/hung"
    bus.register_object(path, node.interfaces[0], lambda *call: taken.append(call[-1]), None, None)
    # Not waited for: the registry, waiting on this very listener for the keys it already sends it,
    # may take seconds to answer.
    for mask in KEY_MASKS:
        bus.call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry/deviceeventcontroller",
                 "org.a11y.atspi.DeviceEventController", "RegisterKeystrokeListener",
                 GLib.Variant("(oa(iisi)uu(bbb))", (path, [], mask, 3, (True, True, False))), None,
                 Gio.DBusCallFlags.NONE, -1, None, None)
    kept.extend([bus, node])
    return taken
def collection(app):
    """Match rules through the Collection interface, against the tree walked here, in its own order."""
    frame = find(app, "frame")
    Match, Sort, Tree = Atspi.CollectionMatchType, Atspi.CollectionSortOrder, Atspi.CollectionTreeTraversalType
    check("Collection" in frame.get_interfaces(), "the frame offers no Collection")
    button = find(frame, "push button", "Выход")
    check("Collection" not in button.get_interfaces(), "a button offers Collection")

    def rule(roles=(), states=(), state_match=Match.ALL, role_match=Match.ANY, interfaces=(),
             interface_match=Match.ALL, invert=False):
        return Atspi.MatchRule.new(Atspi.StateSet.new(list(states)), state_match, {}, Match.ALL, list(roles),
                                   role_match, list(interfaces), interface_match, invert)

    def names(nodes):
        return [(n.getRoleName(), n.name) for n in nodes]

    below = list(walk(frame))[1:]  # the tree's own order, the frame left out
    tabs = [n for n in below if n.getRoleName() == "page tab"]
    check([t.name for t in tabs] == ["Вопрос %d" % i for i in range(1, 21)], "the page tabs walked")
    tab5, tab20 = tabs[4], tabs[19]
    Role, State = Atspi.Role, Atspi.StateType
    page_tab, radio = rule([Role.PAGE_TAB]), rule([Role.RADIO_BUTTON])
    focusable_showing = rule(states=[State.FOCUSABLE, State.SHOWING])

    def has(node, *wanted):
        return set(wanted) <= states(node)

    cases = [  # what is asked, the answer, what it must be
        ("page tabs", frame.get_matches(page_tab, Sort.CANONICAL, 0, True), tabs),
        ("radio buttons", frame.get_matches(radio, Sort.CANONICAL, 0, True),
         [n for n in below if n.getRoleName() == "radio button"]),
        ("push buttons", frame.get_matches(rule([Role.PUSH_BUTTON]), Sort.CANONICAL, 0, True), [button]),
        ("focusable and showing", frame.get_matches(focusable_showing, Sort.CANONICAL, 0, True),
         [n for n in below if has(n, "focusable", "showing")]),
        ("checked or selected", frame.get_matches(rule(states=[State.CHECKED, State.SELECTED], state_match=Match.ANY),
                                                  Sort.CANONICAL, 0, True),
         [n for n in below if states(n) & {"checked", "selected"}]),
        ("not focusable", frame.get_matches(rule(states=[State.FOCUSABLE], state_match=Match.NONE), Sort.CANONICAL,
                                            0, True), [n for n in below if "focusable" not in states(n)]),
        ("three page tabs", frame.get_matches(page_tab, Sort.CANONICAL, 3, True), tabs[:3]),
        ("page tabs backwards", frame.get_matches(page_tab, Sort.REVERSE_CANONICAL, 0, True), tabs[::-1]),
        ("all but page tabs", frame.get_matches(rule([Role.PAGE_TAB], invert=True), Sort.CANONICAL, 0, True),
         [n for n in below if n.getRoleName() != "page tab"]),
        ("the frame's children", frame.get_matches(rule(), Sort.CANONICAL, 0, False), list(frame)),
        ("with actions", frame.get_matches(rule(interfaces=["action"]), Sort.CANONICAL, 0, True),
         [n for n in below if "Action" in n.get_interfaces()]),
        ("page tabs after tab 5", frame.get_matches_from(tab5, page_tab, Sort.CANONICAL, Tree.RESTRICT_SIBLING, 0,
                                                         False), tabs[5:]),
        ("anything after tab 20", frame.get_matches_from(tab20, rule(), Sort.CANONICAL, Tree.INORDER, 0, True),
         below[below.index(tab20) + 1:]),
        ("page tabs before tab 5", frame.get_matches_to(tab5, page_tab, Sort.CANONICAL, Tree.INORDER, False, 0,
                                                        True), tabs[3::-1]),
        ("the page tab before tab 5", frame.get_matches_to(tab5, page_tab, Sort.CANONICAL, Tree.RESTRICT_SIBLING,
                                                           True, 1, False), [tabs[3]]),
    ]
    for what, got, want in cases:
        check(names(got) == names(want) and list(got) == list(want), f"{what}: {names(got)}, not {names(want)}")
    check(all(len(cases[i][2]) > 0 for i in (1, 3, 4, 5)), "the cases found nothing to ask")
    print("matched", len(cases), "rules", flush=True)


def exit_by_action(app):
    button = find(app, "push button", "Выход")
    if check(button is not None, "no \"Выход\""):
        check(button.queryAction().doAction(0), "the button's action was refused")


def safely(phase):
    try:
        phase()
    except Exception as e:  # a failed call is a failed check, not a crash
        fail(f"{type(e).__name__}: {e}")


def main():
    pid, phase = int(sys.argv[1]), sys.argv[2]
    started = time.monotonic()

    if phase == "quiet":
        GLib.idle_add(lambda: (safely(lambda: quiet(sys.argv[3], pid, sys.argv[4])), pyatspi.Registry.stop()) and False)
        pyatspi.Registry.start()
        sys.exit(1 if failures else 0)

    if phase in ("slowkeys", "hungkeys"):
        keys_forever(sys.argv[3], 0.1 if phase == "slowkeys" else None)
        pyatspi.Registry.start()
        sys.exit(1 if failures else 0)

    if phase == "walk":
        pyatspi.Registry.registerEventListener(lambda event: heard.__setitem__(0, heard[0] + 1),
                                               "object:", "window:", "focus:")
        walk_forever(sys.argv[3])
        pyatspi.Registry.start()
        sys.exit(1 if failures else 0)

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed", "object:children-changed",
                                           "object:selection-changed", "object:property-change", "object:announcement", "focus:")

    def run():
        try:
            if phase == "nonsense":
                nonsense(sys.argv[3], pid)
            else:
                app = find_app(pid)
                if app is not None:
                    {"tree": lambda: tree(app, sys.argv[3]), "sweep": lambda: sweep(app), "play": lambda: play(app), "points": lambda: points(app),
                     "collection": lambda: collection(app),
                     "keys": lambda: keys(app, sys.argv[3]), "exit": lambda: exit_by_action(app),
                     "consume": lambda: consume(app, sys.argv[3]),
                     "moved": lambda: moved(app, *map(int, sys.argv[3:7])), "relaid": lambda: relaid(app),
                     "reach": lambda: reach(app, int(sys.argv[3]), started)}[phase]()
        except Exception as e:  # a failed call is a failed check, not a crash
            fail(f"{type(e).__name__}: {e}")
        pyatspi.Registry.stop()
        return False

    GLib.idle_add(run)
    pyatspi.Registry.start()
    sys.exit(1 if failures else 0)


main()
