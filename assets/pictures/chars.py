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

EYE_Y = 184           # eye centres at (168, EYE_Y) and (232, EYE_Y): the glasses sit there
EYES = (168, 232)
IRIS = ("#5a3b2e", "#2b1d1a")
LIP = "#c95a5a"


def head(d, skin, look):
    """Neck, ears and face with the features of one character. `look` names
    its eyes, brows, mouth and extras (see LOOKS): every character has its
    own, so that a player knows who speaks before reading the name."""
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
    for extra in look.get("under", ()):
        extra(d, skin)
    look["brows"](d, look["brow_colour"])
    look["eyes"](d, skin)
    # nose and blush
    d.add(path("M201,200 q3,6 -2,8", "none", darken(skin, 0.3), 2.5))
    blush = look.get("blush", 0.35)
    d.add(ellipse(152, 212, 15, 8, "#ff8fa3", extra='opacity="%g"' % blush))
    d.add(ellipse(248, 212, 15, 8, "#ff8fa3", extra='opacity="%g"' % blush))
    look["mouth"](d, skin)
    for extra in look.get("over", ()):
        extra(d, skin)


def iris(d, x, y, rx, ry, glint=4.0):
    d.add(ellipse(x, y, rx, ry, d.linear([(0, IRIS[0]), (1, IRIS[1])])))
    d.add(ellipse(x, y + ry * 0.45, rx * 0.6, ry * 0.42, "#8a5a3b", extra='opacity="0.7"'))
    d.add(circle(x - rx * 0.38, y - ry * 0.45, glint, WHITE))
    d.add(circle(x + rx * 0.38, y + ry * 0.45, glint * 0.5, WHITE, extra='opacity="0.8"'))


def lidded(d, x, lid, iris_draw):
    """An iris seen below a lid line: `lid` is the lid's path from the inner
    corner to the outer one; the iris is clipped to what lies below it."""
    clip = d.clip('<path d="%s L%s,240 L%s,240 Z"/>' % (lid, f(x + 30), f(x - 30)))
    d.add('<g clip-path="%s">' % clip)
    iris_draw()
    d.add("</g>")
    d.add(path(lid, "none", INK, 4.5))


# -- eyes, one kind per character --

def eyes_almond(d, skin):
    """The secretary: bright almond eyes with a flick of lashes."""
    for x, out in ((168, -1), (232, 1)):
        iris(d, x, EYE_Y + 1, 10.5, 13.5)
        d.add(path("M%s,%s Q%s,%s %s,%s l%s,-6" % (f(x - out * 14), f(EYE_Y - 8), f(x), f(EYE_Y - 20),
                                                  f(x + out * 14), f(EYE_Y - 10), f(out * 6)), "none", INK, 4.5))


def eyes_round(d, skin):
    """The greengrocer: small round beady eyes under high brows."""
    for x in EYES:
        d.add(circle(x, EYE_Y + 2, 9, d.linear([(0, IRIS[0]), (1, IRIS[1])])))
        d.add(circle(x - 3, EYE_Y - 1, 3.2, WHITE))
        d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - 11), f(EYE_Y - 8), f(x), f(EYE_Y - 15), f(x + 11),
                                          f(EYE_Y - 8)), "none", INK, 3))


def eyes_sparkle(d, skin):
    """The boy: big round eyes full of light."""
    for x in EYES:
        d.add(circle(x, EYE_Y + 1, 13, d.linear([(0, "#4a3326"), (1, "#1f1512")])))
        d.add(circle(x, EYE_Y + 5, 7, "#7a5238", extra='opacity="0.75"'))
        d.add(circle(x - 5, EYE_Y - 5, 5, WHITE))
        d.add(circle(x + 5, EYE_Y + 6, 2.5, WHITE))
        d.add(circle(x + 6, EYE_Y - 6, 1.6, WHITE))


