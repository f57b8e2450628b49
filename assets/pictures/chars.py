"""Character pictures: 7 bodies, 21 hair styles and 3 accessories, each a
400 x 600 frame. The game draws the layers on top of each other at one
centre (accessory 1 / 2 behind the body; body; accessory 0; hair), so every
layer keeps to the common skeleton below.

Skeleton (frame pixels): head centre (200, 170); face from x 125 to 275,
forehead top about y 85, chin at y 252; ears at (124, 186) and (276, 186);
eyebrows at y 146, eyes at y 182 (x 168 and 232); neck x 182..218 from y 235
to 275; shoulders at y 290, the torso widening from x 88..312 to 46..354 at
the bottom. Hair keeps its fringe above y 142."""

from svgkit import *  # noqa: F401,F403
from widgets import *  # noqa: F401,F403

FW, FH = 400, 600
LINE = 4.5

TORSO = ("M178,266 C150,274 110,278 88,294 C66,310 58,350 54,420 L46,600 L354,600 L346,420 "
         "C342,350 334,310 312,294 C290,278 250,274 222,266 Z")
FACE = "M125,160 C125,218 166,250 200,252 C234,250 275,218 275,160 C275,108 242,84 200,84 C158,84 125,108 125,160 Z"

SKIN_LIGHT = "#ffe3cc"
SKIN = "#f8d2b0"
SKIN_TAN = "#e6b289"


# ---- bodies ---------------------------------------------------------------------

def head(d, skin, eyes="open", elder=False, young=False):
    shade = darken(skin, 0.12)
    # neck with the chin's shadow
    d.add(rect(181, 228, 38, 52, 6, skin, INK, LINE))
    d.add(path("M181,244 Q200,262 219,244 L219,236 L181,236 Z", shade))
    # ears
    for x in (124, 276):
        d.add(ellipse(x, 188, 11, 17, skin, INK, LINE))
        d.add(ellipse(x, 190, 5, 9, shade))
    face = d.linear([(0, lighten(skin, 0.25)), (0.6, skin), (1, shade)], 0, 0, 1, 1)
    d.add(path(FACE, face, INK, LINE))
    # brows
    brow = INK_SOFT if not elder else "#9c9aa6"
    for x, s in ((168, -1), (232, 1)):
        d.add(path("M%s,148 Q%s,%s %s,148" % (f(x - 16), f(x), f(141 if not elder else 143), f(x + 16)),
                   "none", brow, 4))
    # eyes
    if eyes == "closed":
        for x in (168, 232):
            d.add(path("M%s,186 Q%s,172 %s,186" % (f(x - 13), f(x), f(x + 13)), "none", INK, 5))
    else:
        ry = 16 if young else 14
        for x in (168, 232):
            eye = d.linear([(0, "#5a3b2e"), (1, "#2b1d1a")])
            d.add(ellipse(x, 184, 10.5, ry, eye))
            d.add(ellipse(x, 190, 6, ry * 0.45, "#8a5a3b", extra='opacity="0.7"'))
            d.add(circle(x - 4, 177, 4, WHITE))
            d.add(circle(x + 4, 191, 2, WHITE, extra='opacity="0.8"'))
            d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - 14), f(184 - ry + 2), f(x), f(184 - ry - 6), f(x + 14),
                                                  f(184 - ry + 2)), "none", INK, 4))
    # nose, blush, mouth
    d.add(path("M201,200 q3,6 -2,8", "none", darken(skin, 0.3), 2.5))
    d.add(ellipse(152, 212, 15, 8, "#ff8fa3", extra='opacity="0.35"'))
    d.add(ellipse(248, 212, 15, 8, "#ff8fa3", extra='opacity="0.35"'))
    d.add(path("M186,222 Q200,236 214,222 Q200,229 186,222 Z", "#c95a5a", INK, 3))
    if elder:
        d.add(path("M143,200 q6,10 14,12 M257,200 q-6,10 -14,12", "none", darken(skin, 0.25), 2.5))
        d.add(path("M150,176 q-6,2 -8,8 M250,176 q6,2 8,8", "none", darken(skin, 0.25), 2))


def torso(d, fill):
    d.add(path(TORSO, fill, INK, LINE))
    return d.clip(path(TORSO, "#000"))


