#!/usr/bin/env python3
"""Writes the interface templates "GameUI" (the match HUD, the practice and let's-match menus and
the end-of-match screen) and "TitleScreen" (what the splash and the set-up scene show while the
game loads), laid out for the 1080 x 1920 reference canvas (origin bottom-left).

Run it after changing the layout; --check fails when the written file is out of date.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from gen_templates import LOOKS, ZERO, clean, dump, eased, obj, write_assets  # noqa: E402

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


def joystick_focus():
    """Four corner glows round the stick that light toward the push."""
    root = "HUD/JoystickFocus/"
    corners = [("TR", 1, 1), ("TL", -1, 1), ("BR", 1, -1), ("BL", -1, -1)]
    return obj("JoystickFocus", components=[
        rect((0, 0), (420, 420), (0, 0)),
        dict({"type": "JoystickFocusController"},
             **{"focus" + n: root + "Focus" + n for n, _, _ in corners}),
    ], children=[obj("Focus" + n, components=[
        rect((sx * 150, sy * 150), (110, 110)), image("#ffd23fb0", 55),
        {"type": "GroupAlpha", "alpha": 0, "interactable": False}]) for n, sx, sy in corners])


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
    clock = obj("Clock", components=[rect((0, -40), (330, 130), (0.5, 1), pivot=(0.5, 1)),
                                     image(PANEL, 30)],
                children=[label("Time", "03 : 00", 50, box=(330, 130))])
    shown = [score_panel("PlayerScore", "YOU", PLAYER, (0, 1), (0, 1), 36),
             score_panel("OppScore", "RIVAL", RIVAL, (1, 1), (1, 1), -36), clock, bar]
    # Only shown: a tap on the scores, the clock or the bar is a shot like a tap beside them.
    for part in shown:
        part["components"].append({"type": "GroupAlpha", "alpha": 1, "interactable": False})
    return obj("HUD", components=[stretch()], children=shown + [
        # The stick's area: it answers only inside, and only while this shows. Where it sits
        # and how big it is come from the stored setting.
        obj("Joystick", components=[rect((0, 0), (0, 0), (0, 0), (1, 0.45)),
                                    {"type": "JoystickPlacement"}]),
        joystick_focus(),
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
    # At the foot of the screen, past the near end of the court: the hoop and the far zones,
    # where the shots go, stay in sight.
    bubble = speech_bubble("Bubble", 3, (0, 36), (820, 200), (0.5, 0), (0.5, 0), 46)
    # Where the thumb steers: a press on the card is the stick's, and a lift there shoots.
    bubble["components"].append({"type": "GroupAlpha", "alpha": 1, "interactable": False})
    return obj("Missions", components=[stretch(), {
        "type": "PracticeMissionController", "gameUIController": ".",
        "missionSpeechBubble": "Practice/Missions/Bubble",
        "missiontextsUI": ["Practice/Missions/Bubble/Line%d" % i for i in range(3)],
        "tutorialMission": "missions/Tutorial",
        "wrongZoneTextObj": "missions/texts/WrongZone",
        "randomMissions": ["missions/" + m for m in ("WarmUp", "Sharpshooter", "LongRange",
                                                     "DunkFest", "MixedBag", "Streak",
                                                     "BigFinish")],
    }], children=[bubble])


def avatar(name, position, size, anchor=(0.5, 0.5), pivot=None, player=False, active=False,
           auto=True):
    """A live picture of a character: UIAvatarController films its own model into the raw
    image. The backdrop is the round plate the character stands in front of."""
    a = {"type": "UIAvatarController", "player": player}
    if not auto:
        a["dontSetAuto"] = True
    return obj(name, active=active, components=[
        rect(position, size, anchor, pivot=pivot), {"type": "RawImage", "color": WHITE}, a])


def challenger():
    """Beside the court on the left, with its speech bubble over its head."""
    root = "Practice/Challenger"
    figure = avatar("Avatar", (20, -110), (300, 380), (0, 0.5), (0, 0.5))
    # Over the avatar's head and no wider than the court's left lane, so the player at the
    # centre stays in sight.
    bubble = speech_bubble("Bubble", 2, (24, 180), (440, 170), (0, 0.5), (0, 0.5), 38)
    # A tap on the challenger or its words takes the challenge: the match menu opens with its
    # look as the rival, and the tap is no shot.
    for part in (figure, bubble):
        part["components"].append({"type": "Button", "onClick": "PracticeLetsMatchUI"})
    return obj("Challenger", active=False, components=[
        stretch(),
        {"type": "PracticeChallengerController", "uIAvatarController": root + "/Avatar",
         "speechBubble": root + "/Bubble",
         "speechTexts": [root + "/Bubble/Line%d" % i for i in range(2)],
         "challengerTextsObj": "speeches/ChallengerSpeeches", "animator": root},
        {"type": "Animator", "controller": "ChallengerPop"},
    ], children=[figure, bubble])


# Empty slot, filled slot, the player's slot.
PLAYOFF_FRAMES = ["#3a3f5c", "#cfd8ff", GOLD]
# Slot centres on the table: the two semi-finals, the finalists, the champion.
# The semi-finals stand under the crowd switch at the top left.
PLAYOFF_SLOTS = [(-390, 270), (-140, 270), (140, 270), (390, 270), (-265, -90), (265, -90),
                 (0, -500)]


def playoff_slot(i):
    # The table picks each slot's look itself, and names it over the figure.
    figure = avatar("Avatar", (0, 12), (220, 228), auto=False)
    # Over the frame and the figure of a slot whose match is lost; its name and score stay
    # readable on it.
    dim = obj("Dim", active=False, components=[rect((0, 0), (240, 340)), image("#0b0d1fb8", 34)])
    children = [obj("Inner", components=[rect((0, 0), (220, 320)), image(INK, 26)]), figure, dim,
                label("Name", "", 30, (0, 140), (220, 40), WHITE)]
    if i < 6:  # the champion has no score of its own
        children.append(label("Score", "", 52, (0, -128), (180, 56), WHITE))
    return obj("Slot%d" % i, components=[rect(PLAYOFF_SLOTS[i], (240, 340)),
                                         image(PLAYOFF_FRAMES[0], 34)], children=children)


def playoffs():
    """The bracket: semi-finals across the top, the final under them, the champion below."""
    def bar(name, position, size):
        return obj(name, components=[rect(position, size), image("#c7d0ff66", 4)])

    table = obj("Table", active=False, components=[stretch()], children=[
        label("Title", "PLAYOFFS", 84, (0, 820), (800, 120), GOLD),
        # Below the sound and crowd switches at the top left.
        label("Semis", "SEMI-FINALS", 40, (0, 490), (600, 60), "#c7d0ff"),
        bar("PairA", (-265, 92), (258, 8)), bar("DownA", (-265, 86), (8, 12)),
        bar("PairB", (265, 92), (258, 8)), bar("DownB", (265, 86), (8, 12)),
        label("Final", "FINAL", 48, (0, -90), (240, 70), "#c7d0ff"),
        label("Champion", "CHAMPION", 40, (0, -295), (400, 60), GOLD),
    ] + [playoff_slot(i) for i in range(7)] + [
        label("Win", "YOU ARE THE CHAMPION!", 64, (0, -730), (1000, 100), GOLD, active=False),
        label("Lose", "KNOCKED OUT", 72, (0, -730), (1000, 100), "#ff9e9b", active=False),
    ])
    buttons = obj("Buttons", active=False, components=[rect((0, -860), (1000, 140))], children=[
        button("NextMatch", "NEXT MATCH", "PlayoffMatchBtn", (-250, 0), (460, 120)),
        obj("Practice", components=[rect((250, 0), (460, 120)), image(TEAL, 40),
                                    {"type": "Button", "onClick": "LoadPractice"}],
            children=[label("Caption", "Leave the playoffs", 40, box=(460, 120))]),
    ])
    backdrop = obj("Backdrop", active=False, components=[stretch(), image("#0b0d1fe6")])
    controller = {
        "type": "PlayOffsController",
        "playoffsScriptable": "playoffs/PlayoffsScriptable",
        "playOffsTeams": [{"uIAvatarController": "Playoffs/Table/Slot%d/Avatar" % i,
                           "frame": "Playoffs/Table/Slot%d" % i,
                           "score": "Playoffs/Table/Slot%d/Score" % i if i < 6 else None,
                           "name": "Playoffs/Table/Slot%d/Name" % i,
                           "dim": "Playoffs/Table/Slot%d/Dim" % i}
                          for i in range(7)],
        "lookNames": [look[0].upper() for look in LOOKS],
        "colors": PLAYOFF_FRAMES,
        "matchBtn": "Playoffs/Buttons/NextMatch",
        "winText": "Playoffs/Table/Win",
        "loseText": "Playoffs/Table/Lose",
        "gotoPracticeText": "Playoffs/Buttons/Practice/Caption",
    }
    return obj("Playoffs", components=[stretch(), controller],
               children=[backdrop, table, buttons])


def playoffs_invite():
    """On the right, clear of the mission bubble and of the challenger on the left; its object
    is shown with the practice group, the button by luck."""
    return obj("PlayoffsInvite", active=False, components=[
        stretch(), {"type": "PlayoffChallenger", "playoffsBtn": "Practice/PlayoffsInvite/Button"},
    ], children=[
        obj("Button", active=False,
            components=[rect((-36, -640), (380, 120), (1, 1), pivot=(1, 1)), image(GOLD, 40),
                        {"type": "Button", "onClick": "CratePlayoffBtn"}],
            children=[label("Caption", "PLAYOFFS!", 48, box=(380, 120), color=INK)]),
    ])


def challenger_animation():
    """The challenger pops in from the left edge with a little swing and slides back out; the
    clips move its avatar widget in reference units (the layout reads the object's position)."""
    def clip(name, length, position, rotation, loop=False):
        return {"name": name, "length": length, "loop": loop, "skeleton": "ChallengerPop",
                "bones": [{"path": "Avatar", "position": position, "rotation": rotation}]}
    off = (-460, -20, 0)
    over = (36, 0, 0)
    clips = [
        clip("ChallengerIdle", 1, [[0, 0, 0, 0]], [[0, 0, 0, 0]], loop=True),
        clip("ChallengerIn", 0.5, eased(0, 0.32, off, over, 6)[:-1] + eased(0.32, 0.5, over, ZERO, 3),
             eased(0, 0.32, (0, 0, 14), (0, 0, -5), 6)[:-1]
             + eased(0.32, 0.5, (0, 0, -5), ZERO, 3)),
        clip("ChallengerOut", 0.5, eased(0, 0.5, ZERO, off, 6), eased(0, 0.5, ZERO, (0, 0, 16), 6)),
    ]
    controller = {
        "name": "ChallengerPop",
        "parameters": [{"name": "In", "type": "trigger"}, {"name": "Out", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [{"name": s, "clip": "Challenger" + s} for s in ("Idle", "In", "Out")],
        "transitions": [
            {"from": "any", "to": "In", "conditions": [{"parameter": "In", "mode": "if"}],
             "duration": 0, "canTransitionToSelf": True},
            {"from": "any", "to": "Out", "conditions": [{"parameter": "Out", "mode": "if"}],
             "duration": 0.05},
            {"from": "In", "to": "Idle", "exitTime": 1.0, "duration": 0},
        ],
    }
    files = {"data/animation/skeletons/ChallengerPop.json":
             {"name": "ChallengerPop", "bones": ["Avatar"]},
             "data/animation/controllers/ChallengerPop.json": controller}
    for c in clips:
        files["data/animation/clips/%s.json" % c["name"]] = c
    return files


def practice():
    return obj("Practice", components=[stretch()], children=[
        missions(),
        challenger(),
        playoffs_invite(),
        obj("Banner", active=False, components=[rect((0, -40), (520, 110), (0.5, 1),
                                                     pivot=(0.5, 1)), image(PANEL, 30)],
            children=[label("Title", "PRACTICE", 56, box=(520, 110))]),
        # Right of the slam-dunk bar under the banner, clear of its "DUNK!".
        obj("MatchButton", active=False,
            components=[rect((-36, -190), (290, 120), (1, 1), pivot=(1, 1)), image(ORANGE, 40),
                        {"type": "Button", "onClick": "PracticeLetsMatchUI"}],
            children=[label("Caption", "PLAY MATCH", 40, box=(290, 120))]),
        # Top right, clear of the mission bubble: where the stick goes and how big it is.
        obj("StickSetting", active=False, components=[
            rect((-36, -40), (230, 110), (1, 1), pivot=(1, 1)), image(PANEL, 30),
            {"type": "Button", "onClick": "StickSettingBtn"},
            {"type": "StickSettingBtn", "caption": "Practice/StickSetting/Caption"}],
            children=[label("Caption", "STICK", 28, box=(230, 110))]),
        obj("Exit", active=False,
            components=[rect((36, -40), (200, 110), (0, 1), pivot=(0, 1)), image(PANEL, 30),
                        {"type": "Button", "onClick": "LoadPractice"}],
            children=[label("Caption", "EXIT", 40, box=(200, 100))]),
    ])


def arrow_button(name, handler, x, icon):
    return obj(name, components=[rect((x, 0), (150, 150)), image(ORANGE, 75),
                                 {"type": "Button", "onClick": handler}],
               children=[obj("Icon", components=[rect((0, 0), (96, 96)),
                                                 image(WHITE, 0, icon)])])


def character_select():
    """The player's avatar between two arrows: each step changes the practice character too."""
    root = "LetsMatch/Panel/CharacterSelect"
    return obj("CharacterSelect", components=[
        rect((0, 200), (860, 420)),
        {"type": "SelectCharacterController", "uIAvatarController": root + "/Avatar"},
    ], children=[
        obj("Plate", components=[rect((0, -10), (340, 400)), image("#ffffff1f", 60)]),
        avatar("Avatar", (0, 0), (320, 400), player=True, active=None),
        arrow_button("Previous", "SelectCharacterPrevious", -320, "arrowLeft"),
        arrow_button("Next", "SelectCharacterNext", 320, "arrowRight"),
    ])


def lets_match():
    return obj("LetsMatch", components=[stretch()], children=[
        # Low enough to clear the sound and crowd switches at the top left.
        obj("Panel", active=False, components=[rect((0, -40), (860, 1240)), image(PANEL, 48)],
            children=[
                label("Header", "CHOOSE YOUR PLAYER", 60, (0, 530), (820, 100)),
                character_select(),
                # The name the other phone shows; kept when typing ends.
                obj("UserName", active=False, components=[
                    rect((0, -55), (640, 96)), image("#ffffff", 24),
                    {"type": "InputField", "characterLimit": 16, "placeholder": "Username",
                     "onEndEdit": "SaveUserName"}]),
                obj("SingleMatch", components=[rect((0, -270), (860, 300))], children=[
                    button("LetsMatch", "LET'S MATCH!", "LetsMatchBtn", (0, 85), (560, 140)),
                    button("KeepPracticing", "KEEP PRACTISING", "KeepPracticingBtnClicked",
                           (0, -85), (560, 120), TEAL),
                ]),
                # Beside the match against the computer: a friend's room, or anyone online.
                obj("OnlineMatch", active=False, components=[rect((0, -520), (860, 200))],
                    children=[
                        label("Caption", "PLAY ONLINE", 36, (0, 70), (800, 50), "#c7d0ff"),
                        button("Friend", "A FRIEND", "OpenMultiplayerRoomName", (-205, -20),
                               (390, 120), PLAYER),
                        button("Random", "ANYONE", "MultiplayerRandomMatch", (205, -20),
                               (390, 120), RIVAL),
                    ]),
            ]),
        room_name_popup(),
    ])


def room_name_popup():
    """The friend's room: both type the same name, and the second one in meets the first."""
    return obj("RoomName", active=False, components=[stretch(), image("#0b0d1fb8")], children=[
        obj("Panel", components=[rect((0, 0), (800, 560)), image(PANEL, 48)], children=[
            label("Title", "PLAY A FRIEND", 60, (0, 200), (760, 90)),
            label("Hint", "Both of you type the same room name", 34, (0, 120), (760, 60),
                  "#c7d0ff"),
            obj("Name", components=[
                rect((0, 10), (640, 100)), image("#ffffff", 24),
                {"type": "InputField", "characterLimit": 24, "placeholder": "Room name"}]),
            button("Join", "JOIN", "MultiplayerFriendMatch", (-170, -170), (300, 120)),
            button("Cancel", "CANCEL", "CloseMultiplayerRoomName", (170, -170), (300, 120), TEAL),
        ]),
    ])


def search_side(name, title_color, x, player):
    root = "Multiplayer/Players/" + name
    return obj(name, components=[rect((x, 0), (440, 620))], children=[
        obj("Plate", components=[rect((0, 40), (380, 480)), image("#ffffff1f", 60)]),
        avatar("Avatar", (0, 40), (360, 460), player=player, active=None, auto=False),
        label("Name", "", 46, (0, -260), (440, 80), title_color),
    ])


def multiplayer():
    """The search for an opponent and the count-in: both players side by side, the opponent's
    picture flicking through the looks until the other phone's arrives."""
    return obj("Multiplayer", components=[stretch()], children=[
        obj("BG", active=False, components=[stretch(), image("#0b0d1ff0")]),
        # Streaks across the screen while the search runs.
        obj("Blur", active=False, components=[rect((0, 120), (1080, 700)), image("#ffffff0d")],
            children=[obj("Streak%d" % i, components=[
                rect((-300 + 150 * i, 40 * (i % 3) - 40), (600, 10)), image("#ffffff26", 5)])
                for i in range(5)]),
        obj("Players", active=False, components=[rect((0, 120), (1000, 640))], children=[
            search_side("Player", "#8ec5ff", -250, True),
            label("Versus", "VS", 90, (0, 40), (160, 120), GOLD),
            search_side("Opponent", "#ff9e9b", 250, False),
        ]),
        label("Status", "", 56, (0, -330), (1000, 120), WHITE, active=False),
        obj("Close", active=False, components=[
            rect((0, -560), (420, 120)), image(TEAL, 40),
            {"type": "Button", "onClick": "MultiplayerFriendWaitCloseBtn"}],
            children=[label("Caption", "GIVE UP", 44, box=(420, 120))]),
    ])


def pause_menu():
    """Over a match stopped in its tracks: back to it, the same match anew, or the hub."""
    return obj("Pause", active=False, components=[stretch(), image("#0b0d1fb8")], children=[
        obj("Panel", components=[rect((0, 0), (760, 720)), image(PANEL, 48)], children=[
            label("Title", "PAUSED", 80, (0, 250), (700, 120), GOLD),
            button("Resume", "RESUME", "ResumeBtn", (0, 90), (520, 130)),
            button("Restart", "RESTART", "RestartBtn", (0, -70), (520, 130), PLAYER),
            button("Leave", "LEAVE", "LeaveBtn", (0, -230), (520, 130), TEAL),
        ]),
    ])


def pause_button():
    """Under the rival's score; the match shows it, the online match does not."""
    return obj("PauseButton", active=False, components=[
        rect((-36, -250), (120, 120), (1, 1), pivot=(1, 1)), image(PANEL, 30),
        {"type": "Button", "onClick": "PauseBtn"}],
        children=[obj("Left", components=[rect((-16, 0), (18, 60)), image(WHITE, 4)]),
                  obj("Right", components=[rect((16, 0), (18, 60)), image(WHITE, 4)])])


def lost_connection():
    return obj("LostConnection", active=False, components=[stretch(), image("#0b0d1fb8")],
               children=[obj("Panel", components=[rect((0, 0), (820, 480)), image(PANEL, 48)],
                             children=[
                                 label("Message", "", 46, (0, 70), (760, 220)),
                                 button("Ok", "OK", "CloseLostConnectionPopup", (0, -140),
                                        (340, 120)),
                             ])])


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
    """A tile per kind of power-up a side used: all six fit in two rows of three inside the
    panel, under the statistics rows."""
    out = []
    size, step = 80, 88
    for i in range(6):
        name = "%sPowerUp%d" % (side, i)
        out.append(obj(name, active=False, components=[
            rect((x + (i % 3 - 1) * step, -300 - (i // 3) * step), (size, size)),
            image("#ffffff22", 20),
            {"type": "StatsPowerUpController",
             "powerUpIcon": "EndGame/Stats/%s/Icon" % name,
             "countText": "EndGame/Stats/%s/Count" % name}],
            children=[obj("Icon", components=[rect((-5, 5), (64, 64)), image(WHITE, 22)]),
                      label("Count", "1", 28, (27, -27), (38, 32))]))
    return out


def end_game():
    # The last row shows only when the golden ball doubled a goal: with it the rows add up to
    # the score.
    rows = [("Score", "SCORE"), ("Pts2", "2 POINTS"), ("Pts3", "3 POINTS"), ("Pts5", "5 POINTS"),
            ("SlamDunk", "DUNKS"), ("Steal", "STEALS"), ("Bonus", "GOLDEN BALL")]
    stats = obj("Stats", active=False, components=[rect((0, 40), (900, 900)), image(PANEL, 48)],
                children=[label("You", "YOU", 40, (-300, 390), (260, 60), "#8ec5ff"),
                          label("Rival", "RIVAL", 40, (300, 390), (260, 60), "#ff9e9b")]
                + [stats_row(n + "Line", t, 300 - i * 85) for i, (n, t) in enumerate(rows)]
                + tiles("Player", -300) + tiles("Npc", 300))
    result = obj("Result", active=False, components=[rect((0, 660), (900, 200))], children=[
        label("Win", "YOU WIN!", 120, box=(900, 200), color=GOLD, active=False),
        label("Lose", "YOU LOSE", 120, box=(900, 200), color="#ff9e9b", active=False),
        label("Draw", "DRAW", 120, box=(900, 200), color=WHITE, active=False),
        label("Forfeit", "BY FORFEIT", 44, (0, -100), (900, 60), "#c7d0ff", active=False),
    ])
    buttons = obj("Buttons", active=False, components=[rect((0, -600), (900, 160))], children=[
        button("NextMatch", "NEXT MATCH", "NextMatchBtn", (-220, 0), (420, 140)),
        button("Practice", "PRACTICE", "LoadPractice", (220, 0), (420, 140), TEAL),
    ])
    backdrop = obj("Backdrop", active=False, components=[stretch(), image("#0b0d1fb0")])
    return obj("EndGame", components=[stretch()], children=[backdrop, result, stats, buttons])


def toggle(name, y, handler, component, icons, active=None):
    """A square switch whose picture says its state: [0] when on, [1] when off."""
    return obj(name, active=active, components=[
        rect((36, y), (120, 120), (0, 1), pivot=(0, 1)), image(PANEL, 30),
        {"type": "Button", "onClick": handler},
        dict(component, onOffIcons=[name + "/On", name + "/Off"]),
    ], children=[
        obj("On", components=[rect((0, 0), (84, 84)), image(WHITE, 0, icons[0])]),
        obj("Off", active=False, components=[rect((0, 0), (84, 84)), image(WHITE, 0, icons[1])]),
    ])


def sound_toggle():
    return toggle("SoundToggle", -250, "SoundOnOffBtn", {"type": "SoundOnOffBtn"},
                  ("soundOn", "soundOff"))


def crowd_toggle():
    """Under the sound switch; hidden until a match with a crowd sets it up."""
    return toggle("CrowdToggle", -390, "AudienceOnOffBtn", {"type": "AudienceOnOffBtn"},
                  ("crowdOn", "crowdOff"), active=False)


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
    rows = ["Score", "Pts2", "Pts3", "Pts5", "SlamDunk", "Steal", "Bonus"]
    controller = {
        "type": "GameUIController",
        "gameplayUIElements": ["HUD/PlayerScore", "HUD/OppScore", "HUD/Clock", "HUD/SlamDunkBar"],
        "playerScoreText": "HUD/PlayerScore/Score",
        "oppScoreText": "HUD/OppScore/Score",
        "playerScoreBox": "HUD/PlayerScore",
        "oppScoreBox": "HUD/OppScore",
        "endPlayerTitle": "EndGame/Stats/You",
        "endOppTitle": "EndGame/Stats/Rival",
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
                               "Practice/StickSetting", "Practice/Challenger",
                               "Practice/PlayoffsInvite"],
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
        "userNamePlayerTexts": ["HUD/PlayerScore/Name", "Multiplayer/Players/Player/Name"],
        "userNameOppTexts": ["HUD/OppScore/Name", "Multiplayer/Players/Opponent/Name"],
        "playOffsController": "Playoffs",
        "playOffsUIElements": ["Playoffs/Backdrop", "Playoffs/Table", "Playoffs/Buttons"],
        "playerStatsPowerUpControllers": ["EndGame/Stats/PlayerPowerUp%d" % i for i in range(6)],
        "npcStatsPowerUpControllers": ["EndGame/Stats/NpcPowerUp%d" % i for i in range(6)],
        "multiplayerMenuUIElements": ["Multiplayer/BG", "Multiplayer/Players", "Multiplayer/Status"],
        "multiplayerMenuBG": "Multiplayer/BG",
        "multiplayerMotionBlurEffect": "Multiplayer/Blur",
        "multiplauerUIAvatarP": "Multiplayer/Players/Player/Avatar",
        "multiplauerUIAvatarO": "Multiplayer/Players/Opponent/Avatar",
        "multiplayerRoomNameInputField": "LetsMatch/RoomName/Panel/Name",
        "multiplayerRoomNamePopup": "LetsMatch/RoomName",
        "multiplayerFriendWaitCloseBtn": "Multiplayer/Close",
        "multiplayerStatusText": "Multiplayer/Status",
        "lostConnectionPopup": "LostConnection",
        "lostConnectionPopupMessageText": "LostConnection/Panel/Message",
        "forfeitText": "EndGame/Result/Forfeit",
        "nextMatchBtn": "EndGame/Buttons/NextMatch",
        "pauseBtn": "PauseButton",
        "pausePanel": "Pause",
        "practiceBtn": "EndGame/Buttons/Practice",
    }
    for r in rows:
        key = r[0].lower() + r[1:] + "StatsLine"
        controller[key] = "EndGame/Stats/%sLine" % r
    return obj("GameUI", components=[stretch(), controller],
               children=[hud(), offscreen_indicators(), practice(), lets_match(), end_game(),
                         playoffs(), points(), sound_toggle(),
                         crowd_toggle(), pause_button(), multiplayer(), pause_menu(),
                         lost_connection()])


def marketting_ui():
    """The capture mode's buttons down the right edge, and the knob drawn over the hidden stick."""
    buttons = [("Character", "NEXT\nPLAYER", "ChangeCharacter"),
               ("Opponent", "NEXT\nRIVAL", "ChangeNPCCharacter"),
               ("Court", "NEXT\nCOURT", "ChangeCourt"), ("Music", "MUSIC", "Music")]
    return obj("MarkettingUI", components=[
        stretch(), {"type": "MarkettingUI", "myJoystickHat": "Hat"},
    ], children=[obj(name, components=[
        rect((-24, 300 - i * 150), (170, 130), (1, 0.5), pivot=(1, 0.5)), image(PANEL, 30),
        {"type": "Button", "onClick": handler}], children=[label("Caption", caption, 30,
                                                                 box=(170, 130))])
        for i, (name, caption, handler) in enumerate(buttons)] + [
        obj("Hat", active=False, components=[rect((0, 0), (150, 150), (0, 0)),
                                             image("#ffffffd0", 75)])])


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
            "templates/MarkettingUI.json": dump(clean(marketting_ui())) + "\n",
            "templates/TitleScreen.json": dump(clean(title_screen())) + "\n",
            **{path: dump(clean(v)) + "\n" for path, v in challenger_animation().items()}}


def main():
    return write_assets(outputs(), __doc__.splitlines()[0])

if __name__ == "__main__":
    sys.exit(main())
