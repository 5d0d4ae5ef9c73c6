#!/usr/bin/env python3
"""Writes the characters' animation assets: skeletons, clips and the two controllers.

Run it from anywhere; it writes into assets/data/animation/ beside this tools/ folder, or into
--out. The output depends on nothing but this file, so running it twice gives the same bytes.
--check compares instead of writing and exits 1 when a file differs.
"""

import argparse
import json
import math
import sys
from pathlib import Path

# ---------------------------------------------------------------------------------------------
# Skeletons

CHARACTER_BONES = [
    "Hips",
    "Hips/Spine",
    "Hips/Spine/Chest",
    "Hips/Spine/Chest/Neck",
    "Hips/Spine/Chest/Neck/Head",
    "Hips/Spine/Chest/LeftShoulder",
    "Hips/Spine/Chest/LeftShoulder/LeftArm",
    "Hips/Spine/Chest/LeftShoulder/LeftArm/LeftForeArm",
    "Hips/Spine/Chest/LeftShoulder/LeftArm/LeftForeArm/LeftHand",
    "Hips/Spine/Chest/RightShoulder",
    "Hips/Spine/Chest/RightShoulder/RightArm",
    "Hips/Spine/Chest/RightShoulder/RightArm/RightForeArm",
    "Hips/Spine/Chest/RightShoulder/RightArm/RightForeArm/RightHand",
    "Hips/LeftUpLeg",
    "Hips/LeftUpLeg/LeftLeg",
    "Hips/LeftUpLeg/LeftLeg/LeftFoot",
    "Hips/RightUpLeg",
    "Hips/RightUpLeg/RightLeg",
    "Hips/RightUpLeg/RightLeg/RightFoot",
]
SHORT = {path.rsplit("/", 1)[-1]: path for path in CHARACTER_BONES}

# Rest pose the character template is built with; only the leg solver needs the numbers.
HIPS_REST = (0.0, 1.0, 0.0)
HIP_JOINT = (0.1, -0.05)  # sideways and down from the hips
THIGH = 0.45
SHIN = 0.45
ANKLE_HEIGHT = 0.05  # ankle above the floor with the leg straight under the hips

REST = {
    "Hips": HIPS_REST, "Spine": (0, 0.12, 0), "Chest": (0, 0.2, 0), "Neck": (0, 0.2, 0),
    "Head": (0, 0.1, 0), "RightShoulder": (0.1, 0.15, 0), "RightArm": (0.12, 0, 0),
    "RightForeArm": (0, -0.28, 0), "RightHand": (0, -0.25, 0),
}

DRIBBLE_BONES = ["Ball"]
HAND_HEIGHT = 0.9
BALL_ON_FLOOR = 0.12  # the ball's radius: its centre when it touches the floor
# Where the character template puts the dribble animator's object, in the model's frame: at
# the floor under the dribbling hand. Its child "Ball" is also the point the held ball rides on.
DRIBBLE_ORIGIN = (0.28, 0.0, 0.32)
BALL_IN_HAND = (0.0, -0.07, -0.12)  # ball centre in the right hand's frame: off the palm
BOUNCE_SLOW = 2.1 / 4  # four bounces per standing clip, so the hand keeps time
BOUNCE_FAST = 0.35  # one bounce per step of the run

# ---------------------------------------------------------------------------------------------
# Poses
#
# Angles are Euler degrees as the clips store them (yaw about y of pitch about x of roll about
# z). The character faces +z with +x on its right, so for a limb hanging down a negative x swings
# it forward, and a positive z moves it toward +x. Arm and leg values are written for the right
# side with "outward" positive; the left side gets y and z negated, which mirrors the pose.


def vec(v):
    if isinstance(v, (int, float)):
        return [float(v), 0.0, 0.0]
    return [float(c) for c in v]


def mirror(side, v):
    x, y, z = vec(v)
    return [x, -y, -z] if side == "Left" else [x, y, z]


LEG_BONES = ("UpLeg", "Leg", "Foot")
SIDES = ("Left", "Right")
TOE = (0.04, 0.15)  # toe tip below and ahead of the ankle
HEEL = (0.05, 0.04)  # heel below and behind it


class Pose:
    def __init__(self):
        self.rot = {name: [0.0, 0.0, 0.0] for name in SHORT}
        self.hips = list(HIPS_REST)
        self.feet = {}  # side -> (z, y, pitch, spread): a planted ankle, solved from the hips

    def copy(self):
        p = Pose()
        p.rot = {k: list(v) for k, v in self.rot.items()}
        p.hips = list(self.hips)
        p.feet = dict(self.feet)
        return p

    def at(self, y, z=0.0, x=0.0):
        self.hips = [x, y, z]
        return self

    def turn(self, x=0.0, y=0.0, z=0.0):
        self.rot["Hips"] = [x, y, z]
        return self

    def torso(self, spine=None, chest=None, neck=None, head=None):
        for name, v in (("Spine", spine), ("Chest", chest), ("Neck", neck), ("Head", head)):
            if v is not None:
                self.rot[name] = vec(v)
        return self

    def arm(self, side, arm=None, fore=None, hand=None, shoulder=None):
        for name, v in (("Shoulder", shoulder), ("Arm", arm), ("ForeArm", fore), ("Hand", hand)):
            if v is not None:
                self.rot[side + name] = mirror(side, v)
        return self

    def arms(self, **kw):
        return self.arm("Left", **kw).arm("Right", **kw)

    def foot(self, side, z=0.0, y=ANKLE_HEIGHT, pitch=0.0, spread=0.0):
        """Plants the ankle at (z, y) in the model's frame, foot pitched by pitch (+ toes down)."""
        self.feet[side] = (z, y, pitch, spread)
        return self

    def feet_at(self, left=0.0, right=0.0, spread=0.04, y=ANKLE_HEIGHT, pitch=0.0):
        return self.foot("Left", left, y, pitch, spread).foot("Right", right, y, pitch, spread)

    def leg(self, side, thigh=0.0, knee=0.0, foot=0.0):
        """Leg angles as they are, for poses off the floor."""
        self.feet.pop(side, None)
        self.rot[side + "UpLeg"] = mirror(side, thigh)
        self.rot[side + "Leg"] = mirror(side, knee)
        self.rot[side + "Foot"] = mirror(side, foot)
        return self

    def legs(self, **kw):
        return self.leg("Left", **kw).leg("Right", **kw)

    def leg_target(self, side):
        """The leg as (ankle z, ankle y, foot pitch, roll), whichever way it was given."""
        pitch = self.rot["Hips"][0]
        jy, jz = hip_joint(self.hips, pitch)
        if side in self.feet:
            z, y, foot_pitch, spread = self.feet[side]
            reach = max(0.2, math.hypot(z - jz, y - jy))
            return [z, y, foot_pitch, math.degrees(math.atan2(spread, reach))]
        thigh, knee, foot = (mirror(side, self.rot[side + b]) for b in LEG_BONES)
        tw = math.radians(pitch + thigh[0])
        sw = tw + math.radians(knee[0])
        z = jz - THIGH * math.sin(tw) - SHIN * math.sin(sw)
        y = jy - THIGH * math.cos(tw) - SHIN * math.cos(sw)
        return [z, y, math.degrees(sw) + foot[0], thigh[2]]

    def channels(self):
        """What the clip interpolates: body rotations, the hips' position and the two ankles."""
        out = {name: list(v) for name, v in self.rot.items()
               if not name.endswith(LEG_BONES)}
        out["position"] = list(self.hips)
        for side in SIDES:
            out[side + "Target"] = self.leg_target(side)
        return out

    def solved(self):
        return solve(self.channels())


def solve(ch):
    """Bone rotations and the hips' position from interpolated channels."""
    rot = {name: list(v) for name, v in ch.items() if name in SHORT}
    for side in SIDES:
        thigh, knee, foot = solve_leg(ch["position"], rot["Hips"][0], *ch[side + "Target"])
        rot[side + "UpLeg"] = mirror(side, thigh)
        rot[side + "Leg"] = mirror(side, knee)
        rot[side + "Foot"] = mirror(side, foot)
    return rot, list(ch["position"])


def hip_joint(hips, hips_pitch):
    p = math.radians(hips_pitch)
    return hips[1] + HIP_JOINT[1] * math.cos(p), hips[2] + HIP_JOINT[1] * math.sin(p)


