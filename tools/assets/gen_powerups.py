#!/usr/bin/env python3
"""Writes the power-ups template "PowerUps" (the six pick-ups and the homing rocket) and the
rocket's two speed curves.

  tools/assets/gen_powerups.py            write into assets/
  tools/assets/gen_powerups.py --check    exit 1 if a file differs from what would be written
  tools/assets/gen_powerups.py --assets /tmp/copy   write into another assets folder
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from gen_templates import clean, dump, emitter, fade, mesh, obj, sphere_collider, write_assets  # noqa: E402

# The pick-up floats at this height, drawn this much larger than life: the match camera is far.
FLOAT_Y = 0.95
PICK_SCALE = 1.8
# The volume that notices a character's zone sensor (at its feet): reached about 0.8 m out.
PICK_RADIUS = 0.75
PICK_CENTER_Y = 0.45
# The rocket aims 1 m above its target's feet, where the sensor sits: this reaches down to it.
ROCKET_RADIUS = 1.0
ROCKET_SPEED = 7
ROCKET_SCALE = 1.5

# Curves: {"keys": [[time, value, inTangent, outTangent], ...]}, both scaled by ROCKET_SPEED.
# It climbs at about 3 m/s, then closes in at up to 10.5 m/s; it turns fast enough to explode
# (5) after about half a second.
ROCKET_MOVE = [[0, 0.45, 0.7, 0.7], [1.0, 1.1, 0.45, 0.45], [2.0, 1.5, 0, 0]]
ROCKET_TURN = [[0, 0.1, 1.4, 1.4], [0.6, 0.9, 1.3, 1.3], [1.5, 2.0, 0, 0]]


def glow(color, intensity=0.45):
    """The colour, darkened, as a light of its own: pick-ups read on a dark court too."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(c * intensity) for c in (r, g, b))


def halo(color):
    return obj("Halo", position=(0, 0.03, 0), components=[
        mesh("Torus", (1.4, 0.05, 1.4), color, emission=glow(color, 0.8), shadows=False,
             thickness=0.06)])


