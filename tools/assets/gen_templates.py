#!/usr/bin/env python3
"""Writes the object templates, the shot and shake curves and the opponent's difficulty levels.

Everything is computed from the constants below, so a run always gives the same files.
  tools/assets/gen_templates.py            write into assets/
  tools/assets/gen_templates.py --check    exit 1 if a file differs from what would be written
  tools/assets/gen_templates.py --assets /tmp/copy   write into another assets folder
"""

import argparse
import math
import pathlib
import sys

# ---------------------------------------------------------------------------------------------
# Court layout, metres. The player attacks the hoop at +z, the opponent the one at -z.

COURT_HALF_W = 4.5      # sidelines
COURT_HALF_L = 8.2      # baselines
HOOP_Z = 7.0            # rim centres: 14 m apart, about 5 s of running at 2.8 m/s
RIM_Y = 3.05
RIM_R = 0.26            # clear shots land up to 0.25 off centre and must drop in
NET_TOP_R = 0.25        # the net narrows, but its lower opening stays wider than the ball
NET_LOW_R = 0.2
BOARD_GAP = 0.38        # rim centre to the backboard's face
KEY_HALF_W = 2.7        # 2-point zone: |x| <= 2.7 and |z| >= 4.0 on the attacked side
KEY_FRONT = 4.0
LIMIT_X = (-4.0, 4.0)   # where a character's root may stand
LIMIT_Z = (-7.6, 7.6)
WALL_X = 5.0            # inner faces of the invisible walls that keep a loose ball on the court
WALL_Z = 8.6
ZONE_H = 3.0            # zone volumes reach above a hanging dunker, so its zone does not flicker

LAYER_PLAYER = 8
LAYER_NPC = 9

# ---------------------------------------------------------------------------------------------
# JSON output: small lists and objects stay on one line, so the files read and diff well.


def num(v):
    if isinstance(v, bool) or isinstance(v, int):
        return v
    r = round(float(v), 4)
    if r == 0:
        return 0
    if r == int(r) and abs(r) < 1e9:
        return int(r)
    return r


def clean(v):
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [clean(x) for x in v]
    if isinstance(v, float):
        return num(v)
    return v


def scalar(v):
    if isinstance(v, str):
        out = '"'
        for ch in v:
            if ch in '"\\':
                out += "\\" + ch
            elif ord(ch) < 0x20:
                out += "\\u%04x" % ord(ch)
            else:
                out += ch
        return out + '"'
    if v is True:
        return "true"
    if v is False:
        return "false"
    if v is None:
        return "null"
    return repr(v)


def inline(v):
    if isinstance(v, dict):
        return "{" + ", ".join(scalar(k) + ": " + inline(x) for k, x in v.items()) + "}"
    if isinstance(v, list):
        return "[" + ", ".join(inline(x) for x in v) + "]"
    return scalar(v)