def solve_leg(hips, hips_pitch, tz, ty, foot_pitch, roll):
    """Two-bone leg in the sagittal plane, knee forward; local Euler angles of its three bones.
    The ankle is lifted where the toes or the heel would go through the floor."""
    f = math.radians(foot_pitch)
    ty = max(ty, TOE[0] * math.cos(f) + TOE[1] * math.sin(f),
             HEEL[0] * math.cos(f) - HEEL[1] * math.sin(f))
    jy, jz = hip_joint(hips, hips_pitch)
    dz, dy = tz - jz, ty - jy
    reach = (THIGH + SHIN) * 0.999
    d = math.hypot(dz, dy)
    if d > reach:  # out of reach: the foot leaves the floor along the line
        dz, dy, d = dz * reach / d, dy * reach / d, reach
    half = math.acos(d / (THIGH + SHIN))  # equal bones: half the knee angle
    line = math.atan2(dz, -dy)  # forward of straight down
    thigh_world = -math.degrees(line + half)
    knee = math.degrees(2 * half)
    thigh = [thigh_world - hips_pitch, 0.0, roll]
    foot = [foot_pitch - thigh_world - knee, 0.0, -roll]
    return thigh, [knee, 0.0, 0.0], foot


# A few stock poses the clips start from.


def stand(y=0.97, lean=6.0):
    p = Pose().at(y)
    p.torso(spine=lean, chest=2, neck=-4, head=-2)
    p.arms(arm=(-4, 0, 7), fore=-18, hand=-4)
    p.feet_at(left=0.04, right=-0.02, spread=0.05)
    return p


def ready(y=0.94):
    """Athletic stance: knees bent, weight forward."""
    p = Pose().at(y)
    p.torso(spine=12, chest=3, neck=-7, head=-5)
    p.arms(arm=(-10, 0, 12), fore=-30, hand=-6)
    p.feet_at(left=0.07, right=-0.04, spread=0.08)
    return p


def dribble(y=0.93):
    """Ready stance with the right hand over the ball and the left arm guarding."""
    p = ready(y)
    p.arm("Right", arm=(-24, 0, 6), fore=-62, hand=30)
    p.arm("Left", arm=(-42, 0, 24), fore=-62, hand=-10)
    return p


def lying_front(y=0.17):
    """Face down, arms stretched out ahead as after a dive."""
    p = Pose().at(y, 0.05).turn(86)
    p.torso(spine=0, chest=0, neck=-45, head=-20)
    p.arms(arm=(-158, 0, 28), fore=-12, hand=-10)
    p.legs(thigh=(-2, 0, 6), knee=12, foot=38)
    return p


def lying_back(y=0.16, z=-0.45):
    p = Pose().at(y, z).turn(-87)
    p.torso(spine=2, chest=0, neck=10, head=6)
    p.arms(arm=(-20, 0, 62), fore=-20, hand=0)
    p.legs(thigh=(-8, 0, 10), knee=14, foot=-12)
    return p


def kneel(pitch=38.0, y=0.54, z=0.05):
    """On both knees, shins and the tops of the feet on the floor."""
    p = Pose().at(y, z).turn(pitch)
    p.torso(spine=16, chest=8, neck=-10, head=-8)
    p.arms(arm=(-48, 0, 18), fore=-22, hand=-20)
    p.legs(thigh=(-pitch, 0, 5), knee=94, foot=70)
    return p


def half_kneel(z=0.05):
    """Getting up: the right foot planted ahead, the left knee still down."""
    p = Pose().at(0.6, z).turn(22)
    p.torso(spine=14, chest=6, neck=-12, head=-8)
    p.arm("Right", arm=(-40, 0, 16), fore=-50, hand=-10)
    p.arm("Left", arm=(-30, 0, 20), fore=-30, hand=-10)
    p.foot("Right", z + 0.32, spread=0.06)
    p.leg("Left", thigh=(-10, 0, 5), knee=100, foot=60)
    return p


def crouch(y=0.7, pitch=16.0, z=0.0):
    p = Pose().at(y, z).turn(pitch)
    p.torso(spine=14, chest=6, neck=-12, head=-8)
    p.arms(arm=(-35, 0, 20), fore=-45, hand=-10)
    p.feet_at(left=0.12, right=-0.16, spread=0.09)
    return p


# ---------------------------------------------------------------------------------------------
# Gaits


def foot_path(u, duty, reach_front, reach_back, lift, toe_off):
    """Ankle (z, y, pitch) of one leg at phase u (0 = heel strike), relative to the hips' z."""
    if u < duty:
        s = u / duty
        z = reach_front - (reach_front + reach_back) * s
        pitch = -8.0 + 8.0 * s + (toe_off * ((s - 0.6) / 0.4) ** 2 if s > 0.6 else 0.0)
        return z, ANKLE_HEIGHT, pitch
    s = (u - duty) / (1.0 - duty)
    z = -reach_back + (reach_front + reach_back) * (1 - math.cos(math.pi * s)) / 2
    y = ANKLE_HEIGHT + lift * math.sin(math.pi * s ** 0.75)
    pitch = -8.0 + (toe_off + 8.0) * (1 - s) ** 2
    return z, y, pitch


class Gait:
    def __init__(self, period, duty, front, back, lift, toe_off, height, bob, sway):
        self.period, self.duty = period, duty
        self.front, self.back, self.lift, self.toe_off = front, back, lift, toe_off
        self.height, self.bob, self.sway = height, bob, sway

    def phase(self, t):
        """Left leg's phase; the right leg is half a cycle behind."""
        return (t / self.period) % 1.0

    def legs(self, pose, t, spread=0.05):
        u = self.phase(t)
        # Running sinks at mid-stance, walking rises there: bob < 0 walks.
        mid = self.duty / 2
        pose.hips[1] = self.height - self.bob * math.cos(2 * math.pi * (2 * u - 2 * mid))
        pose.rot["Hips"][1] = self.sway * math.cos(2 * math.pi * u)
        for side, off in (("Left", 0.0), ("Right", 0.5)):
            z, y, pitch = foot_path((u + 1.0 - off) % 1.0, self.duty, self.front, self.back,
                                    self.lift, self.toe_off)
            pose.foot(side, z, y, pitch, spread)
        return u

    def contacts(self, length, start=0.0):
        """Heel strikes in [0, length): the left at phase 0, the right half a cycle later."""
        out = []
        k = 0
        while True:
            t = start + k * self.period / 2
            if t >= length - 1e-6:
                return out
            out.append(t)
            k += 1


RUN = Gait(period=0.7, duty=0.36, front=0.30, back=0.32, lift=0.30, toe_off=35.0,
           height=0.935, bob=0.02, sway=7.0)
JOG = Gait(period=0.7, duty=0.38, front=0.26, back=0.26, lift=0.24, toe_off=28.0,
           height=0.94, bob=0.018, sway=6.0)
WALK = Gait(period=1.1, duty=0.62, front=0.21, back=0.21, lift=0.09, toe_off=22.0,
            height=0.952, bob=-0.01, sway=4.0)
# The run's clip holds three strides so the occasional squeak is not heard every stride.
RUN_STRIDES = 3
STEP_OFFSET = 0.05  # the cycle starts just before the left heel strike
# Idle and run clips are equally long, so any blend of them keeps the run's stride time.
IDLE_LENGTH = RUN.period * RUN_STRIDES


def run_upper(p, u, swing=36.0, elbow=-85.0):
    c = math.cos(2 * math.pi * u)
    s = math.sin(2 * math.pi * u)
    p.torso(spine=(14, -5 * c, 0), chest=(4, -7 * c, 0), neck=(-9, 5 * c, 0), head=-6)
    p.arm("Right", arm=(-16 - swing * c, 0, 12), fore=elbow + 8 * s, hand=-6)
    p.arm("Left", arm=(-16 + swing * c, 0, 12), fore=elbow - 8 * s, hand=-6)
    return c, s


def cycle(length, step, fn):
    """Poses every step seconds over a loop, from fn(t); the last equals the first."""
    n = max(1, round(length / step))
    return [(length * i / n, fn(length * i / n)) for i in range(n + 1)]


# ---------------------------------------------------------------------------------------------
# Forward kinematics, to place the held ball in the hand


def qmul(a, b):
    w1, x1, y1, z1 = a
    w2, x2, y2, z2 = b
    return (w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2, w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2,
            w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2, w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2)


def qaxis(axis, degrees):
    h = math.radians(degrees) / 2
    return (math.cos(h),) + tuple(a * math.sin(h) for a in axis)


def qeuler(v):
    """Same order as the game's Euler angles: yaw of pitch of roll."""
    x, y, z = v
    return qmul(qmul(qaxis((0, 1, 0), y), qaxis((1, 0, 0), x)), qaxis((0, 0, 1), z))


def qrotate(q, v):
    w, x, y, z = q
    r = qmul(qmul(q, (0.0,) + tuple(v)), (w, -x, -y, -z))
    return r[1:]


