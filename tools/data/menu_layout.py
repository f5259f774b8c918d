"""The main menu's scene text, for the start scene that gen_conf.py writes.

Every pos is relative to the parent element, in the 1024 x 768 virtual screen
(y down); the layer sits at the screen's centre under the scene manager.
The end-to-end tests click at these places (virtual units x 800 / 1024).
"""

BUTTON = 'image_normal="resources/textures/gui/button.dds"; image_selected="resources/textures/gui/button_s.dds";'

# name, pos, size, label
BOOTUP_BUTTONS = [("continue_button", (0, 140), (220, 56), "Continue")]
MAIN_BUTTONS = [
    ("play_button", (0, -120), (240, 56), "Play"),
    ("credits_button", (0, -40), (240, 56), "Credits"),
    ("open_editor_button", (0, 40), (240, 56), "Editor"),
    ("exit_button", (0, 120), (240, 56), "Exit"),
]
CREDITS_BUTTONS = [("credits_close_button", (0, 140), (180, 48), "Close")]
# "load_button" enters the level opened through the scene dialog.
EDITOR_BUTTONS = [
    ("load_button", (0, -45), (180, 48), "Enter level"),
    ("load_scene_button", (-100, 45), (180, 48), "Load scene"),
    ("delete_button", (100, 45), (180, 48), "Delete player"),
]

# The boot-up window, top to bottom: the title and its line below (drawn into
# the window's picture by gen_gui.py, each inside its box: centre, size), the
# intro video, the button. Nothing overlaps.
BOOTUP_TITLE = ((0, -154), (520, 50))
BOOTUP_SUBTITLE = ((0, -115), (520, 22))
# The intro video: name, pos, size, file.
BOOTUP_VIDEO = ("intro_video", (0, -4), (256, 192), "resources/videos/intro.m1v")

# name, pos, size, visible, picture (None: the framed box), buttons
WINDOWS = [
    ("bootup_window", (0, -40), (560, 400), 1, "resources/textures/gui/bootup_window.dds", BOOTUP_BUTTONS),
    ("main_window", (-220, 0), (360, 440), 0, "resources/textures/gui/main_window.dds", MAIN_BUTTONS),
    ("credits_window", (230, -60), (440, 360), 0, "resources/textures/gui/credits_window.dds", CREDITS_BUTTONS),
    ("editor_window", (230, 225), (440, 200), 0, None, EDITOR_BUTTONS),
]

# The scene file dialog, opened by "load_scene_button": a framed box with the
# folder list and its two buttons. name, pos, size; then its children.
FILE_DIALOG = ("file_open_scene", (230, -80), (440, 340))
FILE_LIST = ("file_list", (0, -10), (400, 260))
FILE_BUTTONS = [
    ("open_file_button", (-100, 140), (160, 36), "Open"),
    ("cancel_file_button", (100, 140), (160, 36), "Cancel"),
]

LAYER_Z = 100
# Above every number the layer hands out (LAYER_Z plus one per element).
CURSOR_Z = 1000


def _v(pair):
    return f"{pair[0]},{pair[1]}"


def menu_lines(indent=""):
    t = indent + "\t"
    lines = [
        f"{indent}CustomGuiLayer={{",
        f'{t}name="MainGUILayer";',
        f"{t}pos=512,384;",
        f"{t}visible=1;",
        f"{t}z_index={LAYER_Z};",
        f'{t}GUICursor={{ size=32,32; z_index={CURSOR_Z}; image="resources/textures/gui/cursor.dds"; }}',
    ]
    for name, pos, size, visible, picture, buttons in WINDOWS:
        image = f' image="{picture}";' if picture else ""
        lines.append(f'{t}GUIWindow={{ name="{name}"; pos={_v(pos)}; size={_v(size)}; visible={visible};{image}')
        if name == "bootup_window":
            vname, vpos, vsize, vfile = BOOTUP_VIDEO
            lines.append(f'{t}\tGUIVideo={{ name="{vname}"; pos={_v(vpos)}; size={_v(vsize)}; file="{vfile}"; }}')
        for bname, bpos, bsize, label in buttons:
            lines.append(f'{t}\tGUIButton={{ name="{bname}"; pos={_v(bpos)}; size={_v(bsize)}; text="{label}"; {BUTTON} }}')
        lines.append(f"{t}}}")
    name, pos, size = FILE_DIALOG
    lines.append(f'{t}GUIFileWindow={{ name="{name}"; pos={_v(pos)}; size={_v(size)}; visible=0;')
    name, pos, size = FILE_LIST
    lines.append(f'{t}\tGUIList={{ name="{name}"; pos={_v(pos)}; size={_v(size)}; image="resources/textures/gui/file_list.dds"; }}')
    for bname, bpos, bsize, label in FILE_BUTTONS:
        lines.append(f'{t}\tGUIButton={{ name="{bname}"; pos={_v(bpos)}; size={_v(bsize)}; text="{label}"; {BUTTON} }}')
    lines.append(f"{t}}}")
    lines.append(f"{indent}}}")
    return lines