def dump(v, indent=0, width=100):
    one = inline(v)
    if not isinstance(v, (dict, list)) or len(one) + indent <= width:
        return one
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = [pad + scalar(k) + ": " + dump(x, indent + 2, width - len(scalar(k)) - 2)
                 for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(x, indent + 2, width) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


# ---------------------------------------------------------------------------------------------
# Object tree helpers.


def obj(name, position=None, rotation=None, components=None, children=None, tag=None, layer=None,
        active=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None and any(abs(c) > 1e-9 for c in position):
        o["position"] = list(position)
    if rotation is not None and any(abs(c) > 1e-9 for c in rotation):
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, size, color, emission=None, shadows=None, thickness=None, finish=None):
    m = {"type": "MeshView", "mesh": shape, "size": list(size), "color": color}
    if emission:
        m["emission"] = emission
    if shadows is not None:
        m["castShadows"] = shadows
    if thickness is not None:
        m["thickness"] = thickness
    if finish is not None:
        m["finish"] = finish
    return m


def box_collider(size, center=None, trigger=False, **extra):
    c = {"type": "BoxCollider", "size": list(size)}
    if center is not None:
        c["center"] = list(center)
    if trigger:
        c["isTrigger"] = True
    c.update(extra)
    return c


def sphere_collider(radius, center=None, trigger=False, **extra):
    c = {"type": "SphereCollider", "radius": radius}
    if center is not None:
        c["center"] = list(center)
    if trigger:
        c["isTrigger"] = True
    c.update(extra)
    return c


def ring(count, radius, y=0.0):
    """Points round a horizontal circle, the first straight ahead (+z)."""
    pts = []
    for i in range(count):
        a = 2 * math.pi * i / count
        pts.append((radius * math.sin(a), y, radius * math.cos(a)))
    return pts


def paths(prefix, names):
    return [prefix + "/" + n for n in names]


# ---------------------------------------------------------------------------------------------
# Court.

COURT_LOOKS = [
    # name, floor, lines, key paint, centre disc, apron
    ("Maple", "#d9a066", "#ffffff", "#b5482f", "#8c2f1c", "#a8713f"),
    ("Walnut", "#7a4e2d", "#f2e6c9", "#2f5d8a", "#1d3e63", "#5a3820"),
    ("Arcade", "#1f4fa8", "#ffd23f", "#e0457b", "#ff8c42", "#143573"),
]

LINE_W = 0.06
LINE_Y = 0.012
LINE_T = 0.004


def line(name, center_x, center_z, size_x, size_z, color):
    return obj(name, (center_x, LINE_Y, center_z),
               components=[mesh("Box", (size_x, LINE_T, size_z), color, shadows=False)])


def court_look(look, active):
    name, floor, lines, paint, disc, apron = look
    kids = [
        obj("Apron", (0, -0.004, 0),
            components=[mesh("Box", (COURT_HALF_W * 2 + 1.6, 0.02, COURT_HALF_L * 2 + 1.6), apron,
                             shadows=False, finish="Wood")]),
        obj("Floor", (0, 0, 0),
            components=[mesh("Box", (COURT_HALF_W * 2, 0.02, COURT_HALF_L * 2), floor,
                             shadows=False, finish="Wood")]),
        line("SideLineLeft", -COURT_HALF_W, 0, LINE_W, COURT_HALF_L * 2 + LINE_W, lines),
        line("SideLineRight", COURT_HALF_W, 0, LINE_W, COURT_HALF_L * 2 + LINE_W, lines),
        line("BaseLineFar", 0, COURT_HALF_L, COURT_HALF_W * 2 + LINE_W, LINE_W, lines),
        line("BaseLineNear", 0, -COURT_HALF_L, COURT_HALF_W * 2 + LINE_W, LINE_W, lines),
        line("HalfLine", 0, 0, COURT_HALF_W * 2, LINE_W, lines),
        obj("CentreDisc", (0, LINE_Y - 0.002, 0),
            components=[mesh("Cylinder", (2.9, 0.002, 2.9), disc, shadows=False, finish="Wood")]),
        obj("CentreCircle", (0, LINE_Y, 0),
            components=[mesh("Torus", (3.0, LINE_T, 3.0), lines, shadows=False,
                             thickness=0.04)]),
    ]
    key_len = COURT_HALF_L - KEY_FRONT
    for side, tag in ((1, "Far"), (-1, "Near")):
        mid_z = side * (KEY_FRONT + key_len / 2)
        kids += [
            # Its paint stands a little above the boards so the two never fight for a pixel.
            obj("Key" + tag, (0, LINE_Y - 0.001, mid_z),
                components=[mesh("Box", (KEY_HALF_W * 2, 0.002, key_len), paint, shadows=False,
                                 finish="Wood")]),
            line("KeyFront" + tag, 0, side * KEY_FRONT, KEY_HALF_W * 2 + LINE_W, LINE_W, lines),
            line("KeyLeft" + tag, -KEY_HALF_W, mid_z, LINE_W, key_len, lines),
            line("KeyRight" + tag, KEY_HALF_W, mid_z, LINE_W, key_len, lines),
            obj("KeyCircle" + tag, (0, LINE_Y, side * KEY_FRONT),
                components=[mesh("Torus", (2.4, LINE_T, 2.4), lines, shadows=False,
                                 thickness=0.05)]),
        ]
    return obj(name, active=None if active else False, children=kids)


def hoop(name, side):
    """A hoop in its own frame: the backboard's face at z = 0, the court toward +z."""
    rim_local_z = BOARD_GAP
    orange = "#e0531f"
    rim_spheres = [obj("H%d" % i, p, tag="Hoop",
                       components=[sphere_collider(0.02, friction=0.4)])
                   for i, p in enumerate(ring(10, RIM_R))]
    net_top = [obj("Top%d" % i, p, tag="Net",
                   components=[sphere_collider(0.025, friction=0.3)])
               for i, p in enumerate(ring(10, NET_TOP_R, -0.12))]
    net_low = [obj("Low%d" % i, p, tag="Net",
                   components=[sphere_collider(0.025, friction=0.3)])
               for i, p in enumerate(ring(10, NET_LOW_R, -0.38))]
    tilt = math.degrees(math.atan2(NET_TOP_R - NET_LOW_R, 0.38 - 0.12))
    strands = []
    for i in range(12):
        a = 360.0 * i / 12
        r = (NET_TOP_R + NET_LOW_R) / 2
        x, _, z = ring(12, r)[i]
        strands.append(obj("Strand%d" % i, (x, -0.25, z), (tilt, a, 0),
                           components=[mesh("Box", (0.012, 0.27, 0.012), "#f5f5f5",
                                            shadows=False)]))
    net = obj("Net", (0, 0, rim_local_z), children=[
        obj("Colliders", children=net_top + net_low),
        obj("LowerRing", (0, -0.38, 0),
            components=[mesh("Torus", (2 * NET_LOW_R + 0.01, 0.012, 2 * NET_LOW_R + 0.01),
                             "#f5f5f5", shadows=False, thickness=0.07)]),
        obj("Strands", children=strands),
    ])
    rim_volume = obj(
        "RimVolume", (0, 0, rim_local_z),
        components=[{"type": "HoopTriggerController"},
                    box_collider((0.4, 0.16, 0.4), (0, 0.02, 0), trigger=True)],
        # The score volume must stay the first child.
        children=[obj("ScoreVolume", (0, -0.24, 0),
                      components=[{"type": "GoalTriggerController"},
                                  box_collider((0.26, 0.1, 0.26), trigger=True)])])
    rim_assembly = obj("RimAssembly", (0, RIM_Y, 0), children=[
        rim_volume,
        obj("Ring", (0, 0, rim_local_z),
            components=[mesh("Torus", (2 * RIM_R + 0.03, 0.03, 2 * RIM_R + 0.03), orange,
                             thickness=0.12)],
            children=rim_spheres),
        obj("Bracket", (0, -0.03, 0.07),
            components=[mesh("Box", (0.22, 0.06, 0.14), orange)]),
        net,
    ])
    board_h = 1.05
    board_y = 2.9 + board_h / 2
    sq_y = 3.325 - board_y
    red = "#d62828"
    square = [
        obj("SquareTop", (0, sq_y + 0.2, 0.035), components=[mesh("Box", (0.59, 0.05, 0.01), red)]),
        obj("SquareBottom", (0, sq_y - 0.2, 0.035),
            components=[mesh("Box", (0.59, 0.05, 0.01), red)]),
        obj("SquareLeft", (-0.27, sq_y, 0.035), components=[mesh("Box", (0.05, 0.45, 0.01), red)]),
        obj("SquareRight", (0.27, sq_y, 0.035), components=[mesh("Box", (0.05, 0.45, 0.01), red)]),
    ]
    backboard = obj("Backboard", (0, board_y, -0.03), tag="BackBoard",
                    components=[box_collider((1.8, board_h, 0.06)),
                                mesh("Box", (1.8, board_h, 0.06), "#dff1ff66")],
                    # Glass with a dark rim, so the near board does not hide the play behind it.
                    children=[obj("Frame", children=[
                        obj("Top", (0, board_h / 2, 0),
                            components=[mesh("Box", (1.86, 0.06, 0.07), "#30343f")]),
                        obj("Bottom", (0, -board_h / 2, 0),
                            components=[mesh("Box", (1.86, 0.06, 0.07), "#30343f")]),
                        obj("Left", (-0.9, 0, 0),
                            components=[mesh("Box", (0.06, board_h + 0.06, 0.07), "#30343f")]),
                        obj("Right", (0.9, 0, 0),
                            components=[mesh("Box", (0.06, board_h + 0.06, 0.07), "#30343f")]),
                    ])] + square)
    stand = obj("Stanchion", children=[
        obj("Post", (0, 1.7, -1.5),
            components=[box_collider((0.22, 3.4, 0.22)),
                        mesh("Box", (0.22, 3.4, 0.22), "#2d3142")]),
        obj("Arm", (0, 3.3, -0.78),
            components=[box_collider((0.14, 0.14, 1.44)),
                        mesh("Box", (0.14, 0.14, 1.44), "#2d3142")]),
        obj("Base", (0, 0.175, -1.75),
            components=[box_collider((0.9, 0.35, 1.1)), mesh("Box", (0.9, 0.35, 1.1), "#1d3557")]),
        obj("Pad", (0, 1.2, -1.37),
            components=[mesh("Box", (0.3, 1.8, 0.04), "#1d3557")]),
    ])
    # The holder is turned toward the dunker: its first child is where the dunker hangs at the
    # rim, that child's first child where it lands, both on the dunker's side.
    dunk = obj("DunkPoses", (0, 0, rim_local_z), children=[
        obj("Hang", (0, 0.9, 0.5), children=[obj("Land", (0, -0.9, 0.7))])])
    hoop_z = side * (HOOP_Z + BOARD_GAP)
    return obj(name, (0, 0, hoop_z), (0, 180 if side > 0 else 0, 0),
               components=[{"type": "HoopController", "trigger": name + "/RimAssembly/RimVolume",
                            "dunkPosesHolder": name + "/DunkPoses"},
                           # Drawn over play only from the near end: faded while it hides it.
                           {"type": "HoopFade", "backboard": name + "/Backboard",
                            "stanchion": name + "/Stanchion"}],
               children=[backboard, stand, rim_assembly, dunk])


def zone(name, x_range, z_range):
    cx, sx = (x_range[0] + x_range[1]) / 2, x_range[1] - x_range[0]
    cz, sz = (z_range[0] + z_range[1]) / 2, z_range[1] - z_range[0]
    return obj(name, (cx, ZONE_H / 2 - 0.5, cz),
               components=[box_collider((sx, ZONE_H, sz), trigger=True)])


SEGMENTS = {  # seven-segment digits, seen from the camera behind the near baseline
    "2": "abged",
    "3": "abgcd",
    "5": "afgcd",
}


def digit(name, d, x, z, color):
    w, h, t = 0.9, 1.5, 0.16
    where = {
        "a": ((0, h / 2), (w, t)), "d": ((0, -h / 2), (w, t)), "g": ((0, 0), (w, t)),
        "b": ((w / 2, h / 4), (t, h / 2)), "c": ((w / 2, -h / 4), (t, h / 2)),
        "f": ((-w / 2, h / 4), (t, h / 2)), "e": ((-w / 2, -h / 4), (t, h / 2)),
    }
    segs = []
    for s in SEGMENTS[d]:
        (sx, sz), (lx, lz) = where[s]
        segs.append(obj("Seg" + s.upper(), (sx, 0, sz),
                        components=[mesh("Box", (lx, LINE_T, lz), color,
                                         emission=color, shadows=False)]))
    return obj(name, (x, LINE_Y + 0.004, z), children=segs)


def point_texts():
    """The player's zones: the 2 in the attacked key, the 3 round it up to the centre line, and
    the 5 over the whole own half, marked along its edge and across it."""
    green, yellow, red = "#3ddc84", "#ffd23f", "#ff5a5f"
    return obj("PointTexts", children=[
        digit("Two", "2", 0, 5.6, green),
        digit("ThreeCentre", "3", 0, 2.0, yellow),
        digit("ThreeLeft", "3", -3.6, 5.4, yellow),
        digit("ThreeRight", "3", 3.6, 5.4, yellow),
        digit("Five", "5", 0, -4.0, red),
        digit("FiveLeft", "5", -3.4, -2.6, red),
        digit("FiveRight", "5", 3.4, -2.6, red),
        obj("FiveEdge", (0, LINE_Y + 0.003, -0.16),
            components=[mesh("Box", (COURT_HALF_W * 2, LINE_T, 0.2), red, emission=red,
                             shadows=False)]),
    ])


def stands():
    tiers = []
    greys = ["#2f4b7c", "#3b5f9c", "#4a74bb"]  # arena blues, lighter up the rows
    for i, (h, grey) in enumerate(zip((0.45, 0.9, 1.35), greys)):
        for side, tag in ((-1, "Left"), (1, "Right")):
            tiers.append(obj("%sTier%d" % (tag, i), (side * (6.2 + i), h / 2, 0),
                             components=[mesh("Box", (1.0, h, 18.0), grey)]))
        tiers.append(obj("FarTier%d" % i, (0, h / 2, 10.8 + i),
                         components=[mesh("Box", (14.0, h, 1.0), grey)]))
    return obj("Stands", children=tiers)


def decorations():
    """Match-only dressing; each child is culled on its own, so keep them small."""
    kids = []
    colours = ["#ff006e", "#3a86ff", "#ffbe0b", "#8338ec"]
    for side, tag in ((-1, "Left"), (1, "Right")):
        for i, z in enumerate((-6.0, -2.0, 2.0, 6.0)):
            c = colours[(i + (side > 0)) % len(colours)]
            kids.append(obj("Board%s%d" % (tag, i), (side * 5.4, 0.4, z),
                            components=[mesh("Box", (0.12, 0.8, 3.6), c, emission=c)]))
    for i, x in enumerate((-3.0, 0.0, 3.0)):
        c = colours[i % len(colours)]
        kids.append(obj("BoardFar%d" % i, (x, 0.4, 9.9),
                        components=[mesh("Box", (2.8, 0.8, 0.12), c, emission=c)]))
    for i, z in enumerate((-3.0, 3.0)):
        kids.append(obj("Bench%d" % i, (-5.9, 0.25, z),
                        components=[mesh("Box", (0.5, 0.5, 3.0), "#6d597a")]))
    kids.append(obj("ScoreTable", (5.95, 0.45, 0),
                    components=[mesh("Box", (0.6, 0.9, 2.4), "#22223b")]))
    kids.append(obj("ScoreBoard", (0, 5.5, 12.4),
                    components=[mesh("Box", (4.0, 1.6, 0.2), "#111111", emission="#1a1a2e")]))
    return obj("Inlfa", children=kids)


SKIRT_W = 0.55  # how far a skirt reaches in from its wall
SKIRT_H = 0.3   # how high it climbs the wall


def skirts():
    """Low slopes along the foot of the ball walls. A ball that comes to rest against a wall
    would lie beyond a character's reach (the walls stand clear of a character at its limit);
    on the slope it rolls back onto the court. They stay below a character's body sphere."""
    tilt = math.degrees(math.atan2(SKIRT_H, SKIRT_W))
    length = math.hypot(SKIRT_W, SKIRT_H)
    t = 0.2
    nx, ny = math.sin(math.radians(tilt)), math.cos(math.radians(tilt))
    # Centre: the middle of the top face, moved half a thickness along the face's normal.
    along = SKIRT_W / 2 - nx * t / 2
    up = SKIRT_H / 2 - ny * t / 2
    side_len = WALL_Z * 2
    end_len = WALL_X * 2
    return obj("Skirts", children=[
        obj("Left", (-WALL_X + along, up, 0), (0, 0, -tilt), tag="Ground",
            components=[box_collider((length, t, side_len), friction=0.5)]),
        obj("Right", (WALL_X - along, up, 0), (0, 0, tilt), tag="Ground",
            components=[box_collider((length, t, side_len), friction=0.5)]),
        obj("Far", (0, up, WALL_Z - along), (-tilt, 0, 0), tag="Ground",
            components=[box_collider((end_len, t, length), friction=0.5)]),
        obj("Near", (0, up, -WALL_Z + along), (tilt, 0, 0), tag="Ground",
            components=[box_collider((end_len, t, length), friction=0.5)]),
    ])


def court():
    ground_size = (20.0, 0.4, 28.0)
    ground = obj("Ground", tag="Ground", components=[
        box_collider(ground_size, (0, -ground_size[1] / 2, 0), friction=0.8),
        # A plane at the ground's top face: the court's boards lie on it, not under it.
        mesh("Plane", (ground_size[0], 1, ground_size[2]), "#28324a", shadows=False),
        # Only the playable floor is walkable; the mesh keeps agents 0.4 m inside its edges.
        {"type": "NavMeshSurface",
         "walkable": [{"center": [0, -0.1, 0],
                       "size": [COURT_HALF_W * 2, 0.2, COURT_HALF_L * 2]}],
         "settings": {"cellSize": 0.1, "cellHeight": 0.05, "agentRadius": 0.4,
                      "agentHeight": 1.9, "agentMaxClimb": 0.3, "agentMaxSlope": 45}},
    ])
    wall_h = 8.0
    walls = obj("BallWalls", children=[
        obj("Left", (-WALL_X - 0.3, wall_h / 2, 0), components=[
            box_collider((0.6, wall_h, WALL_Z * 2 + 1.2))]),
        obj("Right", (WALL_X + 0.3, wall_h / 2, 0), components=[
            box_collider((0.6, wall_h, WALL_Z * 2 + 1.2))]),
        obj("Far", (0, wall_h / 2, WALL_Z + 0.3), components=[
            box_collider((WALL_X * 2 + 1.2, wall_h, 0.6))]),
        obj("Near", (0, wall_h / 2, -WALL_Z - 0.3), components=[
            box_collider((WALL_X * 2 + 1.2, wall_h, 0.6))]),
    ])
    walls["children"].append(skirts())
    far_x = (-WALL_X - 0.5, WALL_X + 0.5)
    zones = obj("Zones", children=[
        zone("PlayerPoint2", (-KEY_HALF_W, KEY_HALF_W), (KEY_FRONT, WALL_Z + 0.4)),
        zone("PlayerPoint5", far_x, (-WALL_Z - 0.4, 0.0)),
        zone("NpcPoint2", (-KEY_HALF_W, KEY_HALF_W), (-WALL_Z - 0.4, -KEY_FRONT)),
        zone("NpcPoint5", far_x, (0.0, WALL_Z + 0.4)),
    ])
    spots = obj("Spots", children=[
        obj("PlayerSantra", (0, 0, -2.5), (0, 0, 0)),
        obj("NpcSantra", (0, 0, 2.5), (0, 180, 0)),
        # The ball comes back 1.5 m in front of a corner spot, so they face into the court.
        obj("PlayerCorner", (-3.6, 0, -6.6), (0, 30, 0)),
        obj("NpcCorner", (3.6, 0, 6.6), (0, 210, 0)),
        obj("PlayerEndMatch", (-1.2, 0, -0.6), (0, 180, 0)),
        obj("NpcEndMatch", (1.2, 0, 0.6), (0, 180, 0)),
    ])
    shots23 = [(0, -4.6), (-1.8, -5.4), (1.8, -5.4), (-3.6, -6.2), (3.6, -6.2), (-2.6, -2.8),
               (2.6, -2.8), (0, -2.2)]
    shots35 = [(-3.2, -3.2), (3.2, -3.2), (0, -1.4), (-2.2, 1.2), (2.2, 1.2), (0, 2.0)]
    spawns = [(-2.6, -4.2), (2.6, -4.2), (-3.0, 0), (3.0, 0), (-2.6, 4.2), (2.6, 4.2)]
    controller = {
        "type": "CourtSetupController",
        "playerHoopController": "PlayerHoop",
        "npcHoopController": "NpcHoop",
        "playerPoint2Collider": "Zones/PlayerPoint2",
        "npcPoint2Collider": "Zones/NpcPoint2",
        "playerPoint5Collider": "Zones/PlayerPoint5",
        "npcPoint5Collider": "Zones/NpcPoint5",
        "playerCornerPosTransform": "Spots/PlayerCorner",
        "npcCornerPosTransform": "Spots/NpcCorner",
        "playerSantraPosTransform": "Spots/PlayerSantra",
        "npcSantraPosTransform": "Spots/NpcSantra",
        "playerEndMatchPosTransform": "Spots/PlayerEndMatch",
        "npcEndMatchPosTransform": "Spots/NpcEndMatch",
        "pointTexts": "PointTexts",
        "courts": paths("Courts", [look[0] for look in COURT_LOOKS]),
        "inlfa": "Inlfa",
        "npcShotPosesHolder23pts": "NpcShotPoses23",
        "npcShotPosesHolder35pts": "NpcShotPoses35",
        "powerUpSpawnPointsHolder": "PowerUpSpawnPoints",
    }
    return obj("CourtSetup", components=[controller], children=[
        ground,
        obj("Courts", children=[court_look(look, i == 0) for i, look in enumerate(COURT_LOOKS)]),
        walls,
        hoop("PlayerHoop", 1),
        hoop("NpcHoop", -1),
        zones,
        spots,
        obj("NpcShotPoses23", children=[obj("Pos%d" % i, (x, 0, z))
                                        for i, (x, z) in enumerate(shots23)]),
        obj("NpcShotPoses35", children=[obj("Pos%d" % i, (x, 0, z))
                                        for i, (x, z) in enumerate(shots35)]),
        obj("PowerUpSpawnPoints", children=[obj("Spawn%d" % i, (x, 0, z))
                                            for i, (x, z) in enumerate(spawns)]),
        point_texts(),
        stands(),
        decorations(),
    ])


# ---------------------------------------------------------------------------------------------
# Characters.

CHEST = "Hips/Spine/Chest"
BONES = [  # path, rest position
    ("Hips", (0, 1.0, 0)),
    ("Hips/Spine", (0, 0.12, 0)),
    (CHEST, (0, 0.2, 0)),
    (CHEST + "/Neck", (0, 0.2, 0)),
    (CHEST + "/Neck/Head", (0, 0.1, 0)),
]
for _side, _sx in (("Left", -1), ("Right", 1)):
    _sh = CHEST + "/%sShoulder" % _side
    BONES += [
        (_sh, (_sx * 0.1, 0.15, 0)),
        (_sh + "/%sArm" % _side, (_sx * 0.12, 0, 0)),
        (_sh + "/%sArm/%sForeArm" % (_side, _side), (0, -0.28, 0)),
        (_sh + "/%sArm/%sForeArm/%sHand" % (_side, _side, _side), (0, -0.25, 0)),
    ]
for _side, _sx in (("Left", -1), ("Right", 1)):
    _up = "Hips/%sUpLeg" % _side
    BONES += [
        (_up, (_sx * 0.1, -0.05, 0)),
        (_up + "/%sLeg" % _side, (0, -0.45, 0)),
        (_up + "/%sLeg/%sFoot" % (_side, _side), (0, -0.45, 0)),
    ]
BONE_PATHS = [b[0] for b in BONES]
HEAD = CHEST + "/Neck/Head"
RIGHT_HAND = CHEST + "/RightShoulder/RightArm/RightForeArm/RightHand"

LOOKS = [
    # name, skin, hair colour, hair style, jersey, shorts, shoes
    ("Blaze", "#8d5524", "#141414", "flattop", "#d62828", "#1d3557", "#f1faee"),
    ("Frost", "#f1c27d", "#e8d17a", "cap", "#3a86ff", "#f8f9fa", "#212529"),
    ("Jade", "#c68642", "#2b1a10", "afro", "#2a9d8f", "#f4a261", "#264653"),
    ("Viper", "#ffdbac", "#b5361c", "mohawk", "#7209b7", "#ffbe0b", "#ffffff"),
    ("Nova", "#5c3a21", "#d9d9d9", "buzz", "#ff8800", "#111111", "#ff006e"),
    ("Onyx", "#e0ac69", "#000000", "bun", "#1b1b1b", "#e63946", "#ffd166"),
]

# A look's jersey as a score box shows it, white figures on it: the black kit a charcoal that
# still stands apart from the dark clock panel.
KIT_BOXES = {"Blaze": "#d62828", "Frost": "#3a86ff", "Jade": "#2a9d8f", "Viper": "#7209b7",
             "Nova": "#f07c00", "Onyx": "#4a4a55"}

HAIR = {  # on the head bone: (part, shape, size, centre)
    "flattop": [("Hair", "Box", (0.24, 0.12, 0.24), (0, 0.26, -0.005))],
    "cap": [("Hair", "Sphere", (0.255, 0.2, 0.265), (0, 0.19, -0.01))],
    "afro": [("Hair", "Sphere", (0.37, 0.31, 0.37), (0, 0.22, -0.025))],
    "mohawk": [("Hair", "Box", (0.06, 0.14, 0.27), (0, 0.28, -0.01)),
               ("HairSides", "Sphere", (0.25, 0.15, 0.26), (0, 0.2, -0.012))],
    "buzz": [("Hair", "Sphere", (0.25, 0.16, 0.26), (0, 0.2, -0.012))],
    "bun": [("Hair", "Sphere", (0.25, 0.18, 0.26), (0, 0.2, -0.012)),
            ("Bun", "Sphere", (0.11, 0.11, 0.11), (0, 0.25, -0.13)),
            ("Headband", "Cylinder", (0.262, 0.04, 0.272), (0, 0.17, 0))],
}


def look_parts(look):
    """(bone path, part name, shape, size, centre, colour) of one look."""
    name, skin, hair, style, jersey, shorts, shoes = look
    sock = "#f5f5f5"
    band = "#e63946" if style == "bun" else hair
    parts = [
        ("Hips", "Shorts", "Box", (0.38, 0.26, 0.24), (0, -0.06, 0), shorts),
        ("Hips/Spine", "Waist", "Box", (0.34, 0.22, 0.21), (0, 0.09, 0), jersey),
        (CHEST, "Torso", "Box", (0.42, 0.3, 0.23), (0, 0.1, 0), jersey),
        (CHEST, "NumberFront", "Box", (0.14, 0.16, 0.01), (0, 0.1, 0.118), shorts),
        (CHEST, "NumberBack", "Box", (0.16, 0.18, 0.01), (0, 0.1, -0.118), shorts),
        (CHEST + "/Neck", "Neck", "Capsule", (0.1, 0.14, 0.1), (0, 0.05, 0), skin),
        (HEAD, "Head", "Sphere", (0.24, 0.27, 0.25), (0, 0.12, 0), skin),
    ]
    for part, shape, size, centre in HAIR[style]:
        parts.append((HEAD, part, shape, size, centre, band if part == "Headband" else hair))
    for side, sx in (("Left", -1), ("Right", 1)):
        sh = CHEST + "/%sShoulder" % side
        arm = sh + "/%sArm" % side
        fore = arm + "/%sForeArm" % side
        parts += [
            (sh, "Sleeve" + side, "Sphere", (0.15, 0.13, 0.15), (sx * 0.1, 0, 0), jersey),
            (arm, "UpperArm" + side, "Capsule", (0.1, 0.3, 0.1), (0, -0.14, 0), skin),
            (fore, "ForeArm" + side, "Capsule", (0.085, 0.27, 0.085), (0, -0.125, 0), skin),
            (fore + "/%sHand" % side, "Hand" + side, "Sphere", (0.09, 0.12, 0.08),
             (0, -0.06, 0), skin),
        ]
        up = "Hips/%sUpLeg" % side
        leg = up + "/%sLeg" % side
        parts += [
            (up, "ShortsLeg" + side, "Capsule", (0.19, 0.26, 0.19), (0, -0.1, 0), shorts),
            (up, "Thigh" + side, "Capsule", (0.16, 0.47, 0.16), (0, -0.22, 0), skin),
            (leg, "Shin" + side, "Capsule", (0.12, 0.46, 0.12), (0, -0.22, 0), skin),
            (leg, "Sock" + side, "Capsule", (0.125, 0.16, 0.125), (0, -0.36, 0), sock),
            (leg + "/%sFoot" % side, "Shoe" + side, "Box", (0.13, 0.1, 0.27), (0, 0, 0.05), shoes),
        ]
    return [(bone, name + "_" + part, shape, size, centre, colour)
            for bone, part, shape, size, centre, colour in parts]


def rig(per_bone_extra):
    """The bone tree under the model; per_bone_extra maps a bone path to its child objects."""
    nodes = {}
    for path, pos in BONES:
        nodes[path] = obj(path.split("/")[-1], pos)
    for path in BONE_PATHS:  # parents come first in BONES, so children keep that order
        kids = per_bone_extra.get(path, [])
        sub = [nodes[p] for p in BONE_PATHS if p.rsplit("/", 1)[0] == path and "/" in p]
        node = nodes[path]
        if kids or sub:
            node["children"] = kids + sub
    return nodes["Hips"]


def look_meshes(shadows=None):
    """Every look's meshes by bone, their paths, and the looks' member lists; the eyes are shared
    by every look (they show which way the character faces)."""
    extra = {}
    all_objects = []
    types = []
    for index, look in enumerate(LOOKS):
        members = []
        for bone, part, shape, size, centre, colour in look_parts(look):
            # Until the character is set up only the first look shows.
            extra.setdefault(bone, []).append(
                obj(part, centre, components=[mesh(shape, size, colour, shadows=shadows)],
                    active=None if index == 0 else False))
            members.append("Model/" + bone + "/" + part)
        all_objects += members
        types.append({"name": look[0], "gameObjects": members, "kitColor": KIT_BOXES[look[0]]})
    extra.setdefault(HEAD, []).extend([
        obj(name, (x, 0.15, 0.115),
            components=[mesh("Sphere", (0.035,) * 3, "#111111", shadows=shadows)])
        for name, x in (("EyeLeft", -0.05), ("EyeRight", 0.05))
    ])
    return extra, all_objects, types


def position_limit():
    return {"type": "PositionLimitController", "rgBody": ".", "limitX": list(LIMIT_X),
            "limitZ": list(LIMIT_Z), "posYLimit": 0}


def network_player():
    """The networked object an online character rides on: on the master client the body that
    runs by its player's input and collides, on the other phone a pose the snapshots move."""
    return obj("NetworkPlayer", layer=LAYER_PLAYER, components=[
        {"type": "NetworkObject", "kind": "Player"},
        {"type": "NetworkTransform", "yawOnly": True},
        {"type": "RigidBody", "mass": 20, "constraints": ["FreezePositionY", "FreezeRotation"]},
        sphere_collider(0.95, (0, 0.95, 0)),
        position_limit(),
        {"type": "NetworkPlayer", "rgBody": "."},
    ])


def character(kind):
    # An online character is the player's, steered by its networked player instead of a stick.
    online = kind == "NetworkCharacter"
    player = kind == "Player" or online
    layer = LAYER_PLAYER if player else LAYER_NPC
    extra, all_objects, types = look_meshes()
    extra.setdefault(RIGHT_HAND, []).append(obj("DunkHolder", (0, -0.2, 0.04)))

    manager = {
        "type": "CharacterManagerSC",
        "speed": 2.6,
        "animator": "Model",
        "ballBounceAnimator": "Model/BallBounce",
        "ballHolder": "Model/BallBounce/Ball",
        "dunkBallHolder": "Model/" + RIGHT_HAND + "/DunkHolder",
        "hip": "Model/Hips",
        "shootPos": "Model/ShootPos",
        "particleTrailHolder": "Model/TrailHolder",
        "grabBallTrigger": "Model/GrabBall",
        "pointTrigger": "Model/PointSensor",
        "looseBallPercentage": 25 if player else DIFFICULTIES[DIFF_FIRST]["looseBallPercentage"],
        "cantStealBallPercentage":
            35 if player else DIFFICULTIES[DIFF_FIRST]["cantStealBallPercentage"],
        "mover": ".",
        "rgBody": ".",
        "colider": ".",
        "characterTypeController": "Model",
    }
    talents = {"type": "CharacterTalentController"}
    if player:
        talents.update(twoPointPercentage=70, threePointPercentage=50, fivePointPercentage=25)
    else:
        for k in ("twoPointPercentage", "threePointPercentage", "fivePointPercentage"):
            talents[k] = DIFFICULTIES[DIFF_FIRST][k]
    model = obj("Model", components=[
        manager,
        talents,
        {"type": "CharacterTypeController", "allObjects": all_objects, "characterTypes": types},
        {"type": "CharacterControllerSC"},
        {"type": "Animator", "controller": "Character"},
        {"type": "IKInertia", "timeConstant": 0.08},
        {"type": "LookAtIK", "weight": 0.6, "bonePath": HEAD, "maxAngle": 60},
    ], children=[
        rig(extra),
        # Clip events reach only the animator's own object, so the dribble's sound relay sits
        # beside it; the animated "Ball" is the hand point the held ball rides on.
        obj("BallBounce", (0.32, 0, 0.43), components=[
            {"type": "Animator", "controller": "BallBounce"},
            {"type": "SoundEventController", "characterManagerSC": "Model"},
        ], children=[
            # The held ball rides here and shows the match's ball look, so this sphere only
            # marks the dribble point: see-through, or a second ball would float by the hand
            # whenever the character has none.
            obj("Ball", (0, 0.9, 0),
                components=[mesh("Sphere", (0.2, 0.2, 0.2), "#e86a1700", shadows=False)]),
        ]),
        obj("ShootPos", (0, 2.3, 0.25)),
        obj("TrailHolder", (0, 1.0, 0)),
        # Reaches the floor in front of the feet, so a rolling ball is taken too.
        obj("GrabBall", (0, 0.9, 0.35), components=[
            sphere_collider(0.85, trigger=True),
            {"type": "GrabBallTrigger", "characterManagerSC": "Model"},
        ]),
        obj("PointSensor", components=[
            sphere_collider(0.15, (0, 0.15, 0), trigger=True),
            {"type": "PointTrigger", "characterManagerSC": "Model"},
        ]),
    ])
    root_components = [
        {"type": "RigidBody", "mass": 20, "constraints": ["FreezePositionY", "FreezeRotation"]},
        sphere_collider(0.95, (0, 0.95, 0)),
    ]
    if not online:
        # Online the networked player runs, and keeps inside the court.
        root_components.append(position_limit())
    if player and not online:
        root_components.append({"type": "PlayerController"})
    elif not player:
        root_components += [
            # Only the player's layer: the opponent's rays must not stop at zones or itself.
            {"type": "NPCController", "layerMask": 1 << LAYER_PLAYER},
            {"type": "DynamicDiffuculty",
             "diffucultyScriptables": ["npcDiff/" + d["file"] for d in DIFFICULTIES],
             "firstLevel": DIFF_FIRST},
        ]
    # A full-height volume on the body's layer, so a ray cast at floor height still meets the
    # character (the body sphere only touches the floor at one point).
    blocker = obj("RayBlocker", layer=layer, components=[
        {"type": "CapsuleCollider", "radius": 0.45, "height": 2.4, "center": [0, 0.6, 0],
         "isTrigger": True}])
    children = [model, blocker]
    if not player:
        # Its own object, cut loose at creation: the agent keeps itself on the floor mesh, which
        # would pull a dunker down from the rim or stop an ice slide if it moved the body.
        children.append(obj("Agent", components=[
            {"type": "NavAgent", "speed": 2.6, "angularSpeed": 3000, "acceleration": 300,
             "stoppingDistance": 0.2, "radius": 0.5, "height": 1.9, "updateRotation": True}]))
    return obj(kind, layer=layer, components=root_components, children=children)


# ---------------------------------------------------------------------------------------------
# The menu avatar: a character on its own layer, filmed by its own camera into a texture the
# interface shows. Each avatar widget makes one, far below the court, so no court camera meets it.

LAYER_AVATAR = 30
AVATAR_POSES = [  # name as in the pose clips, holds the ball
    ("BallOnHip", True), ("ArmsUp", False), ("BallOverhead", True), ("Point", False),
    ("Wave", False)]
AVATAR_BALL = (0, -0.17, 0.05)  # in the right hand's frame, where the dunk holds it


def on_layer(node, layer):
    node["layer"] = layer
    for child in node.get("children", []):
        on_layer(child, layer)
    return node


def ui_avatar():
    extra, all_objects, types = look_meshes(shadows=False)
    ball = obj("Ball", AVATAR_BALL, active=False, components=[
        {"type": "BasketballMeshController", "balls": paths("Model/%s/Ball" % RIGHT_HAND,
                                                            BALL_LOOK_NAMES)}],
        children=ball_looks())
    extra.setdefault(RIGHT_HAND, []).append(ball)
    poses = [{"name": n, "ball": "Model/%s/Ball" % RIGHT_HAND if held else None}
             for n, held in AVATAR_POSES]
    model = obj("Model", rotation=(0, -14, 0), components=[
        {"type": "CharacterTypeController", "allObjects": all_objects, "characterTypes": types},
        {"type": "Animator", "controller": "UICharacter"},
        {"type": "UICharacterController", "uICharacterPoseSetup": poses, "animator": "Model"},
    ], children=[rig(extra)])
    # Looking back at the model from in front, framing it from the shoes to over the head.
    camera = obj("Camera", (0, 1.05, 5.2), (3, 180, 0), components=[
        {"type": "Camera", "fieldOfView": 28, "nearClip": 1, "farClip": 10,
         "cullingMask": 1 << LAYER_AVATAR}])
    return on_layer(obj("UIAvatar", children=[model, camera]), LAYER_AVATAR)


# ---------------------------------------------------------------------------------------------
# Balls.

BALL_D = 0.24


def seams(color, emission=None):
    out = []
    for name, rot in (("SeamEquator", (0, 0, 0)), ("SeamMeridian", (90, 0, 0)),
                      ("SeamCross", (90, 90, 0))):
        out.append(obj(name, rotation=rot,
                       components=[mesh("Torus", (BALL_D + 0.004, 0.006, BALL_D + 0.004), color,
                                        emission=emission, thickness=0.04)]))
    return out


def ball_looks():
    classic = obj("Classic",
                  components=[mesh("Sphere", (BALL_D,) * 3, "#e86a17")],
                  children=seams("#2b1608"))
    stars = obj("StarsAndStripes", active=False,
                components=[mesh("Sphere", (BALL_D,) * 3, "#c8102e")],
                children=[
                    obj("WhiteBand", components=[
                        mesh("Torus", (BALL_D + 0.002, 0.06, BALL_D + 0.002), "#f5f5f5",
                             thickness=0.3)]),
                    obj("BlueBand", rotation=(90, 0, 0), components=[
                        mesh("Torus", (BALL_D + 0.004, 0.05, BALL_D + 0.004), "#0a3161",
                             thickness=0.25)]),
                ])
    gold = obj("Gold", active=False,
               components=[mesh("Sphere", (BALL_D,) * 3, "#d4af37", emission="#3a2a00")],
               children=seams("#7a5c12", emission="#1f1600"))
    return [classic, stars, gold]


BALL_LOOK_NAMES = ["Classic", "StarsAndStripes", "Gold"]


def basketball():
    # The knock-loose, lightning and dunk pushes are impulses of 35 to 100: this mass turns them
    # into a few metres per second.
    return obj("Basketball", tag="Ball", components=[
        {"type": "RigidBody", "mass": 20, "drag": 0.1, "angularDrag": 0.3},
        sphere_collider(0.12, bounciness=0.75, friction=0.5),
        {"type": "BallController", "perfectShotCurveXZ": "ShotXZ", "perfectShotCurveY": "ShotY",
         "ballMeshHolder": "MeshHolder", "ballMesh": "MeshHolder/Mesh", "trailEffect": "Trail"},
    ], children=[
        obj("MeshHolder", components=[
            {"type": "BasketballMeshController",
             "balls": paths("MeshHolder/Mesh", BALL_LOOK_NAMES)},
        ], children=[obj("Mesh", children=ball_looks())]),
        obj("Trail"),
    ])


def holding_ball():
    return obj("HoldingBall", components=[
        {"type": "HoldingBall", "meshController": "."},
        {"type": "BasketballMeshController", "balls": BALL_LOOK_NAMES},
    ], children=ball_looks())


# ---------------------------------------------------------------------------------------------
# Camera rig. The root stays at the origin so the mounts stand still while the rig follows play.
#
#   Rig (CamController; follows and turns)
#     Holder (animator CamHolder: "Reset" eases the holder in after a mount camera)
#       SwitchHolder (the camera's normal place)
#         CamSwitch (the part that moves between the holder and the mounts)
#           Shake (CamShake writes its local position)
#             Effect (animator CamEffect moves Move; its clips end the goal look)
#               Move (animator CamMusicRhythm, off until the end of the match, moves Beat)
#                 Beat
#                   MainCamera

RIG_POS = (0, 10.5, -11.5)
MOUNT_TILT = -12  # degrees up: the Santra mounts aim at the feet; this centres the body


def mount(name, pos, tilt=0):
    return obj(name, pos, components=[
        {"type": "LookAtTarget", "immediateLookOnEnable": True, "lookAtTransform": None,
         "damp": 6}], children=[obj("Cam", rotation=(tilt, 0, 0))])


def cam_setup():
    pitch = math.degrees(math.atan2(RIG_POS[1], -RIG_POS[2]))
    # The left mounts serve dunks from x >= 0; the rest mirror them.
    left = [(3.0, 1.3, 4.8), (2.4, 4.6, 4.4), (3.8, 2.6, 8.3)]
    right = [(-x, y, z) for x, y, z in left]
    santra_player = [(-3.2, 1.7, 0.8), (3.0, 1.5, 0.2), (0, 2.4, 1.6)]
    santra_npc = [(-x, y, -z) for x, y, z in santra_player]
    dunk = obj("DunkCams", children=[mount("Left%d" % i, p) for i, p in enumerate(left)] +
               [mount("Right%d" % i, p) for i, p in enumerate(right)])
    santra = obj("SantraCams", children=[mount("Player%d" % i, p, MOUNT_TILT)
                                         for i, p in enumerate(santra_player)] +
                 [mount("Npc%d" % i, p, MOUNT_TILT) for i, p in enumerate(santra_npc)])
    holder_path = "Rig/Holder/SwitchHolder"
    cam_path = holder_path + "/CamSwitch"
    controller = {
        "type": "CamController",
        "switchCamHolder": holder_path,
        "lookYOffset": 0.6,
        "xFollowMult": 0.6,
        "globaOffset": [0, 0, 0],
        "damp": 3,
        "santraCamdamp": 6,
        "limitX": [-2.5, 2.5],
        "limitZ": [-5.5, 5.5],
        "cammEffectAnimator": cam_path + "/Shake/Effect",
        "switchCamHolderAnimator": "Rig/Holder",
        "endMatchMusicRytm": cam_path + "/Shake/Effect/Move",
        "camSwitchTransform": cam_path,
        "leftDunkCams": paths("DunkCams", ["Left%d" % i for i in range(len(left))]),
        "rightDunkCams": paths("DunkCams", ["Right%d" % i for i in range(len(right))]),
        "santraPlayerCams": paths("SantraCams", ["Player%d" % i for i in range(3)]),
        "santraNpcCams": paths("SantraCams", ["Npc%d" % i for i in range(3)]),
    }
    camera = obj("MainCamera", components=[
        {"type": "Camera", "fieldOfView": 60, "nearClip": 0.1, "farClip": 200, "isMain": True,
         "cullingMask": ~(1 << LAYER_AVATAR)}])
    move = obj("Move", components=[{"type": "Animator", "controller": "CamMusicRhythm"}],
               children=[obj("Beat", children=[camera])])
    effect = obj("Effect", components=[
        {"type": "Animator", "controller": "CamEffect"},
        {"type": "CamEffectEvetController", "camController": "Rig"},
    ], children=[move])
    shake = obj("Shake", components=[
        {"type": "CamShake", "camShakeY": "CamShakeY", "camShakeX": "CamShakeX",
         "camShakeZ": "CamShakeZ", "multiply": 1}], children=[effect])
    rig_obj = obj("Rig", RIG_POS, (pitch, 0, 0), components=[controller], children=[
        obj("Holder", components=[{"type": "Animator", "controller": "CamHolder"}], children=[
            obj("SwitchHolder", children=[obj("CamSwitch", children=[shake])])]),
    ])
    return obj("CamSetup", children=[rig_obj, dunk, santra])


# The rig's animations: positions in metres and Euler degrees in the animated object's parent,
# with the camera looking along +z.

def eased(t0, t1, a, b, steps=6):
    """Keys from a at t0 to b at t1 on a smoothstep, so the camera starts and stops softly."""
    keys = []
    for i in range(steps + 1):
        u = i / steps
        s = u * u * (3 - 2 * u)
        t = t0 + (t1 - t0) * u
        keys.append([t] + [x + (y - x) * s for x, y in zip(a, b)])
    return keys


def moves(*segments):
    """Eased segments (t0, t1, from, to) joined into one key list; a hold is a gap between."""
    keys = []
    for seg in segments:
        for k in eased(*seg):
            if keys and abs(keys[-1][0] - k[0]) < 1e-6:
                continue
            keys.append(k)
    return keys


ZERO = (0, 0, 0)


def cam_clip(name, length, bones, loop=False, events=()):
    c = {"name": name, "length": length, "loop": loop, "skeleton": "CamRig",
         "bones": [dict(path=p, **tracks) for p, tracks in bones]}
    if events:
        c["events"] = [{"time": t, "function": f} for t, f in events]
    return c


def trigger_to(state, parameter, duration=0.15):
    return {"from": "any", "to": state, "conditions": [{"parameter": parameter, "mode": "if"}],
            "duration": duration, "canTransitionToSelf": True}


def back_to_idle(state, duration=0.2):
    return {"from": state, "to": "Idle", "exitTime": 1.0, "duration": duration}


def cam_animation():
    goal_in = (0, 2.2, 0.35)   # toward the far hoop: the look turns there while this runs
    near_up = (0, 0.7, 0.9)    # the near hoop is close below the rig: rise rather than dive
    end_back = (0, 1.4, -2.2)  # the final wide shot
    clips = [
        cam_clip("CamEffectIdle", 1, [("Move", {"position": [[0, 0, 0, 0]],
                                                "rotation": [[0, 0, 0, 0]]})], loop=True),
        cam_clip("CamEffectPlayerGoal", 1.8, [("Move", {
            "position": moves((0, 0.5, ZERO, goal_in), (1.3, 1.8, goal_in, ZERO)),
            "rotation": moves((0, 0.5, ZERO, (0, 0, 2.5)), (1.3, 1.8, (0, 0, 2.5), ZERO))})],
            events=[(1.75, "StopGoalEffec")]),
        cam_clip("CamEffectNPCGoal", 1.8, [("Move", {
            "position": moves((0, 0.5, ZERO, near_up), (1.3, 1.8, near_up, ZERO)),
            "rotation": moves((0, 0.5, ZERO, (0, 0, -2.5)), (1.3, 1.8, (0, 0, -2.5), ZERO))})],
            events=[(1.75, "StopGoalEffec")]),
        # A steal or the final shot cuts any goal look short, so they end it too.
        cam_clip("CamEffectStealBall", 0.6, [("Move", {
            "position": moves((0, 0.1, ZERO, (0, 0, 0.9)), (0.1, 0.6, (0, 0, 0.9), ZERO)),
            "rotation": moves((0, 0.1, ZERO, (0, 0, 3.5)), (0.1, 0.6, (0, 0, 3.5), ZERO))})],
            events=[(0, "StopGoalEffec")]),
        cam_clip("CamEffectGameOver", 3, [("Move", {
            "position": eased(0, 3, ZERO, end_back, 10),
            "rotation": [[0, 0, 0, 0]]})], events=[(0, "StopGoalEffec")]),
        cam_clip("CamHolderIdle", 1, [("SwitchHolder", {"position": [[0, 0, 0, 0]],
                                                         "rotation": [[0, 0, 0, 0]]})],
                 loop=True),
        cam_clip("CamHolderReset", 0.7, [("SwitchHolder", {
            "position": eased(0, 0.7, (0, 0.8, -1.6), ZERO, 8),
            "rotation": eased(0, 0.7, (3, 0, 0), ZERO, 8)})]),
        # Two beats at 120 a minute: a push on each, leaning one way then the other.
        cam_clip("CamMusicBeat", 1, [("Beat", {
            "position": moves((0, 0.06, ZERO, (0, 0, 0.18)), (0.06, 0.5, (0, 0, 0.18), ZERO),
                              (0.5, 0.56, ZERO, (0, 0, 0.18)), (0.56, 1, (0, 0, 0.18), ZERO)),
            "rotation": moves((0, 0.06, ZERO, (0, 0, 1.5)), (0.06, 0.5, (0, 0, 1.5), ZERO),
                              (0.5, 0.56, ZERO, (0, 0, -1.5)), (0.56, 1, (0, 0, -1.5), ZERO))})],
                 loop=True),
    ]
    effect = {
        "name": "CamEffect",
        "parameters": [{"name": n, "type": "trigger"} for n in ("PlayerGoal", "NPCGoal",
                                                                "StealBall")] +
        [{"name": "GameOver", "type": "bool"}],
        "defaultState": "Idle",
        "states": [{"name": s, "clip": "CamEffect" + s}
                   for s in ("Idle", "PlayerGoal", "NPCGoal", "StealBall", "GameOver")],
        "transitions": [
            trigger_to("PlayerGoal", "PlayerGoal"),
            trigger_to("NPCGoal", "NPCGoal"),
            trigger_to("StealBall", "StealBall", 0.05),
            {"from": "any", "to": "GameOver",
             "conditions": [{"parameter": "GameOver", "mode": "if"}], "duration": 0.4},
            back_to_idle("PlayerGoal"),
            back_to_idle("NPCGoal"),
            back_to_idle("StealBall"),
        ],
    }
    holder = {
        "name": "CamHolder",
        "parameters": [{"name": "Reset", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "CamHolderIdle"},
                   {"name": "Reset", "clip": "CamHolderReset"}],
        "transitions": [trigger_to("Reset", "Reset", 0.05), back_to_idle("Reset", 0.1)],
    }
    rhythm = {
        "name": "CamMusicRhythm",
        "defaultState": "Beat",
        "states": [{"name": "Beat", "clip": "CamMusicBeat"}],
    }
    files = {"data/animation/skeletons/CamRig.json":
             {"name": "CamRig", "bones": ["Move", "Beat", "SwitchHolder"]}}
    for c in clips:
        files["data/animation/clips/%s.json" % c["name"]] = c
    for c in (effect, holder, rhythm):
        files["data/animation/controllers/%s.json" % c["name"]] = c
    return files


# ---------------------------------------------------------------------------------------------
# Particle effects: one template per effect name, and the table that holds one copy of each.
# Each effect is a root with one emitter per layer (flash, sparks, smoke, ...); every emitter
# starts when its effect is switched on. Sizes are billboard widths in metres, seen from a
# camera 15 to 20 m away, so they are drawn large; colours fade to their own hue at zero alpha.

PARTICLE_EFFECTS = [
    "point2", "point3", "ballAir", "ballGroundHit", "stealBall", "hoopHit", "playerHitGround",
    "dunk", "ballActivate", "ballDeActivate", "slamDunkTrail", "ColaPowerUpPickUp",
    "ColaPowerUpTrail", "PowerUpSpawn", "icePowerUpPickUp", "iceBox", "icePowerUpEnd",
    "fireBallPowerUpPickUp", "fireBallPowerUpTrail", "lightingPowerUpPickUp",
    "lightingPowerUpTrail", "lightingPowerUpStrike", "lightingPowerUpTrailPlayer",
    "rocketPowerUpPickUp", "rocketPowerUpExplosion", "rocketPowerUpTrail",
    "goldenBallPowerUpPickUp", "goldenBallPowerUpTrail", "point5",
]

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.82, 0.25, 1]
EMBER = [1, 0.45, 0.08, 1]
CYAN = [0.35, 0.85, 1, 1]
ICE = [0.8, 0.96, 1, 1]
VOLT = [0.75, 0.85, 1, 1]
DUST = [0.8, 0.72, 0.6, 0.5]
SMOKE = [0.5, 0.47, 0.45, 0.35]
FIVE_RED = [1, 0.35, 0.37, 1]


