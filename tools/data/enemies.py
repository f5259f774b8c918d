"""Scene-file text of the patrolling enemies, shared by the level generators.
The enemy wears the generated police model and uses the animations shared by
both characters."""


def fmt(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def walk_path(points, links, indent):
    """A "walk_path" node: one waypoint per point, links[i] listing where
    waypoint i leads. An empty list gives no path at all."""
    if not points:
        return ""
    lines = [indent + "walk_path={"]
    for i, (x, y) in enumerate(points):
        lines.append("%s\t{{%s}%s,%s,0}" % (indent, ",".join(str(k) for k in links[i]),
                                           fmt(x), fmt(y)))
    lines.append(indent + "}")
    return "\n".join(lines) + "\n"


def enemy(name, x, y, points=(), links=(), wait=(3, 5), indent="\t"):
    """One EnemyPoliceDude standing at (x, y), patrolling the path when given."""
    inner = indent + "\t"
    text = indent + "EnemyPoliceDude={\n"
    text += "%sname=%s;\n%sz_index=1;\n" % (inner, name, inner)
    text += inner + "Enemy={\n"
    for key, value in (("texture", "resources/textures/police_d.dds"),
                       ("shader", "resources/shaders/quat_skinned_geometry.cg"),
                       ("mesh", "resources/models/police.vxm"),
                       ("ani_idle", "animations/orlec_idle.cfo"),
                       ("ani_walk", "animations/orlec_walk.cfo"),
                       ("ani_run", "animations/orlec_run.cfo"),
                       ("ani_attack", "animations/orlec_attack.cfo")):
        text += "%s\t%s=%s;\n" % (inner, key, value)
    text += "%s\tPhysicsCharacter={\n%s\t\tpos=%s,%s;\n%s\t\tradius=12;\n%s\t}\n" % (
        inner, inner, fmt(x), fmt(y), inner, inner)
    text += inner + "}\n"
    text += walk_path(list(points), list(links), inner)
    text += "%swait_at_target=%s,%s;\n" % (inner, fmt(wait[0]), fmt(wait[1]))
    text += indent + "}\n"
    return text