def eyes_tall(d, skin):
    """The student reporter: tall wide-open eyes with long lashes."""
    for x, out in ((168, -1), (232, 1)):
        iris(d, x, EYE_Y, 11, 16.5, 4.5)
        top = EYE_Y - 18
        d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - out * 14), f(top + 6), f(x), f(top - 6), f(x + out * 15),
                                          f(top + 4)), "none", INK, 4.5))
        for k in (0, 1):
            d.add(path("M%s,%s l%s,%s" % (f(x + out * (13 - 5 * k)), f(top + 3 - 3 * k), f(out * 7), f(-5 + k)),
                       "none", INK, 3))
        d.add(path("M%s,%s q%s,4 %s,2" % (f(x - 8), f(EYE_Y + 20), f(8), f(16)), "none", INK, 2,
                   'opacity="0.6"'))


def eyes_narrow(d, skin):
    """The bank clerk: calm, half-closed eyes under heavy lids."""
    for x in EYES:
        lid = "M%s,%s Q%s,%s %s,%s" % (f(x - 15), f(EYE_Y), f(x), f(EYE_Y - 6), f(x + 15), f(EYE_Y))
        lidded(d, x, lid, lambda x=x: iris(d, x, EYE_Y + 4, 9, 9, 2.5))
        d.add(path("M%s,%s q%s,5 %s,0" % (f(x - 10), f(EYE_Y + 14), f(10), f(20)), "none", darken(skin, 0.25),
                   2, 'opacity="0.8"'))


def eyes_fierce(d, skin):
    """The carpenter: narrowed, determined eyes."""
    for x, inner in ((168, 1), (232, -1)):
        lid = "M%s,%s L%s,%s" % (f(x + inner * 14), f(EYE_Y - 2), f(x - inner * 15), f(EYE_Y - 9))
        lidded(d, x, lid, lambda x=x: iris(d, x, EYE_Y + 3, 9, 11, 3))
        d.add(path("M%s,%s q%s,3 %s,0" % (f(x - 9), f(EYE_Y + 13), f(9), f(18)), "none", INK, 2.5))


def eyes_gentle(d, skin):
    """The teacher: gentle, slightly lowered eyes with lashes."""
    for x, out in ((168, -1), (232, 1)):
        lid = "M%s,%s Q%s,%s %s,%s" % (f(x - out * 14), f(EYE_Y - 3), f(x), f(EYE_Y - 12), f(x + out * 15),
                                       f(EYE_Y - 4))
        lidded(d, x, lid, lambda x=x: iris(d, x, EYE_Y + 2, 10, 12, 3.5))
        d.add(path("M%s,%s l%s,-3 M%s,%s l%s,1" % (f(x + out * 15), f(EYE_Y - 4), f(out * 6), f(x + out * 13),
                                                  f(EYE_Y - 1), f(out * 6)), "none", INK, 3))


# -- brows --

def brows(shape):
    def draw(d, colour):
        for x, s in ((168, -1), (232, 1)):
            shape(d, x, s, colour)
    return draw


def brow_arch(d, x, s, colour):
    d.add(path("M%s,150 Q%s,140 %s,148" % (f(x - 15), f(x), f(x + 15)), "none", colour, 3.5))


def brow_high_thick(d, x, s, colour):
    d.add(path("M%s,154 Q%s,141 %s,152" % (f(x - 14), f(x), f(x + 14)), "none", colour, 6.5))


def brow_short_flat(d, x, s, colour):
    d.add(path("M%s,149 Q%s,146 %s,148" % (f(x - s * 11), f(x), f(x + s * 12)), "none", colour, 7))


def brow_one_raised(d, x, s, colour):
    lift = 5 if s > 0 else 0
    d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - 15), 155 - lift, f(x), 145 - lift * 1.4, f(x + 15), 152 - lift),
               "none", colour, 4))


def brow_bushy_droop(d, x, s, colour):
    inner, outer = x - s * 15, x + s * 17
    d.add(path("M%s,146 Q%s,136 %s,152 Q%s,146 %s,150 Z" % (f(inner), f(x), f(outer), f(x), f(inner)),
               colour, darken(colour, 0.3), 2))


def brow_v(d, x, s, colour):
    d.add(path("M%s,%s L%s,%s" % (f(x - s * 14), 152, f(x + s * 15), 139), "none", colour, 7.5))


