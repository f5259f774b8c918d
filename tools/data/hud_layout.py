"""The heads-up display's scene text, for the start scene that gen_conf.py
writes after the menu.

The layer sits at the screen's centre and starts hidden; the menu's Play shows
it. Its numbers (HUD_Z and one more per element) lie above the level's and
below the menu's, so the menu and its cursor stay on top. The end-to-end tests
click at these places (virtual units x 800 / 1024).
"""

from menu_layout import BUTTON, _v

# The level's rain draws at 50.
HUD_Z = 60

# name, pos, size, label; children of the intro window.
INTRO_BUTTONS = [
    ("exit_intro_button", (-130, 100), (220, 48), "Start"),
    ("exit_level_button", (130, 100), (220, 48), "Leave level"),
]
# The intro window, also the pause window: pos, size, picture. It stays in the
# upper half, so the level shows below it.
INTRO_WINDOW = ((0, -150), (560, 300), "resources/textures/gui/ingame/briefing.dds")


def hud_lines(indent=""):
    t = indent + "\t"
    pos, size, picture = INTRO_WINDOW
    lines = [
        f"{indent}GameGuiLayer={{",
        f'{t}name="GameGUILayer";',
        f"{t}pos=512,384;",
        f"{t}visible=0;",
        f"{t}z_index={HUD_Z};",
        f'{t}GUIWindow={{ name="intro_window"; pos={_v(pos)}; size={_v(size)}; visible=1; image="{picture}";',
    ]
    for name, bpos, bsize, label in INTRO_BUTTONS:
        lines.append(f'{t}\tGUIButton={{ name="{name}"; pos={_v(bpos)}; size={_v(bsize)}; text="{label}"; {BUTTON} }}')
    lines.append(f"{t}}}")
    lines.append(f"{indent}}}")
    return lines