def arm_lines(d, colour=INK):
    d.add(path("M98,340 C92,420 90,520 92,600 M302,340 C308,420 310,520 308,600", "none", colour, 3,
               'opacity="0.55"'))


def collar_v(d, fill, depth=380, width=24):
    """The opening of the clothes under the neck: outlined on its two sides
    only, so that it runs into the neck without a seam."""
    d.add(path("M%d,262 L200,%d L%d,262" % (200 - width, depth, 200 + width), fill, INK, 3.5))


def body_secretary(d):
    head(d, SKIN_LIGHT)
    cp = torso(d, d.linear([(0, NAVY_LIGHT), (1, NAVY_DARK)], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    collar_v(d, WHITE, 400, 30)
    # lapels
    d.add(poly([(170, 270), (200, 410), (178, 330), (140, 300)], NAVY_LIGHT, INK, 3.5))
    d.add(poly([(230, 270), (200, 410), (222, 330), (260, 300)], NAVY_LIGHT, INK, 3.5))
    for y in (440, 500):
        d.add(circle(200, y, 7, GOLD, INK, 2.5))
    d.add(rect(236, 360, 44, 8, 3, WHITE, extra='opacity="0.8"'))  # pocket square
    arm_lines(d)
    d.add("</g>")
    # small ribbon at the collar
    d.add(poly([(200, 288), (178, 276), (178, 300)], SAKURA, INK, 3))
    d.add(poly([(200, 288), (222, 276), (222, 300)], SAKURA, INK, 3))
    d.add(circle(200, 288, 6, SAKURA_DARK, INK, 2.5))


def body_shopkeeper(d):
    head(d, SKIN)
    cp = torso(d, "#fdf3e3")
    d.add('<g clip-path="%s">' % cp)
    for x in range(40, 370, 22):
        d.add(rect(x, 260, 7, 360, 0, "#8fb7e0"))
    collar_v(d, SKIN, 310, 18)
    # apron with straps
    d.add(path("M112,600 L118,360 Q200,344 282,360 L288,600 Z", d.linear([(0, "#7cc95a"), (1, "#4f9a3c")]),
               INK, LINE))
    d.add(path("M150,356 L140,284 M250,356 L260,284", "none", "#4f9a3c", 12))
    d.add(path("M150,356 L140,284 M250,356 L260,284", "none", INK, 2, 'opacity="0.5"'))
    d.add(rect(160, 430, 80, 60, 10, "#9fe07c", INK, 3))
    sakura(d, 200, 460, 16, WHITE, GOLD)
    arm_lines(d)
    d.add("</g>")


def body_farmer(d):
    head(d, SKIN_TAN)
    cp = torso(d, d.linear([(0, "#f7dc8e"), (1, "#e2b95a")], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    d.add(poly([(168, 266), (200, 300), (150, 300)], "#f7dc8e", INK, 3))
    d.add(poly([(232, 266), (200, 300), (250, 300)], "#f7dc8e", INK, 3))
    collar_v(d, SKIN_TAN, 300, 14)
    denim = d.linear([(0, "#7aa3dc"), (1, "#4a70b0")])
    d.add(path("M128,600 L132,380 L268,380 L272,600 Z", denim, INK, LINE))
    d.add(path("M140,384 L128,286 M260,384 L272,286", "none", "#4a70b0", 16))
    d.add(path("M140,384 L128,286 M260,384 L272,286", "none", INK, 2, 'opacity="0.4"'))
    for x in (140, 260):
        d.add(circle(x, 392, 8, GOLD, INK, 2.5))
    d.add(rect(168, 420, 64, 50, 8, "#6a92cc", INK, 3))
    d.add(path("M176,434 h48", "none", "#f7dc8e", 2.5, 'stroke-dasharray="4 4"'))
    arm_lines(d)
    d.add("</g>")


def body_student(d):
    head(d, SKIN_LIGHT, young=True)
    cp = torso(d, d.linear([(0, WHITE), (1, "#e6ecf5")], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    collar_v(d, SKIN_LIGHT, 330, 20)
    # sailor collar
    d.add(path("M176,268 L200,360 L224,268 L318,296 L312,352 L240,352 L200,380 L160,352 L88,352 L82,296 Z",
               NAVY, INK, LINE))
    d.add(path("M96,340 L156,340 L200,368 L244,340 L304,340", "none", WHITE, 3.5))
    d.add(path("M190,360 L176,470 L200,440 L224,470 L210,360 Z", RED, INK, 3.5))
    d.add(ellipse(200, 362, 16, 12, RED, INK, 3.5))
    arm_lines(d, NAVY)
    d.add("</g>")


def body_elder(d):
    head(d, SKIN, eyes="closed", elder=True)
    cp = torso(d, d.linear([(0, "#c58f5e"), (1, "#8d5f38")], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    d.add(poly([(176, 268), (224, 268), (214, 600), (186, 600)], CREAM, INK, 3.5))
    d.add(poly([(172, 270), (196, 600), (150, 600), (138, 300)], "#b07a4a", INK, 3.5))
    d.add(poly([(228, 270), (204, 600), (250, 600), (262, 300)], "#b07a4a", INK, 3.5))
    for y in (380, 450, 520):
        d.add(circle(192, y, 6, "#5b3a29", INK, 2))
    for x in range(60, 350, 16):
        d.add(path("M%d,560 v40" % x, "none", "#8d5f38", 3, 'opacity="0.6"'))
    arm_lines(d)
    d.add("</g>")


def body_builder(d):
    head(d, SKIN_TAN)
    cp = torso(d, d.linear([(0, "#a9b4c0"), (1, "#7c8896")], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    collar_v(d, SKIN_TAN, 300, 16)
    vest = d.linear([(0, "#ffab52"), (1, "#f07a1e")])
    d.add(path("M84,300 L150,278 L186,600 L40,600 Z", vest, INK, LINE))
    d.add(path("M316,300 L250,278 L214,600 L360,600 Z", vest, INK, LINE))
    for y in (430, 500):
        d.add(path("M40,%d L184,%d M216,%d L360,%d" % (y, y, y, y), "none", GOLD_LIGHT, 14))
        d.add(path("M40,%d L184,%d M216,%d L360,%d" % (y - 7, y - 7, y - 7, y - 7), "none", INK, 2,
                   'opacity="0.4"'))
    arm_lines(d)
    d.add("</g>")


def body_doctor(d):
    head(d, SKIN_LIGHT)
    cp = torso(d, d.linear([(0, WHITE), (1, "#dfe6ee")], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    d.add(poly([(176, 268), (224, 268), (200, 600)], TEAL, INK, 3.5))
    collar_v(d, SKIN_LIGHT, 310, 14)
    d.add(poly([(168, 270), (200, 470), (176, 350), (134, 300)], "#eef2f7", INK, 3.5))
    d.add(poly([(232, 270), (200, 470), (224, 350), (266, 300)], "#eef2f7", INK, 3.5))
    d.add(rect(236, 420, 50, 56, 6, "#eef2f7", INK, 3))
    d.add(path("M244,420 v-14 M256,420 v-10", "none", SKY, 4))
    # stethoscope
    d.add(path("M168,286 C150,340 150,390 176,410 M232,286 C250,340 250,390 224,410 M176,410 Q200,430 224,410",
               "none", "#55606e", 5))
    d.add(circle(200, 430, 12, "#9aa7b8", INK, 3))
    arm_lines(d)
    d.add("</g>")


BODIES = [body_secretary, body_shopkeeper, body_farmer, body_student, body_elder, body_builder, body_doctor]


# ---- hair -----------------------------------------------------------------------------

HAIR_COLOURS = {
    "black": "#3d3545", "darkbrown": "#5b3a29", "brown": "#8a5a3b", "chestnut": "#a5552f",
    "lightbrown": "#c8925e", "blonde": "#f2cc6a", "orange": "#d97a35", "grey": "#b9b8c4", "pink": "#d9899b",
}


def hair_fill(d, colour):
    return d.linear([(0, lighten(colour, 0.3)), (0.5, colour), (1, darken(colour, 0.2))], 0, 0, 0.7, 1)


def fringe_points(kind):
    """Lower edge of the fringe from the right temple to the left one."""
    if kind == "straight":
        p = [(270, 150)]
        xs = [252, 236, 220, 204, 188, 172, 156, 140]
        for i, x in enumerate(xs):
            p.append((x + 8, 124))
            p.append((x, 142 if i % 2 == 0 else 138))
        p.append((130, 150))
        return p
    if kind == "side":
        return [(270, 150), (262, 122), (236, 118), (196, 132), (160, 142), (150, 130), (140, 118), (130, 150)]
    if kind == "spiky":
        return [(272, 150), (262, 128), (250, 140), (236, 116), (220, 138), (204, 112), (188, 138), (172, 114),
                (158, 140), (146, 120), (128, 150)]
    if kind == "part":
        return [(270, 152), (258, 126), (226, 104), (208, 96), (200, 106), (192, 96), (174, 104), (142, 126),
                (130, 152)]
    if kind == "sidepart":
        return [(270, 150), (256, 120), (222, 116), (180, 100), (168, 118), (150, 136), (138, 132), (130, 150)]
    raise ValueError(kind)


def cap(d, colour, fringe, side_y=200, top=60, width=92, spiky_top=False):
    """The hair over the skull with its fringe; sides reach down to side_y."""
    lx, rx = 200 - width, 200 + width
    if spiky_top:
        spikes = [(lx + 4, side_y), (lx - 14, 118), (lx - 2, 104), (lx - 8, 78), (lx + 22, 74), (lx + 30, 48),
                  (178, 56), (204, 36), (232, 52), (rx - 22, 44), (rx + 10, 70), (rx + 4, 74), (rx + 16, 100),
                  (rx - 2, 112), (rx, side_y)]
        outer = "M" + " L".join("%d,%d" % p for p in spikes)
    else:
        outer = "M%d,%d C%d,104 %d,%d 200,%d C%d,%d %d,104 %d,%d" % (
            lx, side_y, lx - 6, 150, top, top, 250, top, rx + 6, rx, side_y)
    inner = "L%d,%d L%d,150 " % (rx - 20, side_y, rx - 20)
    inner += " ".join("L%s,%s" % (f(x), f(y)) for x, y in fringe_points(fringe))
    inner += " L%d,150 L%d,%d Z" % (lx + 20, lx + 20, side_y)
    d.add(path(outer + " " + inner, hair_fill(d, colour), INK, LINE))
    # shine
    d.add(path("M%d,100 C%d,80 %d,72 %d,72" % (lx + 22, lx + 40, 160, 186), "none", WHITE, 7,
               'opacity="0.35"'))


def side_locks(d, colour, bottom, outward=14, inner_x=22):
    """Locks falling beside the face (and over the shoulders when long)."""
    fill = hair_fill(d, colour)
    for s in (-1, 1):
        x0 = 200 + s * (92 + 4)
        xi = 200 + s * (92 - inner_x)
        xo = 200 + s * (92 + outward)
        d.add(path("M%d,140 C%d,200 %d,%d %d,%d L%d,%d C%d,%d %d,200 %d,150 Z"
                   % (x0, xo, xo, bottom - 60, xo - s * 4, bottom, xi + s * 6, bottom - 14, xi, bottom - 80,
                      xi, xi), fill, INK, LINE))


def ponytail_side(d, colour, side=1, length=420):
    fill = hair_fill(d, colour)
    x = 200 + side * 96
    d.add(path("M%d,190 C%d,250 %d,%d %d,%d C%d,%d %d,260 %d,200 Z"
               % (x - side * 10, x + side * 40, x + side * 20, length - 80, x - side * 10, length,
                  x - side * 30, length - 90, x - side * 10, x - side * 20), fill, INK, LINE))
    d.add(ellipse(x - side * 6, 198, 14, 10, SAKURA, INK, 3))


def twin_tails(d, colour):
    fill = hair_fill(d, colour)
    for s in (-1, 1):
        x = 200 + s * 96
        d.add(path("M%d,124 C%d,150 %d,260 %d,380 C%d,330 %d,250 %d,150 Z"
                   % (x, x + s * 80, x + s * 70, x + s * 40, x + s * 10, x - s * 6, x - s * 4), fill, INK, LINE))
        d.add(circle(x + s * 2, 130, 11, RED, INK, 3))


def bun_top(d, colour):
    d.add(circle(200, 58, 30, hair_fill(d, colour), INK, LINE))
    d.add(path("M184,46 q12,-10 26,-4", "none", WHITE, 5, 'opacity="0.35"'))


def bun_low(d, colour):
    d.add(circle(292, 220, 26, hair_fill(d, colour), INK, LINE))
    d.add(path("M276,214 q10,-12 26,-6", "none", WHITE, 4, 'opacity="0.3"'))
    d.add(rect(270, 196, 18, 8, 3, GOLD, INK, 2.5, 'transform="rotate(-35 279 200)"'))


def curly(d, colour, side_y=210):
    fill = hair_fill(d, colour)
    blobs = [(118, side_y - 10, 22), (110, 170, 26), (116, 130, 28), (134, 96, 30), (166, 74, 32), (200, 66, 32),
             (234, 74, 32), (266, 96, 30), (284, 130, 28), (290, 170, 26), (282, side_y - 10, 22)]
    for x, y, r in blobs:
        d.add(circle(x, y, r, fill, INK, LINE))
    for x, y, r in blobs:
        d.add(circle(x, y, r - 4, fill))
    # curly fringe
    for x in range(144, 264, 24):
        d.add(circle(x + 4, 124, 17, fill, INK, LINE))
    for x in range(144, 264, 24):
        d.add(circle(x + 4, 120, 14, fill))
    d.add(path("M150,82 q20,-14 44,-12", "none", WHITE, 6, 'opacity="0.35"'))


def balding(d, colour):
    fill = hair_fill(d, colour)
    for s in (-1, 1):
        x = 200 + s * 84
        d.add(path("M%d,120 C%d,130 %d,170 %d,212 C%d,196 %d,150 %d,126 Z"
                   % (x, x + s * 26, x + s * 30, x + s * 12, x - s * 6, x - s * 10, x), fill, INK, LINE))
    d.add(path("M186,86 q10,-22 26,-12 M200,84 q6,-16 18,-14", "none", INK, 3.5))


def headband(d):
    d.add(path("M108,132 Q200,112 292,132 L294,150 Q200,130 106,150 Z", WHITE, INK, LINE))
    d.add(path("M130,140 Q200,124 270,140", "none", "#9aa7b8", 2, 'stroke-dasharray="6 6"'))
    d.add(poly([(290, 140), (322, 122), (316, 150)], WHITE, INK, 3.5))
    d.add(poly([(290, 142), (318, 164), (298, 170)], WHITE, INK, 3.5))


def straw_hat(d):
    d.add(ellipse(200, 104, 156, 34, "#f2d287", INK, LINE))
    d.add(path("M136,102 C136,60 156,36 200,36 C244,36 264,60 264,102 Z", "#f7e1a4", INK, LINE))
    d.add(path("M137,90 Q200,104 263,90 L264,102 Q200,116 136,102 Z", RED, INK, 3.5))
    for k in range(8):
        x = 60 + k * 40
        d.add(path("M%d,100 q8,10 16,14" % x, "none", "#d9b56a", 2.5))
    d.add(path("M156,60 q20,-18 44,-16", "none", WHITE, 6, 'opacity="0.45"'))


def hair_style(style, colour_name):
    colour = HAIR_COLOURS[colour_name]

    def draw(d):
        if style == "secretary":
            bun_low(d, colour)
            cap(d, colour, "side", 210)
        elif style == "short":
            cap(d, colour, "straight", 196)
        elif style == "bob":
            side_locks(d, colour, 256, 18, 24)
            cap(d, colour, "straight", 230)
        elif style == "long":
            side_locks(d, colour, 430, 22, 26)
            cap(d, colour, "part", 230)
        elif style == "spiky":
            cap(d, colour, "spiky", 196, spiky_top=True)
        elif style == "twintails":
            twin_tails(d, colour)
            cap(d, colour, "straight", 210)
        elif style == "buntop":
            bun_top(d, colour)
            cap(d, colour, "part", 206)
        elif style == "balding":
            balding(d, colour)
        elif style == "curly":
            curly(d, colour)
        elif style == "sidepart":
            cap(d, colour, "sidepart", 200)
        elif style == "headband":
            cap(d, colour, "spiky", 196, spiky_top=True)
            headband(d)
        elif style == "sideponytail":
            ponytail_side(d, colour, -1, 430)
            cap(d, colour, "side", 214)
        elif style == "strawhat":
            cap(d, colour, "straight", 196)
            straw_hat(d)
        else:
            raise ValueError(style)
    return draw


HAIRS = [("secretary", "darkbrown"), ("short", "black"), ("short", "brown"), ("bob", "black"), ("bob", "chestnut"),
         ("long", "black"), ("long", "lightbrown"), ("spiky", "black"), ("spiky", "orange"),
         ("twintails", "black"), ("twintails", "pink"), ("buntop", "grey"), ("buntop", "darkbrown"),
         ("balding", "grey"), ("curly", "brown"), ("curly", "blonde"), ("sidepart", "darkbrown"),
         ("sidepart", "grey"), ("headband", "black"), ("sideponytail", "chestnut"), ("strawhat", "brown")]


# ---- accessories ------------------------------------------------------------------------

def acc_glasses_armband(d):
    """Between body and hair: round glasses and a red town-duty armband."""
    for x in (168, 232):
        d.add(circle(x, 184, 25, WHITE, extra='opacity="0.18"'))
        d.add(circle(x, 184, 25, "none", INK, 5))
        d.add(circle(x, 184, 25, "none", "#c0723a", 2.5))
    d.add(path("M193,182 Q200,176 207,182", "none", INK, 4.5))
    d.add(path("M143,180 L126,176 M257,180 L274,176", "none", INK, 4.5))
    d.add(path("M58,400 Q78,410 100,404 L100,446 Q78,452 56,442 Z", RED, INK, 3.5))
    d.add(label(79, 424, "町", 22, WHITE, 900))


def acc_cape(d):
    """Behind the body: a red festival cape with a standing collar."""
    fill = d.linear([(0, "#f07a6a"), (1, RED_DARK)], 0, 0, 1, 1)
    d.add(path("M96,286 C60,360 30,480 18,600 L382,600 C370,480 340,360 304,286 Z", fill, INK, LINE))
    d.add(path("M124,282 C130,240 160,222 200,222 C240,222 270,240 276,282 Z", fill, INK, LINE))
    d.add(path("M136,276 C142,246 166,234 200,234 C234,234 258,246 264,276", "none", GOLD, 4))
    for x in (40, 360):
        d.add(path("M%d,540 l0,50" % x, "none", GOLD, 4))


def acc_backpack(d):
    """Behind the body: a backpack showing over the shoulders, a town flag."""
    d.add(path("M326,300 L340,40", "none", "#9b6a43", 7))
    d.add(path("M326,300 L340,40", "none", INK, 2, 'opacity="0.4"'))
    d.add(path("M340,44 L392,58 L336,92 Z", WHITE, INK, 3.5))
    sakura(d, 352, 64, 10)
    fill = d.linear([(0, "#7cc95a"), (1, LEAF_DARK)], 0, 0, 1, 1)
    d.add(rect(80, 228, 240, 260, 40, fill, INK, LINE))
    d.add(rect(96, 238, 208, 40, 16, "#9fe07c", INK, 3))


ACCESSORIES = [acc_glasses_armband, acc_cape, acc_backpack]


def frames_of(drawers, prefix):
    frames = []
    for i, draw in enumerate(drawers):
        d = Doc(FW, FH, "%s%d" % (prefix, i))
        draw(d)
        frames.append(d)
    return frames


def draw_character(d, body, hair, accessory=-1):
    """Draws a dressed character into d (400 x 600 space), in the game's layer
    order. Used by the evaluation page."""
    if accessory in (1, 2):
        ACCESSORIES[accessory](d)
    BODIES[body](d)
    if accessory == 0:
        ACCESSORIES[0](d)
    hair_style(*HAIRS[hair])(d)


def make(picture):
    assert len(BODIES) == 7 and len(HAIRS) == 21 and len(ACCESSORIES) == 3
    picture("body", "qatu/graphic/chara/body.data", sheet(frames_of(BODIES, "b"), FW, FH, 4, 2), 4000, 7, FW, FH)
    hairs = [hair_style(s, c) for s, c in HAIRS]
    picture("Hair", "qatu/graphic/chara/Hair.data", sheet(frames_of(hairs, "h"), FW, FH, 6, 4), 4100, 21, FW, FH)
    picture("Accessories", "qatu/graphic/chara/Accessories.data",
            sheet(frames_of(ACCESSORIES, "a"), FW, FH, 3, 1), 4200, 3, FW, FH)