def particle_template_name(effect):
    return "Particle" + effect[0].upper() + effect[1:]


def fade(colour, alpha=0.0):
    return list(colour[:3]) + [alpha]


def burst(count, time=0):
    return {"time": time, "count": count}


def emitter(name, position=None, **fields):
    ps = {"type": "ParticleSystem"}
    ps.update({k: (list(v) if isinstance(v, tuple) else v) for k, v in fields.items()})
    return obj(name, position, components=[ps])


def flash(colour, size, life=0.2, grow=1.8, times=(0,), name="Flash", position=None):
    """One big soft quad that swells and fades: the bright moment of a hit."""
    return emitter(name, position, bursts=[burst(1, t) for t in times], maxParticles=len(times),
                   lifetime=(life, life), startSpeed=(0, 0), startSize=(size, size),
                   endSize=(size * grow, size * grow), startColor=colour, endColor=fade(colour))


def sparks(count, colour, end, speed, life, size, gravity=0.8, drag=1.0, cone=180,
           name="Sparks", **extra):
    """Quick bright bits thrown out at once, shrinking as they fly."""
    return emitter(name, bursts=[burst(count)], maxParticles=count, startSpeed=speed,
                   lifetime=life, startSize=(size, size * 1.5), endSize=(0.01, 0.02),
                   coneAngle=cone, gravity=gravity, drag=drag, startColor=colour,
                   endColor=end, **extra)


