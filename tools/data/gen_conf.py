#!/usr/bin/python3
"""Writes the game's configuration files and its start scene under the data
root given as the first argument:

  conf_pc.cfo        release configuration (read by Tarnhal, edited by the launcher)
  conf_pc_d.cfo      debug configuration (read by TarnhalD)
  scenes/start.cfo   the start scene both configurations require: the heads-up
                     display (hidden) and the main menu

Deterministic: the same bytes on every run.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hud_layout import hud_lines  # noqa: E402
from menu_layout import menu_lines  # noqa: E402

WINDOW = [
    ("fullscreen", "0"),
    ("width", "800"),
    ("height", "600"),
    ("multisample", "0"),
]

SETTINGS = [
    ("r_debug", "0"),
    ("r_debug_physics", "0"),
    ("r_show_fps", "0"),
    ("r_sw_skinning", "0"),
    ("r_advanced_shading", "1"),
    ("r_particle_rain", "1"),
    ("r_particle_rain_size", "10000"),
    ("r_anisotropic_filtering", "1"),
    ("r_animation_hz", "60"),
    ("r_abt_render_mode", "VBO"),
]

KEYS = [
    ("k_action_forward", "w"),
    ("k_action_back", "s"),
    ("k_action_stafe_left", "a"),
    ("k_action_stafe_right", "d"),
    ("k_action_hit", "space"),
]


def block(name, entries, indent=""):
    lines = [f"{indent}{name}={{"]
    for key, value in entries:
        lines.append(f"{indent}\t{key}={value};")
    lines.append(f"{indent}}}")
    return lines


def configuration(title, settings):
    lines = [f"// {title}", ""]
    lines += block("Window", WINDOW)
    lines.append("")
    lines += block("SceneManager", settings + KEYS + [("require", '"scenes/start.cfo"')])
    return "\n".join(lines) + "\n"


def start_scene():
    lines = [
        "// Start scene: the GUI layers, which outlive level changes. The level",
        "// itself is loaded when the menu's Play is clicked.",
        "r_animation_hz=60;",
    ]
    lines += hud_lines()
    lines += menu_lines()
    return "\n".join(lines) + "\n"


def write(root, name, text):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(text)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    write(root, "conf_pc.cfo", configuration("Tarnhal configuration", SETTINGS))
    debug = [(k, "1" if k == "r_show_fps" else v) for k, v in SETTINGS]
    write(root, "conf_pc_d.cfo", configuration("Tarnhal configuration, debug build", debug))
    write(root, "scenes/start.cfo", start_scene())


if __name__ == "__main__":
    main()
