#!/usr/bin/env python3
"""Writes the match's crowd: spectators, seats, cheerleaders and spinning decorations.

Everything is computed from the constants below, so a run always gives the same files:
  templates/Crowd.json        spectators on the stands, seat rows, cheerleaders, spinners
  templates/CrowdPlace.json   one spectator's place: the pattern the crowd sorter copies
  data/animation/skeletons/Fan.json, clips/Fan*.json, clips/Cheerleader*.json,
  controllers/Fan.json, controllers/Cheerleader.json

  tools/assets/gen_crowd.py            write into assets/
  tools/assets/gen_crowd.py --check    exit 1 if a file differs from what would be written
  tools/assets/gen_crowd.py --assets /tmp/copy   write into another assets folder
"""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from gen_animation import simplify  # noqa: E402
from gen_templates import clean, inline, mesh, obj, scalar, stands, write_assets  # noqa: E402

# ---------------------------------------------------------------------------------------------
# A small generator of our own, so the crowd does not change with the Python version.


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def value(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def pick(self, seq):
        return seq[int(self.value() * len(seq))]

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.value()


# ---------------------------------------------------------------------------------------------
# The spectators' skeleton, shared by the cheerleaders. The model faces +z with +x on its
# right; rest rotations are identity, so a limb hangs straight down.

BONES = [  # path, rest position
    ("Hips", (0, 0.93, 0)),
    ("Hips/Spine", (0, 0.08, 0)),
    ("Hips/Spine/Head", (0, 0.52, 0)),
    ("Hips/Spine/LeftArm", (-0.21, 0.45, 0)),
    ("Hips/Spine/LeftArm/LeftForeArm", (0, -0.27, 0)),
    ("Hips/Spine/RightArm", (0.21, 0.45, 0)),
    ("Hips/Spine/RightArm/RightForeArm", (0, -0.27, 0)),
    ("Hips/LeftUpLeg", (-0.1, -0.04, 0)),
    ("Hips/LeftUpLeg/LeftLeg", (0, -0.43, 0)),
    ("Hips/RightUpLeg", (0.1, -0.04, 0)),
    ("Hips/RightUpLeg/RightLeg", (0, -0.43, 0)),
]
BONE_PATHS = [b[0] for b in BONES]
SHORT = {p.rsplit("/", 1)[-1]: p for p in BONE_PATHS}
HEAD = SHORT["Head"]

# A place's origin is on the tier's top, under the middle of its seat; the model faces the court.
SIT_HIPS = (0, 0.5, 0.0)
STAND_HIPS = (0, 0.93, 0.32)  # in front of the seat, clear of it

# ---------------------------------------------------------------------------------------------
# Poses. Angles are Euler degrees (yaw of pitch of roll). For a limb hanging down a negative x
# swings it forward; arm and leg values are given for the right side with "outward" positive
# in z, and the left side mirrors them.


def mirror(side, v):
    x, y, z = v
    return [x, -y, -z] if side == "Left" else [x, y, z]


class Pose:
    def __init__(self, hips):
        self.rot = {name: [0.0, 0.0, 0.0] for name in SHORT}
        self.hips = list(hips)

    def set(self, bone, v):
        self.rot[bone] = [float(c) for c in v]
        return self

    def arm(self, side, arm, fore):
        self.rot[side + "Arm"] = mirror(side, arm)
        self.rot[side + "ForeArm"] = mirror(side, fore)
        return self

    def arms(self, arm, fore):
        return self.arm("Left", arm, fore).arm("Right", arm, fore)

    def leg(self, side, thigh, knee):
        self.rot[side + "UpLeg"] = mirror(side, thigh)
        self.rot[side + "Leg"] = mirror(side, (knee, 0, 0))
        return self


def sitting_base(t, bounce=0.0):
    p = Pose((SIT_HIPS[0], SIT_HIPS[1] + bounce, SIT_HIPS[2]))
    for side in ("Left", "Right"):
        p.leg(side, (-86, 0, 7), 84)
    return p


def standing_base(t, crouch=0.0, lift=0.0):
    """crouch 0..1 bends the knees (hips drop); lift raises the whole body off the tier."""
    bend = 28.0 * crouch
    drop = 0.86 * (1 - math.cos(math.radians(bend)))
    p = Pose((STAND_HIPS[0], STAND_HIPS[1] - drop + lift, STAND_HIPS[2]))
    for side in ("Left", "Right"):
        p.leg(side, (-bend, 0, 3), 2 * bend + (12 if lift > 0.02 else 0))
    return p


def wave(t, length, cycles=1, phase=0.0):
    return math.sin(2 * math.pi * (cycles * t / length + phase))


def pulse(t, length, cycles=1):
    """0..1, high once per cycle, smooth."""
    return 0.5 - 0.5 * math.cos(2 * math.pi * cycles * t / length)


# Upper bodies: fn(pose, t, length, sitting) fills spine, head and arms.


def idle_relaxed(p, t, n, sitting):
    p.set("Spine", (3 + 1.5 * wave(t, n), 4 * wave(t, n, 1, 0.3), 0))
    p.set("Head", (-2, 14 * wave(t, n, 1, 0.1), 0))
    if sitting:
        p.arms((-30, 0, 4), (-52 - 3 * wave(t, n), -8, 0))
    else:
        p.arms((-4 + 2 * wave(t, n), 0, 6), (-14, 0, 0))


def idle_arms_crossed(p, t, n, sitting):
    p.set("Spine", (-2 + 1.5 * wave(t, n), 0, 2 * wave(t, n, 1, 0.4)))
    p.set("Head", (4 * wave(t, n, 2), -10 * wave(t, n, 1, 0.2), 0))
    p.arm("Right", (-22, 0, -10), (-86, -62, 0))
    p.arm("Left", (-24, 0, -10), (-98, -60, 0))


def idle_snack(p, t, n, sitting):
    up = pulse(t, n) ** 3  # a quick bite, then a long wait
    p.set("Spine", (4 + 3 * up, 0, 0))
    p.set("Head", (6 * up, 0, 0))
    p.arm("Right", (-28 - 22 * up, 0, 6 - 12 * up), (-60 - 78 * up, -20 * up, 0))
    p.arm("Left", (-32, 0, -6), (-78, -30, 0))  # the box in front


def idle_polite_clap(p, t, n, sitting):
    clap = pulse(t, n, 5)
    p.set("Spine", (6, 0, 0))
    p.set("Head", (2, 8 * wave(t, n), 0))
    p.arms((-34, 0, 2 + 8 * clap), (-72, -34, 0))


def idle_chat(p, t, n, sitting):
    p.set("Spine", (4, 18 + 3 * wave(t, n), 0))
    p.set("Head", (3 * wave(t, n, 3), 22 + 10 * wave(t, n, 1, 0.25), 0))
    p.arm("Right", (-34 + 10 * wave(t, n, 2), 0, 16 + 6 * wave(t, n, 3)),
          (-64 + 18 * wave(t, n, 3, 0.2), -20, 0))
    if sitting:
        p.arm("Left", (-30, 0, 4), (-52, -8, 0))
    else:
        p.arm("Left", (-4, 0, 6), (-14, 0, 0))


def idle_stretch(p, t, n, sitting):
    p.set("Spine", (-6 + 2 * wave(t, n), 0, 3 * wave(t, n, 1, 0.25)))
    p.set("Head", (-8, 10 * wave(t, n, 1, 0.5), 0))
    p.arms((-150, 0, 34 + 4 * wave(t, n)), (-118, 0, 0))  # hands behind the head


def cheer_jump(p, t, n, sitting):
    up = max(0.0, wave(t, n, 2))
    p.set("Spine", (-4, 0, 0))
    p.set("Head", (-10, 0, 0))
    p.arms((-158 - 12 * up, 0, 28), (-10 - 10 * up, 0, 0))
    return up


def cheer_fist_pump(p, t, n, sitting):
    s = pulse(t, n, 2)
    p.set("Spine", (-6, 6, 0))
    p.set("Head", (-6 - 4 * s, 0, 0))
    p.arm("Right", (-128 - 40 * s, 0, 14), (-80 * (1 - s), 0, 0))
    p.arm("Left", (-26, 0, 12), (-96, -20, 0))
    return s


def cheer_overhead_clap(p, t, n, sitting):
    open_ = pulse(t, n, 3)
    p.set("Spine", (-5, 0, 0))
    p.set("Head", (-12, 0, 0))
    p.arms((-168, 0, 4 + 16 * open_), (-8, 0, -4))
    return 1 - open_


def cheer_wave(p, t, n, sitting):
    s = wave(t, n, 2)
    p.set("Spine", (-3, 0, 7 * s))
    p.set("Head", (-8, 0, 5 * s))
    p.arm("Right", (-164, 0, 20 + 26 * s), (-6, 0, 0))
    p.arm("Left", (-164, 0, 20 - 26 * s), (-6, 0, 0))
    return abs(s)


IDLES = [  # name, length, upper body
    ("Relaxed", 4.0, idle_relaxed),
    ("ArmsCrossed", 3.6, idle_arms_crossed),
    ("Snack", 3.0, idle_snack),
    ("PoliteClap", 2.0, idle_polite_clap),
    ("Chat", 3.2, idle_chat),
    ("Stretch", 4.4, idle_stretch),
]
CHEERS = [
    ("Jump", 1.0, cheer_jump),
    ("FistPump", 1.0, cheer_fist_pump),
    ("OverheadClap", 1.0, cheer_overhead_clap),
    ("Wave", 2.0, cheer_wave),
]


def idle_pose(fn, sitting):
    def pose(t, n):
        p = sitting_base(t) if sitting else standing_base(t, crouch=0.1 + 0.05 * wave(t, n))
        fn(p, t, n, sitting)
        return p
    return pose


def cheer_pose(fn, sitting, index):
    def pose(t, n):
        probe = Pose((0, 0, 0))
        energy = fn(probe, t, n, sitting)
        if sitting:
            p = sitting_base(t, bounce=0.035 * energy)
        elif index == 0:  # the jump: crouched on the tier, straight legs in the air
            ground = max(0.0, -wave(t, n, 2))
            p = standing_base(t, crouch=0.7 * ground, lift=0.13 * energy)
        else:
            p = standing_base(t, crouch=0.3 * energy)
        for bone in ("Spine", "Head", "LeftArm", "LeftForeArm", "RightArm", "RightForeArm"):
            v = probe.rot[bone]
            if bone == "Spine" and sitting:
                v = [v[0] + 8, v[1], v[2]]  # up off the backrest
            p.rot[bone] = v
        return p
    return pose


# Cheerleaders: a two-part routine on the same skeleton.


def dance_pompoms(t, n):
    high = pulse(t, n, 2)
    bounce = pulse(t, n, 4)
    p = standing_base(t, crouch=0.25 * bounce)
    p.hips[2] = 0.0
    p.set("Spine", (-3, 6 * wave(t, n, 1), 3 * wave(t, n, 2)))
    p.set("Head", (-4, -4 * wave(t, n, 1), 4 * wave(t, n, 2)))
    p.arms((-20 - 140 * high, 0, 38 + 6 * wave(t, n, 4)), (-10 * (1 - high), 14 * wave(t, n, 8), 0))
    return p


def dance_kicks(t, n):
    right = max(0.0, wave(t, n, 1)) ** 2  # right kick in the first half, left in the second
    left = max(0.0, -wave(t, n, 1)) ** 2
    p = standing_base(t)
    p.hips[2] = 0.0
    p.leg("Right", (-100 * right, 0, 4), 10 * right)
    p.leg("Left", (-100 * left, 0, 4), 10 * left)
    p.set("Spine", (4 * (right + left), 0, 0))
    p.set("Head", (-6, 0, 0))
    kick = right + left
    p.arms((-90 * kick - 10, 0, 90 - 60 * kick), (-6, 18 * wave(t, n, 6), 0))
    return p


DANCES = [("Pompoms", 2.0, dance_pompoms), ("Kicks", 2.0, dance_kicks)]

# ---------------------------------------------------------------------------------------------
# Clips and controllers.

SAMPLE_STEP = 1 / 12


def r2(x):
    v = round(x, 2)
    return 0.0 if v == 0 else v


def clip(name, length, pose_at):
    n = max(2, round(length / SAMPLE_STEP))
    times = [length * i / n for i in range(n + 1)]
    poses = [pose_at(t, length) for t in times]
    tracks = []
    for short, path in SHORT.items():
        track = {"path": path}
        if short == "Hips":
            ts, vs = simplify(times, [p.hips for p in poses], 0.002)
            track["position"] = [[round(t, 4)] + [round(c, 4) for c in v] for t, v in zip(ts, vs)]
        ts, vs = simplify(times, [p.rot[short] for p in poses], 0.3)
        track["rotation"] = [[round(t, 4)] + [r2(c) for c in v] for t, v in zip(ts, vs)]
        tracks.append(track)
    return {"name": name, "length": length, "loop": True, "skeleton": "Fan", "bones": tracks}


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def pick(index, count):
    """Conditions on the float "animID" that hold for index out of 0..count-1."""
    out = []
    if index > 0:
        out.append(cond("animID", "greater", index - 0.5))
    if index < count - 1:
        out.append(cond("animID", "less", index + 0.5))
    return out


def spectator_clips():
    out = []
    for i, (name, length, fn) in enumerate(IDLES):
        out.append(clip("FanIdle%d" % i, length, idle_pose(fn, False)))
        out.append(clip("FanSitIdle%d" % i, length, idle_pose(fn, True)))
    for i, (name, length, fn) in enumerate(CHEERS):
        out.append(clip("FanCheer%d" % i, length, cheer_pose(fn, False, i)))
        out.append(clip("FanSitCheer%d" % i, length, cheer_pose(fn, True, i)))
    return out


def spectator_controller():
    """animID picks the pose (0..5 idle, 0..3 cheering), Goal cheers, Sitting keeps them seated.
    Everything is an any-state transition, so a new draw or a cheer cuts straight in."""
    states, transitions = [], []
    for kind, count, goal in (("Cheer", len(CHEERS), True), ("Idle", len(IDLES), False)):
        for sit in (False, True):
            prefix = ("Sit" if sit else "") + kind
            for i in range(count):
                states.append({"name": "%s%d" % (prefix, i), "clip": "Fan%s%d" % (prefix, i)})
                transitions.append({
                    "from": "any", "to": "%s%d" % (prefix, i),
                    "conditions": [cond("Goal", "if" if goal else "ifNot"),
                                   cond("Sitting", "if" if sit else "ifNot")] + pick(i, count),
                    "duration": 0.25 if goal else 0.4})
    return {
        "name": "Fan",
        "parameters": [{"name": "animID", "type": "float"}, {"name": "Goal", "type": "bool"},
                       {"name": "Sitting", "type": "bool"}],
        "defaultState": "Idle0",
        "states": states,
        "transitions": transitions,
    }


def cheerleader_clips():
    return [clip("Cheerleader%s" % name, length, fn) for name, length, fn in DANCES]


def cheerleader_controller():
    names = [name for name, _, _ in DANCES]
    return {
        "name": "Cheerleader",
        "defaultState": names[0],
        "states": [{"name": n, "clip": "Cheerleader" + n} for n in names],
        # Each part runs twice, then the next one.
        "transitions": [{"from": a, "to": b, "exitTime": 2, "duration": 0.3}
                        for a, b in zip(names, names[1:] + names[:1])],
    }


# ---------------------------------------------------------------------------------------------
# Models.

SKIN = ["#8d5524", "#c68642", "#e0ac69", "#f1c27d", "#ffdbac", "#5c3a21"]
HAIR = ["#141414", "#2b1a10", "#6b3e1f", "#b5361c", "#e8d17a", "#9e9e9e"]
SHIRTS = ["#e63946", "#1e88e5", "#ffd23f", "#2a9d8f", "#f4a261", "#7209b7", "#f8f9fa",
          "#ff006e", "#3ddc84", "#ff8800", "#264653", "#8ecae6"]
PANTS = ["#1d3557", "#22223b", "#3d405b", "#6d597a", "#264653", "#0b0d1f", "#5a3820"]
SHOES = ["#f1faee", "#212529", "#e63946", "#3a3a3a"]
HAIR_STYLES = ["short", "short", "long", "cap", "bald", "bun"]


def part(name, shape, size, centre, colour, shadows=False):
    return obj(name, centre, components=[mesh(shape, size, colour, shadows=shadows)])


def hair_parts(style, hair, cap):
    if style == "short":
        return [part("Hair", "Capsule", (0.225, 0.14, 0.235), (0, 0.17, -0.012), hair)]
    if style == "long":
        return [part("Hair", "Capsule", (0.235, 0.26, 0.24), (0, 0.11, -0.035), hair)]
    if style == "cap":
        return [part("Cap", "Cylinder", (0.228, 0.08, 0.235), (0, 0.19, 0), cap),
                part("Brim", "Box", (0.19, 0.02, 0.13), (0, 0.16, 0.13), cap)]
    if style == "bun":
        return [part("Hair", "Capsule", (0.225, 0.15, 0.235), (0, 0.165, -0.012), hair),
                part("Bun", "Sphere", (0.1, 0.1, 0.1), (0, 0.22, -0.12), hair)]
    return []


def rig(extra):
    """The bone tree; extra maps a bone path to the part objects it carries."""
    nodes = {path: obj(path.rsplit("/", 1)[-1], pos) for path, pos in BONES}
    for path in BONE_PATHS:
        sub = [nodes[p] for p in BONE_PATHS if p.rsplit("/", 1)[0] == path and "/" in p]
        kids = extra.get(path, []) + sub
        if kids:
            nodes[path]["children"] = kids
    return nodes["Hips"]


def spectator_parts(look):
    """Boxes and capsules only: the crowd is small on screen, and a sphere costs twice the
    vertices of a capsule."""
    skin, hair, style, shirt, pants, shoes = look
    extra = {
        "Hips": [part("Pants", "Box", (0.34, 0.2, 0.22), (0, 0, 0), pants)],
        "Hips/Spine": [part("Shirt", "Box", (0.38, 0.44, 0.23), (0, 0.22, 0), shirt)],
        HEAD: [part("Head", "Capsule", (0.21, 0.25, 0.22), (0, 0.09, 0), skin)]
        + hair_parts(style, hair, shirt),
    }
    for side in ("Left", "Right"):
        arm = SHORT[side + "Arm"]
        extra[arm] = [part("UpperArm", "Box", (0.1, 0.3, 0.1), (0, -0.12, 0), shirt)]
        extra[arm + "/%sForeArm" % side] = [
            part("ForeArm", "Box", (0.08, 0.3, 0.08), (0, -0.13, 0), skin)]
        up = SHORT[side + "UpLeg"]
        extra[up] = [part("Thigh", "Box", (0.15, 0.46, 0.15), (0, -0.2, 0), pants)]
        extra[up + "/%sLeg" % side] = [
            part("Shin", "Box", (0.12, 0.42, 0.12), (0, -0.2, 0), pants),
            part("Shoe", "Box", (0.11, 0.07, 0.22), (0, -0.42, 0.05), shoes)]
    return extra


def spectator_model(look, sitting, speed):
    return obj("Model", components=[
        {"type": "Animator", "controller": "Fan", "speed": round(speed, 3)},
        # Turned toward the ball by the crowd at set-up, toward the camera when the match ends.
        {"type": "LookAtIK", "weight": 0.6, "bonePath": HEAD, "maxAngle": 60},
        {"type": "AudienceCH", "sitting": sitting},
    ], children=[rig(spectator_parts(look))])


def random_look(rng):
    return (rng.pick(SKIN), rng.pick(HAIR), rng.pick(HAIR_STYLES), rng.pick(SHIRTS),
            rng.pick(PANTS), rng.pick(SHOES))


CHEER_TEAMS = [  # top, skirt, pom-poms: the player's side in blue, the rival's in red
    ("#1e88e5", "#f8f9fa", "#8ecae6"),
    ("#e63946", "#f8f9fa", "#ffd23f"),
]


def cheerleader_model(skin, hair, team):
    top, skirt, pompom = team
    extra = {
        "Hips": [part("Skirt", "Cylinder", (0.42, 0.2, 0.32), (0, -0.05, 0), skirt, True)],
        "Hips/Spine": [part("Top", "Box", (0.34, 0.42, 0.21), (0, 0.2, 0), top, True),
                       part("Stripe", "Box", (0.35, 0.05, 0.215), (0, 0.3, 0), skirt)],
        HEAD: [part("Head", "Sphere", (0.21, 0.25, 0.22), (0, 0.09, 0), skin, True),
               part("Hair", "Sphere", (0.23, 0.17, 0.24), (0, 0.15, -0.02), hair),
               part("Ponytail", "Capsule", (0.09, 0.22, 0.09), (0, 0.1, -0.15), hair)],
    }
    for side in ("Left", "Right"):
        arm = SHORT[side + "Arm"]
        extra[arm] = [part("UpperArm", "Capsule", (0.085, 0.3, 0.085), (0, -0.12, 0), skin, True)]
        extra[arm + "/%sForeArm" % side] = [
            part("ForeArm", "Capsule", (0.075, 0.28, 0.075), (0, -0.12, 0), skin, True),
            part("PomPom", "Sphere", (0.26, 0.26, 0.26), (0, -0.3, 0), pompom, True)]
        up = SHORT[side + "UpLeg"]
        extra[up] = [part("Thigh", "Capsule", (0.13, 0.46, 0.13), (0, -0.2, 0), skin, True)]
        extra[up + "/%sLeg" % side] = [
            part("Shin", "Capsule", (0.11, 0.42, 0.11), (0, -0.2, 0), skin, True),
            part("Boot", "Box", (0.11, 0.12, 0.22), (0, -0.39, 0.04), "#f8f9fa", True)]
    return obj("Model", components=[
        {"type": "Animator", "controller": "Cheerleader"},
        {"type": "LookAtIK", "weight": 0.8, "bonePath": HEAD, "maxAngle": 50},
    ], children=[rig(extra)])


# ---------------------------------------------------------------------------------------------
# The stands: seat rows and places, laid out on the tiers of the court's "Stands".

SEAT_PITCH = 0.6
BLOCK_SEATS = 3  # a seat block is the unit the seat culling shows or hides
SEAT_LINE = 0.2  # seats sit this far behind the middle of their tier
SEAT_COLOURS = ["#c1121f", "#d62839"]


def tier_rows():
    """(name, centre of the seat line on the tier's top, row direction, yaw, length) per tier."""
    rows = []
    for tier in stands()["children"]:
        x, y, z = tier["position"]
        sx, sy, sz = tier["components"][0]["size"]
        top = y + sy / 2
        if tier["name"].startswith("Far"):  # faces -z, toward the court and the camera
            rows.append((tier["name"], (x, top, z + SEAT_LINE), (1, 0, 0), 180, sx))
        else:
            facing = 1 if x < 0 else -1  # toward the court
            rows.append((tier["name"], (x - facing * SEAT_LINE, top, z), (0, 0, -facing),
                         90 * facing, sz))
    return rows


def seat_slots():
    """Every seat: (tier name, block index, seat index in block, position, yaw)."""
    out = []
    for name, centre, along, yaw, length in tier_rows():
        blocks = int(length / (SEAT_PITCH * BLOCK_SEATS) + 1e-9)
        seats = blocks * BLOCK_SEATS
        for s in range(seats):
            offset = (s - (seats - 1) / 2) * SEAT_PITCH
            pos = tuple(c + a * offset for c, a in zip(centre, along))
            out.append((name, s // BLOCK_SEATS, s % BLOCK_SEATS, pos, yaw))
    return out


def seat_blocks():
    blocks = []
    slots = seat_slots()
    for i in range(0, len(slots), BLOCK_SEATS):
        group = slots[i:i + BLOCK_SEATS]
        name, block, _, _, yaw = group[0]
        centre = tuple(sum(s[3][k] for s in group) / len(group) for k in range(3))
        colour = SEAT_COLOURS[block % 2]
        width = SEAT_PITCH * BLOCK_SEATS
        kids = [part("Riser", "Box", (width - 0.04, 0.36, 0.08), (0, 0.18, 0), "#5c0a12")]
        for k in range(BLOCK_SEATS):
            x = (k - (BLOCK_SEATS - 1) / 2) * SEAT_PITCH
            kids += [part("Pan%d" % k, "Box", (0.5, 0.06, 0.42), (x, 0.39, 0.03), colour),
                     part("Back%d" % k, "Box", (0.5, 0.36, 0.05), (x, 0.62, -0.19), colour)]
        blocks.append(obj("%sBlock%d" % (name, block), centre, (0, yaw, 0), children=kids))
    return obj("Seats", components=[{"type": "SeatsCulling"}], children=blocks)


def occupancy(name, pos):
    """How likely a seat is taken: the far stand faces the camera and fills up best."""
    if name.startswith("Far"):
        return 0.5
    return 0.26 if pos[2] > -4.0 else 0.08


def places(rng):
    out = []
    for name, _, _, pos, yaw in seat_slots():
        if rng.value() >= occupancy(name, pos):
            continue
        sitting = rng.value() < 0.62
        speed = rng.uniform(0.88, 1.12)  # so that neighbours drawing the same pose drift apart
        model = spectator_model(random_look(rng), sitting, speed)
        out.append(obj("Place%d" % len(out), pos, (0, yaw, 0), children=[model]))
    return out


def crowd_place():
    """The place pattern: a standing spectator; the sorter copies each marker's seat flag."""
    look = ("#c68642", "#141414", "short", "#1e88e5", "#1d3557", "#f1faee")
    return obj("CrowdPlace", children=[spectator_model(look, False, 1.0)])


# The celebration comes once the end-of-match screen is up, whose panel hides the middle of the
# court: the line-up dances in front of the near hoop, under the screen's buttons.
CHEERLEADER_SPOTS = [(-3.2, -6.2), (-1.9, -6.6), (1.9, -6.6), (3.2, -6.2)]


def cheerleaders():
    girls = []
    looks = [("#ffdbac", "#e8d17a"), ("#8d5524", "#141414"), ("#e0ac69", "#6b3e1f"),
             ("#f1c27d", "#b5361c")]
    for i, (x, z) in enumerate(CHEERLEADER_SPOTS):
        team = CHEER_TEAMS[0 if x < 0 else 1]
        skin, hair = looks[i % len(looks)]
        girls.append(obj("Girl%d" % i, (x, 0, z), (0, 180, 0),
                         children=[cheerleader_model(skin, hair, team)]))
    return obj("PonponGirls", components=[{
        "type": "PonponGirls", "ponponGirls": "PonponGirls/Girls",
        "fullBodyIKs": ["PonponGirls/Girls/Girl%d/Model" % i for i in range(len(girls))],
    }], children=[obj("Girls", active=False, children=girls)])


def seams(diameter, colour):
    return [obj(name, rotation=rot, components=[
        mesh("Torus", (diameter + 0.01, 0.02, diameter + 0.01), colour, thickness=0.04)])
        for name, rot in (("SeamA", (0, 0, 0)), ("SeamB", (90, 0, 0)), ("SeamC", (90, 90, 0)))]


# Beside the far stand, where the camera sees them over the whole match.
SPINNER_SPOTS = [(-4.75, 9.75), (4.75, 9.75)]


def spinners():
    """Decorations that turn: on each pole a neon ring spins round a ball that spins the other
    way. The ring stands upright in a head that turns about the vertical."""
    out = []
    for i, (x, z) in enumerate(SPINNER_SPOTS):
        colour = "#ff006e" if x < 0 else "#3a86ff"
        sign = -1 if x < 0 else 1
        ring = obj("Ring", rotation=(90, 0, 0), components=[
            mesh("Torus", (1.2, 0.1, 1.2), colour, emission=colour, thickness=0.1)])
        ball = obj("Ball", components=[
            mesh("Sphere", (0.5, 0.5, 0.5), "#e86a17"),
            {"type": "RotateMe", "rotateSpeeds": [0, -120 * sign, 0]},
        ], children=seams(0.5, "#1b1b1b"))
        head = obj("Head", (0, 2.7, 0), components=[
            {"type": "RotateMe", "rotateSpeeds": [0, 70 * sign, 0]}], children=[ring])
        out.append(obj("Spinner%d" % i, (x, 0, z), children=[
            obj("Pole", (0, 1.05, 0), components=[mesh("Cylinder", (0.1, 2.1, 0.1), "#30343f")]),
            obj("Base", (0, 0.06, 0), components=[mesh("Cylinder", (0.5, 0.12, 0.5), "#30343f")]),
            head,
            obj("BallHolder", (0, 2.7, 0), children=[ball]),
        ]))
    return obj("Spinners", children=out)


def crowd():
    rng = Lcg(20240611)
    return obj("Crowd", components=[{"type": "AudiencesController"},
                                    {"type": "PonponGirlsController"}], children=[
        obj("Audiences", components=[{"type": "Audiences", "audiencesHolder": "Audiences/Places"}],
            children=[obj("Places", children=places(rng))]),
        seat_blocks(),
        cheerleaders(),
        spinners(),
    ])


# ---------------------------------------------------------------------------------------------
# Output.

WIDTH = 100
NODE_WIDTH = 240


def dump(v, indent=0):
    """Like the other asset scripts, but a small object node (a mesh part, a bone with its parts)
    takes one line of up to NODE_WIDTH: the crowd has thousands of them."""
    one = inline(v)
    node = isinstance(v, dict) and "name" in v and len(one) + indent <= NODE_WIDTH
    if not isinstance(v, (dict, list)) or node or len(one) + indent <= WIDTH:
        return one
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = [pad + scalar(k) + ": " + dump(x, indent + 2) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(x, indent + 2) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def outputs():
    files = {
        "templates/Crowd.json": crowd(),
        "templates/CrowdPlace.json": crowd_place(),
        "data/animation/skeletons/Fan.json": {"name": "Fan", "bones": BONE_PATHS},
        "data/animation/controllers/Fan.json": spectator_controller(),
        "data/animation/controllers/Cheerleader.json": cheerleader_controller(),
    }
    for c in spectator_clips() + cheerleader_clips():
        files["data/animation/clips/%s.json" % c["name"]] = c
    return {path: dump(clean(v)) + "\n" for path, v in files.items()}


def main():
    return write_assets(outputs(), __doc__.splitlines()[0])

if __name__ == "__main__":
    sys.exit(main())
