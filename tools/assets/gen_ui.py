#!/usr/bin/env python3
"""Writes the interface templates "GameUI" (the match HUD, the practice and let's-match menus and
the end-of-match screen) and "TitleScreen" (what the splash and the set-up scene show while the
game loads), laid out for the 1080 x 1920 reference canvas (origin bottom-left).

Run it after changing the layout; --check fails when the written file is out of date.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from gen_templates import LOOKS, clean, dump, obj, write_assets  # noqa: E402

WHITE = "#ffffff"
INK = "#1b1f3b"
PLAYER = "#1e88e5"
RIVAL = "#e53935"
GOLD = "#ffd23f"
ORANGE = "#ff8a1f"
TEAL = "#12b5a5"
PANEL = "#1b1f3bd9"


def rect(position=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=None):
    r = {"type": "RectLayout", "anchorMin": list(anchor),
         "anchorMax": list(anchor_max if anchor_max else anchor), "position": list(position),
         "size": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1]}


def text(s, size, color=WHITE, align=None):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color}
    if align:
        t["alignment"] = align
    return t


def image(color, radius=0, icon=None):
    i = {"type": "Image", "color": color, "cornerRadius": radius}
    if icon:
        i["icon"] = icon
    return i


def label(name, s, size, position=(0, 0), box=(600, 100), color=WHITE, anchor=(0.5, 0.5),
          active=None, align=None):
    return obj(name, active=active,
               components=[rect(position, box, anchor), text(s, size, color, align)])


def button(name, caption, handler, position, size=(440, 130), color=ORANGE):
    return obj(name, components=[rect(position, size), image(color, 40),
                                 {"type": "Button", "onClick": handler}],
               children=[label("Caption", caption, 54, box=size)])


def score_panel(name, title, color, anchor, pivot, x):
    return obj(name, components=[rect((x, -36), (300, 190), anchor, pivot=pivot),
                                 image(color, 30)],
               children=[
                   label("Title", title, 36, (0, 62), (280, 50)),
                   label("Score", "0", 104, (0, -18), (280, 120)),
                   label("Name", "", 28, (0, -118), (300, 40)),
               ])


def hud():
    # Under the clock, between the two scores, on a dark panel of its own so that it reads over
    # any crowd: a dark track that fills orange in three steps, ringed in gold when full.
    track_w, track_h = 340, 40
    third = track_w / 3
    bar = obj("SlamDunkBar", components=[rect((0, -184), (380, 112), (0.5, 1), pivot=(0.5, 1))],
              children=[
                  obj("Glow", active=False,
                      components=[rect((0, 0), (404, 136)), image(GOLD, 40)]),
                  obj("Back", components=[rect((0, 0), (380, 112)), image(PANEL, 28)]),
                  label("Title", "SLAM DUNK", 30, (0, 30), (360, 40), GOLD),
                  obj("Slider", components=[rect((0, -18), (track_w, track_h)),
                                            image("#0a0c1a", track_h // 2),
                                            {"type": "Slider", "minValue": 0, "maxValue": 3,
                                             "value": 3, "fillColor": ORANGE}]),
                  obj("Steps", children=[
                      obj("Step%d" % i, components=[rect((round(-track_w / 2 + i * third, 1), -18),
                                                         (5, track_h)), image(INK)])
                      for i in (1, 2)]),
                  label("Ready", "DUNK!", 24, (0, -18), (third - 12, track_h), INK, active=False),
                  obj("HandleFlash", active=False,
                      components=[rect((0, -18), (track_w + 8, track_h + 8)),
                                  image("#ffffff1f", (track_h + 8) // 2)]),
              ])
    return obj("HUD", components=[stretch()], children=[
        score_panel("PlayerScore", "YOU", PLAYER, (0, 1), (0, 1), 36),
        score_panel("OppScore", "RIVAL", RIVAL, (1, 1), (1, 1), -36),
        obj("Clock", components=[rect((0, -40), (330, 130), (0.5, 1), pivot=(0.5, 1)),
                                 image(PANEL, 30)],
            children=[label("Time", "03 : 00", 50, box=(330, 130))]),
        bar,
        # The stick is drawn where the thumb goes down; this only says whether it may show.
        obj("Joystick", components=[rect((0, 0), (0, 0), (0, 0), (1, 0.45))]),
    ])


def points():
    return obj("Points", active=False, components=[
        stretch(),
        {"type": "PointTextController", "gameUIController": ".", "pointText": "Points/Label",
         "doubleText": "Points/Double", "perfectShotText": "Points/Perfect"},
    ], children=[
        label("Label", "+2", 130, (540, 960), (400, 160), GOLD, anchor=(0, 0)),
        label("Double", "GOLDEN x2", 48, (0, 300), (600, 70), GOLD, active=False),
        label("Perfect", "PERFECT SHOT", 48, (0, 240), (600, 70), ORANGE, active=False),
    ])


def speech_bubble(name, lines, position, size, anchor, pivot, line_size):
    """A white bubble with one label per line, all hidden until there is something to say."""
    step = size[1] / (lines + 1)
    top = size[1] / 2 - step
    return obj(name, active=False,
               components=[rect(position, size, anchor, pivot=pivot), image("#fffdf5", 44)],
               children=[label("Line%d" % i, "", line_size if i == 0 else line_size - 8,
                               (0, top - i * step), (size[0] - 60, step), INK, active=False)
                         for i in range(lines)])


def missions():
    # Under the top row of buttons, over the far end of the court.
    bubble = speech_bubble("Bubble", 3, (0, -370), (820, 220), (0.5, 1), (0.5, 1), 46)
    return obj("Missions", components=[stretch(), {
        "type": "PracticeMissionController", "gameUIController": ".",
        "missionSpeechBubble": "Practice/Missions/Bubble",
        "missiontextsUI": ["Practice/Missions/Bubble/Line%d" % i for i in range(3)],
        "tutorialMission": "missions/Tutorial",
        "randomMissions": ["missions/" + m for m in ("WarmUp", "Sharpshooter", "LongRange",
                                                     "DunkFest", "MixedBag", "Streak",
                                                     "BigFinish")],
    }], children=[bubble])


def challenger():
    """Beside the court on the left, with a stand-in picture until the live avatars come."""
    root = "Practice/Challenger"
    avatar = obj("Avatar", active=False, components=[
        rect((40, -120), (240, 300), (0, 0.5), pivot=(0, 0.5)),
        {"type": "LookPlaceholder", "lookColors": [look[4] for look in LOOKS],
         "lookNames": [look[0].upper() for look in LOOKS], "body": root + "/Avatar/Body",
         "nameText": root + "/Avatar/Name"},
    ], children=[
        obj("Body", components=[rect((0, 30), (200, 220)), image(RIVAL, 100)]),
        obj("Head", components=[rect((0, 150), (110, 110)), image("#f1c27d", 55)]),
        label("Name", "", 36, (0, -120), (240, 50), WHITE),
    ])
    # Over the avatar's head, so it hides little of the court.
    bubble = speech_bubble("Bubble", 2, (30, 190), (540, 180), (0, 0.5), (0, 0.5), 40)
    return obj("Challenger", active=False, components=[
        stretch(),
        {"type": "PracticeChallengerController", "uIAvatarController": root + "/Avatar",
         "speechBubble": root + "/Bubble",
         "speechTexts": [root + "/Bubble/Line%d" % i for i in range(2)],
         "challengerTextsObj": "speeches/ChallengerSpeeches"},
    ], children=[avatar, bubble])


def practice():
    return obj("Practice", components=[stretch()], children=[
        missions(),
        challenger(),
        obj("Banner", active=False, components=[rect((0, -40), (520, 110), (0.5, 1),
                                                     pivot=(0.5, 1)), image(PANEL, 30)],
            children=[label("Title", "PRACTICE", 56, box=(520, 110))]),
        obj("MatchButton", active=False,
            components=[rect((-36, -190), (380, 120), (1, 1), pivot=(1, 1)), image(ORANGE, 40),
                        {"type": "Button", "onClick": "PracticeLetsMatchUI"}],
            children=[label("Caption", "PLAY MATCH", 48, box=(380, 120))]),
        obj("Exit", active=False,
            components=[rect((36, -40), (200, 110), (0, 1), pivot=(0, 1)), image(PANEL, 30),
                        {"type": "Button", "onClick": "LoadPractice"}],
            children=[label("Caption", "EXIT", 40, box=(200, 100))]),
    ])


def lets_match():
    return obj("LetsMatch", components=[stretch()], children=[
        obj("Panel", active=False, components=[rect((0, 80), (860, 760)), image(PANEL, 48)],
            children=[
                label("Header", "READY FOR A MATCH?", 64, (0, 270), (820, 110)),
                obj("UserName", active=False, components=[
                    rect((0, 150), (640, 100)), image("#ffffff", 24),
                    {"type": "InputField", "characterLimit": 16, "placeholder": "Your name"}]),
                obj("SingleMatch", components=[rect((0, -80), (860, 400))], children=[
                    button("LetsMatch", "LET'S MATCH!", "LetsMatchBtn", (0, 70), (560, 150)),
                    button("KeepPracticing", "KEEP PRACTISING", "KeepPracticingBtnClicked",
                           (0, -110), (560, 130), TEAL),
                ]),
                obj("OnlineMatch", active=False, components=[rect((0, -80), (860, 400))],
                    children=[label("Soon", "Online matches are not open yet", 40,
                                    box=(800, 80))]),
            ]),
    ])


def stats_row(name, title, y):
    return obj(name, components=[
        rect((0, y), (860, 80)),
        {"type": "StatsLineController", "playerValueText": "EndGame/Stats/%s/Player" % name,
         "npcValueText": "EndGame/Stats/%s/Npc" % name},
    ], children=[
        label("Title", title, 38, (0, 0), (300, 70), "#c7d0ff"),
        label("Player", "0", 42, (-300, 0), (260, 70), WHITE),
        label("Npc", "0", 42, (300, 0), (260, 70), WHITE),
    ])


def tiles(side, x):
    out = []
    for i in range(6):
        name = "%sPowerUp%d" % (side, i)
        out.append(obj(name, active=False, components=[
            rect((x + (i % 3) * 84 - 84, -330 - (i // 3) * 84), (76, 76)), image("#ffffff22", 18),
            {"type": "StatsPowerUpController",
             "powerUpIcon": "EndGame/Stats/%s/Icon" % name,
             "countText": "EndGame/Stats/%s/Count" % name}],
            children=[obj("Icon", components=[rect((0, 6), (52, 52)), image(WHITE, 26)]),
                      label("Count", "1", 28, (24, -24), (40, 34))]))
    return out


def end_game():
    rows = [("Score", "SCORE"), ("Pts2", "2 POINTS"), ("Pts3", "3 POINTS"), ("Pts5", "5 POINTS"),
            ("SlamDunk", "DUNKS"), ("Steal", "STEALS")]
    stats = obj("Stats", active=False, components=[rect((0, 40), (900, 900)), image(PANEL, 48)],
                children=[label("You", "YOU", 40, (-300, 390), (260, 60), "#8ec5ff"),
                          label("Rival", "RIVAL", 40, (300, 390), (260, 60), "#ff9e9b")]
                + [stats_row(n + "Line", t, 300 - i * 95) for i, (n, t) in enumerate(rows)]
                + tiles("Player", -300) + tiles("Npc", 300))
    result = obj("Result", active=False, components=[rect((0, 660), (900, 200))], children=[
        label("Win", "YOU WIN!", 120, box=(900, 200), color=GOLD, active=False),
        label("Lose", "YOU LOSE", 120, box=(900, 200), color="#ff9e9b", active=False),
        label("Draw", "DRAW", 120, box=(900, 200), color=WHITE, active=False),
    ])
    buttons = obj("Buttons", active=False, components=[rect((0, -600), (900, 160))], children=[
        button("NextMatch", "NEXT MATCH", "NextMatchBtn", (-220, 0), (420, 140)),
        button("Practice", "PRACTICE", "LoadPractice", (220, 0), (420, 140), TEAL),
    ])
    backdrop = obj("Backdrop", active=False, components=[stretch(), image("#0b0d1fb0")])
    return obj("EndGame", components=[stretch()], children=[backdrop, result, stats, buttons])


def sound_toggle():
    return obj("SoundToggle", components=[
        rect((36, -250), (150, 86), (0, 1), pivot=(0, 1)), image(PANEL, 24),
        {"type": "Button", "onClick": "SoundOnOffBtn"},
        {"type": "SoundOnOffBtn", "onOffIcons": ["SoundToggle/On", "SoundToggle/Off"]},
    ], children=[
        label("On", "SOUND", 30, box=(150, 86)),
        label("Off", "MUTED", 30, box=(150, 86), color="#ff9e9b", active=False),
    ])


def crowd_toggle():
    """Under the sound switch; hidden until a match with a crowd sets it up."""
    return obj("CrowdToggle", active=False, components=[
        rect((36, -350), (150, 86), (0, 1), pivot=(0, 1)), image(PANEL, 24),
        {"type": "Button", "onClick": "AudienceOnOffBtn"},
        {"type": "AudienceOnOffBtn", "onOffIcons": ["CrowdToggle/On", "CrowdToggle/Off"]},
    ], children=[
        label("On", "CROWD", 30, box=(150, 86)),
        label("Off", "NO FANS", 28, box=(150, 86), color="#ff9e9b", active=False),
    ])


def offscreen_indicators():
    """Icons pinned near the border that point at the ball or the power-up the camera misses.
    The code moves each Indicator in screen units from the bottom-left corner and turns its
    ArrowHolder; the arrow sits to the right of the icon, at angle 0."""
    def indicator(name, component, icon):
        root = "OffScreen/%s/Indicator" % name
        component.update({"indicator": root, "arrowHolder": root + "/ArrowHolder"})
        return obj(name, components=[stretch(), component], children=[
            obj("Indicator", active=False,
                components=[rect((0, 0), (150, 150), (0, 0)), image(PANEL, 75)],
                children=[
                    obj("ArrowHolder", components=[rect((0, 0), (150, 150))], children=[
                        obj("Arrow", components=[rect((100, 0), (54, 54)),
                                                 image(GOLD, 14, "arrow")])]),
                    icon,
                ])])

    looks = [("Classic", "#e86a17"), ("StarsAndStripes", "#c8102e"), ("Gold", "#d4af37")]
    ball_icon = obj("Icon", components=[
        rect((0, 0), (96, 96)),
        {"type": "BasketballMeshController",
         "balls": ["OffScreen/Ball/Indicator/Icon/" + n for n, _ in looks]},
    ], children=[obj(n, active=None if i == 0 else False,
                     components=[stretch(), image(c, 48, "ball" + n)])
                 for i, (n, c) in enumerate(looks)])
    power_up_icon = obj("Icon", components=[rect((0, 0), (96, 96)), image(WHITE, 48, "cola")])
    return obj("OffScreen", components=[stretch()], children=[
        indicator("Ball", {"type": "BallOffscreenIndicator",
                           "uiBall": "OffScreen/Ball/Indicator/Icon"}, ball_icon),
        indicator("PowerUp", {"type": "PowerUpOffScreenIndicator",
                              "icon": "OffScreen/PowerUp/Indicator/Icon"}, power_up_icon),
    ])


def game_ui():
    rows = ["Score", "Pts2", "Pts3", "Pts5", "SlamDunk", "Steal"]
    controller = {
        "type": "GameUIController",
        "gameplayUIElements": ["HUD/PlayerScore", "HUD/OppScore", "HUD/Clock", "HUD/SlamDunkBar"],
        "playerScoreText": "HUD/PlayerScore/Score",
        "oppScoreText": "HUD/OppScore/Score",
        "playTimeText": "HUD/Clock/Time",
        "playTimeColors": [WHITE, GOLD, "#ff5a5f"],
        "slamDunkBar": "HUD/SlamDunkBar",
        "slamDunkSlider": "HUD/SlamDunkBar/Slider",
        "slamDunkSliderParticles": ["HUD/SlamDunkBar/Glow", "HUD/SlamDunkBar/Ready"],
        "slamDukSliderHandleParticle": "HUD/SlamDunkBar/HandleFlash",
        "joystick": "HUD/Joystick",
        "pointTextController": "Points",
        "practiceMissionController": "Practice/Missions",
        # The missions and the challenger go with the group: the menus hide them, which stops them.
        "practiceUIElements": ["Practice/Missions", "Practice/Banner", "Practice/MatchButton",
                               "Practice/Challenger"],
        "practiceLetsMatchUIElements": ["LetsMatch/Panel"],
        "buttonExit": "Practice/Exit",
        "characterSelectHeader": "LetsMatch/Panel/Header",
        "multiplayerMatchBtns": "LetsMatch/Panel/OnlineMatch",
        "singleMatchBtns": "LetsMatch/Panel/SingleMatch",
        "multiplayerUserNameInputField": "LetsMatch/Panel/UserName",
        "practiceChallengerController": "Practice/Challenger",
        "endGameUIElements": ["EndGame/Backdrop", "EndGame/Result", "EndGame/Stats",
                              "EndGame/Buttons"],
        "winDrawLoseTexts": ["EndGame/Result/Win", "EndGame/Result/Lose", "EndGame/Result/Draw"],
        "userNamePlayerTexts": ["HUD/PlayerScore/Name"],
        "userNameOppTexts": ["HUD/OppScore/Name"],
        "playerStatsPowerUpControllers": ["EndGame/Stats/PlayerPowerUp%d" % i for i in range(6)],
        "npcStatsPowerUpControllers": ["EndGame/Stats/NpcPowerUp%d" % i for i in range(6)],
    }
    for r in rows:
        key = r[0].lower() + r[1:] + "StatsLine"
        controller[key] = "EndGame/Stats/%sLine" % r
    return obj("GameUI", components=[stretch(), controller],
               children=[hud(), offscreen_indicators(), practice(), lets_match(), end_game(),
                         points(), sound_toggle(),
                         crowd_toggle()])


WOOD = "#c8894f"
BOARD = "#f4f7fb"
RIM = "#e0531f"
NIGHT = "#0b0d1f"


def panel(name, position, size, color, radius=0, anchor=(0.5, 0.5), anchor_max=None,
          pivot=None, active=None):
    return obj(name, active=active,
               components=[rect(position, size, anchor, anchor_max, pivot), image(color, radius)])


def title_screen():
    """The arena at night: a ball dropping through the hoop above the game's name, on the court's
    floor, with the loading bar on a panel of its own. The dimmer on top fades it in."""
    net = [panel("Strand%d" % i, (x, 300), (8, 120), WHITE, 4) for i, x in
           enumerate((-110, -55, 0, 55, 110))]
    return obj("TitleScreen", components=[rect((0, 0), (1080, 1920), (0, 0), (1, 1))], children=[
        panel("Background", (0, 0), (0, 0), INK, anchor=(0, 0), anchor_max=(1, 1)),
        panel("Spotlight", (0, 260), (1100, 1100), "#262c66", 550),
        panel("Floor", (0, 0), (0, 560), WOOD, anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0)),
        panel("Baseline", (0, 560), (0, 12), WHITE, anchor=(0, 0), anchor_max=(1, 0),
              pivot=(0.5, 0.5)),
        panel("CircleLine", (0, -700), (560, 300), WHITE, 150),
        panel("CircleFloor", (0, -700), (536, 276), WOOD, 138),
        obj("Hoop", children=[
            panel("Board", (0, 560), (560, 340), BOARD, 18),
            panel("Square", (0, 500), (220, 150), "#d62828", 6),
            panel("SquareInside", (0, 507), (192, 122), BOARD, 4),
            panel("Post", (0, 760), (36, 100), "#2d3142"),
        ] + net + [panel("Rim", (0, 365), (320, 26), RIM, 13)]),
        obj("Ball", children=[
            panel("Body", (0, 130), (380, 380), ORANGE, 190),
            panel("SeamAcross", (0, 130), (380, 14), INK, 7),
            panel("SeamDown", (0, 130), (14, 380), INK, 7),
        ]),
        label("TitleShadow", "HOOP RUMBLE", 150, (8, -198), (1040, 200), NIGHT),
        label("Title", "HOOP RUMBLE", 150, (0, -190), (1040, 200), WHITE),
        label("Tagline", "ONE-ON-ONE ARCADE BASKETBALL", 46, (0, -305), (1000, 70), GOLD),
        panel("LoadingPanel", (0, -660), (880, 210), PANEL, 36),
        label("ProgressText", "", 46, (0, -615), (800, 70)),
        obj("ProgressBar", components=[rect((0, -700), (780, 48)), image("#0a0c1a", 24),
                                       {"type": "Slider", "minValue": 0, "maxValue": 1,
                                        "value": 0, "fillColor": ORANGE}]),
        # Dims the picture, not a black screen: the splash brings the lights up with it.
        obj("BlackOverlay", components=[rect((0, 0), (0, 0), (0, 0), (1, 1)), image(NIGHT + "80"),
                                        {"type": "GroupAlpha", "alpha": 0,
                                         "interactable": False}]),
    ])


def outputs():
    return {"templates/GameUI.json": dump(clean(game_ui())) + "\n",
            "templates/TitleScreen.json": dump(clean(title_screen())) + "\n"}


def main():
    return write_assets(outputs(), __doc__.splitlines()[0])

if __name__ == "__main__":
    sys.exit(main())