def puff(count, colour, speed, life, size, grow, rise=0.1, cone=180, name="Smoke", **extra):
    """Soft clouds that slow down, swell and thin out."""
    return emitter(name, bursts=[burst(count)], maxParticles=count, startSpeed=speed,
                   lifetime=life, startSize=(size * 0.8, size * 1.2),
                   endSize=(size * grow * 0.8, size * grow * 1.2), coneAngle=cone,
                   gravity=-rise, drag=2.5, startColor=colour, endColor=fade(colour), **extra)


def trail(rate, per_metre, colour, end, life, size, speed=(0, 0.2), gravity=0.0, cone=180,
          name="Trail", **extra):
    """A looping stream left behind in the world as its holder moves."""
    fields = dict(looping=True, duration=1, rateOverTime=rate, rateOverDistance=per_metre,
                  maxParticles=int((rate + per_metre * 12) * life[1]) + 8, lifetime=life,
                  startSpeed=speed, coneAngle=cone, gravity=gravity, startSize=(size, size * 1.2),
                  endSize=(size * 0.1, size * 0.15), startColor=colour, endColor=end,
                  shapeRadius=0.06)
    fields.update(extra)
    return emitter(name, **fields)


def goal_burst(colour, accent, scale):
    """A goal: flash, a crown of sparks round the net, and streamers falling back down."""
    return [
        flash(fade(WHITE, 0.85), 2.4 * scale, life=0.3, grow=2),
        sparks(int(60 * scale), colour, fade(accent), (5, 9 * scale), (0.6, 1.1), 0.22,
               gravity=0.6, drag=1.5),
        emitter("Streamers", bursts=[burst(int(36 * scale)), burst(int(18 * scale), 0.15)],
                maxParticles=int(54 * scale) + 1, direction=(0, 1, 0), coneAngle=35,
                startSpeed=(5, 7 * scale), lifetime=(1.4, 2.2), gravity=0.5, drag=2,
                startSize=(0.18, 0.24), endSize=(0.14, 0.18), startColor=accent,
                endColor=fade(accent), shapeRadius=0.3),
    ]


