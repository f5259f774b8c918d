"""The town of the level "scenes/map.cfo", described once: gen_level.py makes
its models, hulls, scene file, minimap and briefing picture from these
tables, so they always agree.

Units are world units on the ground plane (x east, y north, z up). The whole
town lies inside AREA, the rectangle the rain and the HUD's minimap share.

The road: the player starts at the north end of Main Street facing south, a
health pack a few steps ahead. A patrol walks along Church Street across Main
Street. Down at Market Street the walled yard's gate is shut; the switch beside
it opens it, and the target lies inside the yard.
"""

# The rain's and the minimap's rectangle: (x0, y0, x1, y1).
AREA = (-1405, -3004, 3248, 1224)

# The ground inside the town wall, laid in CELL-sized tiles.
TOWN = (-1300, -2900, 3100, 1100)
CELL = 100

# Streets: (name, x0, y0, x1, y1), on the CELL grid.
STREETS = [
    ("main_street", 800, -2900, 1000, 1100),
    ("west_lane", -600, -2900, -400, 1100),
    ("east_lane", 2000, -2900, 2200, 1100),
    ("church_street", -1300, 300, 3100, 500),
    ("market_street", -1300, -1000, 3100, -800),
    ("south_road", -1300, -2000, 3100, -1800),
]

WALL_HEIGHT = 220
WALL_THICK = 30
# The town wall round TOWN, outside it.
TOWN_WALLS = [
    (TOWN[0] - WALL_THICK, TOWN[1] - WALL_THICK, TOWN[2] + WALL_THICK, TOWN[1]),
    (TOWN[0] - WALL_THICK, TOWN[3], TOWN[2] + WALL_THICK, TOWN[3] + WALL_THICK),
    (TOWN[0] - WALL_THICK, TOWN[1], TOWN[0], TOWN[3]),
    (TOWN[2], TOWN[1], TOWN[2] + WALL_THICK, TOWN[3]),
]

# The walled yard south of Market Street; its gate gap in the north wall.
YARD = (1100, -1700, 1900, -1100)
GATE_X = 1500
GATE_HALF = 60  # the gate leaf is 120 wide
YARD_THICK = 20
YARD_WALLS = [
    (YARD[0], YARD[3] - YARD_THICK, GATE_X - GATE_HALF, YARD[3]),
    (GATE_X + GATE_HALF, YARD[3] - YARD_THICK, YARD[2], YARD[3]),
    (YARD[0], YARD[1], YARD[2], YARD[1] + YARD_THICK),
    (YARD[0], YARD[1] + YARD_THICK, YARD[0] + YARD_THICK, YARD[3] - YARD_THICK),
    (YARD[2] - YARD_THICK, YARD[1] + YARD_THICK, YARD[2], YARD[3] - YARD_THICK),
]
GATE_CLOSED = (GATE_X, YARD[3] - YARD_THICK / 2)
GATE_OPEN = (GATE_X, YARD[3] - 150)
SWITCH = (GATE_X - 140, YARD[3] + 40)

# The garden west of Main Street: a low fence with a turning door on its east
# side, facing the street.
GARDEN = (100, -700, 700, -100)
FENCE_HEIGHT = 70
FENCE_THICK = 8
GARDEN_DOOR_Y = (-460, -340)
# The leaf is 12 thick: the fence stops short of the door's reach, so that
# the leaf at any angle (it starts facing east, then closes) never overlaps
# a fence piece, and two immovable bodies never start inside each other.
DOOR_CLEARANCE = 7
FENCES = [
    (GARDEN[0], GARDEN[1], GARDEN[2], GARDEN[1] + FENCE_THICK),
    (GARDEN[0], GARDEN[3] - FENCE_THICK, GARDEN[2], GARDEN[3]),
    (GARDEN[0], GARDEN[1] + FENCE_THICK, GARDEN[0] + FENCE_THICK, GARDEN[3] - FENCE_THICK),
    (GARDEN[2] - FENCE_THICK, GARDEN[1] + FENCE_THICK, GARDEN[2],
     GARDEN_DOOR_Y[0] - DOOR_CLEARANCE),
    (GARDEN[2] - FENCE_THICK, GARDEN_DOOR_Y[1] + DOOR_CLEARANCE, GARDEN[2],
     GARDEN[3] - FENCE_THICK),
]
# Hinge at the gap's south end; the leaf (120 long along its local x) closes
# to the north and opens into the garden.
GARDEN_DOOR = (GARDEN[2] - FENCE_THICK / 2, GARDEN_DOOR_Y[0])

# Blocks between the streets; houses fill them except where the yard and the
# garden are.
BLOCK_X = [(-1300, -600), (-400, 800), (1000, 2000), (2200, 3100)]
BLOCK_Y = [(-2900, -2000), (-1800, -1000), (-800, 300), (500, 1100)]
MARGIN = 60  # from the street to a house
ALLEY = 80   # between two houses


