#!/usr/bin/env python3
"""Draws the building sheets and the ordinance icons as SVG.

usage: draw_sheets.py OUT_DIR

Writes build-mayor.svg, build-auto.svg, build-event.svg (256 x 512 frames, in
the order of the definition tables, as many across as their headers say) and
admin.svg (128 x 128 icons). The eras show in the materials: wood and tiled
roofs in the sixties and seventies, concrete from the late sixties on, brick
and tiles in the eighties, glass from the late nineties.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import buildings  # noqa: E402
from iso import FONT, INK, P, SIGN_WORDS, Frame, block, flat, game_face, grass, shade, sign, tree  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "pictures"))
from svgkit import KEY_GUARD_TABLE  # noqa: E402

KAWARA = "#6b7a99"    # grey-blue roof tiles
ORANGE = "#f5a142"
RED = "#e8605a"
TEAL = "#2f9c8c"
NAVY = "#2e4f74"
ROAD = "#d9d3c4"


# ---- small pieces ---------------------------------------------------------------

def house(fr, u0=-0.25, u1=0.25, v0=-0.2, v1=0.2, h=44, material="wood", roof=KAWARA,
          rows=1, cols=(2, 2), kind="gable_u", roof_h=30):
    block(fr, u0, u1, v0, v1, h, material, kind, rows, cols, roof, roof_h, door=True)


def tower(fr, h, material, rows, cols=(3, 3), s=0.3, roof="flat", band=None, glass=False, roof_colour=ORANGE):
    block(fr, -s, s, -s, s, h, material, roof, rows, cols, roof_colour, band=band, glass_grid=glass)


def pool(fr, u0, u1, v0, v1):
    flat(fr, u0 - 0.03, u1 + 0.03, v0 - 0.03, v1 + 0.03, "#fff6e0", stroke=INK)
    flat(fr, u0, u1, v0, v1, fr.gradient([(0, "#d8f1fb"), (1, "#5fb7e6")]), stroke=INK)
    for k in (0.3, 0.6):
        fr.line(P(u0 + 0.03, v0 + (v1 - v0) * k), P(u1 - 0.03, v0 + (v1 - v0) * k), "#ffffff", 1.5)


def solar(fr, u0, u1, v0, v1, top):
    fr.poly([P(u0, v0, top + 4), P(u1, v0, top + 4), P(u1, v1, top + 14), P(u0, v1, top + 14)], NAVY, sw=1.5)
    for k in range(1, 4):
        t = u0 + (u1 - u0) * k / 4
        fr.line(P(t, v0, top + 4), P(t, v1, top + 14), "#8fd3f4", 1)


def flagpole(fr, u, v, h, colour=RED):
    x, y = P(u, v, 0)
    fr.line((x, y), (x, y - h), INK, 2)
    fr.poly([(x, y - h), (x + 22, y - h + 6), (x, y - h + 12)], colour, sw=1.5)


def chimney(fr, u, v, h, colour="#c3cbd6"):
    x, y = P(u, v)
    fr.poly([(x - 6, y), (x + 6, y), (x + 5, y - h), (x - 5, y - h)], colour)
    fr.ellipse(x, y - h, 5, 2, shade(colour, 0.7), sw=1.5)


def cross(fr, x, y, s=10, colour=RED):
    fr.poly([(x - s / 3, y - s), (x + s / 3, y - s), (x + s / 3, y - s / 3), (x + s, y - s / 3), (x + s, y + s / 3),
             (x + s / 3, y + s / 3), (x + s / 3, y + s), (x - s / 3, y + s), (x - s / 3, y + s / 3),
             (x - s, y + s / 3), (x - s, y - s / 3), (x - s / 3, y - s / 3)], colour, sw=1.5)


def clock(fr, x, y, r=9):
    fr.circle(x, y, r, "#ffffff")
    fr.line((x, y), (x, y - r * 0.7), INK, 1.5)
    fr.line((x, y), (x + r * 0.5, y), INK, 1.5)


def bench(fr, u, v):
    a, b = P(u - 0.06, v), P(u + 0.06, v)
    fr.poly([(a[0], a[1] - 8), (b[0], b[1] - 8), (b[0], b[1] - 4), (a[0], a[1] - 4)], "#c98f5a", sw=1.5)


def awning(fr, u0, u1, v, h, colour=RED):
    stripes = 6
    for k in range(stripes):
        a = u0 + (u1 - u0) * k / stripes
        b = u0 + (u1 - u0) * (k + 1) / stripes
        col = colour if k % 2 == 0 else "#ffffff"
        fr.poly([P(a, v, h), P(b, v, h), P(b, v + 0.08, h - 10), P(a, v + 0.08, h - 10)], col, sw=1.2)


def platform(fr):
    flat(fr, -0.48, 0.48, 0.28, 0.45, "#c3cbd6", stroke=INK)
    fr.line(P(-0.48, 0.47), P(0.48, 0.47), "#8a5a3c", 2)


# ---- the mayor's buildings ---------------------------------------------------------

def m_park(fr):
    grass(fr)
    flat(fr, -0.45, 0.45, -0.06, 0.06, ROAD)
    flat(fr, 0.05, 0.3, 0.12, 0.35, fr.gradient([(0, "#d8f1fb"), (1, "#5fb7e6")]), stroke=INK)
    tree(fr, -0.25, -0.25, 1.4, blossom=True)
    tree(fr, 0.25, -0.25, 1.2)
    bench(fr, -0.2, 0.2)
    tree(fr, -0.3, 0.3, 1.0)


def m_wood_house(fr):
    grass(fr)
    house(fr)
    tree(fr, 0.32, 0.32, 0.6)


def m_yorozu(fr):
    grass(fr)
    block(fr, -0.28, 0.28, -0.22, 0.22, 48, "wood", "gable_u", 0, (0, 2), KAWARA, 26)
    awning(fr, -0.28, 0.28, 0.22, 40, RED)
    sign(fr, 0.0, 0.22, 52, "よろず", "#8a5a3c", size=14, width=0.21)


def m_sento(fr):
    grass(fr)
    chimney(fr, -0.38, -0.38, 150)
    block(fr, -0.3, 0.3, -0.25, 0.25, 52, "wood", "gable_v", 0, (0, 2), KAWARA, 50, door=True)
    sign(fr, 0.0, 0.25, 22, "ゆ", "#2e4f74", size=16, width=0.1)


def m_wood_apart(fr):
    grass(fr)
    block(fr, -0.32, 0.32, -0.2, 0.2, 78, "wood", "gable_u", 2, (4, 2), KAWARA, 30, door=True)


def m_school(fr, material="wood", floors=2, roof="gable_u"):
    grass(fr, paved="#e9d9a8")
    block(fr, -0.45, 0.3, -0.45, -0.15, 38 * floors, material, roof, floors, (6, 2), KAWARA, 26)
    x, y = P(-0.075, -0.15, 38 * floors - 14)
    clock(fr, x, y)
    tree(fr, 0.35, 0.35, 0.7, blossom=True)


def m_clinic(fr):
    grass(fr)
    block(fr, -0.25, 0.25, -0.22, 0.22, 50, "white", "hip", 1, (2, 2), "#41688f", 26, door=True)
    x, y = P(0.25, 0.0, 70)
    cross(fr, x, y + 25, 8)


def m_danchi(fr):
    grass(fr)
    block(fr, -0.4, 0.4, -0.18, 0.18, 130, "concrete", "flat", 4, (6, 2))
    tree(fr, 0.38, 0.38, 0.6)


def m_arcade(fr):
    grass(fr, paved=ROAD)
    for k, col in enumerate(("#fff6e0", "#f1e2bd", "#f7c7d6")):
        u0 = -0.42 + k * 0.28
        block(fr, u0, u0 + 0.26, -0.35, 0.05, 70, "plaster" if k != 1 else "cream", "flat", 2, (2, 1))
        awning(fr, u0, u0 + 0.26, 0.05, 30, (RED, ORANGE, TEAL)[k])
    fr.poly([P(-0.45, 0.12, 96), P(0.45, 0.12, 96), P(0.45, 0.3, 80), P(-0.45, 0.3, 80)],
            "#d8f1fb", extra=' opacity="0.85"')
    sign(fr, 0.0, 0.3, 84, "商店街", RED, size=16, width=0.24)


def m_bowling(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.35, 0.35, -0.3, 0.2, 60, "cream", "flat", 1, (4, 2), band=(RED, 44, 56))
    x, y = P(0.0, -0.05, 60)
    fr.ellipse(x, y - 40, 14, 40, "#ffffff")
    fr.ellipse(x, y - 62, 8, 6, RED, stroke=None)
    sign(fr, 0.0, 0.2, 20, "ボウル", NAVY, size=14, width=0.21)


def m_super(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.4, 0.4, -0.35, 0.15, 58, "white", "flat", 1, (5, 3), band=(ORANGE, 40, 54))
    sign(fr, 0.0, 0.15, 62, "スーパー", ORANGE, size=16, width=0.3)


def m_pool(fr):
    grass(fr)
    pool(fr, -0.3, 0.3, -0.05, 0.38)
    block(fr, -0.42, 0.3, -0.42, -0.22, 40, "white", "flat", 1, (4, 1), band=(TEAL, 30, 40))


def m_rc_apart(fr):
    grass(fr)
    block(fr, -0.35, 0.35, -0.2, 0.2, 120, "plaster", "flat", 4, (5, 2), door=True)
    for k in range(1, 4):
        fr.line(P(-0.35, 0.22, k * 30), P(0.35, 0.22, k * 30), INK, 2)


def m_famires(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.3, 0.3, -0.25, 0.15, 46, "brick", "hip", 1, (3, 2), "#b9413f", 34, door=True)
    sign(fr, 0.36, 0.18, 60, "ファミレス", ORANGE, face="v", size=12, width=0.28)


def m_library(fr):
    grass(fr)
    block(fr, -0.35, 0.35, -0.25, 0.2, 70, "brick", "gable_u", 2, (5, 2), "#4f9a3c", 30, door=True)
    tree(fr, 0.38, 0.38, 0.7)


def m_bunjo(fr):
    grass(fr)
    block(fr, -0.3, 0.3, -0.22, 0.22, 200, "cream", "flat", 7, (4, 3), door=True)


def m_hospital(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.4, 0.4, -0.4, 0.0, 160, "white", "flat", 6, (6, 3))
    block(fr, -0.3, 0.3, 0.02, 0.32, 50, "white", "flat", 1, (4, 2), door=True)
    x, y = P(0.4, -0.2, 130)
    cross(fr, x, y, 12)


def m_conbini(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.3, 0.3, -0.2, 0.15, 46, "white", "flat", 1, (4, 2), band=(TEAL, 28, 38), door=True)
    fr.poly([P(-0.3, 0.15, 38), P(0.3, 0.15, 38), P(0.3, 0.15, 44), P(-0.3, 0.15, 44)], ORANGE, sw=1)


def m_commercial(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.32, 0.32, -0.28, 0.22, 170, "pink", "flat", 6, (4, 3), band=("#ffd45a", 150, 166))
    sign(fr, 0.0, 0.22, 140, "FASHION", "#e07aa0", size=15, width=0.3)


def m_resort(fr):
    grass(fr)
    pool(fr, 0.05, 0.42, 0.1, 0.42)
    block(fr, -0.42, 0.1, -0.42, 0.0, 210, "white", "flat", 8, (4, 3), band=(TEAL, 196, 210))
    tree(fr, -0.3, 0.3, 1.0, "#4f9a3c")


def m_office(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.3, 0.3, -0.3, 0.3, 260, "grey", "flat", 12, (4, 4))


def m_highrise(fr):
    grass(fr)
    block(fr, -0.28, 0.28, -0.28, 0.28, 310, "cream", "flat", 16, (4, 4), door=True)


def m_museum(fr):
    grass(fr, paved="#e9e4d8")
    block(fr, -0.4, 0.1, -0.4, 0.1, 80, "white", "flat", 0, (0, 0))
    block(fr, -0.1, 0.35, -0.2, 0.3, 50, "white", "flat", 1, (3, 2))
    x, y = P(-0.15, -0.15, 80)
    fr.ellipse(x, y, 40, 20, fr.gradient([(0, "#d8f1fb"), (1, "#8fd3f4")]))


def m_homecenter(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.42, 0.42, -0.42, 0.1, 66, "cream", "flat", 0, (0, 0), band=(ORANGE, 46, 62))
    sign(fr, 0.0, 0.1, 20, "ホームセンター", "#d9792a", size=13, width=0.41)


def m_bousai_park(fr):
    grass(fr)
    flat(fr, -0.3, 0.3, -0.3, 0.3, "#d4f2ae")
    for u, v in ((-0.35, -0.35), (0.35, -0.35), (-0.35, 0.35)):
        tree(fr, u, v, 0.8)
    x, y = P(0.05, 0.05)
    fr.poly([(x - 40, y), (x, y - 40), (x + 40, y), (x, y + 18)], "#ffd45a")
    fr.line((x, y - 40), (x, y + 18), INK, 1.5)
    sign(fr, 0.22, 0.36, 0, "避難場所", TEAL, size=12, width=0.23)


def m_elder_home(fr):
    grass(fr)
    block(fr, -0.4, 0.4, -0.3, 0.1, 70, "cream", "flat", 2, (6, 2), door=True, band=(ORANGE, 64, 70))
    tree(fr, 0.3, 0.3, 0.7, blossom=True)
    bench(fr, -0.2, 0.3)


def m_cinema(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.4, 0.4, -0.4, 0.1, 110, "grey", "flat", 0, (0, 0), band=(NAVY, 60, 104))
    sign(fr, 0.0, 0.1, 70, "CINEMA", "#e07aa0", size=20, width=0.36)


def m_mall(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.45, 0.45, -0.45, 0.15, 90, "cream", "flat", 2, (7, 4))
    block(fr, -0.2, 0.2, 0.15, 0.3, 70, "glass", "flat", glass_grid=True)
    sign(fr, 0.0, 0.3, 74, "MALL", RED, size=15, width=0.2)


def m_glass_office(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.3, 0.3, -0.3, 0.3, 320, "glass", "flat", glass_grid=True)


def m_tower_mansion(fr):
    grass(fr)
    block(fr, -0.24, 0.24, -0.24, 0.24, 370, "white", "flat", 20, (4, 4), band=("#c3cbd6", 360, 370))
    tree(fr, 0.35, 0.35, 0.6)


def m_kosodate(fr):
    grass(fr)
    block(fr, -0.35, 0.1, -0.3, 0.1, 56, "pink", "gable_u", 1, (3, 2), "#ffd45a", 26, door=True)
    block(fr, 0.12, 0.38, -0.3, 0.0, 40, "teal", "flat", 1, (2, 1))
    tree(fr, 0.3, 0.3, 0.7)
    fr.circle(*P(-0.2, 0.3, 12), 10, "#ffd45a")


def m_eco_house(fr):
    grass(fr)
    block(fr, -0.25, 0.25, -0.2, 0.2, 64, "white", "gable_v", 2, (2, 2), "#9aa7b8", 26, door=True)
    solar(fr, -0.22, 0.0, -0.18, 0.18, 64)
    tree(fr, 0.34, 0.34, 0.6)


def m_complex(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.45, 0.45, -0.45, 0.3, 70, "cream", "flat", 2, (6, 4))
    block(fr, -0.25, 0.2, -0.3, 0.15, 260, "glass", "flat", h0=70, glass_grid=True)


def m_smart_tower(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.26, 0.26, -0.26, 0.26, 150, "glass", "flat", glass_grid=True)
    block(fr, -0.22, 0.22, -0.22, 0.22, 230, "teal", "flat", glass_grid=True, h0=150)
    for h in (150, 260):
        for u, v in ((-0.18, 0.18), (0.18, 0.18)):
            x, y = P(u, v, h)
            fr.circle(x, y - 6, 8, "#7cc95a")
    x, y = P(0, 0, 380)
    fr.line((x, y), (x, y - 20), INK, 2)


def m_sharehouse(fr):
    grass(fr)
    block(fr, -0.3, 0.3, -0.22, 0.22, 72, "wood", "gable_u", 2, (3, 2), "#41688f", 34, door=True)
    tree(fr, 0.34, 0.34, 0.6, blossom=True)


MAYOR_DRAW = {
    "公園": m_park, "木造住宅": m_wood_house, "よろず屋": m_yorozu, "銭湯": m_sento,
    "木造アパート": m_wood_apart, "小学校": m_school, "診療所": m_clinic, "公団住宅": m_danchi,
    "商店街": m_arcade, "ボウリング場": m_bowling, "スーパー": m_super,
    "中学校": lambda fr: m_school(fr, "concrete", 3, "flat"), "鉄筋アパート": m_rc_apart,
    "市民プール": m_pool, "ファミレス": m_famires, "図書館": m_library, "分譲マンション": m_bunjo,
    "総合病院": m_hospital, "コンビニ": m_conbini, "商業ビル": m_commercial,
    "リゾートホテル": m_resort, "オフィスビル": m_office, "高層マンション": m_highrise,
    "美術館": m_museum, "ホームセンター": m_homecenter, "防災公園": m_bousai_park,
    "老人ホーム": m_elder_home, "シネコン": m_cinema, "ショッピングモール": m_mall,
    "ガラスのオフィス": m_glass_office, "タワーマンション": m_tower_mansion,
    "子育て支援センター": m_kosodate, "エコ住宅": m_eco_house, "複合商業施設": m_complex,
    "スマートタワー": m_smart_tower, "シェアハウス": m_sharehouse,
}


# ---- buildings that grow by themselves ------------------------------------------------

def a_farm(fr):
    grass(fr)
    for k in range(4):
        u = -0.4 + k * 0.1
        flat(fr, u, u + 0.06, -0.1, 0.42, "#8a5a3c")
    house(fr, -0.05, 0.35, -0.4, -0.1, 40, "wood", "#e9d9a8", 1, (2, 1), "gable_u", 34)


def a_hiraya(fr):
    grass(fr)
    house(fr, -0.25, 0.2, -0.2, 0.15, 38, "wood", KAWARA, 1, (2, 1))
    tree(fr, 0.3, 0.3, 0.6)


def a_nagaya(fr):
    grass(fr)
    block(fr, -0.42, 0.42, -0.15, 0.15, 42, "wood", "gable_u", 1, (5, 1), KAWARA, 24, door=True)


def a_bunka(fr):
    grass(fr)
    block(fr, -0.3, 0.3, -0.2, 0.2, 72, "plaster", "gable_u", 2, (4, 2), KAWARA, 24, door=True)


def a_two_storey(fr):
    grass(fr)
    block(fr, -0.22, 0.22, -0.2, 0.2, 70, "plaster", "gable_v", 2, (2, 2), "#b9413f", 30, door=True)
    tree(fr, 0.32, 0.32, 0.6)


def a_tateuri(fr):
    grass(fr)
    block(fr, -0.22, 0.22, -0.2, 0.2, 72, "cream", "gable_u", 2, (2, 2), "#41688f", 28, door=True)
    flat(fr, 0.25, 0.45, -0.2, 0.1, ROAD)


def a_heights(fr):
    grass(fr)
    block(fr, -0.35, 0.35, -0.2, 0.2, 74, "white", "gable_u", 2, (4, 2), "#b9413f", 24, door=True)


def a_corpo(fr):
    grass(fr)
    block(fr, -0.33, 0.33, -0.2, 0.2, 100, "brick", "flat", 3, (4, 2), door=True)


def a_oneroom(fr):
    grass(fr)
    block(fr, -0.22, 0.22, -0.22, 0.22, 150, "pink", "flat", 5, (3, 3), door=True)


def a_midrise(fr):
    grass(fr)
    block(fr, -0.3, 0.3, -0.22, 0.22, 190, "cream", "flat", 7, (5, 3), door=True)


def a_designers(fr):
    grass(fr)
    block(fr, -0.25, 0.1, -0.25, 0.15, 80, "grey", "flat", 2, (2, 2))
    block(fr, 0.1, 0.3, -0.25, 0.0, 50, "wood", "flat", 1, (1, 1))


def a_chintai(fr):
    grass(fr)
    block(fr, -0.28, 0.28, -0.22, 0.22, 230, "white", "flat", 9, (4, 3), door=True, band=("#9aa7b8", 220, 230))


def a_nisetai(fr):
    grass(fr)
    block(fr, -0.28, 0.28, -0.22, 0.22, 74, "cream", "gable_v", 2, (3, 2), "#6b7a99", 24, door=True)
    solar(fr, -0.25, 0.0, -0.2, 0.2, 74)


def a_highrise_rent(fr):
    grass(fr)
    block(fr, -0.25, 0.25, -0.25, 0.25, 330, "glass", "flat", glass_grid=True)


def a_dagashi(fr):
    grass(fr)
    block(fr, -0.22, 0.22, -0.18, 0.18, 40, "wood", "gable_u", 0, (0, 1), KAWARA, 22)
    awning(fr, -0.22, 0.22, 0.18, 34, ORANGE)


def a_yaoya(fr):
    grass(fr)
    block(fr, -0.25, 0.25, -0.2, 0.15, 48, "wood", "gable_u", 0, (0, 1), KAWARA, 24)
    awning(fr, -0.25, 0.25, 0.15, 40, "#4f9a3c")
    for k in range(4):
        fr.circle(*P(-0.18 + k * 0.12, 0.3, 6), 6, ("#e8605a", ORANGE, "#7cc95a", "#ffd45a")[k], sw=1.5)


def a_kissa(fr):
    grass(fr)
    block(fr, -0.22, 0.22, -0.2, 0.15, 50, "brick", "hip", 1, (2, 1), "#8a5a3c", 24, door=True)
    sign(fr, 0.22, -0.02, 30, "珈琲", "#8a5a3c", face="v", size=12, width=0.13)


def a_factory(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.35, 0.3, -0.3, 0.2, 56, "grey", "gable_v", 1, (3, 2), "#9aa7b8", 20)
    chimney(fr, -0.38, -0.38, 110, "#d9826a")


def a_zakkyo(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.22, 0.22, -0.22, 0.22, 130, "concrete", "flat", 5, (2, 2))
    sign(fr, 0.22, 0.0, 60, "ビル", RED, face="v", size=13, width=0.14)


def a_game(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.3, 0.3, -0.25, 0.2, 56, "grey", "flat", 0, (0, 0), band=("#e07aa0", 20, 50))
    sign(fr, 0.0, 0.2, 56, "GAME", "#ffd45a", size=16, width=0.22)


def a_tenant(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.26, 0.26, -0.26, 0.26, 210, "brick", "flat", 8, (3, 3))


def a_pencil(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.14, 0.14, -0.18, 0.18, 250, "concrete", "flat", 10, (1, 2))


def a_100yen(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.3, 0.3, -0.25, 0.15, 50, "white", "flat", 1, (3, 2), band=("#e07aa0", 32, 46))
    sign(fr, 0.0, 0.15, 52, "100円", "#e07aa0", size=14, width=0.2)


def a_burger(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.28, 0.28, -0.22, 0.15, 50, "white", "flat", 1, (3, 2), band=(RED, 36, 48))
    x, y = P(0.34, 0.34)
    fr.line((x, y), (x, y - 80), INK, 3)
    fr.circle(x, y - 90, 14, "#ffd45a")


def a_netcafe(fr):
    grass(fr, paved=ROAD)
    block(fr, -0.25, 0.25, -0.25, 0.25, 120, "glass", "flat", glass_grid=True)
    sign(fr, 0.0, 0.25, 20, "NET", NAVY, size=14, width=0.15)


AUTO_DRAW = {
    "農家": a_farm, "木造平屋": a_hiraya, "長屋": a_nagaya, "文化住宅": a_bunka,
    "二階建て住宅": a_two_storey, "建売住宅": a_tateuri, "ハイツ": a_heights, "コーポ": a_corpo,
    "ワンルームマンション": a_oneroom, "中層マンション": a_midrise, "デザイナーズ住宅": a_designers,
    "賃貸マンション": a_chintai, "二世帯住宅": a_nisetai, "高層賃貸マンション": a_highrise_rent,
    "駄菓子屋": a_dagashi, "八百屋": a_yaoya, "喫茶店": a_kissa, "町工場": a_factory,
    "雑居ビル": a_zakkyo, "ゲームセンター": a_game, "テナントビル": a_tenant,
    "ペンシルビル": a_pencil, "百円ショップ": a_100yen, "ハンバーガー店": a_burger,
    "ネットカフェ": a_netcafe,
}


# ---- event buildings ---------------------------------------------------------------

def e_station_wood(fr):
    grass(fr)
    platform(fr)
    block(fr, -0.35, 0.35, -0.35, 0.1, 56, "wood", "gable_u", 1, (3, 1), KAWARA, 34, door=True)
    sign(fr, 0.0, 0.1, 62, "駅", "#fff6e0", size=16, width=0.11)
    fr.parts[-1] = fr.parts[-1].replace('fill="#ffffff"', 'fill="%s"' % INK)


def e_town_office(fr):
    grass(fr, paved="#e9d9a8")
    block(fr, -0.38, 0.3, -0.35, 0.05, 84, "wood", "hip", 2, (5, 2), KAWARA, 40, door=True)
    flagpole(fr, 0.3, 0.32, 120)


def e_station_rc(fr):
    grass(fr)
    platform(fr)
    block(fr, -0.4, 0.4, -0.38, 0.12, 80, "concrete", "flat", 2, (5, 2), door=True)
    x, y = P(-0.0, 0.12, 70)
    clock(fr, x, y - 6, 8)
    sign(fr, 0.25, 0.12, 40, "駅", NAVY, size=14, width=0.09)


def e_culture(fr):
    grass(fr, paved="#e9e4d8")
    block(fr, -0.4, 0.35, -0.4, 0.1, 100, "concrete", "gable_u", 1, (4, 2), "#9aa7b8", 40, door=True)
    sign(fr, -0.02, 0.1, 20, "文化会館", TEAL, size=13, width=0.25)


def e_city_office(fr):
    grass(fr, paved="#e9d9a8")
    block(fr, -0.4, 0.35, -0.4, 0.05, 150, "concrete", "flat", 5, (6, 3), door=True, band=(TEAL, 136, 150))
    x, y = P(-0.02, 0.05, 130)
    clock(fr, x, y, 10)
    flagpole(fr, 0.3, 0.32, 140)


def e_station_building(fr):
    grass(fr)
    platform(fr)
    block(fr, -0.45, 0.45, -0.45, 0.15, 190, "brick", "flat", 6, (6, 3), band=("#ffd45a", 170, 188))
    sign(fr, 0.0, 0.15, 120, "駅ビル", RED, size=18, width=0.27)


def e_memorial(fr):
    grass(fr, paved="#e9e4d8")
    block(fr, -0.35, 0.35, -0.3, 0.2, 70, "white", "hip", 1, (3, 2), "#4f9a3c", 70, door=True)
    tree(fr, 0.38, 0.38, 0.8, blossom=True)
    tree(fr, -0.4, 0.4, 0.6)


def e_new_office(fr):
    grass(fr, paved="#e9e4d8")
    block(fr, -0.42, 0.42, -0.42, 0.05, 80, "cream", "flat", 2, (6, 3), door=True)
    block(fr, -0.3, 0.15, -0.35, 0.0, 220, "glass", "flat", h0=80, glass_grid=True)
    flagpole(fr, 0.35, 0.35, 140)


def e_station_new(fr):
    grass(fr)
    platform(fr)
    block(fr, -0.45, 0.45, -0.45, 0.15, 160, "glass", "flat", glass_grid=True)
    block(fr, -0.48, 0.48, -0.48, 0.3, 10, "white", "flat", h0=160)
    sign(fr, 0.0, 0.15, 30, "駅", NAVY, size=16, width=0.11)


def e_bousai(fr):
    grass(fr, paved="#e9d9a8")
    block(fr, -0.38, 0.3, -0.38, 0.1, 110, "white", "flat", 3, (4, 2), door=True, band=(ORANGE, 96, 110))
    x, y = P(0.3, 0.3)
    fr.line((x, y), (x, y - 150), INK, 3)
    fr.poly([(x - 10, y - 150), (x + 10, y - 150), (x + 6, y - 164), (x - 6, y - 164)], RED)


EVENT_DRAW = {
    "駅舎": e_station_wood, "役場": e_town_office, "駅舎(鉄筋)": e_station_rc, "文化会館": e_culture,
    "役所": e_city_office, "駅ビル": e_station_building, "ふるさと記念館": e_memorial,
    "役所(新庁舎)": e_new_office, "駅ビル(新駅舎)": e_station_new, "防災センター": e_bousai,
}


# ---- ordinance icons -------------------------------------------------------------

ICON_COLOURS = ["#7cc95a", "#f5a142", "#8fd3f4", "#f7a8c4", "#ffd45a", "#9aa7b8", "#f7a8c4", "#2f9c8c",
                "#e8605a"]
ICON_MARKS = ["緑", "商", "公", "住", "遊", "財", "育", "観", "防"]

# The English edition: signs in English (each shrinks to its plate), and the
# initials of the English ordinance names on the icons.
ENGLISH_SIGNS = {
    "よろず": "STORE", "ゆ": "BATH", "商店街": "ARCADE", "ボウル": "BOWL", "スーパー": "MARKET",
    "ファミレス": "DINER", "ホームセンター": "DIY", "避難場所": "SHELTER", "珈琲": "CAFE", "ビル": "BLDG",
    "100円": "100 YEN", "駅": "STATION", "文化会館": "HALL", "駅ビル": "STATION",
}
ENGLISH_ICON_MARKS = ["G", "C", "A", "H", "R", "LB", "CC", "T", "S"]


def icon(k, name):
    colour = ICON_COLOURS[k % len(ICON_COLOURS)]
    mark = ICON_MARKS[k] if k < len(ICON_MARKS) else name[0]
    size = 56 if len(mark) < 2 else 44
    return ('<circle cx="64" cy="64" r="56" fill="%s" stroke="%s" stroke-width="3"/>'
            '<circle cx="52" cy="50" r="20" fill="#ffffff" opacity="0.35"/>'
            '<text x="64" y="84" font-family="%s" font-weight="800" '
            'font-size="%d" text-anchor="middle" fill="#ffffff" stroke="%s" stroke-width="4" '
            'paint-order="stroke">%s</text>' % (colour, INK, FONT, size, INK, game_face.require(mark)))


# ---- sheets --------------------------------------------------------------------

def document(w, h, defs, body):
    """A whole sheet. Its drawing passes through the key guard (see svgkit),
    so that no opaque pixel comes out in the game's transparent colour key."""
    guard = ('<filter id="key-guard" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d" '
             'color-interpolation-filters="sRGB"><feComponentTransfer><feFuncB type="discrete" '
             'tableValues="%s"/></feComponentTransfer></filter>' % (w, h, KEY_GUARD_TABLE))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs>%s%s</defs><g filter="url(#key-guard)">%s</g></svg>\n'
            % (w, h, w, h, guard, "".join(defs), "".join(body)))