def effect_layers(effect):
    e = {
        "point2": lambda: goal_burst(CYAN, [0.85, 0.95, 1, 1], 1.0),
        "point3": lambda: goal_burst(GOLD, [1, 0.3, 0.75, 1], 1.5) + [
            flash(fade(GOLD, 0.6), 3.0, life=0.4, grow=1.8, times=(0.12,), name="Glow")],
        "ballAir": lambda: [trail(24, 14, [1, 1, 1, 0.55], [0.6, 0.8, 1, 0], (0.35, 0.5), 0.3)],
        "ballGroundHit": lambda: [
            puff(24, DUST, (1, 2), (0.5, 0.9), 0.25, 2.8, rise=0.05, cone=80, name="Dust",
                 shapeRadius=0.1)],
        "stealBall": lambda: [
            flash([0.8, 0.95, 1, 0.85], 1.1, life=0.22, grow=1.8),
            sparks(36, CYAN, [0.2, 0.5, 1, 0], (4, 7), (0.3, 0.5), 0.16, gravity=0, drag=4,
                   name="Streaks"),
            sparks(10, [1, 0.95, 0.4, 1], fade(GOLD), (1.5, 2.2), (0.6, 0.8), 0.3, gravity=0.3,
                   cone=60, name="Stars")],
        "hoopHit": lambda: [
            flash([1, 0.95, 0.7, 0.85], 1.3, life=0.16, grow=1.6),
            sparks(36, [1, 0.9, 0.5, 1], fade(EMBER), (3, 6), (0.3, 0.55), 0.2, gravity=1.0)],
        "playerHitGround": lambda: [
            puff(30, DUST, (1.2, 2.6), (0.6, 1.1), 0.35, 3, rise=0.05, cone=85, name="Dust",
                 shapeRadius=0.3)],
        "dunk": lambda: [
            flash([1, 0.85, 0.5, 0.9], 2.6, life=0.32, grow=1.8),
            sparks(90, [1, 0.8, 0.3, 1], fade(EMBER), (6, 11), (0.5, 1.0), 0.2, gravity=0.8,
                   drag=2),
            puff(14, [0.85, 0.8, 0.75, 0.35], (0.8, 1.6), (0.8, 1.4), 0.6, 2.8)],
        "ballActivate": lambda: [
            flash([0.85, 1, 1, 0.8], 0.9, life=0.22, grow=2.5),
            sparks(28, WHITE, fade(CYAN), (1.5, 2.5), (0.4, 0.6), 0.16, gravity=0, drag=3)],
        "ballDeActivate": lambda: [
            puff(18, [0.92, 0.92, 0.96, 0.5], (0.8, 1.5), (0.5, 0.8), 0.25, 2.6, rise=0.2)],
        "slamDunkTrail": lambda: [
            trail(40, 25, [1, 0.75, 0.2, 0.9], [1, 0.2, 0, 0], (0.3, 0.5), 0.4,
                  speed=(0, 0.3)),
            trail(20, 0, [1, 0.6, 0.2, 1], fade(EMBER), (0.4, 0.7), 0.1, speed=(0.5, 1.2),
                  gravity=-0.2, name="Embers")],
        "ColaPowerUpPickUp": lambda: [
            flash([1, 0.25, 0.2, 0.8], 1.3, life=0.22, grow=1.6),
            sparks(40, [1, 0.95, 0.85, 0.9], [1, 1, 1, 0], (2, 3.5), (0.6, 1.0), 0.16,
                   gravity=-0.3, cone=40, name="Fizz")],
        "ColaPowerUpTrail": lambda: [
            trail(25, 6, [1, 0.25, 0.2, 0.8], [1, 0.8, 0.6, 0], (0.4, 0.7), 0.18,
                  speed=(0.3, 0.8), gravity=-0.2, cone=60, name="Fizz")],
        "PowerUpSpawn": lambda: [
            flash([1, 1, 1, 0.8], 1.0, life=0.22, grow=2),
            puff(26, [0.9, 0.85, 1, 0.5], (1.2, 2.4), (0.4, 0.7), 0.28, 2.2, rise=0.1)],
        "icePowerUpPickUp": lambda: [
            sparks(40, ICE, [0.4, 0.8, 1, 0], (2.5, 4.5), (0.5, 0.9), 0.18, gravity=0.6,
                   name="Shards"),
            puff(10, [0.8, 0.95, 1, 0.4], (0.4, 0.8), (0.6, 0.8), 0.5, 2.4, rise=0.02,
                 name="Frost")],
        "iceBox": lambda: [
            # The block itself: the frozen character stands inside until the effect ends.
            obj("Block", components=[mesh("Box", (1.1, 2.1, 1.1), "#9fe4ff59",
                                          emission="#1a4d66", shadows=False)]),
            emitter("Glints", looping=True, duration=1, rateOverTime=16, maxParticles=24,
                    shapeBox=(1.1, 2.0, 1.1), startSpeed=(0, 0.15), lifetime=(0.5, 0.9),
                    startSize=(0.08, 0.12), endSize=(0.16, 0.2), startColor=[0.9, 1, 1, 0.9],
                    endColor=[0.6, 0.9, 1, 0], simulationSpace="Local"),
            emitter("Mist", position=(0, -0.9, 0), looping=True, duration=1, rateOverTime=6,
                    maxParticles=12, shapeRadius=0.5, coneAngle=90, startSpeed=(0.1, 0.3),
                    gravity=0.05, lifetime=(1.0, 1.6), startSize=(0.4, 0.5),
                    endSize=(0.8, 1.0), startColor=[0.85, 0.95, 1, 0.25],
                    endColor=[0.85, 0.95, 1, 0])],
        "icePowerUpEnd": lambda: [
            sparks(50, ICE, [0.5, 0.8, 1, 0], (2.5, 5), (0.6, 1.1), 0.2, gravity=1.2,
                   drag=0.5, name="Shards", shapeBox=(1, 2, 1)),
            puff(12, [0.8, 0.95, 1, 0.35], (0.5, 1.0), (0.6, 1.0), 0.45, 2.2, rise=0.02,
                 name="Frost", shapeBox=(0.8, 1.6, 0.8))],
        "fireBallPowerUpPickUp": lambda: [
            flash([1, 0.6, 0.2, 0.85], 1.3, life=0.22, grow=1.6),
            sparks(45, [1, 0.8, 0.25, 1], [1, 0.15, 0, 0], (2.5, 4.5), (0.4, 0.8), 0.4,
                   gravity=-0.3, drag=1.5, cone=50, name="Flames")],
        "fireBallPowerUpTrail": lambda: [
            trail(60, 20, [1, 0.85, 0.3, 0.95], [0.9, 0.1, 0, 0], (0.25, 0.45), 0.4,
                  speed=(0.2, 0.6), gravity=-0.4, name="Flames"),
            trail(8, 2, SMOKE, fade(SMOKE), (0.6, 0.9), 0.25, speed=(0.1, 0.3), gravity=-0.15,
                  name="Smoke", endSize=(0.55, 0.65))],
        "lightingPowerUpPickUp": lambda: [
            flash([0.8, 0.88, 1, 0.9], 1.3, life=0.16, grow=1.6),
            sparks(44, VOLT, [0.4, 0.5, 1, 0], (4, 7), (0.2, 0.4), 0.14, gravity=0, drag=3,
                   name="Crackle")],
        "lightingPowerUpTrail": lambda: [
            trail(80, 0, [0.85, 0.92, 1, 1], [0.3, 0.4, 1, 0], (0.1, 0.25), 0.2,
                  speed=(1.5, 3), name="Crackle", drag=6, shapeRadius=0.15)],
        "lightingPowerUpStrike": lambda: [
            # The bolt: a column of short-lived points from the sky, flashing three times.
            emitter("Bolt", position=(0, 4, 0), bursts=[burst(70, t) for t in (0, 0.08, 0.2)],
                    maxParticles=140, shapeBox=(0.15, 8, 0.15), startSpeed=(0, 0),
                    lifetime=(0.06, 0.12), startSize=(0.26, 0.34), endSize=(0.16, 0.2),
                    startColor=[0.92, 0.96, 1, 1], endColor=[0.5, 0.6, 1, 0.2]),
            flash([0.85, 0.9, 1, 0.9], 2.4, life=0.18, grow=1.6, times=(0, 0.2),
                  position=(0, 0.9, 0)),
            sparks(50, VOLT, [0.3, 0.4, 1, 0], (3.5, 6.5), (0.3, 0.6), 0.14, gravity=1)],
        "lightingPowerUpTrailPlayer": lambda: [
            # No end is asked for: it fades out by itself while the character gets up.
            emitter("Crackle", duration=2.2, rateOverTime=30, maxParticles=16,
                    shapeBox=(0.6, 1.4, 0.6), startSpeed=(0.5, 1.5), coneAngle=180, drag=5,
                    lifetime=(0.1, 0.25), startSize=(0.18, 0.22), endSize=(0.03, 0.04),
                    startColor=VOLT, endColor=[0.3, 0.4, 1, 0]),
            emitter("Smoke", duration=2.2, rateOverTime=6, maxParticles=10, shapeRadius=0.3,
                    startSpeed=(0.1, 0.3), gravity=-0.1, lifetime=(0.8, 1.0),
                    startSize=(0.25, 0.3), endSize=(0.6, 0.7), startColor=[0.6, 0.6, 0.7, 0.25],
                    endColor=[0.6, 0.6, 0.7, 0])],
        "rocketPowerUpPickUp": lambda: [
            flash([1, 1, 1, 0.8], 1.2, life=0.16, grow=1.6),
            sparks(36, [1, 0.6, 0.2, 1], [0.9, 0.2, 0.1, 0], (2.5, 4.5), (0.5, 0.9), 0.22,
                   gravity=0.4, cone=45)],
        "rocketPowerUpExplosion": lambda: [
            flash([1, 0.9, 0.6, 0.95], 2.4, life=0.28, grow=1.5, position=(0, 1.2, 0)),
            emitter("Fireball", bursts=[burst(30)], maxParticles=30, coneAngle=180,
                    startSpeed=(2, 4), drag=2.5, gravity=-0.2, lifetime=(0.5, 0.9),
                    startSize=(0.8, 1.1), endSize=(1.5, 1.9), startColor=[1, 0.6, 0.15, 0.9],
                    endColor=[0.6, 0.1, 0, 0]),
            sparks(70, [1, 0.85, 0.4, 1], fade(EMBER), (7, 12), (0.6, 1.2), 0.18, gravity=1,
                   drag=1.2, name="Debris"),
            puff(20, SMOKE, (0.8, 1.8), (1.2, 2.0), 0.5, 4, rise=0.15, startDelay=0.3)],
        "rocketPowerUpTrail": lambda: [
            emitter("Smoke", duration=2.4, rateOverTime=14, maxParticles=24, shapeRadius=0.3,
                    startSpeed=(0.1, 0.4), gravity=-0.15, lifetime=(0.8, 1.3),
                    startSize=(0.3, 0.4), endSize=(0.8, 1.0), startColor=SMOKE,
                    endColor=fade(SMOKE)),
            emitter("Embers", duration=2.4, rateOverTime=18, maxParticles=20, coneAngle=70,
                    startSpeed=(0.5, 1.5), gravity=0.4, lifetime=(0.4, 0.8),
                    startSize=(0.1, 0.12), endSize=(0.02, 0.02), startColor=[1, 0.6, 0.2, 1],
                    endColor=fade(EMBER))],
        "goldenBallPowerUpPickUp": lambda: [
            flash([1, 0.95, 0.6, 0.85], 1.3, life=0.24, grow=1.6),
            sparks(50, GOLD, [1, 0.6, 0.1, 0], (2.5, 4.5), (0.6, 1.0), 0.22, gravity=0.3,
                   drag=2),
            sparks(20, [1, 1, 0.8, 1], [1, 1, 0.8, 0], (0.4, 1), (1, 1.4), 0.14, gravity=0,
                   drag=1, name="Glitter")],
        "goldenBallPowerUpTrail": lambda: [
            trail(30, 18, [1, 0.9, 0.4, 1], [1, 0.6, 0.1, 0], (0.4, 0.8), 0.2,
                  speed=(0, 0.4), gravity=0.15, name="Glitter")],
        # The longest shot: the 5's red, bigger than a 3, two glows and white confetti besides.
        "point5": lambda: goal_burst(FIVE_RED, GOLD, 1.9) + [
            flash(fade(FIVE_RED, 0.6), 3.6, life=0.45, grow=2.0, times=(0.1, 0.4), name="Glow"),
            emitter("Confetti", bursts=[burst(40, 0.05), burst(30, 0.35)], maxParticles=71,
                    direction=(0, 1, 0), coneAngle=55, startSpeed=(6, 10), lifetime=(1.8, 2.6),
                    gravity=0.45, drag=2, startSize=(0.2, 0.26), endSize=(0.16, 0.2),
                    startColor=WHITE, endColor=fade(WHITE), shapeRadius=0.4)],
    }
    return e[effect]()