def brow_thin_long(d, x, s, colour):
    d.add(path("M%s,147 Q%s,137 %s,145" % (f(x - s * 14), f(x + s * 4), f(x + s * 18)), "none", colour, 3))


# -- mouths --

def mouth_smile(d, skin):
    d.add(path("M188,222 Q200,234 212,222", "none", INK, 3.5))
    d.add(path("M193,228 Q200,231 207,228", "none", LIP, 2, 'opacity="0.6"'))


def mouth_laugh(d, skin):
    d.add(path("M178,216 Q200,218 222,216 Q220,244 200,246 Q180,244 178,216 Z", "#8e3a3f", INK, 3.5))
    d.add(path("M186,238 Q200,228 214,238 Q200,248 186,238 Z", "#f08a8f"))
    d.add(path("M182,218 Q200,222 218,218 L217,223 Q200,226 183,223 Z", WHITE))


def mouth_gap_grin(d, skin):
    d.add(path("M180,218 Q200,222 220,218 Q214,240 200,241 Q186,240 180,218 Z", "#8e3a3f", INK, 3.5))
    d.add(rect(186, 219, 11, 8, 2, WHITE))
    d.add(rect(203, 219, 11, 8, 2, WHITE))


def mouth_o(d, skin):
    d.add(ellipse(200, 228, 6.5, 8, "#8e3a3f", INK, 3.5))


def mouth_moustache(d, skin):
    d.add(path("M194,233 L206,233", "none", INK, 3))
    d.add(path("M200,212 C192,208 180,212 172,224 C184,224 192,222 200,218 C208,222 216,224 228,224 "
               "C220,212 208,208 200,212 Z", "#d5d3dc", INK, 3))


def mouth_toothy(d, skin):
    d.add(path("M176,216 L224,216 Q222,240 200,242 Q178,240 176,216 Z", "#8e3a3f", INK, 3.5))
    d.add(path("M179,218 L221,218 L220,227 L180,227 Z", WHITE))
    d.add(path("M190,218 v8 M200,218 v9 M210,218 v8", "none", "#c9c2d4", 1.5))


def mouth_lips(d, skin):
    d.add(path("M187,224 Q194,219 200,222 Q206,219 213,224 Q207,233 200,233 Q193,233 187,224 Z", "#d9605f",
               darken("#d9605f", 0.35), 2))
    d.add(path("M188,224 Q200,228 212,224", "none", darken("#d9605f", 0.4), 1.5))
    d.add(ellipse(204, 229, 3, 1.2, WHITE, extra='opacity="0.6"'))


# -- extras --

def freckles(d, skin):
    for x0 in (146, 240):
        for dx, dy in ((0, 0), (8, 4), (14, -2), (5, 9)):
            d.add(circle(x0 + dx, 206 + dy, 1.6, darken(skin, 0.3), extra='opacity="0.8"'))


def plaster(d, skin):
    d.add(rect(188, 190, 26, 10, 4, "#f3d9b4", INK, 2.5, 'transform="rotate(-14 201 195)"'))
    d.add(path("M197,194 l0.1,0 M205,192 l0.1,0", "none", "#c9a77e", 2.5))


def wrinkles(d, skin):
    d.add(path("M143,200 q6,10 14,12 M257,200 q-6,10 -14,12", "none", darken(skin, 0.25), 2.5))
    d.add(path("M144,178 q-5,3 -6,8 M256,178 q5,3 6,8", "none", darken(skin, 0.25), 2))
    d.add(path("M184,128 q16,-5 32,0", "none", darken(skin, 0.2), 2, 'opacity="0.8"'))


def stubble(d, skin):
    d.add(path("M146,214 C156,242 182,252 200,252 C218,252 244,242 254,214 C236,238 218,244 200,244 "
               "C182,244 164,238 146,214 Z", INK, extra='opacity="0.12"'))
    for x, y in ((160, 232), (172, 240), (186, 246), (214, 246), (228, 240), (240, 232), (194, 238), (206, 238)):
        d.add(circle(x, y, 1.3, INK, extra='opacity="0.35"'))