def ball_in_hand(solved):
    """The held ball's centre in the model's frame for one solved pose."""
    rot, hips = solved
    pos, q = tuple(hips), qeuler(rot["Hips"])
    for bone in ("Spine", "Chest", "RightShoulder", "RightArm", "RightForeArm", "RightHand"):
        pos = tuple(a + b for a, b in zip(pos, qrotate(q, REST[bone])))
        q = qmul(q, qeuler(rot[bone]))
    return tuple(a + b for a, b in zip(pos, qrotate(q, BALL_IN_HAND)))


# ---------------------------------------------------------------------------------------------
# Clip building


def monotone_slopes(ts, vs, loop):
    n = len(ts)
    d = [(vs[i + 1] - vs[i]) / (ts[i + 1] - ts[i]) for i in range(n - 1)]
    m = [0.0] * n
    for i in range(1, n - 1):
        if d[i - 1] * d[i] > 0:
            m[i] = (d[i - 1] + d[i]) / 2
    if loop and n > 2 and d[0] * d[-1] > 0:
        m[0] = m[-1] = (d[0] + d[-1]) / 2
    for i in range(n - 1):
        if d[i] == 0:
            m[i] = m[i + 1] = 0.0
            continue
        a, b = m[i] / d[i], m[i + 1] / d[i]
        h = a * a + b * b
        if h > 9:
            k = 3 / math.sqrt(h)
            m[i], m[i + 1] = k * a * d[i], k * b * d[i]
    return m