def particle_templates():
    files = {}
    for effect in PARTICLE_EFFECTS:
        name = particle_template_name(effect)
        files["templates/%s.json" % name] = obj(name, children=effect_layers(effect))
    # The table keeps itself across scene changes; each scene brings it again and the copy
    # made later gives way.
    files["templates/ParticlePrefabs.json"] = obj("ParticlePrefabs", components=[
        {"type": "DontDestroyOnLoadController"},
        {"type": "ParticlePrefabs", "particlePrefabs": [
            {"effectName": e, "prefabFile": particle_template_name(e)}
            for e in PARTICLE_EFFECTS]},
    ])
    return files


# ---------------------------------------------------------------------------------------------
# Curves: {"keys": [[time, value, inTangent, outTangent], ...]}.


def shake_keys(values):
    """Evenly spaced values over 0..1 with Catmull-Rom slopes; the ends are still."""
    n = len(values) - 1
    keys = []
    for i, v in enumerate(values):
        if i == 0 or i == n:
            s = 0.0
        else:
            s = (values[i + 1] - values[i - 1]) / (2.0 / n)
        keys.append([i / n, v, s, s])
    return keys


CURVES = {
    # Both end nearly flat: the ball arrives slowly and almost straight down, so an aim point
    # inside the ring drops in and one outside it rolls off; a fast, flat arrival bounces off
    # the rim whatever the aim. Y starts below 0 because the release is below the rim.
    "ShotXZ": [[0, 0, 1.4, 1.4], [1, 1, 0, 0]],
    "ShotY": [[0, -0.5, 3.2, 3.2], [0.5, 0.6, 0, 0], [1, 0, -0.4, -0.4]],
    "CamShakeX": shake_keys([0, 1, -0.8, 0.6, -0.45, 0.3, -0.15, 0.05, 0]),
    "CamShakeY": shake_keys([0, -0.9, 1, -0.7, 0.5, -0.3, 0.15, -0.05, 0]),
    "CamShakeZ": shake_keys([0, 0.4, -0.35, 0.25, -0.15, 0.1, -0.05, 0, 0]),
    # Taken off the game's time scale of 1.3 during a dunk's slow motion: down to about a third
    # of normal speed at the slam, back to normal by the end.
    "TimeChange": [[0, 0.35, 3.0, 3.0], [0.3, 0.9, 0, 0], [0.6, 0.9, 0, 0], [0.9, 0.3, -2.0, -2.0]],
}