def beauty_mark(d, skin):
    d.add(circle(247, 205, 2.4, "#6b4a3a"))


LOOKS = [
    # the secretary: polite and bright
    dict(eyes=eyes_almond, brows=brows(brow_arch), brow_colour="#5b3a29", mouth=mouth_smile),
    # the greengrocer: hearty, laughing
    dict(eyes=eyes_round, brows=brows(brow_high_thick), brow_colour="#7a3a1f", mouth=mouth_laugh, blush=0.55),
    # the boy: full of beans, a plaster on his nose
    dict(eyes=eyes_sparkle, brows=brows(brow_short_flat), brow_colour="#2f2833", mouth=mouth_gap_grin,
         under=(freckles,), over=(plaster,)),
    # the student reporter: curious, one brow raised
    dict(eyes=eyes_tall, brows=brows(brow_one_raised), brow_colour="#2f2833", mouth=mouth_o, blush=0.45),
    # the bank clerk: calm, grey moustache
    dict(eyes=eyes_narrow, brows=brows(brow_bushy_droop), brow_colour="#c9c8d2", mouth=mouth_moustache,
         blush=0.2, under=(wrinkles,)),
    # the carpenter: fierce brows, a wide grin, stubble
    dict(eyes=eyes_fierce, brows=brows(brow_v), brow_colour="#2f2833", mouth=mouth_toothy, blush=0.15,
         under=(stubble,)),
    # the teacher: gentle, lowered eyes, a beauty mark
    dict(eyes=eyes_gentle, brows=brows(brow_thin_long), brow_colour="#2f2833", mouth=mouth_lips,
         under=(beauty_mark,)),
]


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
    head(d, SKIN_LIGHT, LOOKS[0])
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
    head(d, SKIN, LOOKS[1])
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
    head(d, SKIN_TAN, LOOKS[2])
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
    head(d, SKIN_LIGHT, LOOKS[3])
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
    head(d, SKIN, LOOKS[4])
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
    head(d, SKIN_TAN, LOOKS[5])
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
    head(d, SKIN_LIGHT, LOOKS[6])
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


def low_ponytail(d, colour):
    """Hair tied low at the nape, the tail brought forward over the right
    shoulder, with a pink scrunchie."""
    fill = hair_fill(d, colour)
    d.add(path("M270,222 C298,236 314,266 312,312 C310,346 304,370 292,392 C288,368 284,344 280,316 "
               "C276,284 268,260 254,244 Z", fill, INK, LINE))
    d.add(path("M284,262 C294,290 298,322 294,356 M272,270 C282,298 286,326 286,350", "none",
               darken(colour, 0.35), 2.5, 'opacity="0.7"'))
    d.add(path("M296,296 q4,-30 -10,-48", "none", WHITE, 4, 'opacity="0.3"'))
    d.add(ellipse(266, 240, 17, 11, SAKURA, INK, 3.5, 'transform="rotate(38 266 240)"'))
    d.add(path("M256,234 q8,4 18,12", "none", SAKURA_DARK, 2.5))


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
            cap(d, colour, "side", 210)
            low_ponytail(d, colour)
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
    """Behind the body: a red festival happi; its dark collar band stands
    behind the neck and shows between the neck and the shoulders."""
    fill = d.linear([(0, "#f07a6a"), (1, RED_DARK)], 0, 0, 1, 1)
    d.add(path("M96,286 C60,360 30,480 18,600 L382,600 C370,480 340,360 304,286 Z", fill, INK, LINE))
    collar = "M120,300 C132,268 164,254 200,254 C236,254 268,268 280,300"
    d.add(path(collar, "none", INK, 24))
    d.add(path(collar, "none", NAVY_DARK, 16))
    d.add(path(collar, "none", GOLD, 2.5, 'stroke-dasharray="2 7"'))
    # white wave pattern along the hem
    for x in range(30, 372, 34):
        d.add(path("M%d,586 q8,-12 17,0 q8,-12 17,0" % x, "none", WHITE, 3.5, 'opacity="0.85"'))
    for x in (40, 360):
        d.add(path("M%d,520 l0,50" % x, "none", GOLD, 4))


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