def hermite(t0, t1, v0, v1, m0, m1, t):
    h = t1 - t0
    s = (t - t0) / h
    s2, s3 = s * s, s * s * s
    return ((2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * h * m0 + (-2 * s3 + 3 * s2) * v1
            + (s3 - s2) * h * m1)


def smooth_track(ts, rows, loop, step):
    """Samples rows (one list of channels per time) along monotone cubics every step or so."""
    if len(ts) < 2:
        return list(ts), [list(r) for r in rows]
    channels = list(zip(*rows))
    slopes = [monotone_slopes(ts, list(c), loop) for c in channels]
    out_t, out_v = [], []
    for i in range(len(ts) - 1):
        n = max(1, math.ceil((ts[i + 1] - ts[i]) / step - 1e-9))
        for k in range(n):
            t = ts[i] + (ts[i + 1] - ts[i]) * k / n
            out_t.append(t)
            out_v.append([hermite(ts[i], ts[i + 1], c[i], c[i + 1], m[i], m[i + 1], t)
                          for c, m in zip(channels, slopes)])
    out_t.append(ts[-1])
    out_v.append(list(rows[-1]))
    return out_t, out_v


def simplify(ts, vs, tol):
    """Drops keys that straight interpolation between their neighbours already gives."""
    if len(ts) <= 2:
        if len(ts) == 2 and max(abs(a - b) for a, b in zip(vs[0], vs[1])) <= tol:
            return ts[:1], vs[:1]
        return ts, vs
    keep = [0]
    i = 0
    while i < len(ts) - 1:
        j = i + 1
        while j + 1 < len(ts):
            ok = True
            for k in range(i + 1, j + 2):
                s = (ts[k] - ts[i]) / (ts[j + 1] - ts[i])
                for c in range(len(vs[i])):
                    if abs(vs[i][c] + (vs[j + 1][c] - vs[i][c]) * s - vs[k][c]) > tol:
                        ok = False
                        break
                if not ok:
                    break
            if not ok:
                break
            j += 1
        keep.append(j)
        i = j
    ts2, vs2 = [ts[k] for k in keep], [vs[k] for k in keep]
    if all(max(abs(a - b) for a, b in zip(v, vs2[0])) <= tol for v in vs2):
        return ts2[:1], vs2[:1]
    return ts2, vs2


def num(x, digits):
    v = round(x, digits)
    if v == 0:
        v = 0.0
    if v == int(v) and abs(v) < 1e9:
        return int(v)
    return v


def key(t, v, digits):
    return [num(t, 4)] + [num(c, digits) for c in v]


def frames(poses, loop, smooth):
    """Times and solved (rotations, hips position) of the clip's dense samples."""
    times = [t for t, _ in poses]
    assert times[0] == 0 and all(a < b for a, b in zip(times, times[1:]))
    channels = [p.channels() for _, p in poses]
    if smooth:
        names = list(channels[0])
        dense = {}
        for n in names:
            ts, dense[n] = smooth_track(times, [c[n] for c in channels], loop, 1 / 30)
        channels = [{n: dense[n][i] for n in names} for i in range(len(ts))]
        times = ts
    return times, [solve(c) for c in channels]


def character_clip(name, length, poses, loop=False, events=(), smooth=True):
    """A body clip from (time, Pose) pairs; every bone gets a track."""
    assert abs(poses[-1][0] - length) < 1e-9, name
    times, solved = frames(poses, loop, smooth)
    bones = []
    for short, path in SHORT.items():
        ts, vs = simplify(times, [s[0][short] for s in solved], 0.25)
        track = {"path": path}
        if short == "Hips":
            pts, pvs = simplify(times, [s[1] for s in solved], 0.0015)
            track["position"] = [key(t, v, 4) for t, v in zip(pts, pvs)]
        track["rotation"] = [key(t, v, 2) for t, v in zip(ts, vs)]
        bones.append(track)
    return make_clip(name, length, loop, "Character", bones, events)


def make_clip(name, length, loop, skeleton, bones, events):
    for e in events:
        assert 0 <= e["time"] <= length, (name, e)
    clip = {"name": name, "length": num(length, 4), "loop": loop, "skeleton": skeleton,
            "bones": bones}
    if events:
        clip["events"] = sorted(events, key=lambda e: e["time"])
    return clip


def ev(t, function, value=None):
    e = {"time": num(t, 4), "function": function}
    if value is not None:
        e["int"] = value
    return e


def footsteps(gait, length, start, squeak_at=()):
    out = []
    for i, t in enumerate(gait.contacts(length, start)):
        out.append(ev(t, "FootStep"))
        if i in squeak_at:
            out.append(ev(t + 0.02, "Squeaky"))
    return out


# ---------------------------------------------------------------------------------------------
# Body clips


def clip_idle():
    length = IDLE_LENGTH

    def at(t):
        b = math.sin(2 * math.pi * t / length)
        b2 = math.sin(4 * math.pi * t / length)
        p = ready(0.945 - 0.008 * b2)
        p.torso(spine=12 + 1.5 * b, chest=3 + 1.5 * b, neck=-7 - 1.0 * b, head=(-5 - 0.5 * b,
                                                                                 3 * b, 0))
        p.arms(arm=(-10 - 2 * b, 0, 12 + 1.5 * b2), fore=-30 - 3 * b, hand=-6)
        p.arm("Left", shoulder=(0, 0, 1.5 * b))
        p.arm("Right", shoulder=(0, 0, 1.5 * b))
        return p

    return character_clip("CharacterIdle", length, cycle(length, length / 12, at), loop=True)


def idle_ball_pose(t):
    b = math.sin(2 * math.pi * t / IDLE_LENGTH)
    push = math.sin(2 * math.pi * ((t / BOUNCE_SLOW) % 1.0))  # on the ball at the top
    p = dribble(0.925 - 0.006 * push)
    p.torso(spine=12 + 1.2 * b, chest=3 + 1.2 * b, neck=-9, head=(-6, 4 * b, 0))
    p.arm("Right", arm=(-24 + 3 * push, 0, 6), fore=-62 + 10 * push, hand=30 + 12 * push)
    return p


def clip_idle_ball():
    return character_clip("CharacterIdleBall", IDLE_LENGTH,
                          cycle(IDLE_LENGTH, IDLE_LENGTH / 32, idle_ball_pose), loop=True)


def run_pose(t, gait=RUN, start=STEP_OFFSET):
    p = Pose()
    u = gait.legs(p, t - start)
    return p, u


def clip_run():
    length = RUN.period * RUN_STRIDES

    def at(t):
        p, u = run_pose(t)
        run_upper(p, u)
        return p

    events = footsteps(RUN, length, STEP_OFFSET, squeak_at=(3,))
    return character_clip("CharacterRun", length, cycle(length, RUN.period / 16, at), loop=True,
                          events=events, smooth=False)


def run_ball_pose(t):
    p, u = run_pose(t)
    c, _ = run_upper(p, u, swing=24.0)
    push = math.sin(2 * math.pi * ((t / BOUNCE_FAST) % 1.0))  # one bounce per step
    p.torso(spine=(17, -4 * c, 0))
    p.arm("Right", arm=(-25 + 3 * push, 0, 6), fore=-66 + 9 * push, hand=30 + 12 * push)
    return p


def clip_run_ball():
    length = RUN.period * RUN_STRIDES
    events = footsteps(RUN, length, STEP_OFFSET, squeak_at=(3,))
    return character_clip("CharacterRunBall", length, cycle(length, RUN.period / 16, run_ball_pose),
                          loop=True, events=events, smooth=False)


SHOOT_START = 0.55  # arms up at the set point: the shooter may move again
SHOOT_RELEASE = 0.85  # the ball leaves the hand
SHOOT_LENGTH = 1.2


def shoot_poses():
    gather = dribble(0.93)
    dip = ready(0.84)
    dip.torso(spine=18, chest=6, neck=-12, head=-10)
    dip.arm("Right", arm=(-42, 0, 20), fore=-100, hand=-22)
    dip.arm("Left", arm=(-40, 0, 26), fore=-98, hand=-8)
    dip.feet_at(left=0.07, right=-0.02, spread=0.09)

    setp = stand(0.975, lean=4)
    setp.torso(spine=4, chest=-2, neck=-6, head=-10)
    setp.arm("Right", arm=(-128, 0, 10), fore=-86, hand=-35)
    setp.arm("Left", arm=(-112, 0, 26), fore=-76, hand=(0, 0, -18))
    setp.feet_at(left=0.07, right=-0.02, spread=0.09, pitch=6)

    rise = setp.copy().at(1.08)
    rise.arm("Right", arm=(-150, 0, 8), fore=-52, hand=-32)
    rise.arm("Left", arm=(-130, 0, 26), fore=-55, hand=(0, 0, -18))
    rise.feet_at(left=0.05, right=-0.03, spread=0.09, y=ANKLE_HEIGHT + 0.10, pitch=28)

    release = setp.copy().at(1.12)
    release.torso(spine=2, chest=-3, neck=-6, head=-12)
    release.arm("Right", arm=(-166, 0, 6), fore=-10, hand=55)
    release.arm("Left", arm=(-140, 0, 26), fore=-22, hand=(0, 0, -10))
    release.feet_at(left=0.05, right=-0.03, spread=0.09, y=ANKLE_HEIGHT + 0.14, pitch=32)

    follow = release.copy().at(1.08)
    follow.arm("Right", arm=(-160, 0, 6), fore=-8, hand=72)
    follow.arm("Left", arm=(-128, 0, 28), fore=-28, hand=0)
    follow.feet_at(left=0.06, right=-0.02, spread=0.09, y=ANKLE_HEIGHT + 0.09, pitch=24)

    land = ready(0.89)
    land.torso(spine=8, chest=0, neck=-8, head=-10)
    land.arm("Right", arm=(-150, 0, 8), fore=-10, hand=62)
    land.arm("Left", arm=(-95, 0, 26), fore=-35, hand=0)

    settle = ready(0.94)
    settle.arm("Right", arm=(-90, 0, 12), fore=-30, hand=25)
    settle.arm("Left", arm=(-55, 0, 20), fore=-42, hand=-5)

    return [(0.0, gather), (0.25, dip), (SHOOT_START, setp), (0.72, rise),
            (SHOOT_RELEASE, release), (0.95, follow), (1.06, land), (SHOOT_LENGTH, settle)]


def clip_shoot():
    events = [ev(SHOOT_START, "ShootStart"), ev(SHOOT_RELEASE, "Shoot")]
    return character_clip("CharacterShoot", SHOOT_LENGTH, shoot_poses(), events=events)


STEAL_REACH = 0.2


def clip_steal():
    start = ready(0.94)
    lunge = ready(0.87)
    lunge.torso(spine=24, chest=6, neck=-16, head=-10)
    lunge.arm("Right", arm=(-58, 0, 12), fore=-22, hand=5)
    lunge.arm("Left", arm=(-5, 0, 22), fore=-35)
    lunge.feet_at(left=-0.1, right=0.3, spread=0.1)
    reach = lunge.copy().at(0.83, 0.06)
    reach.torso(spine=34, chest=10, neck=-22, head=-14)
    reach.arm("Right", arm=(-82, -10, 4), fore=-6, hand=22)
    reach.arm("Left", arm=(18, 0, 24), fore=-30)
    reach.feet_at(left=-0.16, right=0.36, spread=0.1)
    swipe = reach.copy().at(0.85, 0.04)
    swipe.arm("Right", arm=(-58, 12, -12), fore=-18, hand=30)
    swipe.torso(spine=(28, -8, 0))
    back = ready(0.92)
    back.feet_at(left=-0.02, right=0.14, spread=0.09)
    poses = [(0.0, start), (0.12, lunge), (STEAL_REACH, reach), (0.3, swipe), (0.4, back)]
    return character_clip("CharacterSteal", 0.4, poses,
                          events=[ev(STEAL_REACH, "TryingToStealBall")])


STEAL_FAIL_IMPACT = 0.45


def clip_steal_fail():
    start = ready(0.86)
    start.torso(spine=30, chest=10, neck=-20, head=-12)
    start.arm("Right", arm=(-78, 0, 6), fore=-8, hand=20)
    start.arm("Left", arm=(10, 0, 24), fore=-30)
    start.feet_at(left=-0.16, right=0.34, spread=0.1)

    topple = Pose().at(0.66, 0.16).turn(40)
    topple.torso(spine=16, chest=6, neck=-24, head=-12)
    topple.arms(arm=(-120, 0, 30), fore=-18, hand=-25)
    topple.foot("Right", 0.36, pitch=20, spread=0.1)
    topple.leg("Left", thigh=(-6, 0, 6), knee=18, foot=30)

    falling = Pose().at(0.42, 0.16).turn(68)
    falling.torso(spine=8, chest=4, neck=-34, head=-16)
    falling.arms(arm=(-150, 0, 30), fore=-14, hand=-20)
    falling.leg("Right", thigh=(-10, 0, 6), knee=14, foot=34)
    falling.leg("Left", thigh=(-4, 0, 6), knee=12, foot=36)

    impact = lying_front(0.18)
    bounce = lying_front(0.2)
    bounce.turn(84)
    rest = lying_front(0.17)
    push = Pose().at(0.48, 0.1).turn(60)
    push.torso(spine=10, chest=6, neck=-24, head=-10)
    push.arms(arm=(-64, 0, 24), fore=-16, hand=-40)
    push.legs(thigh=(-30, 0, 5), knee=72, foot=50)
    knees = kneel()
    rising = half_kneel()
    up = crouch(0.74, 12)
    done = ready(0.95)
    poses = [(0.0, start), (0.2, topple), (0.34, falling), (STEAL_FAIL_IMPACT, impact),
             (0.53, bounce), (0.62, rest), (0.71, push), (0.8, knees), (0.96, rising), (1.08, up),
             (1.2, done)]
    return character_clip("CharacterStealFail", 1.2, poses,
                          events=[ev(STEAL_FAIL_IMPACT, "PlayerHitGround")])


def clip_loose_ball():
    start = dribble(0.93)
    hit = Pose().at(0.92, -0.03).turn(-12)
    hit.torso(spine=-12, chest=-8, neck=14, head=8)
    hit.arms(arm=(-72, 0, 36), fore=-42, hand=-20)
    hit.feet_at(left=0.1, right=-0.06, spread=0.1, pitch=-8)
    step = Pose().at(0.87, -0.06).turn(-6)
    step.torso(spine=-2, chest=-4, neck=6, head=4)
    step.arm("Right", arm=(-48, 0, 50), fore=-30, hand=-10)
    step.arm("Left", arm=(-60, 0, 42), fore=-36, hand=-10)
    step.feet_at(left=0.12, right=-0.3, spread=0.11)
    regain = ready(0.9)
    regain.turn(-2)
    regain.arms(arm=(-22, 0, 26), fore=-34)
    regain.feet_at(left=0.06, right=-0.18, spread=0.1)
    done = ready(0.94)
    poses = [(0.0, start), (0.1, hit), (0.3, step), (0.52, regain), (0.8, done)]
    return character_clip("CharacterLooseBall", 0.8, poses)


def jitter(i):
    """Fixed, irregular-looking signs for the electric shake."""
    return math.sin(i * 2.39996) * (1.0 if i % 3 else -0.7)


LIGHTING_IMPACT = 1.15


def clip_lighting():
    poses = [(0.0, ready(0.94))]
    t = 0.08
    i = 0
    while t < 0.8 - 1e-9:
        j = jitter(i)
        p = stand(0.985 + 0.01 * j, lean=-4)
        p.torso(spine=(-4, 4 * j, 5 * j), chest=(-6, -4 * j, 0), neck=(-18, 0, 6 * j),
                head=(-14, 10 * j, 0))
        p.arms(arm=(-28 + 8 * j, 0, 102 - 6 * j), fore=(-10, 0, 8 * j), hand=(0, 0, -20),
               shoulder=(0, 0, 8))
        p.feet_at(left=0.04, right=-0.02, spread=0.1, y=ANKLE_HEIGHT + 0.03, pitch=14)
        poses.append((round(t, 4), p))
        t += 0.06
        i += 1
    sag = Pose().at(0.8, 0.02).turn(12)
    sag.torso(spine=20, chest=14, neck=24, head=12)
    sag.arms(arm=(-18, 0, 30), fore=-20, hand=-10)
    sag.feet_at(left=0.14, right=0.04, spread=0.09)
    slump = kneel(28, 0.5, 0.06)
    slump.torso(spine=34, chest=20, neck=28, head=14)
    slump.arms(arm=(-30, 0, 16), fore=-12, hand=-10)
    twitch = slump.copy()
    twitch.torso(spine=(32, 6, 0), chest=(20, -6, 0), neck=(24, 0, 8))
    twitch.arm("Right", arm=(-40, 0, 24))
    still = slump.copy()
    rising = half_kneel(0.06)
    rising.torso(neck=(-10, -14, 0))
    up = crouch(0.74, 12, 0.04)
    dazed = ready(0.93)
    dazed.torso(neck=(-6, 16, 0), head=(-4, 8, 0))
    done = ready(0.94)
    poses += [(0.9, sag), (LIGHTING_IMPACT, slump), (1.32, twitch), (1.5, still),
              (1.72, rising), (1.92, up), (2.1, dazed), (2.3, done)]
    return character_clip("CharacterLighting", 2.3, poses,
                          events=[ev(LIGHTING_IMPACT, "PlayerHitGround")])


EXPLODE_IMPACT = 0.55


def clip_explode():
    start = ready(0.94)
    blast = Pose().at(1.25, -0.12).turn(-34)
    blast.torso(spine=-8, chest=-6, neck=22, head=10)
    blast.arms(arm=(-148, 0, 44), fore=-22, hand=-20)
    blast.legs(thigh=(-38, 0, 8), knee=30, foot=22)
    fly = Pose().at(0.78, -0.36).turn(-70)
    fly.torso(spine=-6, chest=-4, neck=26, head=12)
    fly.arms(arm=(-158, 0, 62), fore=-18, hand=-10)
    fly.legs(thigh=(-58, 0, 12), knee=24, foot=20)
    impact = lying_back(0.16, -0.5)
    bounce = lying_back(0.24, -0.5)
    bounce.turn(-78)
    bounce.legs(thigh=(-24, 0, 10), knee=22, foot=-6)
    bounce.torso(neck=22, head=10)
    rest = lying_back(0.16, -0.5)
    look = lying_back(0.17, -0.48)
    look.torso(spine=6, neck=28, head=10)
    sit = Pose().at(0.14, -0.42).turn(-4)
    sit.torso(spine=24, chest=8, neck=-8, head=-6)
    sit.arms(arm=(32, 0, 22), fore=-10, hand=60)
    sit.feet_at(left=0.12, right=0.06, spread=0.12, pitch=-10)
    tuck = Pose().at(0.32, -0.26).turn(24)
    tuck.torso(spine=20, chest=8, neck=-14, head=-8)
    tuck.arms(arm=(-50, 0, 26), fore=-30, hand=-10)
    tuck.feet_at(left=0.0, right=-0.06, spread=0.12)
    up = crouch(0.64, 20, -0.14)
    up.feet_at(left=0.02, right=-0.1, spread=0.1)
    up.torso(neck=(-10, 12, 0))
    done = ready(0.94)
    poses = [(0.0, start), (0.12, blast), (0.35, fly), (EXPLODE_IMPACT, impact), (0.7, bounce),
             (0.86, rest), (1.3, look), (1.62, sit), (1.86, tuck), (2.1, up), (2.4, done)]
    return character_clip("CharacterExplode", 2.4, poses,
                          events=[ev(EXPLODE_IMPACT, "PlayerHitGround")])


DUNK_RELEASE = 0.95
DUNK_TO_GROUND = 1.3


def clip_dunk():
    start = dribble(0.93)
    gather = ready(0.8)
    gather.torso(spine=26, chest=8, neck=-16, head=-12)
    gather.arms(arm=(-50, 0, 18), fore=-100, hand=-20)
    gather.feet_at(left=0.1, right=-0.06, spread=0.1)
    takeoff = stand(1.07, lean=6)
    takeoff.arm("Right", arm=(-138, 0, 10), fore=-45, hand=-20)
    takeoff.arm("Left", arm=(-120, 0, 22), fore=-32, hand=-10)
    takeoff.leg("Right", thigh=(-48, 0, 4), knee=70, foot=30)
    takeoff.leg("Left", thigh=(6, 0, 4), knee=18, foot=26)
    cocked = Pose().at(1.1)
    cocked.torso(spine=(-4, 0, 0), chest=(-8, 0, 0), neck=-10, head=-14)
    cocked.arm("Right", arm=(-192, 0, 8), fore=-62, hand=-30)
    cocked.arm("Left", arm=(-158, 0, 24), fore=-10, hand=0)
    cocked.leg("Right", thigh=(-62, 0, 4), knee=92, foot=30)
    cocked.leg("Left", thigh=(8, 0, 4), knee=60, foot=34)
    slam = Pose().at(1.08)
    slam.torso(spine=10, chest=6, neck=-12, head=-6)
    slam.arm("Right", arm=(-148, 0, 6), fore=-6, hand=50)
    slam.arm("Left", arm=(-168, 0, 20), fore=-10, hand=20)
    slam.leg("Right", thigh=(-40, 0, 4), knee=70, foot=30)
    slam.leg("Left", thigh=(-10, 0, 4), knee=50, foot=30)
    grab = Pose().at(1.05)
    grab.torso(spine=-4, chest=-4, neck=-10, head=-8)
    grab.arms(arm=(-172, 0, 12), fore=-14, hand=30)
    grab.legs(thigh=(-32, 0, 6), knee=62, foot=26)
    swing = grab.copy()
    swing.torso(spine=6, chest=2)
    swing.legs(thigh=(12, 0, 6), knee=40, foot=20)
    letgo = grab.copy()
    letgo.arms(arm=(-164, 0, 16), fore=-22, hand=20)
    letgo.legs(thigh=(-4, 0, 6), knee=30, foot=24)
    drop = Pose().at(1.0)
    drop.torso(spine=10, chest=2, neck=-8, head=-4)
    drop.arms(arm=(-90, 0, 44), fore=-30, hand=-10)
    drop.legs(thigh=(-24, 0, 8), knee=36, foot=14)
    land = ready(0.84)
    land.torso(spine=20, chest=6, neck=-12, head=-8)
    land.arms(arm=(-40, 0, 30), fore=-40)
    done = ready(0.92)
    poses = [(0.0, start), (0.2, gather), (0.4, takeoff), (0.72, cocked), (DUNK_RELEASE, slam),
             (1.06, grab), (1.2, swing), (DUNK_TO_GROUND, letgo), (1.46, drop), (1.66, land),
             (1.8, done)]
    events = [ev(DUNK_RELEASE, "DunkReleaseBall"), ev(DUNK_TO_GROUND, "DunkToGround")]
    return character_clip("CharacterDunk", 1.8, poses, events=events)


# Celebrations while running back to the start spot: a jog under seven different upper bodies.

SANTRA_RUN_STRIDES = 2


def santra_run(index):
    length = JOG.period * SANTRA_RUN_STRIDES

    def upper(p, u, t):
        c = math.cos(2 * math.pi * u)
        s = math.sin(2 * math.pi * u)
        w = math.sin(2 * math.pi * t / length)  # one slow wave per clip
        beat = math.cos(4 * math.pi * u)  # twice a stride
        if index == 0:  # raising the roof: bent arms pushing up twice a stride, chin up
            push = 0.5 + 0.5 * beat
            p.torso(spine=(4, -3 * c, 4 * w), chest=(-8 - 4 * push, -4 * c, 0), neck=-18,
                    head=-12)
            p.arms(arm=(-128 - 30 * push, 0, 34 - 10 * push), fore=-78 + 52 * push,
                   hand=(-30, 0, 0))
        elif index == 1:  # right fist pumping up, left arm running
            pump = 0.5 + 0.5 * beat
            p.torso(spine=(10, -4 * c, 0), chest=(-2, -6 * c, 0), neck=-12, head=-8)
            p.arm("Right", arm=(-150 - 22 * pump, 0, 16), fore=-70 + 58 * pump, hand=-10)
            p.arm("Left", arm=(-16 + 34 * c, 0, 12), fore=-85, hand=-6)
        elif index == 2:  # both arms up in a V, hands shaking
            p.torso(spine=(6, -3 * c, 0), chest=(-6, -4 * c, 0), neck=-16, head=-10)
            p.arms(arm=(-164, 0, 26), fore=-10 - 6 * beat, hand=(0, 0, 14 * beat))
        elif index == 3:  # pointing to the sky, one arm each stride
            right = 0.5 + 0.5 * c
            p.torso(spine=(10, -4 * c, 0), chest=(0, -5 * c, 0), neck=-14, head=-8)
            p.arm("Right", arm=(-40 - 135 * right, 0, 10), fore=-80 + 76 * right, hand=-8)
            p.arm("Left", arm=(-175 + 135 * right, 0, 10), fore=-4 - 76 * right, hand=-8)
        elif index == 4:  # fist on the chest, the other arm out to the crowd
            thump = max(0.0, beat)
            p.torso(spine=(10, -3 * c, 0), chest=(-6 + 3 * thump, -4 * c, 0), neck=-14,
                    head=-8)
            p.arm("Right", arm=(-52, -30, -8 + 8 * thump), fore=(-118, -30, 0), hand=-20)
            p.arm("Left", arm=(-112 + 6 * s, 0, 34), fore=-28, hand=-10)
        elif index == 5:  # both arms overhead waving side to side
            p.torso(spine=(8, -3 * c, 6 * w), chest=(-4, -4 * c, 4 * w), neck=-14, head=-8)
            p.arm("Right", arm=(-158, 0, 18 + 26 * w), fore=-18, hand=(0, 0, 10 * w))
            p.arm("Left", arm=(-158, 0, 18 - 26 * w), fore=-18, hand=(0, 0, -10 * w))
        else:  # big strut: wide arm swing, chest out, hips swaying
            p.rot["Hips"][2] = 6 * c
            p.torso(spine=(6, -8 * c, -4 * c), chest=(-8, -8 * c, 0), neck=(-8, 10 * c, 0),
                    head=(-6, 0, -6 * c))
            p.arm("Right", arm=(-24 - 58 * c, 0, 14), fore=-70 - 20 * s, hand=-10)
            p.arm("Left", arm=(-24 + 58 * c, 0, 14), fore=-70 + 20 * s, hand=-10)

    def at(t):
        p, u = run_pose(t, JOG)
        upper(p, u, t)
        return p

    events = footsteps(JOG, length, STEP_OFFSET)
    return character_clip("CharacterSantraRun%d" % index, length,
                          cycle(length, JOG.period / 16, at), loop=True, events=events,
                          smooth=False)


# Celebrations on the spot; when one ends the controller calls the Santra's end.


def santra_still(index):
    if index == 0:  # double biceps flex
        wide = ready(0.92)
        wide.feet_at(left=0.04, right=-0.04, spread=0.16)
        flex = wide.copy()
        flex.torso(spine=2, chest=-8, neck=-10, head=-8)
        flex.arms(arm=(-10, 0, 90), fore=(0, 0, 100), hand=(0, 0, 10), shoulder=(0, 0, 6))
        squeeze = flex.copy().at(0.9)
        squeeze.arms(arm=(-14, 0, 84), fore=(0, 0, 112), hand=(0, 0, 16), shoulder=(0, 0, 10))
        squeeze.torso(chest=-12, neck=-14)
        poses = [(0.0, ready(0.94)), (0.35, flex), (0.6, squeeze), (0.85, flex), (1.1, squeeze),
                 (1.35, flex), (1.6, squeeze), (2.0, flex), (2.4, ready(0.94))]
        length = 2.4
    elif index == 1:  # arms crossed, nodding
        crossed = stand(0.97, lean=0)
        crossed.torso(spine=-2, chest=-4, neck=-4, head=-6)
        crossed.arms(arm=(-34, 0, -4), fore=(-98, -72, 0), hand=(0, 0, 8))
        crossed.feet_at(left=0.05, right=-0.05, spread=0.1)
        nod = crossed.copy()
        nod.torso(neck=8, head=6)
        poses = [(0.0, ready(0.94)), (0.4, crossed), (0.7, nod), (0.95, crossed), (1.25, nod),
                 (1.5, crossed), (1.8, nod), (2.05, crossed), (2.4, ready(0.94))]
        length = 2.4
    elif index == 2:  # a short dance: side to side on the beat
        poses = [(0.0, ready(0.94))]
        beat = 0.3
        for i in range(1, 8):
            side = 1 if i % 2 else -1
            p = ready(0.9 if i % 2 else 0.93)
            p.at(p.hips[1], 0.0, 0.05 * side)
            p.turn(0, 6 * side, -5 * side)
            p.torso(spine=(8, -8 * side, 6 * side), chest=(2, -6 * side, 4 * side),
                    neck=(-6, 6 * side, -6 * side), head=-4)
            p.arm("Right", arm=(-30 - 26 * side, 0, 18), fore=-96, hand=-10)
            p.arm("Left", arm=(-30 + 26 * side, 0, 18), fore=-96, hand=-10)
            p.feet_at(left=0.03, right=-0.03, spread=0.14)
            poses.append((round(i * beat, 4), p))
        poses.append((2.4, ready(0.94)))
        length = 2.4
    else:  # point at the crowd, then both fists to the chest
        point = stand(0.96, lean=2)
        point.torso(spine=(0, -10, 0), chest=(-4, -8, 0), neck=(-8, -10, 0), head=-6)
        point.arm("Right", arm=(-118, -6, 10), fore=-2, hand=(-10, 0, 0))
        point.arm("Left", arm=(-6, 0, 12), fore=-30)
        point.feet_at(left=0.08, right=-0.04, spread=0.1)
        sweep = point.copy()
        sweep.torso(spine=(0, 14, 0), chest=(-4, 10, 0), neck=(-8, 12, 0))
        sweep.arm("Right", arm=(-118, 20, 34))
        chest = stand(0.96, lean=0)
        chest.torso(spine=-2, chest=-8, neck=-12, head=-10)
        chest.arms(arm=(-44, -26, -6), fore=(-122, -34, 0), hand=-20)
        chest.feet_at(left=0.06, right=-0.04, spread=0.1)
        pat = chest.copy()
        pat.arms(arm=(-50, -26, 0), fore=(-116, -30, 0))
        pat.torso(chest=-4)
        poses = [(0.0, ready(0.94)), (0.3, point), (0.8, sweep), (1.15, point), (1.45, chest),
                 (1.65, pat), (1.85, chest), (2.05, pat), (2.5, ready(0.94))]
        length = 2.5
    return character_clip("CharacterSantraStill%d" % index, length, poses)


def clip_corner():
    length = WALK.period * 2

    def at(t):
        p = Pose()
        u = WALK.legs(p, t - STEP_OFFSET, spread=0.04)
        c = math.cos(2 * math.pi * u)
        p.torso(spine=(12, -3 * c, 0), chest=(8, -4 * c, 0), neck=14, head=10)
        p.arm("Right", arm=(-4 - 14 * c, 0, 6), fore=-12, hand=-4, shoulder=(0, 0, -5))
        p.arm("Left", arm=(-4 + 14 * c, 0, 6), fore=-12, hand=-4, shoulder=(0, 0, -5))
        return p

    events = footsteps(WALK, length, STEP_OFFSET)
    return character_clip("CharacterCornerWalk", length, cycle(length, WALK.period / 16, at),
                          loop=True, events=events, smooth=False)


def clip_win(index):
    if index == 0:  # jumping with both arms up
        low = ready(0.84)
        low.torso(spine=16, chest=0, neck=-12, head=-10)
        low.arms(arm=(-150, 0, 30), fore=-20, hand=-10)
        up = Pose().at(1.16)
        up.torso(spine=2, chest=-8, neck=-16, head=-12)
        up.arms(arm=(-170, 0, 26), fore=-6, hand=(0, 0, 14))
        up.legs(thigh=(-14, 0, 8), knee=34, foot=30)
        push = stand(1.0, lean=6)
        push.arms(arm=(-162, 0, 28), fore=-12, hand=-6)
        push.feet_at(left=0.04, right=-0.02, spread=0.09, y=ANKLE_HEIGHT + 0.03, pitch=26)
        poses = [(0.0, low), (0.24, push), (0.45, up), (0.66, push), (0.86, low)]
        return character_clip("CharacterWin0", 0.86, poses, loop=True)
    # clapping over the head on a bounce
    open_ = stand(0.95, lean=2)
    open_.torso(chest=-6, neck=-12, head=-8)
    open_.arms(arm=(-160, 0, 34), fore=-20, hand=(0, 0, -10))
    open_.feet_at(left=0.06, right=-0.04, spread=0.12)
    clap = open_.copy().at(0.92)
    clap.arms(arm=(-168, 0, 4), fore=(-10, 0, -14), hand=(0, 0, -22))
    poses = [(0.0, open_), (0.3, clap), (0.6, open_), (0.9, clap), (1.2, open_)]
    return character_clip("CharacterWin1", 1.2, poses, loop=True)


def clip_lose(index):
    if index == 0:  # hands on the knees, breathing hard
        bent = Pose().at(0.86)
        bent.torso(spine=36, chest=16, neck=-18, head=-6)
        bent.arms(arm=(-52, 0, 12), fore=-24, hand=-10)
        bent.feet_at(left=0.06, right=-0.04, spread=0.14)
        inhale = bent.copy().at(0.87)
        inhale.torso(spine=33, chest=10, neck=-22, head=-8)
        poses = [(0.0, bent), (0.55, inhale), (1.2, bent)]
        return character_clip("CharacterLose0", 1.2, poses, loop=True)
    # head in the hands, shaking slowly
    base = stand(0.96, lean=10)
    base.torso(spine=12, chest=6, neck=(24, 0, 0), head=(14, 0, 0))
    base.arms(arm=(-56, 0, -8), fore=-120, hand=(-10, 0, 0))
    base.feet_at(left=0.05, right=-0.05, spread=0.08)
    left = base.copy()
    left.torso(neck=(24, -10, 0), head=(14, -6, 0), chest=(6, -4, 0))
    right = base.copy()
    right.torso(neck=(24, 10, 0), head=(14, 6, 0), chest=(6, 4, 0))
    poses = [(0.0, base), (0.5, left), (1.5, right), (2.0, base)]
    return character_clip("CharacterLose1", 2.0, poses, loop=True)


# ---------------------------------------------------------------------------------------------
# Dribble clips: the ball child of the dribble object, which sits on the floor under the hand.


def bounce_clip(name, length):
    """Hand, floor at half time, hand again: pushed down, so faster than a free fall."""
    keys = []
    n = 8
    for i in range(n + 1):
        s = i / n
        drop = 0.35 * s + 0.65 * s * s  # pushed off the hand, then gravity
        keys.append((0.5 * length * s, HAND_HEIGHT - (HAND_HEIGHT - BALL_ON_FLOOR) * drop))
    for i in range(n - 1, -1, -1):
        t, y = keys[i]
        keys.append((length - t, y))
    bones = [{"path": "Ball", "position": [key(t, (0.0, y, 0.0), 4) for t, y in keys]}]
    events = [ev(length / 2, "PlaySFX", 1)]
    return make_clip(name, length, True, "Dribble", bones, events)


def hold_clip():
    bones = [{"path": "Ball", "position": [key(0.0, (0.0, HAND_HEIGHT, 0.0), 4)]}]
    return make_clip("DribbleHold", 0.5, False, "Dribble", bones, [])


def check_dribble_hand():
    """The hand meets the bouncing ball at the top: the stance must match the dribble spot."""
    top = (DRIBBLE_ORIGIN[0], HAND_HEIGHT, DRIBBLE_ORIGIN[2])
    for pose in (idle_ball_pose(0.0), run_ball_pose(0.0)):
        gap = math.dist(ball_in_hand(pose.solved()), top)
        assert gap < 0.04, "dribble hand %.3f m off the ball" % gap


def shoot_ball_clip():
    """The held ball rides the dribble point, so during a shot that point follows the hand;
    both animators get the shot's trigger on the same frame and so stay in step."""
    times, solved = frames(shoot_poses(), False, True)
    rows = [[c - o for c, o in zip(ball_in_hand(s), DRIBBLE_ORIGIN)] for s in solved]
    ts, vs = simplify(times, rows, 0.002)
    bones = [{"path": "Ball", "position": [key(t, v, 4) for t, v in zip(ts, vs)]}]
    return make_clip("DribbleShoot", SHOOT_LENGTH, False, "Dribble", bones, [])




# ---------------------------------------------------------------------------------------------
# Controllers


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def trans(frm, to, conditions=(), exit_time=None, duration=0.15, to_self=False):
    t = {"from": frm, "to": to}
    if conditions:
        t["conditions"] = list(conditions)
    if exit_time is not None:
        t["exitTime"] = exit_time
    t["duration"] = duration
    if to_self:
        t["canTransitionToSelf"] = True
    return t


def pick(parameter, index, count):
    """Conditions that hold for a float parameter carrying index, out of 0..count-1."""
    out = []
    if index > 0:
        out.append(cond(parameter, "greater", index - 0.5))
    if index < count - 1:
        out.append(cond(parameter, "less", index + 0.5))
    return out


SANTRA_RUNS = 7
SANTRA_STILLS = 4


def character_controller():
    params = [
        ("Magnitude", "float"), ("Ball", "float"), ("ShootReady", "trigger"),
        ("ShootCancel", "bool"), ("StealBall", "trigger"), ("CantStealBall", "trigger"),
        ("LooseBall", "trigger"), ("Lighting", "trigger"), ("Explode", "trigger"),
        ("Dunk", "trigger"), ("Santra", "trigger"), ("SantraStill", "trigger"),
        ("SantraID", "float"), ("SantraDone", "bool"), ("Corner", "trigger"),
        ("CornerDone", "bool"), ("Win", "bool"), ("WinLooseID", "float"),
        ("GameOver", "trigger"),
    ]

    def blend(a, b):
        return {"parameter": "Magnitude",
                "motions": [{"clip": a, "threshold": 0}, {"clip": b, "threshold": 1}]}

    states = [
        {"name": "Locomotion", "blend": blend("CharacterIdle", "CharacterRun")},
        {"name": "LocomotionBall", "blend": blend("CharacterIdleBall", "CharacterRunBall")},
        {"name": "Shoot", "clip": "CharacterShoot"},
        {"name": "Steal", "clip": "CharacterSteal"},
        # The falls end on leaving the state: the relays clear the fall and unlock.
        {"name": "StealFail", "clip": "CharacterStealFail", "exitRelays": ["CallStand"]},
        {"name": "LooseBall", "clip": "CharacterLooseBall", "exitRelays": ["CallStand"]},
        {"name": "Lighting", "clip": "CharacterLighting", "exitRelays": ["LightingStand"]},
        {"name": "Explode", "clip": "CharacterExplode", "exitRelays": ["ExplodeStand"]},
        {"name": "Dunk", "clip": "CharacterDunk"},
    ]
    states += [{"name": "SantraRun%d" % i, "clip": "CharacterSantraRun%d" % i}
               for i in range(SANTRA_RUNS)]
    states += [{"name": "SantraStill%d" % i, "clip": "CharacterSantraStill%d" % i,
                "exitRelays": ["SantraStillDone"]} for i in range(SANTRA_STILLS)]
    states += [{"name": "Corner", "clip": "CharacterCornerWalk"}]
    states += [{"name": "Win%d" % i, "clip": "CharacterWin%d" % i} for i in range(2)]
    states += [{"name": "Lose%d" % i, "clip": "CharacterLose%d" % i} for i in range(2)]

    # Any-state transitions are tried first, in this order: the match end beats everything,
    # being knocked over beats acting, and a shot comes last.
    t = []
    for i in range(2):
        t.append(trans("any", "Win%d" % i, [cond("GameOver", "if"), cond("Win", "if")]
                       + pick("WinLooseID", i, 2), duration=0.2))
    for i in range(2):
        t.append(trans("any", "Lose%d" % i, [cond("GameOver", "if"), cond("Win", "ifNot")]
                       + pick("WinLooseID", i, 2), duration=0.2))
    t.append(trans("any", "Lighting", [cond("Lighting", "if")], duration=0.1))
    t.append(trans("any", "Explode", [cond("Explode", "if")], duration=0.1))
    t.append(trans("any", "Dunk", [cond("Dunk", "if")], duration=0.1))
    for i in range(SANTRA_RUNS):
        t.append(trans("any", "SantraRun%d" % i,
                       [cond("Santra", "if")] + pick("SantraID", i, SANTRA_RUNS), duration=0.2))
    for i in range(SANTRA_STILLS):
        t.append(trans("any", "SantraStill%d" % i,
                       [cond("SantraStill", "if")] + pick("SantraID", i, SANTRA_STILLS),
                       duration=0.2))
    t.append(trans("any", "Corner", [cond("Corner", "if")], duration=0.2))
    t.append(trans("any", "LooseBall", [cond("LooseBall", "if")], duration=0.1))
    t.append(trans("any", "StealFail", [cond("CantStealBall", "if")], duration=0.1))
    t.append(trans("any", "Steal", [cond("StealBall", "if")], duration=0.1))
    t.append(trans("any", "Shoot", [cond("ShootReady", "if")], duration=0.1, to_self=True))

    t.append(trans("Locomotion", "LocomotionBall", [cond("Ball", "greater", 0.5)]))
    t.append(trans("LocomotionBall", "Locomotion", [cond("Ball", "less", 0.5)]))
    t.append(trans("Shoot", "Locomotion", [cond("ShootCancel", "if")]))
    # Running off after the release cuts the follow-through short.
    t.append(trans("Shoot", "Locomotion", [cond("Magnitude", "greater", 0.1)],
                   exit_time=round((SHOOT_RELEASE + 0.05) / 1.2, 4), duration=0.2))
    for s in ("Shoot", "Steal", "StealFail", "LooseBall", "Lighting", "Explode", "Dunk"):
        t.append(trans(s, "Locomotion", exit_time=1.0, duration=0.15))
    for i in range(SANTRA_RUNS):
        t.append(trans("SantraRun%d" % i, "Locomotion", [cond("SantraDone", "if")]))
    for i in range(SANTRA_STILLS):
        t.append(trans("SantraStill%d" % i, "Locomotion", [cond("SantraDone", "if")]))
        t.append(trans("SantraStill%d" % i, "Locomotion", exit_time=1.0, duration=0.2))
    t.append(trans("Corner", "Locomotion", [cond("CornerDone", "if")]))

    return {
        "name": "Character",
        "parameters": [{"name": n, "type": ty} for n, ty in params],
        "defaultState": "Locomotion",
        "states": states,
        "transitions": t,
    }


def ball_bounce_controller():
    return {
        "name": "BallBounce",
        "parameters": [{"name": "Magnitude", "type": "float"}, {"name": "HasBall", "type": "bool"},
                       {"name": "ShootReady", "type": "trigger"},
                       {"name": "ShootCancel", "type": "bool"}],
        "defaultState": "NoBall",
        "states": [
            {"name": "NoBall", "clip": "DribbleHold"},
            {"name": "Dribble", "blend": {
                "parameter": "Magnitude",
                "motions": [{"clip": "DribbleBounceSlow", "threshold": 0},
                            {"clip": "DribbleBounceFast", "threshold": 1}]}},
            {"name": "Shoot", "clip": "DribbleShoot"},
        ],
        "transitions": [
            trans("any", "Shoot", [cond("ShootReady", "if")], duration=0.1, to_self=True),
            trans("NoBall", "Dribble", [cond("HasBall", "if")], duration=0.1),
            trans("Dribble", "NoBall", [cond("HasBall", "ifNot")], duration=0.1),
            trans("Shoot", "Dribble", [cond("ShootCancel", "if"), cond("HasBall", "if")],
                  duration=0.1),
            # The ball is let go halfway through (HasBall clears at the set point), but the
            # held ball shows until the release, so the hand is followed to the end.
            trans("Shoot", "NoBall", [cond("HasBall", "ifNot")], exit_time=1.0, duration=0.1),
            trans("Shoot", "Dribble", [cond("HasBall", "if")], exit_time=1.0, duration=0.1),
        ],
    }


# ---------------------------------------------------------------------------------------------
# Menu poses: a character standing for its portrait. Each loops a slow breath, so the avatar
# looks alive; "PoseID" picks one in the UICharacter controller. The last one is a spare that
# the draw never picks.

POSE_LENGTH = 2.4
# name, holds the ball in the right hand
UI_POSES = [("BallOnHip", True), ("ArmsUp", False), ("BallOverhead", True), ("Point", False),
            ("Wave", False)]


def ui_pose(name, breath):
    b = breath
    if name == "BallOnHip":
        p = stand(0.97, lean=3)
        p.torso(chest=2 + 1.5 * b, neck=-4, head=(-2, -10, 4))
        p.arm("Right", arm=(-22, 0, 28), fore=-78 - 3 * b, hand=20)
        p.arm("Left", arm=(8, 0, 38 + 2 * b), fore=-96, hand=-8)
        p.feet_at(left=0.05, right=-0.03, spread=0.11)
    elif name == "ArmsUp":
        p = stand(0.98, lean=0)
        p.torso(chest=-6 - 1.5 * b, neck=-10, head=-8)
        p.arms(arm=(-166, 0, 30 + 2 * b), fore=-10, hand=(0, 0, 10))
        p.feet_at(left=0.06, right=-0.04, spread=0.14)
    elif name == "BallOverhead":
        p = stand(0.97, lean=-2)
        p.torso(chest=-8 - b, neck=-12, head=-10)
        p.arm("Right", arm=(-172, 0, 8), fore=-20 - 2 * b, hand=40)
        p.arm("Left", arm=(-40, 0, 20), fore=-40, hand=-6)
        p.feet_at(left=0.04, right=-0.02, spread=0.08)
    elif name == "Point":
        p = stand(0.96, lean=8)
        p.torso(chest=4 + b, neck=-6, head=(-4, 8, 0))
        p.arm("Right", arm=(-88 - 2 * b, 0, 12), fore=-6, hand=-4)
        p.arm("Left", arm=(6, 0, 40), fore=-100, hand=-8)
        p.feet_at(left=0.1, right=-0.08, spread=0.1)
    else:  # Wave
        p = stand(0.97, lean=4)
        p.torso(chest=2, neck=-4, head=(-2, 0, -6))
        p.arm("Right", arm=(-150, 0, 34), fore=-36 + 14 * b, hand=(0, 0, 10 * b))
        p.arm("Left", arm=(-4, 0, 8), fore=-18, hand=-4)
        p.feet_at(left=0.04, right=-0.02, spread=0.06)
    return p


def ui_pose_clip(name):
    def at(t):
        return ui_pose(name, math.sin(2 * math.pi * t / POSE_LENGTH))

    return character_clip("UIPose" + name, POSE_LENGTH, cycle(POSE_LENGTH, POSE_LENGTH / 8, at),
                          loop=True)


def ui_character_controller():
    motions = [{"clip": "UIPose" + n, "threshold": i} for i, (n, _) in enumerate(UI_POSES)]
    return {
        "name": "UICharacter",
        "parameters": [{"name": "PoseID", "type": "float"}],
        "defaultState": "Pose",
        "states": [{"name": "Pose", "blend": {"parameter": "PoseID", "motions": motions}}],
        "transitions": [],
    }


# ---------------------------------------------------------------------------------------------
# Output


def dump(value, indent=0):
    """JSON with one line per key, event and short object, so diffs stay readable."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    flat = json.dumps(value, separators=(", ", ": "))
    nested_keys = isinstance(value, dict) and any(
        isinstance(v, list) and v and isinstance(v[0], list) for v in value.values())
    if len(pad) + len(flat) <= 100 and not nested_keys:
        return flat
    if isinstance(value, dict):
        items = [inner + json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(v, list) for v in value):
            rows = [inner + json.dumps(v, separators=(", ", ": ")) for v in value]
        else:
            rows = [inner + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(rows) + "\n" + pad + "]"
    return flat


def assets():
    """(folder, name, document) of every file this script owns."""
    out = [("skeletons", "Character", {"name": "Character", "bones": CHARACTER_BONES}),
           ("skeletons", "Dribble", {"name": "Dribble", "bones": DRIBBLE_BONES})]
    clips = [clip_idle(), clip_idle_ball(), clip_run(), clip_run_ball(), clip_shoot(),
             clip_steal(), clip_steal_fail(), clip_loose_ball(), clip_lighting(),
             clip_explode(), clip_dunk()]
    clips += [santra_run(i) for i in range(SANTRA_RUNS)]
    clips += [santra_still(i) for i in range(SANTRA_STILLS)]
    clips += [clip_corner(), clip_win(0), clip_win(1), clip_lose(0), clip_lose(1)]
    check_dribble_hand()
    clips += [ui_pose_clip(n) for n, _ in UI_POSES]
    clips += [bounce_clip("DribbleBounceSlow", BOUNCE_SLOW),
              bounce_clip("DribbleBounceFast", BOUNCE_FAST), hold_clip(), shoot_ball_clip()]
    out += [("clips", c["name"], c) for c in clips]
    out += [("controllers", "Character", character_controller()),
            ("controllers", "BallBounce", ball_bounce_controller()),
            ("controllers", "UICharacter", ui_character_controller())]
    return out


def main():
    default = Path(__file__).resolve().parents[2] / "assets" / "data" / "animation"
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=Path, default=default, help="animation folder to write")
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    args = ap.parse_args()
    stale = []
    for folder, name, doc in assets():
        path = args.out / folder / (name + ".json")
        text = dump(doc) + "\n"
        if args.check:
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                stale.append(str(path))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.is_file() or path.read_text(encoding="utf-8") != text:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date:\n  " + "\n  ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