# ---------------------------------------------------------------------------------------------
# Opponent difficulty, weakest first: the index rises while the player leads.

_DIFF_NAMES = ["Beginner", "Rookie", "Amateur", "Pro", "Veteran", "AllStar", "Legend"]
DIFF_FIRST = 1  # Rookie, a new player's level 0; Beginner below it is reached only by losing
_DIFF_ROWS = [
    # 2pt, 3pt, 5pt, attack, defence, wander, cantSteal, loose, power-up delay, shoot delay,
    # open-shot player distance, at-position distance, emergency distance. Rookie still attacks
    # and wins about two in five first matches against a weak player; the others step evenly
    # toward the strongest. Beginner is several steps softer, not one: whoever trails Rookie by
    # three or loses to it needs a real chance, and a single step barely helps.
    (60, 40, 16, 0.5, 0.6, 2.6, 70, 36, (3.0, 4.0), (0.7, 1.2), 3.0, 0.8, 1.2),
    (72, 50, 24, 0.32, 0.4, 1.6, 50, 24, (1.2, 2.0), (0.45, 0.8), 2.6, 1.1, 2.0),
    (75, 53, 27, 0.28, 0.34, 1.36, 42, 20, (1.01, 1.72), (0.4, 0.73), 2.48, 1.2, 2.4),
    (77, 56, 30, 0.23, 0.28, 1.12, 34, 16, (0.82, 1.44), (0.35, 0.66), 2.36, 1.3, 2.8),
    (80, 59, 32, 0.19, 0.22, 0.88, 26, 13, (0.63, 1.16), (0.3, 0.59), 2.24, 1.4, 3.2),
    (82, 62, 35, 0.14, 0.16, 0.64, 18, 9, (0.44, 0.88), (0.25, 0.52), 2.12, 1.5, 3.6),
    (85, 65, 38, 0.1, 0.1, 0.4, 10, 5, (0.25, 0.6), (0.2, 0.45), 2, 1.6, 4),
]
DIFFICULTIES = []
for _i, (_name, _r) in enumerate(zip(_DIFF_NAMES, _DIFF_ROWS)):
    DIFFICULTIES.append({
        "file": "Level%d_%s" % (_i - DIFF_FIRST, _name),
        "twoPointPercentage": _r[0],
        "threePointPercentage": _r[1],
        "fivePointPercentage": _r[2],
        "attackNumeratorUpdateTime": _r[3],
        "deffenceNumeratorUpdateTime": _r[4],
        "deffenceRandomDestValue": _r[5],
        "cantStealBallPercentage": _r[6],
        "looseBallPercentage": _r[7],
        "powerUpChaseDelay": list(_r[8]),
        "shootDelay": list(_r[9]),
        "clearShotPlayerDistCheck": _r[10],
        "clearShotPositionDistCheck": _r[11],
        "emergencyShotDistCheck": _r[12],
    })