def _overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def _houses():
    houses = []
    keep_out = [(YARD[0] - 60, YARD[1] - 60, YARD[2] + 60, YARD[3] + 60),
                (GARDEN[0] - 60, GARDEN[1] - 60, GARDEN[2] + 60, GARDEN[3] + 60)]
    k = 0
    for bi, (bx0, bx1) in enumerate(BLOCK_X):
        for bj, (by0, by1) in enumerate(BLOCK_Y):
            x0, x1 = bx0 + MARGIN, bx1 - MARGIN
            y0, y1 = by0 + MARGIN, by1 - MARGIN
            # Two houses side by side along the longer side, split unevenly.
            split = 0.45 + 0.1 * ((bi + 2 * bj) % 3)
            if x1 - x0 >= y1 - y0:
                xm = x0 + (x1 - x0) * split
                parts = [(x0, y0, xm - ALLEY / 2, y1), (xm + ALLEY / 2, y0, x1, y1)]
            else:
                ym = y0 + (y1 - y0) * split
                parts = [(x0, y0, x1, ym - ALLEY / 2), (x0, ym + ALLEY / 2, x1, y1)]
            for p in parts:
                if any(_overlaps(p, o) for o in keep_out):
                    continue
                height = 260 + 60 * ((k * 7) % 4)
                houses.append(tuple(round(v) for v in p) + (height,))
                k += 1
    return houses


# Houses: (x0, y0, x1, y1, height).
HOUSES = _houses()

# Props: (kind, name, x, y, half size, height). Each is drawn in the world
# geometry and blocks characters through a StaticGeometry of its own.
PROPS = [
    ("crate", "crate_1", 1150, -1050, 25, 50),
    ("crate", "crate_2", 1210, -1050, 25, 50),
    ("crate", "crate_3", 1750, -1250, 30, 60),
    ("barrel", "barrel_1", 1040, 250, 18, 55),
    ("barrel", "barrel_2", 760, -1150, 18, 55),
    ("lamp", "lamp_1", 780, 700, 6, 260),
    ("lamp", "lamp_2", 1020, -300, 6, 260),
    ("lamp", "lamp_3", 1020, -1400, 6, 260),
    ("lamp", "lamp_4", 2230, -900, 6, 260),
]

# The player: its start and the pickups.
START = (900, 900)
ITEMS = [
    # (name, kind, value, texture, message, x, y)
    ("health_1", "HEALTH", 25, "item_health", "Health +25", 900, 700),
    ("health_2", "HEALTH", 25, "item_health", "Health +25", 2100, -1500),
    ("target_1", "TARGET", 1, "item_target", "Target found: the stolen case", 1500, -1500),
]

# Patrols: (name, start, waypoints, links, wait). The first walks Church
# Street across Main Street, right in the player's way.
PATROLS = [
    ("police_1", (500, 400), [(500, 400), (1400, 400)], [[1], [0]], (2, 4)),
    ("police_2", (1800, -900),
     [(1800, -900), (2100, -900), (2100, -1900), (1000, -1900), (900, -900)],
     [[1], [2], [3], [4], [0]], (2, 4)),
    ("police_3", (1300, -1300),
     [(1300, -1300), (1700, -1300), (1700, -1550), (1300, -1550)],
     [[1], [2], [3], [0]], (3, 5)),
    ("police_4", (-500, -400), [(-500, -400), (-500, 400), (300, 400)],
     [[1], [0, 2], [1]], (2, 5)),
]

# The fixed view of the intro: from above the north wall over Main Street.
INTRO_EYE = (900, 1150, 650)
INTRO_TARGET = (900, -700, 0)

# The route the briefing draws: start, down Main Street, east along Market
# Street to the switch, through the gate to the target.
ROUTE = [START, (900, -900), (SWITCH[0], -900), SWITCH, (GATE_X, YARD[3] + 20),
         (GATE_X, -1500)]


def in_rect(x, y, r):
    return r[0] <= x <= r[2] and r[1] <= y <= r[3]


def classify(x, y):
    """What lies at a ground point: "wall", "house", "fence", "street",
    "yard", "ground" or "outside"."""
    for r in TOWN_WALLS + YARD_WALLS:
        if in_rect(x, y, r):
            return "wall"
    for h in HOUSES:
        if in_rect(x, y, h):
            return "house"
    for r in FENCES:
        if in_rect(x, y, r):
            return "fence"
    if not in_rect(x, y, TOWN):
        return "outside"
    for _, x0, y0, x1, y1 in STREETS:
        if x0 <= x < x1 and y0 <= y < y1:
            return "street"
    if in_rect(x, y, YARD):
        return "yard"
    return "ground"