def sparkles(color):
    rgb = [int(color[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    return emitter("Sparkles", (0, 0.1, 0), looping=True, duration=1, rateOverTime=16,
                   maxParticles=32, lifetime=(0.6, 1.0), startSpeed=(0.4, 0.8), coneAngle=35,
                   shapeRadius=0.5, gravity=-0.05, startSize=(0.1, 0.16), endSize=(0.02, 0.03),
                   startColor=rgb + [0.9], endColor=fade(rgb))


def pick_up(name, color, shape, extra=()):
    """A pick-up as it lies: a glowing ring on the floor and the shape turning above it."""
    model = obj("Model", position=(0, FLOAT_Y, 0), scale=[PICK_SCALE] * 3,
                components=[{"type": "PowerUpIdle"}], children=shape)
    return obj(name, active=False, children=[halo(color), model, sparkles(color)] + list(extra))


def cola():
    red, silver, white = "#e8202a", "#d9dde3", "#ffffff"
    return [obj("Tilt", rotation=(0, 0, 14), children=[
        obj("Can", components=[mesh("Cylinder", (0.34, 0.56, 0.34), red, emission=glow(red))]),
        obj("Band", position=(0, 0.03, 0),
            components=[mesh("Cylinder", (0.35, 0.11, 0.35), white, emission="#5a5a5a")]),
        obj("Top", position=(0, 0.29, 0),
            components=[mesh("Cylinder", (0.3, 0.03, 0.3), silver, emission="#40444a")]),
        obj("Bottom", position=(0, -0.29, 0),
            components=[mesh("Cylinder", (0.3, 0.03, 0.3), silver, emission="#40444a")]),
        obj("Tab", position=(0.05, 0.31, 0),
            components=[mesh("Box", (0.1, 0.015, 0.05), silver)]),
    ])]


def ice():
    blue = "#9fe8ff"
    return [obj("Tilt", rotation=(24, 45, 0), children=[
        obj("Cube", components=[mesh("Box", (0.46, 0.46, 0.46), blue, emission="#2f7f99")]),
        obj("Shine", position=(-0.12, 0.06, -0.235),
            components=[mesh("Box", (0.05, 0.26, 0.012), "#ffffff", emission="#9fbfcc",
                             shadows=False)]),
        obj("ShineTop", position=(0.06, 0.235, 0.08),
            components=[mesh("Box", (0.22, 0.012, 0.05), "#ffffff", emission="#9fbfcc",
                             shadows=False)]),
    ])]


def fire_ball():
    return [
        obj("Core", components=[mesh("Sphere", (0.44, 0.44, 0.44), "#ffb020",
                                     emission="#ff6a00")]),
        obj("Heart", position=(0, 0.02, -0.12),
            components=[mesh("Sphere", (0.26, 0.26, 0.26), "#fff3a0", emission="#ffd040",
                             shadows=False)]),
        emitter("Flames", looping=True, duration=1, rateOverTime=45, maxParticles=60,
                lifetime=(0.3, 0.55), startSpeed=(0.6, 1.4), coneAngle=25, shapeRadius=0.3,
                gravity=-0.3, startSize=(0.45, 0.6), endSize=(0.06, 0.1),
                startColor=[1, 0.75, 0.2, 0.9], endColor=[0.9, 0.15, 0, 0]),
    ]


def bolt_segments(points, thickness, depth, color, emission):
    out = []
    for i in range(len(points) - 1):
        (x0, y0), (x1, y1) = points[i], points[i + 1]
        length = math.hypot(x1 - x0, y1 - y0) + thickness
        angle = math.degrees(math.atan2(y1 - y0, x1 - x0)) - 90
        out.append(obj("Segment%d" % i, position=((x0 + x1) / 2, (y0 + y1) / 2, 0),
                       rotation=(0, 0, angle),
                       components=[mesh("Box", (thickness, length, depth), color,
                                        emission=emission)]))
    return out


def lighting():
    yellow = "#ffe14a"
    zigzag = [(0.13, 0.33), (-0.07, 0.03), (0.09, 0.03), (-0.13, -0.33)]
    return bolt_segments(zigzag, 0.11, 0.08, yellow, "#c88c00")


def rocket_shape(scale=1.0, exhaust=False):
    """A little rocket standing on its tail, nose along +y."""
    white, red, blue = "#f4f4f4", "#e53935", "#2f8fff"
    s = scale

    def v(*c):
        return tuple(x * s for x in c)

    parts = [
        obj("Body", components=[mesh("Cylinder", v(0.2, 0.42, 0.2), white, emission="#3a3a3a")]),
        obj("Nose", position=v(0, 0.24, 0),
            components=[mesh("Sphere", v(0.2, 0.26, 0.2), red, emission=glow(red))]),
        obj("Window", position=v(0, 0.08, 0.095),
            components=[mesh("Sphere", v(0.08, 0.08, 0.03), blue, emission="#1a4a88")]),
        obj("Nozzle", position=v(0, -0.24, 0),
            components=[mesh("Cylinder", v(0.13, 0.06, 0.13), "#555a60")]),
    ]
    for i in range(4):
        a = 90 * i
        x, z = 0.12 * math.sin(math.radians(a)), 0.12 * math.cos(math.radians(a))
        parts.append(obj("Fin%d" % i, position=v(x, -0.16, z), rotation=(0, a, 0),
                         components=[mesh("Box", v(0.03, 0.16, 0.12), red)]))
    if exhaust:
        parts.append(emitter("Exhaust", v(0, -0.3, 0), looping=True, duration=1,
                             rateOverTime=90, maxParticles=90, lifetime=(0.25, 0.45),
                             startSpeed=(1.5, 2.5), direction=(0, -1, 0), coneAngle=12,
                             startSize=(0.22 * s, 0.3 * s), endSize=(0.5 * s, 0.7 * s),
                             drag=2.0, startColor=[1, 0.8, 0.3, 0.95],
                             endColor=[0.6, 0.6, 0.6, 0]))
    return parts


def golden_ball():
    gold, seam = "#ffc928", "#8a6410"
    d = 0.42
    seams = [obj(n, rotation=r, components=[
        mesh("Torus", (d + 0.006, 0.01, d + 0.006), seam, emission="#2a1e00", thickness=0.04)])
        for n, r in (("SeamEquator", (0, 0, 0)), ("SeamMeridian", (90, 0, 0)),
                     ("SeamCross", (90, 90, 0)))]
    return [obj("Ball", rotation=(20, 0, 10),
                components=[mesh("Sphere", (d, d, d), gold, emission="#7a5400")],
                children=seams)]


# In the order the end-of-match tiles fill.
PICK_UPS = [
    ("cola", "Cola", "#ff3b3b", cola),
    ("ice", "Ice", "#6fdcff", ice),
    ("fireBall", "FireBall", "#ff8a1f", fire_ball),
    ("lighting", "Lighting", "#ffe14a", lighting),
    ("rocket", "RocketPickUp", "#ff5a5f", lambda: rocket_shape()),
    ("goldenBall", "GoldenBall", "#ffd23f", golden_ball),
]


def rocket():
    # The shape stands along +y; the rocket flies along its own +z.
    return obj("Rocket", active=False, components=[
        sphere_collider(ROCKET_RADIUS, trigger=True),
        {"type": "RocketLaunchController", "moveSpeed": "RocketMoveSpeed",
         "rotateSpeed": "RocketRotateSpeed", "speed": ROCKET_SPEED},
    ], children=[obj("Shape", rotation=(90, 0, 0),
                     children=rocket_shape(ROCKET_SCALE, exhaust=True))])


def power_ups():
    setups = [{"powerUpType": t, "powerUpObect": name, "powerUpIcon": t}
              for t, name, _, _ in PICK_UPS]
    children = [pick_up(name, color, shape()) for _, name, color, shape in PICK_UPS]
    return obj("PowerUps", components=[
        sphere_collider(PICK_RADIUS, center=(0, PICK_CENTER_Y, 0), trigger=True),
        {"type": "PowerUps", "rocketLaunchController": "Rocket", "powerUpSetups": setups},
    ], children=children + [rocket()])


def outputs():
    return {
        "templates/PowerUps.json": dump(clean(power_ups())) + "\n",
        "data/curves/RocketMoveSpeed.json": dump(clean({"keys": ROCKET_MOVE})) + "\n",
        "data/curves/RocketRotateSpeed.json": dump(clean({"keys": ROCKET_TURN})) + "\n",
    }


def main():
    return write_assets(outputs(), __doc__.splitlines()[0])

if __name__ == "__main__":
    sys.exit(main())
