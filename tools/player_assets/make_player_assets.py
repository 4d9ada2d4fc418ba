#!/usr/bin/env python3
"""Writes the runner's character templates, its animator controller and its clips.

    tools/player_assets/make_player_assets.py        (from the repository root)

Outputs, committed (small JSON): assets/Player/player_1.json, assets/Player/player_2.json,
assets/Animation/player.json and assets/Animation/Player/<state>.json.

The model's direct children are the twelve body-part groups "FP_Animal_01a".."f" / "FP_Man_01a".."f"
(a head, b torso, c arms, d hips, e right leg, f left leg), each placed at its joint so a clip can turn
it there, and the clothes "animal_"/"people_" + hat_/clothes_/pants_/shoeL_/shoeR_ + id. Every garment
sits at the joint of the region it covers, so the clips move it with the same keys as that region.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Joints of the regions, in model space (feet at y = 0, facing +z). The frog stands upright as the person
# does, each region where the person's is, so that every step of the change swaps one region for its
# human version in place and shows from any side: from behind, a green leg turns into a trouser leg and
# a shoe, the green back into a shirt, the green arms into sleeves, the frog's head into hair.
MAN = {"a": (0, 1.5, 0), "b": (0, 1.12, 0), "c": (0, 1.38, 0), "d": (0, 0.86, 0),
       "e": (0.12, 0.8, 0), "f": (-0.12, 0.8, 0)}
FROG = dict(MAN)
GARMENT_REGION = {"hat_": "a", "clothes_": "b", "pants_": "d", "shoeR_": "e", "shoeL_": "f"}

SKINS = {
    1: dict(frog="#58B947", dark="#3E8E32", belly="#D3EE8E", spots=None, stripe="#B8E05A", skin="#F5C9A0",
            hair="#5A3A22", shirt="#E94B3C", trousers="#2F4A8A", pocket="#6F8FCF", shoe="#FFFFFF"),
    2: dict(frog="#3FA7D6", dark="#2A7FB0", belly="#C4EAF7", spots="#1B4F80", stripe=None, skin="#C98E64",
            hair="#1E1E1E", shirt="#F2B632", trousers="#3B7D3B", pocket="#7DBB6A", shoe="#8A4B2A"),
}
# Garments by model id: colours of the hat, the top, the pants and the shoes.
GARMENTS = {1: dict(hat="#E53935", top="#FF7043", pants="#1E88E5", shoe="#FAFAFA"),
            2: dict(hat="#3949AB", top="#AB47BC", pants="#6D4C41", shoe="#E53935")}


def mesh(name, shape, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0), emission=None):
    node = {"name": name, "position": list(pos), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": shape, "color": color}]}
    if any(rot):
        node["rotation"] = list(rot)
    if emission:
        node["components"][0]["emission"] = emission
    return node


def group(name, pos, children, active=True):
    node = {"name": name, "position": list(pos), "children": children}
    if not active:
        node["active"] = False
    return node


def eyes(x, y, z, size, white="#FFFFFF"):
    out = []
    for side, sx in (("R", x), ("L", -x)):
        out.append(mesh("eye" + side, "sphere", white, (sx, y, z), (size, size, size)))
        out.append(mesh("pupil" + side, "sphere", "#1A1A1A", (sx, y + size * 0.05, z + size * 0.38),
                        (size * 0.5, size * 0.5, size * 0.3)))
    return out


def frog_parts(s):
    spots = s["spots"]
    # A wide head with the eyes on top and a broad smile, sitting low on the shoulders (no neck).
    head = [mesh("skull", "sphere", s["frog"], (0, 0.1, 0.02), (0.64, 0.42, 0.56)),
            mesh("jaw", "sphere", s["belly"], (0, 0.0, 0.1), (0.52, 0.2, 0.42)),
            mesh("mouth", "box", "#B03A48", (0, 0.05, 0.3), (0.3, 0.025, 0.03)),
            mesh("cheekR", "sphere", "#F59BB0", (0.22, 0.04, 0.24), (0.1, 0.06, 0.05)),
            mesh("cheekL", "sphere", "#F59BB0", (-0.22, 0.04, 0.24), (0.1, 0.06, 0.05)),
            mesh("lidR", "sphere", s["frog"], (0.17, 0.28, 0.06), (0.22, 0.22, 0.22)),
            mesh("lidL", "sphere", s["frog"], (-0.17, 0.28, 0.06), (0.22, 0.22, 0.22))]
    head += eyes(0.17, 0.3, 0.12, 0.17)
    # A round green body with a pale belly.
    torso = [mesh("body", "sphere", s["frog"], (0, -0.02, 0), (0.6, 0.58, 0.44)),
             mesh("belly", "sphere", s["belly"], (0, -0.04, 0.1), (0.46, 0.46, 0.28))]
    if s["stripe"]:  # a light line down the back, so the frog reads as one from behind as well
        head.append(mesh("stripe", "sphere", s["stripe"], (0, 0.26, -0.1), (0.09, 0.07, 0.34)))
        torso.append(mesh("stripe", "sphere", s["stripe"], (0, 0.04, -0.2), (0.1, 0.42, 0.06)))
    if spots:
        head += [mesh("spot1", "sphere", spots, (0.1, 0.3, -0.1), (0.12, 0.05, 0.12)),
                 mesh("spot2", "sphere", spots, (-0.14, 0.26, -0.16), (0.1, 0.05, 0.1))]
        torso += [mesh("spot3", "sphere", spots, (0.14, 0.1, -0.19), (0.13, 0.13, 0.06)),
                  mesh("spot4", "sphere", spots, (-0.12, 0.18, -0.18), (0.1, 0.1, 0.05)),
                  mesh("spot5", "sphere", spots, (0.0, -0.1, -0.21), (0.15, 0.15, 0.05)),
                  mesh("spot6", "sphere", spots, (0.26, -0.06, -0.04), (0.05, 0.11, 0.11))]
    arms = []
    for side, x in (("R", 0.27), ("L", -0.27)):
        # Thin green arms with big pale webbed hands.
        k = 1 if x > 0 else -1
        arms.append(group("arm" + side, (x, 0, 0), [
            mesh("upper", "capsule", s["frog"], (0.02 * k, -0.2, 0), (0.11, 0.2, 0.11)),
            mesh("hand", "sphere", s["belly"], (0.03 * k, -0.5, 0.03), (0.17, 0.08, 0.17))]))
    # A round green seat under the body.
    hips = [mesh("seat", "sphere", s["frog"], (0, -0.06, -0.03), (0.54, 0.36, 0.44))]
    legs = {}
    for r, k in (("e", 1), ("f", -1)):
        # A bent hind leg: a big thigh, a thin shin and a long flat webbed foot pointing forward.
        legs[r] = [mesh("thigh", "sphere", s["frog"], (0.04 * k, -0.16, -0.03), (0.22, 0.36, 0.27), (12, 0, 0)),
                   mesh("shin", "capsule", s["frog"], (0.04 * k, -0.5, -0.05), (0.12, 0.19, 0.12)),
                   mesh("foot", "sphere", s["belly"], (0.05 * k, -0.76, 0.1), (0.22, 0.08, 0.42), (0, -10 * k, 0))]
    return {"a": head, "b": torso, "c": arms, "d": hips, "e": legs["e"], "f": legs["f"]}


def man_parts(s):
    head = [mesh("face", "sphere", s["skin"], (0, 0.2, 0), (0.42, 0.46, 0.42)),
            mesh("hair", "sphere", s["hair"], (0, 0.32, -0.03), (0.45, 0.3, 0.45)),
            mesh("fringe", "box", s["hair"], (0, 0.34, 0.16), (0.36, 0.08, 0.1), (20, 0, 0)),
            mesh("nose", "sphere", s["skin"], (0, 0.18, 0.21), (0.06, 0.08, 0.06)),
            mesh("neck", "cylinder", s["skin"], (0, -0.02, 0), (0.14, 0.06, 0.14)),
            mesh("mouth", "box", "#A8424A", (0, 0.08, 0.2), (0.1, 0.02, 0.02)),
            mesh("earR", "sphere", s["skin"], (0.21, 0.2, 0), (0.06, 0.1, 0.06)),
            mesh("earL", "sphere", s["skin"], (-0.21, 0.2, 0), (0.06, 0.1, 0.06))]
    head += eyes(0.08, 0.22, 0.17, 0.07, white="#1A1A1A")
    torso = [mesh("chest", "box", s["shirt"], (0, 0.02, 0), (0.46, 0.5, 0.26)),
             mesh("collar", "box", s["skin"], (0, 0.25, 0.1), (0.14, 0.04, 0.06))]
    arms = []
    for side, x in (("R", 0.3), ("L", -0.3)):
        arms.append(group("arm" + side, (x, 0, 0), [
            mesh("sleeve", "capsule", s["shirt"], (0, -0.14, 0), (0.13, 0.16, 0.13)),
            mesh("forearm", "capsule", s["skin"], (0, -0.38, 0), (0.1, 0.13, 0.1)),
            mesh("hand", "sphere", s["skin"], (0, -0.52, 0.01), (0.11, 0.12, 0.11))]))
    hips = [mesh("belt", "box", "#3A2A1A", (0, 0.06, 0), (0.47, 0.06, 0.27)),
            mesh("seat", "box", s["trousers"], (0, -0.04, 0), (0.46, 0.16, 0.26))]
    for side, x in (("R", 0.11), ("L", -0.11)):  # back pockets: the trousers read as such from behind
        hips.append(mesh("pocket" + side, "box", s["pocket"], (x, -0.05, -0.131), (0.13, 0.1, 0.01)))
    legs = {}
    for r in ("e", "f"):
        legs[r] = [mesh("leg", "capsule", s["trousers"], (0, -0.36, 0), (0.17, 0.34, 0.17)),
                   mesh("shoe", "box", s["shoe"], (0, -0.75, 0.05), (0.17, 0.1, 0.3))]
    return {"a": head, "b": torso, "c": arms, "d": hips, "e": legs["e"], "f": legs["f"]}


def garment(version, kind, gid):
    """The meshes of one garment, relative to the joint of the region it covers."""
    c = GARMENTS[gid]
    frog = version == "animal_"
    if kind == "hat_":
        y = 0.34 if frog else 0.44
        if gid == 1:  # a cap with a brim
            return [mesh("crown", "sphere", c["hat"], (0, y, 0), (0.42, 0.22, 0.42)),
                    mesh("brim", "cylinder", c["hat"], (0, y - 0.03, 0.14), (0.36, 0.015, 0.34))]
        return [mesh("brim", "cylinder", "#1A1A2E", (0, y, 0), (0.46, 0.02, 0.46)),  # a top hat
                mesh("tube", "cylinder", c["hat"], (0, y + 0.16, 0), (0.3, 0.16, 0.3)),
                mesh("band", "cylinder", "#FFD54F", (0, y + 0.05, 0), (0.31, 0.03, 0.31))]
    if kind == "clothes_":
        if frog:
            return [mesh("vest", "sphere", c["top"], (0, -0.02, 0), (0.64, 0.54, 0.48)),
                    mesh("bow", "box", "#FFD54F", (0, 0.22, 0.2), (0.16, 0.08, 0.05))]
        return [mesh("jacket", "box", c["top"], (0, 0.02, 0), (0.5, 0.52, 0.3)),
                mesh("stripe", "box", "#FFFFFF", (0, 0.02, 0.151), (0.06, 0.5, 0.01))]
    if kind == "pants_":
        if frog:
            return [mesh("shorts", "sphere", c["pants"], (0, -0.05, -0.02), (0.54, 0.33, 0.46))]
        return [mesh("shorts", "box", c["pants"], (0, -0.08, 0), (0.5, 0.24, 0.3)),
                mesh("legR", "box", c["pants"], (0.12, -0.24, 0), (0.2, 0.14, 0.2)),
                mesh("legL", "box", c["pants"], (-0.12, -0.24, 0), (0.2, 0.14, 0.2))]
    # shoes: one per leg
    x = 0.05 if kind == "shoeR_" else -0.05
    if frog:
        return [mesh("shoe", "box", c["shoe"], (x, -0.75, 0.1), (0.25, 0.11, 0.44))]
    return [mesh("shoe", "box", c["shoe"], (0, -0.75, 0.06), (0.2, 0.13, 0.34)),
            mesh("sole", "box", "#333333", (0, -0.81, 0.06), (0.21, 0.03, 0.35))]


def model(skin):
    s = SKINS[skin]
    children = []
    for kind, joints, parts in (("FP_Animal_01", FROG, frog_parts(s)), ("FP_Man_01", MAN, man_parts(s))):
        for r in "abcdef":
            children.append(group(kind + r, joints[r], parts[r], active=kind == "FP_Animal_01"))
    for version, joints in (("animal_", FROG), ("people_", MAN)):
        for kind, region in GARMENT_REGION.items():
            for gid in GARMENTS:
                children.append(group(version + kind + str(gid), joints[region], garment(version, kind, gid),
                                      active=False))
    return {"name": "model", "components": [{"type": "Animator", "controller": "Animation/player"}],
            "children": children}


def prince():
    gold, gem = "#FFC107", "#E91E63"
    points = [mesh("point%d" % i, "cone", gold, (0.15 * x, 0.12, 0.15 * z), (0.08, 0.14, 0.08))
              for i, (x, z) in enumerate([(1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7),
                                          (0.7, -0.7), (-0.7, -0.7)])]
    return group("frog_prince", (0, 1.95, 0), [
        mesh("band", "cylinder", gold, (0, 0, 0), (0.34, 0.06, 0.34)),
        mesh("gem", "sphere", gem, (0, 0.02, 0.17), (0.07, 0.07, 0.04), emission="#40101C")] + points,
        active=False)


def character(skin):
    return {"name": "player_%d" % skin, "tag": "Player",
            "components": [{"type": "Player"},
                           {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
                           {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8,
                            "slopeLimit": 60, "stepOffset": 0.3},
                           {"type": "RigidBody", "useGravity": True, "isKinematic": False}],
            "children": [model(skin), prince()]}


# ---- clips: keys on the regions' joints (deltas from rest) ----

REGIONS = [(kind, r) for kind in ("FP_Animal_01", "FP_Man_01") for r in "abcdef"]


def rest(kind, r):
    return (FROG if kind == "FP_Animal_01" else MAN)[r]


def garments_of(kind, r):
    version = "animal_" if kind == "FP_Animal_01" else "people_"
    return [version + g + str(i) for g, reg in GARMENT_REGION.items() if reg == r for i in GARMENTS]


class Clip:
    def __init__(self, name, length, loop):
        self.name, self.length, self.loop = name, length, loop
        self.curves = {}

    def key(self, path, prop, t, v):
        self.curves.setdefault((path, prop), []).append({"t": round(t, 4), "v": [round(x, 4) for x in v]})

    def region(self, r, t, up=0.0, fwd=0.0, rot=(0, 0, 0), kinds=("FP_Animal_01", "FP_Man_01"), side=0.0):
        """Offsets region r (of both bodies unless told) and the garments on it at time t."""
        for kind in kinds:
            x, y, z = rest(kind, r)
            for path in [kind + r] + garments_of(kind, r):
                self.key(path, "localPosition", t, (x + side, y + up, z + fwd))
                self.key(path, "localRotation", t, rot)

    def arm(self, t, rot_r, rot_l, kinds=("FP_Animal_01", "FP_Man_01")):
        for kind in kinds:
            self.key(kind + "c/armR", "localRotation", t, rot_r)
            self.key(kind + "c/armL", "localRotation", t, rot_l)

    def root(self, t, pos=(0, 0, 0), rot=(0, 0, 0)):
        self.key("", "localPosition", t, pos)
        self.key("", "localRotation", t, rot)

    def json(self):
        curves = [{"path": p, "property": prop, "keys": keys} for (p, prop), keys in self.curves.items()]
        return {"name": self.name, "loop": self.loop, "length": self.length, "curves": curves}


def whole(clip, t, up=0.0, lean=0.0, fwd=0.0):
    """Every region lifted by `up`; torso, head and arms leaning forward by `lean` degrees."""
    for r in "abcd":
        clip.region(r, t, up=up, rot=(lean, 0, 0) if r in "abc" else (0, 0, 0), fwd=fwd if r in "ac" else 0)


def idle():
    c = Clip("Idle", 2.0, True)
    for t, breath in ((0, 0), (1.0, 1), (2.0, 0)):
        c.root(t)
        c.region("a", t, up=0.03 * breath, rot=(-3 * breath, 0, 2 * breath))
        c.region("b", t, up=0.02 * breath)
        c.region("c", t, up=0.02 * breath)
        c.region("d", t)
        c.region("e", t)
        c.region("f", t)
        c.arm(t, (0, 0, -6 * breath), (0, 0, 6 * breath))
    return c


def run(name, hop, stride, lean, length):
    """Frog hop-run: both legs push together and the body hops; with less hop the legs alternate."""
    c = Clip(name, length, True)
    steps = [0, 0.25, 0.5, 0.75, 1.0]
    for i, u in enumerate(steps):
        t = u * length
        phase = [0, 1, 0, -1, 0][i]         # stride of the right leg
        lift = [0, 1, 0, 1, 0][i]           # airborne at the quarters
        together = max(0.0, 1 - stride / 40)  # 1: both legs together (hop), 0: alternate
        c.root(t, pos=(0, hop * lift, 0))
        whole(c, t, up=0, lean=lean + 6 * lift)
        right = stride * phase
        left = -stride * phase * (1 - together) + stride * phase * together
        c.region("e", t, rot=(-right, 0, 0))
        c.region("f", t, rot=(-left, 0, 0))
        c.arm(t, (right * 0.8, 0, -25 * lift), (-right * 0.8 * (1 - together) + right * 0.8 * together, 0, 25 * lift))
    return c


def walk(name, lean, swing, length):
    c = Clip(name, length, True)
    for i, u in enumerate([0, 0.25, 0.5, 0.75, 1.0]):
        t = u * length
        phase = [0, 1, 0, -1, 0][i]
        bob = [0, 0.04, 0, 0.04, 0][i]
        c.root(t, pos=(0, bob, 0))
        whole(c, t, lean=lean)
        c.region("e", t, rot=(-swing * phase, 0, 0))
        c.region("f", t, rot=(swing * phase, 0, 0))
        c.arm(t, (swing * 0.9 * phase, 0, -4), (-swing * 0.9 * phase, 0, 4))
    return c


def dead():
    c = Clip("Dead", 0.7, False)
    for t, u in ((0, 0), (0.25, 0.6), (0.5, 1.05), (0.7, 1.0)):
        c.root(t, pos=(0, 0.12 * u + 0.15 * (u > 0.5 and u < 1.04), -0.3 * u), rot=(-88 * u, 0, 0))
        whole(c, t)
        c.region("e", t, rot=(-20 * u, 0, 8 * u))
        c.region("f", t, rot=(-20 * u, 0, -8 * u))
        c.arm(t, (0, 0, -70 * u), (0, 0, 70 * u))
    return c


def kiss(name, lean, head, arms):
    c = Clip(name, 1.0, False)
    for t, u in ((0, 0), (0.35, 1), (0.7, 1), (1.0, 0.8)):
        c.root(t)
        for r in "bcd":
            c.region(r, t, rot=(lean * u, 0, 0) if r in "bc" else (0, 0, 0))
        c.region("a", t, fwd=(0.08 if lean > 0 else -0.02) * u, rot=(head * u, 0, 10 * u))
        c.region("e", t)
        c.region("f", t, rot=(0, 0, 0) if lean > 0 else (-25 * u, 0, 0))
        c.arm(t, (arms[0] * u, 0, arms[1] * u), (arms[0] * u, 0, -arms[1] * u))
    return c


def result(name, hop, length):
    # Small hops only: the crown of the full human is the root's child and stays where it is.
    c = Clip(name, length, True)
    for i, u in enumerate([0, 0.25, 0.5, 0.75, 1.0]):
        t = u * length
        lift = [0, 1, 0, 1, 0][i]
        wave = [0, 1, 0, -1, 0][i]
        c.root(t, pos=(0, hop * lift, 0))
        whole(c, t)
        c.region("a", t, rot=(-8, 0, 6 * wave))
        c.region("e", t, rot=(-10 * lift, 0, 0))
        c.region("f", t, rot=(-10 * lift, 0, 0))
        c.arm(t, (-160, 0, -15 - 15 * wave), (-160, 0, 15 - 15 * wave))
    return c


CLIPS = [idle(),
         run("Run_1", 0.28, 40, 12, 0.5), run("Run_2", 0.16, 34, 8, 0.46), run("Run_3", 0.08, 30, 4, 0.42),
         walk("Walk_1", 14, 24, 0.7), walk("Walk_2", 7, 28, 0.66), walk("Walk_3", 0, 30, 0.62),
         dead(), kiss("Kiss", 18, 12, (-60, -20)), kiss("BeKiss", -6, -6, (-20, -60)),
         result("Result_1", 0.06, 0.7), walk("Result_2", 0, 22, 0.8), result("Result_3", 0.08, 0.6)]

CONTROLLER = {
    "name": "player", "defaultState": "Idle", "triggers": ["Result_2", "Result_3"],
    "states": [{"name": c.name, "clip": "Animation/Player/" + c.name} for c in CLIPS],
    "transitions": [{"from": "Result_1", "to": "Result_2", "trigger": "Result_2", "duration": 0.1},
                    {"from": "Result_2", "to": "Result_3", "trigger": "Result_3", "duration": 0.1}],
}


def write(path, value):
    full = os.path.join(ROOT, "assets", path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(value, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    for skin in SKINS:
        write("Player/player_%d.json" % skin, character(skin))
    write("Animation/player.json", CONTROLLER)
    for c in CLIPS:
        write("Animation/Player/%s.json" % c.name, c.json())