def difficulty_asset(d):
    out = {"type": "DiffucultyScriptable"}
    out.update({k: v for k, v in d.items() if k != "file"})
    return out


# ---------------------------------------------------------------------------------------------


def outputs():
    files = {
        "templates/CourtSetup.json": court(),
        "templates/Player.json": character("Player"),
        "templates/NPC.json": character("NPC"),
        "templates/NetworkCharacter.json": character("NetworkCharacter"),
        "templates/NetworkPlayer.json": network_player(),
        "templates/Basketball.json": basketball(),
        "templates/HoldingBall.json": holding_ball(),
        "templates/CamSetup.json": cam_setup(),
        "templates/UIAvatar.json": ui_avatar(),
    }
    files.update(cam_animation())
    files.update(particle_templates())
    for name, keys in CURVES.items():
        files["data/curves/%s.json" % name] = {"keys": keys}
    for d in DIFFICULTIES:
        files["data/npcDiff/%s.json" % d["file"]] = difficulty_asset(d)
    return {path: dump(clean(v)) + "\n" for path, v in files.items()}


def write_assets(files, description):
    """The command line every generator shares: write the files that changed, or with --check
    only report them (exit 1)."""
    here = pathlib.Path(__file__).resolve().parent
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--assets", type=pathlib.Path, default=here.parent.parent / "assets",
                    help="assets folder to write into (default: the repository's)")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 if any file is missing or differs")
    args = ap.parse_args()
    stale = []
    for rel, text in sorted(files.items()):
        target = args.assets / rel
        current = target.read_text() if target.exists() else None
        if current == text:
            continue
        stale.append(rel)
        if not args.check:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text)
    for rel in stale:
        print(("differs: " if args.check else "wrote: ") + rel)
    return 1 if args.check and stale else 0


def main():
    return write_assets(outputs(), __doc__.splitlines()[0])

if __name__ == "__main__":
    sys.exit(main())