def sheet(names, draw, across, ident):
    """The frames of names, left to right then top to bottom, each drawn
    clipped to its own 256 x 512 cell."""
    down = (len(names) + across - 1) // across
    cell = "%s-cell" % ident
    defs = ['<clipPath id="%s"><rect width="256" height="512"/></clipPath>' % cell]
    body = []
    for k, name in enumerate(names):
        fr = Frame("%s%d" % (ident, k))
        draw[name](fr)
        defs.extend(fr.defs)
        body.append(fr.svg_group(k % across, k // across, cell))
    return document(across * 256, down * 512, defs, body)


def main():
    """draw_sheets.py OUT [en]: the sheets of the Japanese edition, or with
    "en" those of the English one."""
    global ICON_MARKS
    out = sys.argv[1]
    if sys.argv[2:] == ["en"]:
        SIGN_WORDS.update(ENGLISH_SIGNS)
        ICON_MARKS = ENGLISH_ICON_MARKS
    os.makedirs(out, exist_ok=True)
    sheets = {
        "build-mayor.svg": sheet([r[1] for r in buildings.MAYOR], MAYOR_DRAW, 6, "m"),
        "build-auto.svg": sheet([r[1] for r in buildings.AUTO], AUTO_DRAW, 5, "a"),
        "build-event.svg": sheet([r[1] for r in buildings.EVENT], EVENT_DRAW, 5, "e"),
    }
    ords = buildings.ORDINANCES
    across = 3
    down = (len(ords) + across - 1) // across
    icons = ['<g transform="translate(%d,%d)" data-cell="%d,%d">%s</g>'
             % ((k % across) * 128, (k // across) * 128, k % across, k // across, icon(k, o[1]))
             for k, o in enumerate(ords)]
    sheets["admin.svg"] = document(across * 128, down * 128, [], icons)
    for name, text in sheets.items():
        path = os.path.join(out, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)


if __name__ == "__main__":
    main()
